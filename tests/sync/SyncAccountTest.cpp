// The sync account: how the options given replace the saved ones, where sync.conf lives, the
// file as written (its modes, the round trip of awkward values, no password), and a broken or
// unusable file refused with a message that says where.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>
#include <vector>

#include "sync/SyncAccount.h"
#include "tests/support/TempFolder.h"

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// All four fields are filled, so a field lost in a merge or on the way through the file shows up
// as a difference.
SyncAccount Saved() {
    return {QUrl(QStringLiteral("https://dav.example.org/u/book/")), QStringLiteral("ana"),
            QStringLiteral("pass show dav"), QStringLiteral("/etc/ssl/home-ca.pem")};
}

// In the options an unset value means not given and keeps the saved one, while an empty string is
// a value given and clears it.
struct MergeCase {
    std::string name;
    bool hasSaved;
    SyncAccountOptions given;
    std::string url, user, command, caFile;  // expected; an empty url means refused
};

TEST(SyncAccountTest, OptionsGivenReplaceTheSavedOnes) {
    // A relative certificate path is expected to be resolved against the folder the test runs in,
    // so the expected text is built from it.
    const QString here = QDir::currentPath();
    // One row per case reads as the table it is.
    // clang-format off
    const std::vector<MergeCase> cases = {
        {"saved_account_used_as_it_is", true, {}, "https://dav.example.org/u/book/", "ana",
         "pass show dav", "/etc/ssl/home-ca.pem"},
        {"each_option_given_replaces_its_value",
         true,
         {Q("http://127.0.0.1:5232/"), Q("bob"), Q("echo p"), Q("/tmp/ca.pem")},
         "http://127.0.0.1:5232/", "bob", "echo p", "/tmp/ca.pem"},
        {"one_option_leaves_the_others", true, {std::nullopt, Q("bob"), {}, {}},
         "https://dav.example.org/u/book/", "bob", "pass show dav", "/etc/ssl/home-ca.pem"},
        {"an_empty_value_clears_the_saved_one", true, {{}, {}, Q(""), Q("")},
         "https://dav.example.org/u/book/", "ana", "", ""},
        {"first_run_with_url_only", false, {Q("https://dav.example.org/"), {}, {}, {}},
         "https://dav.example.org/", "", "", ""},
        {"relative_ca_file_made_absolute", false,
         {Q("https://dav.example.org/"), {}, {}, Q("certs/ca.pem")}, "https://dav.example.org/",
         "", "", (here + QStringLiteral("/certs/ca.pem")).toStdString()},
        {"first_run_without_url_refused", false, {{}, Q("ana"), {}, {}}, "", "", "", ""},
        {"ftp_url_refused", true, {Q("ftp://dav.example.org/"), {}, {}, {}}, "", "", "", ""},
        {"url_without_host_refused", true, {Q("https:///book/"), {}, {}, {}}, "", "", "", ""},
        {"relative_url_refused", true, {Q("dav.example.org/book"), {}, {}, {}}, "", "", "", ""},
    };
    // clang-format on
    for (const MergeCase& c : cases) {
        // Names the row in the failures of the shared checks below.
        SCOPED_TRACE(c.name);
        const std::optional<SyncAccount> saved =
            c.hasSaved ? std::optional<SyncAccount>(Saved()) : std::nullopt;
        // The address is checked after merging is asked for, so a bad one given on top of a good
        // saved account must be refused, not ignored in favour of the saved one.
        if (c.url.empty()) {
            EXPECT_THROW(MergeSyncAccount(saved, c.given), ESyncAccountError);
            continue;
        }
        const SyncAccount merged = MergeSyncAccount(saved, c.given);
        EXPECT_EQ(merged.url.toString().toStdString(), c.url);
        EXPECT_EQ(merged.user.toStdString(), c.user);
        EXPECT_EQ(merged.passwordCommand.toStdString(), c.command);
        EXPECT_EQ(merged.caFile.toStdString(), c.caFile);
    }
}

