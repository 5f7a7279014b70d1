#include "sync/SyncAccount.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <utility>

#include "sync/PrivateFile.h"

namespace {

// The file holds four short values; anything much larger is not ours.
constexpr qint64 kMaxConfigBytes = 64 * 1024;

// The file's keys, in the order they are written. One place for the names: reading and writing
// both go through this table.
struct AccountKey {
    const char* name;
    QString SyncAccount::*value;
};
const AccountKey kAccountKeys[] = {
    {"user", &SyncAccount::user},
    {"password-command", &SyncAccount::passwordCommand},
    {"ca-file", &SyncAccount::caFile},
};
constexpr const char* kUrlKey = "url";

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void Fail(const QString& path, const QString& reason) {
    throw ESyncAccountError(QStringLiteral("%1: %2").arg(path, reason));
}

// A value is kept on one line: a backslash, a line feed and a carriage return are written as
// \\, \n and \r, so that any command survives the round trip. Reading takes any other backslash
// as it stands, which keeps a hand-written "a\ b" as it was typed. Spaces around a value are
// not part of it, as in a hand-written "user = ana".
QString Escape(const QString& value) {
    QString out;
    for (QChar c : value) {
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else {
            out += c;
        }
    }
    return out;
}

QString Unescape(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            if (next == u'\\' || next == u'n' || next == u'r') {
                out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : QChar(u'\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The account's URL: an absolute http or https URL with a host. Throws with `where` (the file's
// line or the option) in front of the reason.
QUrl ParseServerUrl(const QString& text, const QString& where) {
    const QUrl url(text, QUrl::StrictMode);
    // A user part ("https://ana:secret@host/") would put a password in sync.conf and in every
    // message that names the URL; the user comes from --user, the password from its sources.
    // Checked first, so that no message below repeats such a URL.
    if (!url.userInfo().isEmpty()) {
        throw ESyncAccountError(QStringLiteral("%1: adresa nu poate contine un utilizator sau o "
                                               "parola; foloseste --user si --password-command")
                                    .arg(where));
    }
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        throw ESyncAccountError(
            QStringLiteral("%1: %2 nu este o adresa http sau https").arg(where, text));
    }
    return url;
}

QByteArray ReadWhole(const QString& path, bool* missing) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            *missing = true;
            return {};
        }
        Fail(path, QStringLiteral("fisierul nu poate fi citit: %1").arg(SystemReason(errno)));
    }
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            Fail(path, QStringLiteral("fisierul nu poate fi citit: %1").arg(SystemReason(error)));
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, n);
        if (bytes.size() > kMaxConfigBytes) {
            ::close(fd);
            Fail(path, QStringLiteral("fisierul are mai mult de %1 KiB; nu este un cont de "
                                      "sincronizare")
                           .arg(kMaxConfigBytes / 1024));
        }
    }
    ::close(fd);
    return bytes;
}

SyncAccount ParseAccount(const QString& path, const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError()) {
        Fail(path, QStringLiteral("fisierul nu este text UTF-8"));
    }
    SyncAccount account;
    bool hasUrl = false;
    QList<QString> seen;
    const QList<QString> lines = text.split(u'\n');
    for (qsizetype number = 1; number <= lines.size(); ++number) {
        QString line = lines[number - 1];
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) {
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            Fail(path, QStringLiteral("linia %1 nu are forma cheie=valoare").arg(number));
        }
        const QString key = line.left(equals).trimmed();
        const QString value = Unescape(line.mid(equals + 1).trimmed());
        if (seen.contains(key)) {
            Fail(path, QStringLiteral("linia %1: cheia %2 apare a doua oara").arg(number).arg(key));
        }
        seen.append(key);
        if (key == QLatin1StringView(kUrlKey)) {
            account.url =
                ParseServerUrl(value, QStringLiteral("%1: linia %2").arg(path).arg(number));
            hasUrl = true;
            continue;
        }
        bool known = false;
        for (const AccountKey& entry : kAccountKeys) {
            if (key == QLatin1StringView(entry.name)) {
                account.*entry.value = value;
                known = true;
            }
        }
        if (!known) {
            Fail(path, QStringLiteral("linia %1: cheia necunoscuta %2 (se folosesc url, user, "
                                      "password-command, ca-file)")
                           .arg(number)
                           .arg(key));
        }
    }
    if (!hasUrl) {
        Fail(path, QStringLiteral("lipseste cheia url"));
    }
    return account;
}

QByteArray FormatAccount(const SyncAccount& account) {
    QString text =
        QStringLiteral("# The account of `quillo sync`. The password is never kept here.\n");
    text += QStringLiteral("%1=%2\n").arg(QLatin1StringView(kUrlKey),
                                          Escape(account.url.toString(QUrl::FullyEncoded)));
    for (const AccountKey& entry : kAccountKeys) {
        text += QStringLiteral("%1=%2\n").arg(QLatin1StringView(entry.name),
                                              Escape(account.*entry.value));
    }
    return text.toUtf8();
}

}  // namespace

QString SyncConfigPath(const QProcessEnvironment& environment) {
    QString base = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (!QDir::isAbsolutePath(base)) {
        base = environment.value(QStringLiteral("HOME"), QDir::homePath()) +
               QStringLiteral("/.config");
    }
    return QDir::cleanPath(base + QStringLiteral("/quillo/sync.conf"));
}

std::optional<SyncAccount> LoadSyncAccount(const QString& path) {
    bool missing = false;
    const QByteArray bytes = ReadWhole(path, &missing);
    if (missing) {
        return std::nullopt;
    }
    return ParseAccount(path, bytes);
}

void SaveSyncAccount(const QString& path, const SyncAccount& account) {
    if (const std::optional<QString> failure = ReplacePrivateFile(path, FormatAccount(account))) {
        throw ESyncAccountError(*failure);
    }
}

SyncAccount MergeSyncAccount(const std::optional<SyncAccount>& saved,
                             const SyncAccountOptions& given) {
    SyncAccount account = saved.value_or(SyncAccount{});
    if (given.url) {
        account.url = ParseServerUrl(*given.url, QStringLiteral("--url"));
    }
    if (given.user) {
        account.user = *given.user;
    }
    if (given.passwordCommand) {
        account.passwordCommand = *given.passwordCommand;
    }
    if (given.caFile) {
        account.caFile =
            given.caFile->isEmpty() ? QString() : QFileInfo(*given.caFile).absoluteFilePath();
    }
    if (account.url.isEmpty()) {
        throw ESyncAccountError(QStringLiteral(
            "nu exista inca un cont de sincronizare: prima rulare are nevoie de --url"));
    }
    return account;
}
