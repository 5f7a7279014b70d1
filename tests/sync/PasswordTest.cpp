// The password's sources: their order with a keychain and a terminal that record what they are
// asked, the password command's output and failures (whose messages never hold the output), the
// terminal prompt on a pseudo-terminal (no echo, settings put back), and the Secret Service: left
// alone when no session bus runs or no one holds its name, and a real GNOME Keyring on a private
// bus keeping the password typed once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sync/Password.h"
#include "sync/SecretServiceKeychain.h"
#include "sync/TtyPasswordTerminal.h"

namespace {

// The bytes are read as UTF-8, which lets the tables below hold plain standard strings.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Keeps passwords in memory and logs each read, write and removal in order, so a test can check
// both the result and that nothing else was touched. Asking whether it is available is not logged.
class RecordingKeychain : public PasswordKeychain {
  public:
    bool available = true;
    // Tests fill this directly to set a starting state; going through Write would add an entry to
    // the log.
    std::map<QString, QString> kept;
    // One entry per call: the verb, the key and, for a write, the password, separated by spaces.
    std::vector<std::string> calls;

    bool Available() override { return available; }
    std::optional<QString> Read(const QString& key) override {
        // Logged before the lookup, so a read that finds nothing shows up too.
        calls.push_back("read " + key.toStdString());
        const auto found = kept.find(key);
        // A missing key gives no value rather than an empty password.
        return found == kept.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    void Write(const QString& key, const QString& password) override {
        calls.push_back("write " + key.toStdString() + " " + password.toStdString());
        // A second write under the same key replaces the first.
        kept[key] = password;
    }
    void Remove(const QString& key) override {
        calls.push_back("remove " + key.toStdString());
        // Erasing a key that is not there does nothing, but the call has been logged all the same.
        kept.erase(key);
    }
};

// Plays the user at the terminal: every prompt gets the same prepared answer and is recorded, so
// the number and wording of the prompts can be checked.
class ScriptedTerminal : public PasswordTerminal {
  public:
    bool available = true;
    // Unset means the input ended before a line was typed; an empty string means Enter was pressed
    // on an empty line.
    std::optional<QString> answer;
    std::vector<std::string> prompts;

