/*
 * Builds a small fixed-size dialog in its constructor and runs it modally from ShowAboutBox. The
 * child widgets belong to the dialog through Qt's parent links, so the public pointers to them are
 * valid only while it lives. The button's click and the closing keys both end in accept(), which
 * makes exec() return.
 */
#include "ui/About.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "ui/Artwork.h"
#include "ui/Fonts.h"
#include "ui/controls/Bevel.h"
#include "ui/controls/Placement.h"

namespace {

QLabel* AboutLabel(QWidget* parent, const char* name, QRect place, const QString& text,
                   const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    // The font must be set before the resize, because sizeHint() measures the text in the label's
    // current font.
    label->setFont(font);
    // Labels size themselves to their text, so a wider stand-in face never clips it.
    label->resize(std::max(place.width(), label->sizeHint().width()), place.height());
    return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle("About Quillo 1.0");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(375, 216);

    const QFont small = DesignFont("MS Sans Serif", 11);
    copyright = AboutLabel(this, "copyright", {130, 89, 204, 13}, "(c) 2002 echipa Quillo", small);
    Bevel1 = new TBevel(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(8, 118, 321, 3);
    Bevel1->SetShape(TBevelShape::HorizontalLine);
    Bevel1->SetStyle(TBevelStyle::Lowered);
    Version = AboutLabel(this, "Version", {130, 67, 53, 13}, "Version 1.0", small);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    // The negative x lets the dialog's left edge clip the first 15 pixels of the label, which ends
    // at x = 159.
    Image1->setGeometry(-15, 3, 174, 94);
    Image1->setPixmap(Artwork::Picture(TPicture::AboutPicture));
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    // Made after the picture, so it is stacked above it where the two overlap, from x = 144 to
    // 158.
    Quillo = AboutLabel(this, "Quillo", {144, 8, 146, 39}, "Quillo",
                        DesignFont("Swis721 Ex BT", 32, TFontStyle::Bold));
    // These two stay black whatever the system palette says; the large name keeps the palette's
    // text colour.
    for (QLabel* label : {copyright, Version}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(248, 151, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    OKButton->setFocus();
}

// OK is the cancel button too: Esc closes the box with the same result as OK.
void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::showEvent(QShowEvent* event) {
    // The base class goes first because it positions the dialog itself, relative to its parent;
    // centring before it could be undone.
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

void ShowAboutBox(QWidget* owner) {
    // The owner is also the Qt parent, but the box is destroyed here first and its destructor
    // takes it off the owner's child list, so it is not deleted twice.
    const auto box = std::make_unique<TAboutBox>(owner);
    box->exec();
}
