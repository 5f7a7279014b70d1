#include "sync/TtyPasswordTerminal.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// What a signal handler needs to put the terminal back and hide the input again: the prompt's
// file and its settings as they were and as the prompt has them. Only one prompt runs at a time.
volatile sig_atomic_t g_promptFd = -1;
termios g_savedSettings{};
termios g_hiddenSettings{};

// The signals that end a program at the terminal. Their handler puts echo back, ends the
// prompt's line and lets the signal do what it would have done: a user who presses Ctrl-C at the
// prompt gets the program ended and a terminal that echoes again.
constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
// The signals that stop it (Ctrl-Z, a background read or write). The shell the user is back at
// echoes; once the program is continued (fg), the prompt hides the input again.
constexpr int kStoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

void RestoreAndResend(int signal) {
    const int fd = g_promptFd;
    if (fd >= 0) {
        ::tcsetattr(fd, TCSANOW, &g_savedSettings);
        [[maybe_unused]] ssize_t written = ::write(fd, "\n", 1);
    }
    ::raise(signal);  // the handler was reset to the default on entry (SA_RESETHAND)
}

void RestoreStopAndHideAgain(int signal) {
    const int fd = g_promptFd;
    if (fd >= 0) {
        ::tcsetattr(fd, TCSANOW, &g_savedSettings);
    }
    struct sigaction standard {};
    struct sigaction ours {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, &ours);
    ::raise(signal);  // not blocked here (SA_NODEFER): the program stops on this line
    ::sigaction(signal, &ours, nullptr);
    if (fd >= 0) {
        ::tcsetattr(fd, TCSANOW, &g_hiddenSettings);
    }
}

// Echo off and the handlers in place for the life of one prompt; everything back as it was when
// it ends, whichever way it ends.
class HiddenInput {
  public:
    HiddenInput(int fd, const termios& saved) : m_fd(fd), m_saved(saved) {
        termios hidden = saved;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK);
        hidden.c_lflag |= ICANON;
        g_savedSettings = saved;
        g_hiddenSettings = hidden;
        g_promptFd = fd;
        Install(kEndingSignals, RestoreAndResend, SA_RESETHAND | SA_NODEFER, m_previousEnding);
        Install(kStoppingSignals, RestoreStopAndHideAgain, SA_NODEFER, m_previousStopping);
        // TCSAFLUSH drops what was typed before the prompt, which was not meant as a password.
        m_hidden = ::tcsetattr(fd, TCSAFLUSH, &hidden) == 0;
    }
    ~HiddenInput() {
        ::tcsetattr(m_fd, TCSANOW, &m_saved);
        g_promptFd = -1;
        Restore(kEndingSignals, m_previousEnding);
        Restore(kStoppingSignals, m_previousStopping);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

    bool Hidden() const { return m_hidden; }

  private:
    template <std::size_t N>
    static void Install(const int (&numbers)[N], void (*handler)(int), int flags,
                        struct sigaction (&previous)[N]) {
        struct sigaction action {};
        action.sa_handler = handler;
        action.sa_flags = flags;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < N; ++i) {
            ::sigaction(numbers[i], &action, &previous[i]);
        }
    }
    template <std::size_t N>
    static void Restore(const int (&numbers)[N], const struct sigaction (&previous)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            ::sigaction(numbers[i], &previous[i], nullptr);
        }
    }

    int m_fd;
    termios m_saved;
    bool m_hidden = false;
    struct sigaction m_previousEnding[std::size(kEndingSignals)]{};
    struct sigaction m_previousStopping[std::size(kStoppingSignals)]{};
};

void WriteText(int fd, const QByteArray& text) {
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += n;
    }
}

// Reads up to the line's end; nullopt when the input ends (Ctrl-D) or fails before it.
std::optional<QByteArray> ReadLine(int fd) {
    QByteArray line;
    char byte = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            line.fill('\0');
            return std::nullopt;
        }
        if (byte == '\n') {
            return line;
        }
        line.append(byte);
    }
}

}  // namespace

TtyPasswordTerminal::TtyPasswordTerminal(QString device) : m_device(std::move(device)) {}

bool TtyPasswordTerminal::Available() {
    const int fd = ::open(QFile::encodeName(m_device).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return terminal;
}

std::optional<QString> TtyPasswordTerminal::AskHidden(const QString& prompt) {
    const int fd = ::open(QFile::encodeName(m_device).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    termios saved{};
    if (::tcgetattr(fd, &saved) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    std::optional<QByteArray> line;
    {
        HiddenInput hidden(fd, saved);
        // A terminal that would not turn echo off would show the password: ask nothing then.
        if (hidden.Hidden()) {
            WriteText(fd, prompt.toUtf8());
            line = ReadLine(fd);
            WriteText(fd, "\n");  // the Enter the user pressed was not echoed
        }
    }
    ::close(fd);
    if (!line) {
        return std::nullopt;
    }
    if (line->endsWith('\r')) {
        line->chop(1);
    }
    QString password = QString::fromUtf8(*line);
    line->fill('\0');
    return password;
}
