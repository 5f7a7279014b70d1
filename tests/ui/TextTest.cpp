// The texts the window derives: the code-page conversion between the files' bytes and the
// screen, the application title and the error report's full stop.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "tests/support/TypeText.h"
#include "ui/AppTitle.h"
#include "ui/ErrorReport.h"
#include "ui/TextCodec.h"

namespace {

TEST(TextCodec, EveryByteRoundTripsThroughTheScreen) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    const QString shown = TextCodec::ToScreen(all);
    ASSERT_EQ(shown.size(), 256);
    EXPECT_EQ(TextCodec::FromScreen(shown), std::optional<std::string>(all));
}

TEST(TextCodec, ShowsRomanianLettersOfTheCodePage) {
    // a-breve, a-circumflex, i-circumflex, s-cedilla, t-cedilla in Windows-1250.
    EXPECT_EQ(TextCodec::ToScreen("\xE3\xE2\xEE\xBA\xFE"), QString::fromUtf8("ăâîşţ"));
    EXPECT_EQ(TextCodec::ToScreen("\x80"), QString::fromUtf8("€"));
}

TEST(TextCodec, CommaBelowLettersBecomeCedillaLetters) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"Ș", "\xAA"},
        {"ș", "\xBA"},
        {"Ț", "\xDE"},
        {"ț", "\xFE"},
        {"Ştefan",
         "\xAA"
         "tefan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextCodec::FromScreen(QString::fromUtf8(c.typed)),
                  std::optional<std::string>(c.stored))
            << c.typed;
    }
}

TEST(TextCodec, RefusesWhatTheCodePageCannotHold) {
    for (const char* text : {"中", "Ω", "ø", "a\xF0\x9F\x98\x80"}) {
        EXPECT_EQ(TextCodec::FromScreen(QString::fromUtf8(text)), std::nullopt) << text;
    }
}

TEST(TextCodec, TextBoxStoresExactlyOrRefusesAtTheBox) {
    {
        QLineEdit box;
        box.setValidator(new TCodePageValidator(&box));
        box.show();
        TypeText(&box, QString::fromUtf8("Ana"));
        TypeText(&box, QString::fromUtf8("ș"));
        TypeText(&box, QString::fromUtf8("中"));
        TypeText(&box, QString::fromUtf8("ă"));
        EXPECT_EQ(box.text(), QString::fromUtf8("Anaşă"));
        box.clear();
        box.insert(QString::fromUtf8("Ion 中"));  // a paste holding a refused character
        EXPECT_EQ(box.text(), QString());
    }
}

TEST(ApplicationTitle, ComesFromTheProgramFileName) {
    struct Case {
        const char* path;
        const char* title;
    };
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
