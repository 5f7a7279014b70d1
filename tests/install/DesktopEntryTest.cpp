// The installed desktop entry and the program agree: the entry's file name is the desktop file
// name the program gives itself, the entry's name is the main window's title, which a person
// looks for in the menu, and the window class it names is the application title the program
// takes from the installed program file's name, which the window system reports as its class.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QString>
#include <QStringList>

#include "ui/AppTitle.h"
#include "ui/Unit1.h"

namespace {

// The keys of the entry's [Desktop Entry] group; localised keys keep their [xx] suffix.
QMap<QString, QString> ReadDesktopEntry(const QString& path) {
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return keys;
    }
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
        } else if (inMainGroup && line.contains('=')) {
            keys.insert(line.section('=', 0, 0), line.section('=', 1));
        }
    }
    return keys;
}

const QString kEntryPath = QUILLO_DESKTOP_ENTRY;
const QString kEntryId = QFileInfo(kEntryPath).completeBaseName();

TEST(DesktopEntryTest, FileNameIsTheProgramsDesktopFileName) {
    EXPECT_EQ(kEntryId.toStdString(), QGuiApplication::desktopFileName().toStdString());
}

TEST(DesktopEntryTest, KeysNameTheInstalledProgram) {
    const QMap<QString, QString> keys = ReadDesktopEntry(kEntryPath);
    struct Expected {
        const char* key;
        QString value;
    };
    const TForm1 window;
    const Expected rows[] = {
        {"Type", "Application"},
        {"Name", window.windowTitle()},
        {"Exec", "quillo"},
        {"Icon", kEntryId},
        {"StartupWMClass", ApplicationTitle(QUILLO_INSTALLED_PROGRAM)},
    };
    for (const Expected& row : rows) {
        EXPECT_EQ(keys.value(row.key).toStdString(), row.value.toStdString()) << row.key;
    }
    EXPECT_EQ(window.windowTitle().toStdString(), "Varnel Quillo");
    EXPECT_EQ(ApplicationTitle(QUILLO_INSTALLED_PROGRAM).toStdString(), "quillo");
}

// What a person reads in the menu and what a menu's search finds, in English and in Romanian;
// the main category puts the program among the office programs.
TEST(DesktopEntryTest, DescribesTheProgramForTheMenu) {
    const QMap<QString, QString> keys = ReadDesktopEntry(kEntryPath);
    for (const char* key : {"GenericName", "Comment", "Comment[ro]"}) {
        EXPECT_FALSE(keys.value(key).isEmpty()) << key;
    }
    EXPECT_EQ(keys.value("GenericName[ro]").toStdString(), "Agenda personala");
    EXPECT_EQ(keys.value("Categories").section(';', 0, 0).toStdString(), "Office");
    const QStringList keywords = keys.value("Keywords").split(';', Qt::SkipEmptyParts);
    for (const char* word : {"contacts", "address book", "agenda", "telefon"}) {
        EXPECT_TRUE(keywords.contains(word))
            << word << " not in " << keys.value("Keywords").toStdString();
    }
}

}  // namespace