// A relative XDG_CONFIG_HOME must be treated as if it were not set, as the XDG base directory
// specification requires.
TEST(SyncAccountTest, ConfigPathFollowsXdgConfigHome) {
    struct PathCase {
        std::string name, xdg, home, expected;
    };
    const std::vector<PathCase> cases = {
        {"xdg_set", "/cfg", "/home/ana", "/cfg/quillo/sync.conf"},
        {"xdg_unset", "", "/home/ana", "/home/ana/.config/quillo/sync.conf"},
        {"xdg_relative_is_ignored", "cfg", "/home/ana", "/home/ana/.config/quillo/sync.conf"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment;
        // An empty entry in the table leaves the variable out altogether, so that row covers an
        // unset variable and not one set to nothing.
        if (!c.xdg.empty()) {
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Q(c.xdg));
        }
        environment.insert(QStringLiteral("HOME"), Q(c.home));
        EXPECT_EQ(SyncConfigPath(environment).toStdString(), c.expected);
    }
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky, so a
// regular file's 0100600 gives 0600.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Saves twice, then checks the modes, the folder's contents, the raw text and finally the values
// loaded back.
TEST(SyncAccountTest, SavedFileIsPrivateWholeAndHoldsNoPassword) {
    TempFolder folder;
    // Neither of the two folders exists yet, so saving has to create both, and the mode of each is
    // checked below.
    const auto path = folder.Path() / "config" / "quillo" / "sync.conf";
    SyncAccount account = Saved();
    // Values that would break a line-based file if written as they are.
    account.passwordCommand = QStringLiteral("printf '%s\\n' \"$(cat ~/pw)\"\nexit 0 # \\n=x");
    // The equals sign and the lone backslash collide with the file's own syntax, and the first
    // letter of the second name is not ASCII. The command above holds a real line end as well as a
    // backslash followed by n, and the two must come back as different things.
    account.user = QStringLiteral("ana=maria \\ Ştefan");
    const QString password = QStringLiteral("s3cr3t-Parola");
    // Set while saving, so that a password picked up from the environment would be found in the
    // file; removed again afterwards so that later tests do not see it.
    qputenv("QUILLO_SYNC_PASSWORD", password.toUtf8());

    SaveSyncAccount(QString::fromStdString(path.string()), account);
    // A second save replaces the first through a new file beside it.
    SaveSyncAccount(QString::fromStdString(path.string()), account);
    qunsetenv("QUILLO_SYNC_PASSWORD");

    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ModeOf(path.parent_path()), 0700u);
    EXPECT_EQ(ModeOf(path.parent_path().parent_path()), 0700u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    // Any other name here would be a temporary file left behind by one of the two saves.
    EXPECT_EQ(names, std::vector<std::string>{"sync.conf"});

    const std::string text = folder.Read("config/quillo/sync.conf");
    // Searches the raw file and not the loaded account, so a password written under any key would
    // be found.
    EXPECT_EQ(text.find(password.toStdString()), std::string::npos);
    const auto loaded = LoadSyncAccount(QString::fromStdString(path.string()));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->url, account.url);
    EXPECT_EQ(loaded->user, account.user);
    EXPECT_EQ(loaded->passwordCommand, account.passwordCommand);
    EXPECT_EQ(loaded->caFile, account.caFile);
}

// The private mode is for folders that saving creates; one that was there before belongs to the
// user and is left as it was, while the file in it is still private.
TEST(SyncAccountTest, MissingFileIsNoAccountAndAnExistingFolderKeepsItsMode) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "quillo");
    ::chmod((folder.Path() / "quillo").c_str(), 0755);
    const QString path = QString::fromStdString((folder.Path() / "quillo/sync.conf").string());
    // A missing file is an ordinary first run and gives no value, unlike a broken one, which
    // throws.
    EXPECT_FALSE(LoadSyncAccount(path).has_value());
    SaveSyncAccount(path, Saved());
    EXPECT_EQ(ModeOf(folder.Path() / "quillo"), 0755u);
    EXPECT_EQ(ModeOf(folder.Path() / "quillo/sync.conf"), 0600u);
}

// Each message must name the file as well as the fault, because the file is one a person may edit
// by hand.
TEST(SyncAccountTest, BrokenFileIsRefusedWithWhereAndWhy) {
    struct BrokenCase {
        std::string name, contents, message;
    };
    const std::string url = "url=https://dav.example.org/\n";
    const std::vector<BrokenCase> cases = {
        {"line_without_equals", url + "user ana\n", "linia 2 nu are forma cheie=valoare"},
        {"unknown_key", url + "pasword-command=echo p\n", "cheia necunoscuta pasword-command"},
        {"key_twice", url + "user=a\nuser=b\n", "linia 3: cheia user apare a doua oara"},
        {"no_url", "user=ana\n", "lipseste cheia url"},
        {"url_not_http", "url=file:///etc/passwd\n", "nu este o adresa http sau https"},
        {"not_utf8", url + "user=\xff\xfe\n", "nu este text UTF-8"},
        {"far_too_large", url + "# " + std::string(70 * 1024, 'x') + "\n", "mai mult de 64 KiB"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write("sync.conf", c.contents);
        const QString path = QString::fromStdString((folder.Path() / "sync.conf").string());
        // Caught by hand because both the path and the reason are looked for in the message.
        try {
            LoadSyncAccount(path);
            ADD_FAILURE() << "accepted";
        } catch (const ESyncAccountError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

// Accepts what an editor may leave: a comment, an empty line, CRLF line ends, indentation and
// spaces around the equals sign. The backslash before a space is not an escape and stays in the
// command as written.
TEST(SyncAccountTest, HandWrittenFileIsRead) {
    TempFolder folder;
    folder.Write("sync.conf",
                 "# mine\r\n\r\n  url = https://dav.example.org/b/\r\nuser=ana\r\n"
                 "password-command=pass show a\\ b\n");
    const auto account =
        LoadSyncAccount(QString::fromStdString((folder.Path() / "sync.conf").string()));
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->url.toString().toStdString(), "https://dav.example.org/b/");
    EXPECT_EQ(account->user.toStdString(), "ana");
    EXPECT_EQ(account->passwordCommand.toStdString(), "pass show a\\ b");
    EXPECT_TRUE(account->caFile.isEmpty());
}

// A regular file stands where the first folder would go, so the folders cannot be created. Saving
// must report it and leave that file's contents as they were.
TEST(SyncAccountTest, UnwritablePlaceIsAnErrorAndLeavesNothing) {
    TempFolder folder;
    folder.Write("config", "a file where the folder should be");
    const QString path =
        QString::fromStdString((folder.Path() / "config/quillo/sync.conf").string());
    EXPECT_THROW(SaveSyncAccount(path, Saved()), ESyncAccountError);
    EXPECT_EQ(folder.Read("config"), "a file where the folder should be");
}

}  // namespace
