// The texts the window derives: what a text box lets through to the files, the application
// title and the error report's full stop.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "codepage/TextCodec.h"
#include "tests/support/TypeText.h"
#include "ui/AppTitle.h"
#include "ui/CodePageValidator.h"
#include "ui/ErrorReport.h"

namespace {

TEST(CodePageValidator, TextBoxStoresExactlyOrRefusesAtTheBox) {
    {
        // The second letter is typed with a comma below and stored with a cedilla, and the Chinese
        // character is refused without disturbing what was typed before or after it, which leaves
        // "Anaşă".
        QLineEdit box;
        box.setValidator(new TCodePageValidator(&box));
        box.show();
        TypeText(&box, QString::fromUtf8("Ana"));
        TypeText(&box, QString::fromUtf8("ș"));
        TypeText(&box, QString::fromUtf8("中"));
        TypeText(&box, QString::fromUtf8("ă"));
        EXPECT_EQ(box.text(), QString::fromUtf8("Anaşă"));
        box.clear();
        // An insertion is validated as a whole, so one refused character rejects all of it: the
        // box stays empty rather than keeping "Ion ".
        box.insert(QString::fromUtf8("Ion 中"));  // a paste holding a refused character
        EXPECT_EQ(box.text(), QString());
    }
}

TEST(CodePageValidator, ATextBoxDropsControlCharactersAReadOnlyBoxShowsThem) {
    QLineEdit box;
    box.setValidator(new TCodePageValidator(&box));
    box.show();
    box.insert(QString::fromLatin1("Pope\x7Fscu\r\n"));
    EXPECT_EQ(box.text(), QString("Popescu"));
    box.setCursorPosition(3);
    // The length of 4 is given because the text holds a NUL, which would otherwise end it before
    // the hyphen. Only the hyphen survives, so the cursor moves from 3 to 4, not to 7.
    box.insert(QString::fromLatin1("\t\x1A\0-", 4));
    EXPECT_EQ(box.text(), QString("Pop-escu"));
    EXPECT_EQ(box.cursorPosition(), 4);

    QLineEdit shown;
    shown.setValidator(new TCodePageValidator(&shown));
    // Read-only has to be set before the text: the validator asks the box for it and would
    // otherwise drop the tab.
    shown.setReadOnly(true);
    shown.setText(TextCodec::ToScreen("Pop\tescu"));
    EXPECT_EQ(shown.text(), QString("Pop\tescu"));
}

TEST(ApplicationTitle, ComesFromTheProgramFileName) {
    struct Case {
        const char* path;
        const char* title;
    };
    // The directory goes first, so the stop in "/x.y/" cuts nothing, while ".hidden" is cut at its
    // very first character and leaves an empty title.
    const Case cases[] = {
        {"/usr/local/bin/quillo", "quillo"},
        {"/opt/QUILLO.BIN", "Quillo"},
        {"ADDRBOOK.EXE", "Addrbook"},
        {"/home/ana/bin/qUILLO", "quillo"},
        {"/x/Agenda.v2.bin", "Agenda"},
        {"/x.y/prog", "prog"},
        {"/x/.hidden", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplicationTitle(c.path).toStdString(), c.title) << c.path;
    }
}

TEST(ErrorReportText, AddsAFullStopAfterCharactersThatSortAfterIt) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // The comparison is by character code: "/" (0x2F) and "?" (0x3F) come after "." (0x2E) and
    // gain a stop, while "!" (0x21), ")" (0x29) and "-" (0x2D) come before it and gain none.
    const Case cases[] = {
        {"File not found", "File not found."},
        {"I/O error 32", "I/O error 32."},
        {"Couldn't open wavfiles/glass.wav", "Couldn't open wavfiles/glass.wav."},
        {"Done.", "Done."},
        {"Is it?", "Is it?."},
        {"Open (device)", "Open (device)"},
        {"Stop!", "Stop!"},
        {"a-", "a-"},
        {"x/", "x/."},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorReportText(c.message).toStdString(), c.shown) << c.message;
    }
}

}  // namespace
