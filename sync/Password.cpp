#include "sync/Password.h"

#include <signal.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <vector>

#include "sync/SecretServiceKeychain.h"
#include "sync/TtyPasswordTerminal.h"

namespace {

const QString kPasswordVariable = QStringLiteral("QUILLO_SYNC_PASSWORD");

// The processes started, directly or not, by `root`, read from /proc: a command over its time
// is ended with everything it started, so that no `sleep` or half-asked prompt outlives the run
// holding our stderr open. The command stays in our process group (a prompt of its own on the
// terminal needs that), so the group cannot be killed instead.
std::vector<pid_t> Descendants(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> parents;  // (process, its parent)
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (name) state ppid ...": the name may hold spaces and parentheses, so read after
        // its last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1) {
            parents.emplace_back(pid, after[1].toInt());
        }
    }
    std::vector<pid_t> found{root};
    for (std::size_t i = 0; i < found.size(); ++i) {
        for (const auto& [pid, parent] : parents) {
            if (parent == found[i]) {
                found.push_back(pid);
            }
        }
    }
    return found;
}

void KillWithDescendants(QProcess& process) {
    for (const pid_t pid : Descendants(static_cast<pid_t>(process.processId()))) {
        ::kill(pid, SIGKILL);
    }
    process.waitForFinished();
}

// Runs the account's command through the shell and takes the first line it prints. What the
// command writes on stderr goes to ours (a password manager's own prompt or complaint), and it
// reads our stdin; its stdout is ours alone and never shown, so no message here holds any of it.
QString RunPasswordCommand(const QString& command, const PasswordSources& sources) {
    QProcess process;
    process.setProcessEnvironment(sources.environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!process.waitForStarted()) {
        throw EPasswordError(QStringLiteral("comanda parolei nu a putut porni"));
    }
    if (!process.waitForFinished(sources.commandTimeoutMs)) {
        KillWithDescendants(process);
        throw EPasswordError(QStringLiteral("comanda parolei nu s-a terminat in %1 s")
                                 .arg(sources.commandTimeoutMs / 1000));
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        throw EPasswordError(QStringLiteral("comanda parolei a fost oprita"));
    }
    if (process.exitCode() != 0) {
        throw EPasswordError(
            QStringLiteral("comanda parolei a esuat (cod %1)").arg(process.exitCode()));
    }
    QByteArray output = process.readAllStandardOutput();
    if (const qsizetype end = output.indexOf('\n'); end >= 0) {
        output.truncate(end);
    }
    if (output.endsWith('\r')) {
        output.chop(1);
    }
    if (output.isEmpty()) {
        throw EPasswordError(QStringLiteral("comanda parolei nu a dat nicio parola"));
    }
    return QString::fromUtf8(output);
}

QString PromptFor(const SyncAccount& account) {
    return QStringLiteral("Parola pentru %1 la %2: ").arg(account.user, account.url.host());
}

std::optional<QString> AskOnTerminal(const SyncAccount& account, const PasswordSources& sources) {
    if (!sources.terminal || !sources.terminal->Available()) {
        return std::nullopt;
    }
    std::optional<QString> typed = sources.terminal->AskHidden(PromptFor(account));
    // An empty line is taken as no answer: the user pressed Enter to get out.
    if (!typed || typed->isEmpty()) {
        return std::nullopt;
    }
    return typed;
}

bool KeychainApplies(const SyncAccount& account, const PasswordSources& sources) {
    return account.passwordCommand.isEmpty() &&
           sources.environment.value(kPasswordVariable).isEmpty() && sources.keychain &&
           sources.keychain->Available();
}

}  // namespace

PasswordSources RealPasswordSources(const QProcessEnvironment& environment) {
    PasswordSources sources;
    sources.environment = environment;
    sources.keychain = std::make_shared<SecretServiceKeychain>(environment);
    sources.terminal = std::make_shared<TtyPasswordTerminal>();
    return sources;
}

QString KeychainKey(const SyncAccount& account) {
    QUrl server;
    server.setScheme(account.url.scheme().toLower());
    server.setHost(account.url.host());
    server.setPort(account.url.port());
    server.setPath(QStringLiteral("/"));
    return QStringLiteral("%1@%2").arg(account.user, server.toString(QUrl::FullyEncoded));
}

std::optional<QString> ObtainPassword(const SyncAccount& account, const PasswordSources& sources) {
    if (!account.passwordCommand.isEmpty()) {
        return RunPasswordCommand(account.passwordCommand, sources);
    }
    if (const QString given = sources.environment.value(kPasswordVariable); !given.isEmpty()) {
        return given;
    }
    if (KeychainApplies(account, sources)) {
        const QString key = KeychainKey(account);
        if (std::optional<QString> kept = sources.keychain->Read(key); kept && !kept->isEmpty()) {
            return kept;
        }
        std::optional<QString> typed = AskOnTerminal(account, sources);
        if (typed) {
            sources.keychain->Write(key, *typed);
        }
        return typed;
    }
    return AskOnTerminal(account, sources);
}

void ForgetPassword(const SyncAccount& account, const PasswordSources& sources) {
    if (KeychainApplies(account, sources)) {
        sources.keychain->Remove(KeychainKey(account));
    }
}
