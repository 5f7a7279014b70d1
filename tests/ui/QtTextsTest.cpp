// Qt's own texts in the program's Romanian: every dialog and menu of Qt that the program can open
// (the colour chooser, the context menu of each text box of the window and of the chooser) shows
// no English text, and asks Qt for none that the catalogue lacks; whatever the locale, which the
// catalogue leaves as it was.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "tests/support/EventsUntil.h"
#include "tests/ui/FormStandIns.h"
#include "ui/controls/ColorDialog.h"
#include "ui/controls/SimpleComboBox.h"
#include "ui/translations/QtTexts.h"

namespace {

// Installed below the catalogue, so that Qt asks it only for what the catalogue has no text for:
// each such text is one that the user would see in English.
class MissedTexts : public QTranslator {
  public:
    std::set<std::string> missed;

    QString translate(const char* context, const char* source, const char*, int) const override {
        const_cast<MissedTexts*>(this)->missed.insert(std::string(context) + ": " + source);
        return {};
    }
    bool isEmpty() const override { return false; }
};

// The texts a user reads in a window: its title, its labels, its buttons and the tips of its
// controls, as far as they are shown; blank ones left out.
QStringList ShownTexts(QWidget* window) {
    QStringList texts{window->windowTitle()};
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window)) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            texts << label->text();
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            texts << button->text();
        }
        texts << widget->toolTip();
    }
    QStringList shown;
    for (const QString& text : texts) {
        if (!text.trimmed().isEmpty()) {
            shown << text;
        }
    }
    return shown;
}

// The entries of a menu without the keys after the tab ("&Copiaza\tCtrl+C" is "&Copiaza"), which
// are the keyboard's names.
QStringList EntryTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
        }
    }
    return texts;
}

// Runs `act` once on the window that `find` gives, as soon as there is one: a modal box or a
// menu opens only once its own event loop runs, which may be after the call that opens it
// returns. The watch ends when the returned timer goes.
[[nodiscard]] std::unique_ptr<QTimer> WhenOpen(std::function<QWidget*()> find,
                                               std::function<void(QWidget*)> act) {
    auto poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, poll.get(), [timer = poll.get(), find, act] {
        if (QWidget* window = find(); window && window->isVisible()) {
            timer->stop();
            act(window);
        }
    });
    poll->start(10);
    return poll;
}

// The entries of the context menu that a right click on `box` opens; the menu is closed again.
// Some boxes run their menu modally, others pop it up and return, so the menu is read once it
// is open either way.
QStringList ContextMenuTexts(QWidget* box) {
    QStringList texts;
    if (box == nullptr) {
        return texts;
    }
    bool read = false;
    const auto watch =
        WhenOpen([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                 [&](QWidget* menu) {
                     texts = EntryTexts(static_cast<QMenu*>(menu));
                     menu->close();
                     read = true;
                 });
    // A multi-line box takes the click on its viewport, as the mouse gives it.
    QWidget* clicked = box;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(box)) {
        clicked = area->viewport();
    }
    const QPoint inside(2, 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, clicked->mapToGlobal(inside));
    QApplication::sendEvent(clicked, &click);
    EXPECT_TRUE(ProcessEventsUntil([&] { return read; }));
    EXPECT_FALSE(texts.isEmpty()) << "no context menu on " << box->objectName().toStdString();
    return texts;
}

// Runs `look` on the colour chooser of the window's colour command while it is open, then
// cancels it.
QStringList WithColourChooser(const std::function<QStringList(QWidget*)>& look) {
    QStringList texts;
    const auto watch =
        WhenOpen([] { return qobject_cast<QColorDialog*>(QApplication::activeModalWidget()); },
                 [&](QWidget* chooser) {
                     texts = look(chooser);
                     chooser->close();
                 });
    TColorDialog dialog;
    dialog.SetColor(QColor(0x80, 0x00, 0x00));
    dialog.Execute(nullptr);
    return texts;
}

// The colour chooser's box for the colour's HTML name: its one text box that is not a number box's.
QLineEdit* HtmlBox(QWidget* chooser) {
    for (QLineEdit* box : chooser->findChildren<QLineEdit*>()) {
        if (!qobject_cast<QAbstractSpinBox*>(box->parentWidget())) {
            return box;
        }
    }
    ADD_FAILURE() << "the colour chooser has no HTML box";
    return nullptr;
}