    bool Available() override { return available; }
    std::optional<QString> AskHidden(const QString& prompt) override {
        prompts.push_back(prompt.toStdString());
        return answer;
    }
};

// The address carries a port and a path on purpose: the keychain key below keeps the port and
// drops the path, and the prompt shows neither.
SyncAccount Account(const std::string& command = "") {
    return {QUrl(QStringLiteral("https://dav.example.org:8443/ana/book/")),
            QStringLiteral("ana"),
            Q(command),
            {}};
}

// The key is the user, an at sign and the server's scheme, host and port. As the path is not in
// it, two address books of one user on one server share a password.
const std::string kKey = "ana@https://dav.example.org:8443/";
const std::string kPrompt = "Parola pentru ana la dav.example.org: ";

// One combination of sources with the password that must win. The recorded keychain calls and
// prompts prove that the sources after the winner were not consulted.
struct OrderCase {
    std::string name;
    std::string command;
    std::string variable;
    bool keychainRuns;
    std::string kept;  // in the keychain before; empty for nothing
    bool terminal;
    // Unset plays the end of input, an empty string plays an empty line; neither may be taken as a
    // password or kept.
    std::optional<std::string> typed;
    std::optional<std::string> expected;
    std::vector<std::string> keychainCalls;
    int prompts;
};

// For example, with no command, an empty variable and an empty keychain, the keychain is read
// once, the terminal is asked once, and the typed text is written under the same key: two keychain
// calls and one prompt.
TEST(PasswordTest, FirstSourceThatAppliesGivesThePassword) {
    // One row per case reads as the table it is.
    // clang-format off
    const std::vector<OrderCase> cases = {
        {"command_before_all", "echo from-command", "from-variable", true, "kept", true, "typed",
         "from-command", {}, 0},
        {"variable_before_keychain", "", "from-variable", true, "kept", true, "typed",
         "from-variable", {}, 0},
        {"keychain_before_terminal", "", "", true, "kept", true, "typed", "kept",
         {"read " + kKey}, 0},
        {"asked_once_then_kept_in_the_keychain", "", "", true, "", true, "typed", "typed",
         {"read " + kKey, "write " + kKey + " typed"}, 1},
        {"no_secret_service_asks_and_keeps_nothing", "", "", false, "", true, "typed", "typed", {},
         1},
        {"empty_variable_is_not_a_password", "", "", false, "", true, "typed", "typed", {}, 1},
        {"input_ended_is_no_password_and_nothing_kept", "", "", true, "", true, std::nullopt,
         std::nullopt, {"read " + kKey}, 1},
        {"empty_line_is_no_password_and_nothing_kept", "", "", true, "", true, "", std::nullopt,
         {"read " + kKey}, 1},
        {"no_terminal_no_password", "", "", true, "", false, "typed", std::nullopt,
         {"read " + kKey}, 0},
        {"nothing_at_all", "", "", false, "", false, "typed", std::nullopt, {}, 0},
    };
    // clang-format on
    for (const OrderCase& c : cases) {
        // Adds the row's name to every failure message inside the loop body, since the checks
        // below are the same lines for all rows.
        SCOPED_TRACE(c.name);
        auto keychain = std::make_shared<RecordingKeychain>();
        keychain->available = c.keychainRuns;
        if (!c.kept.empty()) {
            // Put straight into the map, so the log still starts empty when the call under test
            // begins.
            keychain->kept[Q(kKey)] = Q(c.kept);
        }
        auto terminal = std::make_shared<ScriptedTerminal>();
        terminal->available = c.terminal;
        if (c.typed) {
            terminal->answer = Q(*c.typed);
        }
        PasswordSources sources;
        sources.environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        // Inserted even when the row leaves it empty, so those rows cover a variable that is set
        // to nothing, which must count as no password and let the next source have its turn.
        sources.environment.insert(QStringLiteral("QUILLO_SYNC_PASSWORD"), Q(c.variable));
        sources.keychain = keychain;
        sources.terminal = terminal;

        const std::optional<QString> password = ObtainPassword(Account(c.command), sources);
        // An assertion rather than an expectation, because the password is dereferenced next and
        // must exist when the row expects one.
        ASSERT_EQ(password.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(password->toStdString(), *c.expected);
        }
        EXPECT_EQ(keychain->calls, c.keychainCalls);
        // Builds a list of as many copies of the prompt as the row wants, so zero gives an empty
        // list, and one comparison checks both count and wording.
        EXPECT_EQ(terminal->prompts, std::vector<std::string>(c.prompts, kPrompt));
    }
}

// The keychain holds a password in both runs. With a password command configured, the refused
// password did not come from the keychain, so the entry there must stay and no call may be made.
TEST(PasswordTest, RefusedLoginForgetsOnlyAKeychainPassword) {
    for (const bool command : {false, true}) {
        SCOPED_TRACE(command ? "from_a_command" : "from_the_keychain");
        auto keychain = std::make_shared<RecordingKeychain>();
        keychain->kept[Q(kKey)] = QStringLiteral("wrong");
        PasswordSources sources;
        sources.keychain = keychain;
        ForgetPassword(Account(command ? "echo p" : ""), sources);
        EXPECT_EQ(keychain->calls, command ? std::vector<std::string>{}
                                           : std::vector<std::string>{"remove " + kKey});
    }
}

// A row either gives a password or fails with a message that contains the given part; the message
// is not looked at when a password is expected.
struct CommandCase {
    std::string name;
    std::string command;
    std::optional<std::string> password;  // nullopt: an error
    std::string message;                  // part of the error's message
};

// Every failing row that prints something prints the word leaked first, so one search of the error
// message shows whether output got into it. The row that closes its output and then sleeps shows
// that the end of output is not taken for the end of the command.
TEST(PasswordTest, CommandGivesItsFirstLineAndFailsWithoutShowingItsOutput) {
    const std::vector<CommandCase> cases = {
        {"first_line_only", "printf 'pa ss\\nsecond\\n'", "pa ss", ""},
        {"no_line_end", "printf 'pass'", "pass", ""},
        {"carriage_return_dropped", "printf 'pass\\r\\n'", "pass", ""},
        {"utf8_kept", "printf 'par\\303\\263la\\n'", "par\xc3\xb3la", ""},
        {"environment_passed", "printf '%s\\n' \"$SECRET_SOURCE\"", "from-env", ""},
        {"stderr_is_not_the_password", "echo noise >&2; echo pass", "pass", ""},
        {"failure_names_the_code_not_the_output", "echo leaked-output; echo leaked-err >&2; exit 3",
         std::nullopt, "(cod 3)"},
        {"no_output", "true", std::nullopt, "nu a dat nicio parola"},
        {"empty_first_line", "printf '\\nsecond\\n'", std::nullopt, "nu a dat nicio parola"},
        {"killed_by_a_signal", "echo leaked-output; kill -9 $$", std::nullopt, "oprita"},
        {"over_its_time", "echo leaked-output; sleep 10", std::nullopt, "nu s-a terminat"},
        {"output_closed_then_over_its_time", "echo leaked-output; exec >&-; sleep 10", std::nullopt,
         "nu s-a terminat"},
        {"endless_output", "yes leaked-output", std::nullopt, "mai mult de 64 KiB"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        PasswordSources sources;
        sources.environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        sources.environment.insert(QStringLiteral("SECRET_SOURCE"), QStringLiteral("from-env"));
        // Short enough that the sleeping commands are cut off quickly. The endless output must
        // pass the 64 KiB limit within the same half second, because its row expects the message
        // about size and not the one about time.
        sources.commandTimeoutMs = 500;
        if (c.password) {
            const auto password = ObtainPassword(Account(c.command), sources);
            ASSERT_TRUE(password.has_value());
            EXPECT_EQ(password->toStdString(), *c.password);
            continue;
        }
        // Caught by hand because the message is checked as well as the type; another type of
        // exception is not caught here and fails the test.
        try {
            ObtainPassword(Account(c.command), sources);
            ADD_FAILURE() << "the command was taken";
        } catch (const EPasswordError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            // Covers standard output and standard error alike, as the failing command with code 3
            // writes the word to both.
            EXPECT_EQ(message.find("leaked"), std::string::npos) << message;
        }
    }
}

// Whether `pid` still runs: a zombie (ended, not yet reaped by its new parent) does not.
bool Runs(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // The entry under /proc disappears once the process is reaped, so failing to open it means the
    // process is gone.
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = stat.readAll();
    // The state letter follows the program name, which stands in parentheses and may itself
    // contain spaces or parentheses, hence the search for the last one. In "123 (sleep) Z 1" it is
    // at index 10, and two further on, at index 12, is the Z.
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// Ending only the shell would leave its background child running, so the child's process id is
// taken from a file and checked after the error.
TEST(PasswordTest, CommandOverItsTimeIsEndedWithWhatItStarted) {
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("pid"));
    PasswordSources sources;
    sources.environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    sources.commandTimeoutMs = 300;
    // The shell starts a sleep in the background, writes that child's id to the file and waits for
    // it, which keeps the shell itself busy until the time limit strikes.
    EXPECT_THROW(ObtainPassword(
                     Account(("sleep 30 & echo $! >" + pidFile + "; wait").toStdString()), sources),
                 EPasswordError);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Text that is not a number converts to 0, which the next check rejects before it is used as a
    // process id.
    const pid_t started = file.readAll().trimmed().toInt();
    ASSERT_GT(started, 0);
    // A killed process may take a moment to disappear, so it is given up to 100 times 10 ms, about
    // one second.
    for (int i = 0; i < 100 && Runs(started); ++i) {
        ::usleep(10'000);
    }
    EXPECT_FALSE(Runs(started)) << "the command's own child outlived it";
}

// A pseudo-terminal standing for the user's: the test types on its master side once the prompt
// has turned echo off, and reads back what the prompt showed.
class PseudoTerminal {
  public:
    // A constructor cannot use the ASSERT macros, which return from the function, so a failure to
    // open is only recorded here.
    PseudoTerminal() {
        char name[256] = {};
        // The kernel's defaults are a terminal's usual ones: echo on, lines, the erase key.
        EXPECT_EQ(::openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        m_device = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal() {
        ::close(m_master);
        ::close(m_slave);
    }
    const QString& Device() const { return m_device; }
    // Read through the slave side. The settings belong to the terminal and not to a descriptor, so
    // changes the prompt makes through its own opening of the device are seen here.
    tcflag_t LocalFlags() const {
        termios settings{};
        ::tcgetattr(m_slave, &settings);
        return settings.c_lflag;
    }
    // Types `keys` as soon as echo is off (or gives up after about 5 s).
    std::thread TypeWhenHidden(std::string keys) {
        // A thread is needed because the prompt blocks its caller until a line arrives. It uses
        // this object, so it must be joined before the object is destroyed; the keys are copied
        // into it.
        return std::thread([this, keys] {
            // Keys written before echo is off would be echoed and turn up in Shown. After the last
            // try the keys are typed anyway, so that a prompt that never hides does not wait for
            // input forever.
            for (int i = 0; i < 500 && (LocalFlags() & ECHO) != 0; ++i) {
                ::usleep(10'000);
            }
            // Writing to the master side is what typing on the keyboard is to the program on the
            // slave side, including the erase and end of input keys.
            [[maybe_unused]] ssize_t n = ::write(m_master, keys.data(), keys.size());
        });
    }
    // Takes what is waiting on the master side, so a second call returns only what came after the
    // first.
    std::string Shown() {
        std::string shown;
        char buffer[512];
        ::fcntl(m_master, F_SETFL, O_NONBLOCK);
        // The master was made non-blocking above, so once everything is read the next read fails
        // instead of waiting, and the loop ends.
        for (ssize_t n; (n = ::read(m_master, buffer, sizeof buffer)) > 0;) {
            shown.append(buffer, n);
        }
        return shown;
    }

  private:
    int m_master = -1;
    // Kept open for the object's whole life, so the settings can be read before the prompt opens
    // the device and after it has finished.
    int m_slave = -1;
    QString m_device;
};

// In the erase row the typed x is removed by the DEL byte, so "s3cx", DEL, "ret" reads as
// "s3cret". Byte 04 is Ctrl-D, which on an empty line ends the input and gives no password.
TEST(PasswordTest, TerminalPromptHidesTheLineAndPutsEchoBack) {
    struct PromptCase {
        std::string name, keys;
        std::optional<std::string> password;
    };
    const std::vector<PromptCase> cases = {
        {"line_read_without_echo", "s3cret word\n", "s3cret word"},
        {"erase_key_works_while_hidden", "s3cx\x7fret\n", "s3cret"},
        {"input_ended", "\x04", std::nullopt},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.name);
        PseudoTerminal pty;
        // Taken before the prompt exists, to compare all the local flags afterwards and not just
        // echo.
        const tcflag_t before = pty.LocalFlags();
        TtyPasswordTerminal terminal(pty.Device());
        ASSERT_TRUE(terminal.Available());
        // Started before the prompt is asked, since AskHidden does not return until the line is
        // typed.
        std::thread typist = pty.TypeWhenHidden(c.keys);
        const std::optional<QString> typed = terminal.AskHidden(QStringLiteral("Parola: "));
        // Joined before any assertion: one that failed would return from the test, and destroying
        // a thread not yet joined ends the program.
        typist.join();

        ASSERT_EQ(typed.has_value(), c.password.has_value());
        if (c.password) {
            EXPECT_EQ(typed->toStdString(), *c.password);
        }
        EXPECT_EQ(pty.LocalFlags(), before);
        const std::string shown = pty.Shown();
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // output begins with the prompt.
        EXPECT_EQ(shown.rfind("Parola: ", 0), 0u) << shown;
        // These letters occur in both typed passwords and not in the prompt, so finding them means
        // that typed text was shown.
        EXPECT_EQ(shown.find("ret"), std::string::npos) << shown;
    }
}

// The prompt runs in a forked child because the signal has to end the whole process, and the
// parent then inspects both the way it ended and the terminal it left behind.
TEST(PasswordTest, SignalAtThePromptPutsEchoBackAndEndsTheProgram) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        PseudoTerminal pty;
        const tcflag_t before = pty.LocalFlags();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // If the prompt returns instead of dying by the signal, the child exits normally and
            // the check on its status fails. It leaves by _exit so that it does not run the test
            // program's exit handlers or go on with the tests.
            TtyPasswordTerminal(pty.Device()).AskHidden(QStringLiteral("Parola: "));
            ::_exit(0);
        }
        // The signal is sent only once echo is off; sent earlier, it would end the child with
        // nothing to put back and prove nothing.
        for (int i = 0; i < 500 && (pty.LocalFlags() & ECHO) != 0; ++i) {
            ::usleep(10'000);
        }
        ASSERT_EQ(pty.LocalFlags() & ECHO, 0u) << "the prompt never turned echo off";
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must die by the same signal and not exit with a code, so that whoever started
        // the program can see it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        // Terminal settings outlive the process that changed them, so echo left off by the child
        // would still be off here.
        EXPECT_EQ(pty.LocalFlags(), before);
    }
}

// Follows a suspend and resume at the prompt: hidden, stopped with the old settings back,
// continued and hidden again, and finally a line read as usual.
TEST(PasswordTest, StoppedAtThePromptEchoesThenHidesAgainWhenContinued) {
    PseudoTerminal pty;
    const tcflag_t before = pty.LocalFlags();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A group of its own, whose parent (this test) is in the same session: the kernel ignores
        // a stop signal's default action in a group with no such parent (an orphaned group, as
        // under a test runner started in the background whose shell has gone), and the child
        // would then never stop.
        ::setpgid(0, 0);
        // The child reports through its exit code, 0 only when the line typed after the resume
        // came back exactly.
        const auto typed = TtyPasswordTerminal(pty.Device()).AskHidden(QStringLiteral("Parola: "));
        ::_exit(typed == std::optional<QString>(u"after fg"_qs) ? 0 : 1);
    }
    // Waits up to about 5 s for echo to reach the wanted state, then reads it once more, so the
    // result tells whether it got there.
    const auto waitEcho = [&](bool on) {
        for (int i = 0; i < 500 && ((pty.LocalFlags() & ECHO) != 0) != on; ++i) {
            ::usleep(10'000);
        }
        return ((pty.LocalFlags() & ECHO) != 0) == on;
    };
    ASSERT_TRUE(waitEcho(false)) << "the prompt never turned echo off";
    ::kill(child, SIGTSTP);
    int status = 0;
    // WUNTRACED makes the call return for a stopped child too. Without it the test would wait for
    // an end that cannot come while the child is stopped.
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    EXPECT_TRUE(WIFSTOPPED(status)) << status;
    EXPECT_EQ(pty.LocalFlags(), before) << "stopped with echo off";
    ::kill(child, SIGCONT);
    EXPECT_TRUE(waitEcho(false)) << "continued with echo on";
    // Echo is already off, so the thread types at once. It can be joined straight away because the
    // terminal holds the short line until the child reads it.
    std::thread typist = pty.TypeWhenHidden("after fg\n");
    typist.join();
    // Without WUNTRACED this time, so it waits for the child to end and its exit code can be read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(pty.LocalFlags(), before);
}

// The two cases differ: the first path cannot be opened at all, while the second opens but is not
// a terminal.
TEST(PasswordTest, NoTerminalDeviceIsNoTerminal) {
    EXPECT_FALSE(TtyPasswordTerminal(QStringLiteral("/nonexistent/tty")).Available());
    EXPECT_FALSE(TtyPasswordTerminal(QStringLiteral("/dev/null")).Available());
}

// The environment holds nothing but a runtime folder that does not exist, so neither a bus address
// nor the usual socket in that folder can be found.
TEST(PasswordTest, SecretServiceIsSkippedWithoutASessionBus) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/nonexistent"));
    SecretServiceKeychain keychain(environment);
    EXPECT_FALSE(keychain.Available());
}

// A private session bus from Debian's dbus-daemon, for as long as the object lives, named by
// the process's DBUS_SESSION_BUS_ADDRESS as a desktop session's bus is. Qt connects to the
// session bus once per process, and libsecret's connection to it ends the process (SIGTERM) when
// the bus goes away, so one bus serves every test that needs one and lives as long as the test
// program: it is never stopped, and dies with the program.
class PrivateSessionBus {
  public:
    PrivateSessionBus() {
        // Without the program the address stays empty, Running is false, and the tests that need
        // the bus skip themselves.
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            return;
        }
        // Runs in the child before the daemon starts and asks the kernel to kill it when its
        // parent goes. This is what ends the daemon, since the object holding it is never
        // destroyed.
        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // The daemon stays in the foreground, so it remains this object's own child, and prints
        // its address on standard output. Its socket is created in the scratch folder.
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1"),
                                QStringLiteral("--address=unix:dir=") + m_folder.path()});
        m_daemon.waitForStarted();
        // Waits for a whole line, as part of an address would be useless; at most 100 rounds of
        // 100 ms, about 10 s. If no line comes, the address stays empty and the bus counts as not
        // running.
        for (int i = 0; i < 100 && !m_daemon.canReadLine(); ++i) {
            m_daemon.waitForReadyRead(100);
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        // Set for the whole process, for libraries that look up the session bus themselves and for
        // child processes started later; the environment object below serves the code that is
        // handed one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    }
    bool Running() const { return !m_address.isEmpty(); }
    const QString& Address() const { return m_address; }
    const QProcessEnvironment& Environment() const { return m_environment; }

  private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QProcessEnvironment m_environment;
};

class SecretServiceTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The suite's setup can run more than once in a process, for instance when GoogleTest
        // repeats the tests, and the bus must still be started only once.
        if (s_bus == nullptr) {
            s_bus = new PrivateSessionBus;  // never deleted; see PrivateSessionBus
        }
    }
    static PrivateSessionBus* s_bus;
};
PrivateSessionBus* SecretServiceTest::s_bus = nullptr;

