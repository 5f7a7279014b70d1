// The installed desktop entry and the program agree: the entry's file name is the desktop file
// name the program gives itself, and the entry's name is the title the program shows in the task
// bar, taken from the installed program file's name.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QString>

#include "AppTitle.h"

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
    const Expected rows[] = {
        {"Type", "Application"},
        {"Name", ApplicationTitle(QUILLO_INSTALLED_PROGRAM)},
        {"Exec", "quillo"},
        {"Icon", kEntryId},
        {"StartupWMClass", QFileInfo(QUILLO_INSTALLED_PROGRAM).fileName()},
    };
    for (const Expected& row : rows) {
        EXPECT_EQ(keys.value(row.key).toStdString(), row.value.toStdString()) << row.key;
    }
}

}  // namespace