class QtTexts : public testing::Test, protected FormWithStandIns {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ShowAndStart());
        BuildPanels();
        // The catalogue that start-up installed makes way for the recorder and, above it, a
        // catalogue of the test's own.
        for (QTranslator* catalogue : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(catalogue);
            delete catalogue;
        }
        QCoreApplication::installTranslator(&m_missed);
        m_catalogue = InstallQtTexts(*qApp);
        ASSERT_NE(m_catalogue, nullptr);
    }

    void TearDown() override {
        QCoreApplication::removeTranslator(&m_missed);
        QLocale::setDefault(QLocale::system());
    }

    // The texts `open` shows in English: those that it shows both with the catalogue and without.
    std::set<std::string> EnglishLeft(const std::function<QStringList()>& open) {
        const QStringList romanian = open();
        QCoreApplication::removeTranslator(m_catalogue);
        const QStringList english = open();
        QCoreApplication::installTranslator(m_catalogue);
        EXPECT_FALSE(romanian.isEmpty());
        std::set<std::string> left;
        for (const QString& text : romanian) {
            if (english.contains(text)) {
                left.insert(text.toStdString());
            }
        }
        return left;
    }

    template <typename Box>
    Box* Find(const char* name) {
        Box* box = form->findChild<Box*>(name);
        EXPECT_NE(box, nullptr) << name;
        return box;
    }

    MissedTexts m_missed;
    QTranslator* m_catalogue = nullptr;
};

TEST(QtTextsAtStartUp, TheProgramsStartUpInstallsTheCatalogue) {
    // The test programs start as the program does, through SetUpApplication.
    EXPECT_EQ(QColorDialog::tr("Select Color"), "Alege culoarea");
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "&Copiaza");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Renunta");
    // A desktop's own colour chooser would not use the catalogue.
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
}

TEST_F(QtTexts, EveryQtDialogAndMenuOfTheProgramShowsNoEnglish) {
    struct Row {
        const char* name;
        std::function<QStringList()> open;
        std::set<std::string> sameInBothLanguages;
    };
    const Row rows[] = {
        {"colour_chooser", [] { return WithColourChooser(ShownTexts); }, {"&HTML:", "OK"}},
        {"colour_chooser_number_box_menu",
         [] {
             return WithColourChooser([](QWidget* chooser) {
                 return ContextMenuTexts(chooser->findChild<QSpinBox*>());
             });
         },
         {}},
        {"colour_chooser_html_box_menu",
         [] {
             return WithColourChooser(
                 [](QWidget* chooser) { return ContextMenuTexts(HtmlBox(chooser)); });
         },
         {}},
        {"add_box_menu", [this] { return ContextMenuTexts(Find<QLineEdit>("Edit1")); }, {}},
        {"search_box_menu", [this] { return ContextMenuTexts(Find<QLineEdit>("Edit5")); }, {}},
        {"read_only_result_box_menu",
         [this] { return ContextMenuTexts(Find<QLineEdit>("Edit6")); },
         {}},
        {"result_list_text_menu",
         [this] { return ContextMenuTexts(Find<TSimpleComboBox>("ComboBox1")->lineEdit()); },
         {}},
        {"read_me_menu", [this] { return ContextMenuTexts(Find<QPlainTextEdit>("Memo1")); }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EnglishLeft(row.open), row.sameInBothLanguages);
        // Only the look without the catalogue may have asked the recorder.
        m_missed.missed.clear();
        row.open();
        EXPECT_EQ(m_missed.missed, std::set<std::string>{});
    }
}

TEST_F(QtTexts, TheTextsAreRomanianWhateverTheLocaleWhichStaysAsItWas) {
    for (const char* name : {"en_US", "de_DE", "ro_RO", "C"}) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        QLocale::setDefault(locale);
        QCoreApplication::removeTranslator(m_catalogue);
        m_catalogue = InstallQtTexts(*qApp);
        ASSERT_NE(m_catalogue, nullptr);
        EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "Select All"),
                  "Selecteaza tot");
        // The calendar's day names come from the locale, which the catalogue does not change.
        EXPECT_EQ(QLocale().name(), locale.name());
        EXPECT_EQ(QLocale().dayName(7, QLocale::ShortFormat),
                  locale.dayName(7, QLocale::ShortFormat));
        EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }
}

}  // namespace
