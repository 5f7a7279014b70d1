/*
 * Builds a modal message box and reports which button ended it. Clicks and the Enter and Esc keys
 * go through Press, which records the button's index before it accepts the dialog. Run resets that
 * index, blocks in exec and returns it, so -1 remains when the box is closed in another way. The
 * indexes are positions in the button list given to the constructor.
 */
#include "ui/controls/MessageDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/controls/Placement.h"

namespace {

QStyle::StandardPixmap PixmapFor(TMessageDialog::Icon icon) {
    switch (icon) {
        case TMessageDialog::Icon::Stop:
            return QStyle::SP_MessageBoxCritical;
        case TMessageDialog::Icon::Question:
            return QStyle::SP_MessageBoxQuestion;
        // Icon::None does not get here, since the constructor makes no icon label for it.
        default:
            return QStyle::SP_MessageBoxInformation;
    }
}

}  // namespace

TMessageDialog::TMessageDialog(QWidget* parent, const QString& caption, Icon icon,
                               const QString& text, const QStringList& buttons, int enterButton,
                               int escapeButton)
    : QDialog(parent), m_enterButton(enterButton), m_escapeButton(escapeButton) {
    setObjectName("MessageDialog");
    setWindowTitle(caption);
    setModal(true);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);
    setFont(QApplication::font("QMessageBox"));

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    if (icon != Icon::None) {
        auto* iconLabel = new QLabel(this);
        iconLabel->setObjectName("Icon");
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(style()->standardIcon(PixmapFor(icon), nullptr, this).pixmap(size));
        iconLabel->setAlignment(Qt::AlignTop);
        body->addWidget(iconLabel);
    }
    auto* textLabel = new QLabel(text, this);
    textLabel->setObjectName("Text");
    // Keeps Qt from reading markup characters in the message as rich text.
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setWordWrap(true);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int halfScreen = screen ? screen->availableGeometry().width() / 2 : 640;
    // Measures the text as a single line, plus 8 pixels to spare. On a free area 1920 pixels wide,
    // a text of 300 gets a minimum width of 308, while one of 2000 is held to 960 and wraps.
    const int natural = textLabel->fontMetrics().horizontalAdvance(text) + 8;
    textLabel->setMinimumWidth(std::min(natural, halfScreen));
    textLabel->setMaximumWidth(halfScreen);
    body->addWidget(textLabel, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (int i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons[i], this);
        button->setObjectName(QStringLiteral("Button%1").arg(i));
        // Auto-default buttons would take over the default mark when focused; here it stays with
        // enterButton.
        button->setAutoDefault(false);
        button->setDefault(i == enterButton);
        connect(button, &QPushButton::clicked, this, [this, i] { Press(i); });
        row->addWidget(button);
    }
    row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(row);
    // Ties the box to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TMessageDialog::Run() {
    m_pressed = -1;
    exec();
    return m_pressed;
}

void TMessageDialog::Press(int index) {
    m_pressed = index;
    accept();
}

void TMessageDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_enterButton >= 0) {
                Press(m_enterButton);
            }
            // Returning here keeps QDialog from clicking the default button itself.
            return;
        case Qt::Key_Escape:
            if (m_escapeButton >= 0) {
                Press(m_escapeButton);
            }
            // QDialog would reject the box on Esc, so with a negative index the key does nothing.
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// Centred on the screen, not on the main window.
void TMessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}