TEST_F(SecretServiceTest, UsedOnlyWhenItsNameIsHeldOnTheBus) {
    const PrivateSessionBus& bus = *s_bus;
    if (!bus.Running()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    EXPECT_FALSE(SecretServiceKeychain(bus.Environment()).Available()) << "no one holds the name";
    // A named connection of its own, apart from the process's shared session connection, so it can
    // be closed at the end of the test without touching that one.
    QDBusConnection owner =
        QDBusConnection::connectToBus(bus.Address(), QStringLiteral("secret-service-owner"));
    ASSERT_TRUE(owner.registerService(QStringLiteral("org.freedesktop.secrets")));
    EXPECT_TRUE(SecretServiceKeychain(bus.Environment()).Available()) << "the name is held";
    // Closing the connection gives the name up, which leaves it free for the real service in the
    // next test.
    QDBusConnection::disconnectFromBus(QStringLiteral("secret-service-owner"));
}

// GNOME Keyring on the private bus, with a scratch keyring unlocked at its start: the password
// asked once is kept there under the account's key, read back by the next run without a prompt,
// and forgotten after a refused login.
TEST_F(SecretServiceTest, RealOneKeepsTheTypedPassword) {
    const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    const PrivateSessionBus& bus = *s_bus;
    if (!bus.Running() || keyring.isEmpty()) {
        GTEST_SKIP() << "dbus-daemon or gnome-keyring-daemon is not installed";
    }
    QTemporaryDir home;
    QProcess daemon;
    // The copy of the process's environment includes the private bus address set by
    // PrivateSessionBus, so the daemon joins that bus and not the user's.
    QProcessEnvironment daemonEnvironment = QProcessEnvironment::systemEnvironment();
    // Home, data and runtime folders all point to the scratch folder, which keeps the daemon away
    // from the user's own keyrings.
    daemonEnvironment.insert(QStringLiteral("HOME"), home.path());
    daemonEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    daemonEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    daemon.setProcessEnvironment(daemonEnvironment);
    // Error output is merged in, so the failure message further down can show why the daemon did
    // not come up.
    daemon.setProcessChannelMode(QProcess::MergedChannels);
    daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    daemon.start(keyring, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                           QStringLiteral("--components=secrets")});
    ASSERT_TRUE(daemon.waitForStarted());
    // The unlock option reads the keyring's password from standard input up to its end, so the
    // channel has to be closed after writing.
    daemon.write("scratch-keyring-password");
    daemon.waitForBytesWritten();
    daemon.closeWriteChannel();
    auto keychain = std::make_shared<SecretServiceKeychain>(bus.Environment());
    // The daemon takes its name on the bus some time after it starts, so it is tried up to 100
    // times, 50 ms apart, about 5 s, with a new keychain object each time.
    for (int i = 0; i < 100 && !keychain->Available(); ++i) {
        QThread::msleep(50);
        keychain = std::make_shared<SecretServiceKeychain>(bus.Environment());
    }
    ASSERT_TRUE(keychain->Available()) << daemon.readAll().toStdString();

    auto terminal = std::make_shared<ScriptedTerminal>();
    terminal->answer = QStringLiteral("typed once");
    PasswordSources sources;
    sources.keychain = keychain;
    sources.terminal = terminal;
    EXPECT_EQ(ObtainPassword(Account(), sources), std::optional<QString>(u"typed once"_qs));
    // Read directly from the service under the expected key, which proves that the password was
    // stored and under which name.
    EXPECT_EQ(keychain->Read(Q(kKey)), std::optional<QString>(u"typed once"_qs));
    // A different answer now, so that a second prompt would show in the returned password as well
    // as in the count of prompts.
    terminal->answer = QStringLiteral("not asked");
    EXPECT_EQ(ObtainPassword(Account(), sources), std::optional<QString>(u"typed once"_qs));
    EXPECT_EQ(terminal->prompts.size(), 1u);
    ForgetPassword(Account(), sources);
    EXPECT_EQ(keychain->Read(Q(kKey)), std::nullopt);

    // What QtKeychain loaded for it at run time (libsecret and what that needs) brings no window
    // system: the companion that links it stays a program for ssh and timers.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    // Lists every library mapped into the process at this moment, including those loaded at run
    // time, so it has to be read after the keychain has been used.
    const QByteArray loaded = maps.readAll();
    EXPECT_TRUE(loaded.contains("libsecret-1")) << "the keychain was not reached through libsecret";
    for (const char* library : {"libQt6Gui", "libQt6Widgets", "libgtk", "libX11", "libSDL2"}) {
        EXPECT_FALSE(loaded.contains(library)) << library;
    }
    daemon.kill();
    daemon.waitForFinished();
}

}  // namespace
