// `quillo sync` before any request: an account it cannot use is refused without touching a file,
// and a run that asks for a password loads no window system, GUI toolkit or sound library.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/sync/SyncEndToEndTesting.h"

namespace {

// What the account needs before any request: a URL, and https for a host that is not this
// computer. Neither touches a file.
TEST(SyncCommand, RefusesAnAccountItCannotUse) {
    TempFolder folder;
    WritePersons(folder, {kAna});
    const struct {
        std::vector<std::string> words;
        const char* saying;
    } cases[] = {
        {{}, "--url"},
        {{"--url", "http://example.org/dav/"}, "https://"},
        {{"--url", "ftp://127.0.0.1/"}, "--url"},
    };
    for (const auto& c : cases) {
        QProcess process;
        QStringList arguments{QStringLiteral("sync")};
        for (const std::string& word : c.words) {
            arguments.append(QString::fromStdString(word));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString((folder.Path() / "config").string()));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
        process.start(QStringLiteral(QUILLO_COMPANION), arguments);
        ASSERT_TRUE(process.waitForFinished(30'000));
        const std::string err = process.readAllStandardError().toStdString();
        EXPECT_EQ(process.exitCode(), 2) << err;
        EXPECT_NE(err.find(c.saying), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "config"));
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "sync"));
    }
}

// The sync runs from cron and ssh: a run that gets as far as asking for a password loads no
// window system, no GUI toolkit and no sound library.
TEST(SyncCommand, LoadsNoWindowOrSoundLibrary) {
    TempFolder folder;
    WritePersons(folder, {kAna});
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QString::fromStdString((folder.Path() / "config").string()));
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    environment.remove(QStringLiteral("QUILLO_SYNC_PASSWORD"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(
        QStringLiteral(QUILLO_COMPANION),
        {QStringLiteral("sync"), QStringLiteral("--url"), QStringLiteral("http://127.0.0.1:9/"),
         QStringLiteral("--user"), QStringLiteral("u")});
    ASSERT_TRUE(process.waitForFinished(30'000));
    const QString loaded = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_NE(loaded.indexOf(QStringLiteral("libQt6Network")), -1);
    for (const char* library : {"libQt6Gui", "libQt6Widgets", "libSDL2", "libX11", "libGL"}) {
        EXPECT_EQ(loaded.indexOf(QLatin1String(library)), -1) << library;
    }
}

}  // namespace
