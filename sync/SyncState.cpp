/*
 * Turns the sync state into a line-based text file and back, refusing whatever the writer would
 * not have produced. Saving goes through SyncStateBytes, which encodes each value into one word
 * without spaces; loading goes through ParseSyncState, which splits on those spaces and decodes
 * each word. The two must change together, since the parser relies on the writer's line order and
 * word counts. Every refusal is thrown as ESyncStateError, which RunSync reports before it
 * contacts the server, so a damaged state is not mistaken for a first run.
 */
#include "sync/SyncState.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <cctype>

#include "sync/PrivateFile.h"

namespace {

constexpr QByteArrayView kMagic = "quillo-sync-state";
// The parser wants the first line to match exactly, so raising this makes existing state files
// refused, not converted.
constexpr int kVersion = 1;
// 500 persons and their cards take well under a megabyte; anything far larger is not ours.
constexpr qint64 kMaxStateBytes = 16 << 20;

// Every printable ASCII byte but '%' stands for itself; the rest, space and tab included, is
// %XX. A value thus never holds the separator or a line end, and any bytes come back as they
// were: the fields stay the person files' own bytes.
const QByteArray& KeptAsIs() {
    static const QByteArray kept = [] {
        QByteArray bytes;
        for (char c = '!'; c <= '~'; ++c) {
            if (c != '%') {
                bytes += c;
            }
        }
        return bytes;
    }();
    return kept;
}

QByteArray Encode(QByteArrayView bytes) {
    // '%' is not among the kept bytes, so it is escaped too: "a b%" becomes "a%20b%25".
    return bytes.toByteArray().toPercentEncoding(KeptAsIs());
}
QByteArray Encode(const QString& text) {
    return text.toUtf8().toPercentEncoding(KeptAsIs());
}

// Callers go on without a return after this call, counting on it to throw. Lines are numbered from
// 1.
[[noreturn]] void Broken(const QString& name, int line, const QString& reason) {
    throw ESyncStateError(QStringLiteral("%1:%2: %3; sterge fisierul ca sa incepi o sincronizare "
                                         "noua (persoanele egale se vor perechea din nou)")
                              .arg(name)
                              .arg(line)
                              .arg(reason));
}

// A value as it was written, refused when it holds what the writer never writes.
QByteArray Decode(const QByteArray& value, const QString& name, int line) {
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '%') {
            // Both digits must lie inside the value: in "%4" the index 0 + 2 reaches the size 2
            // and is refused, while "%41" passes. The cast is needed because isxdigit is undefined
            // for negative char values.
            if (i + 2 >= value.size() || !std::isxdigit(static_cast<unsigned char>(value[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(value[i + 2]))) {
                Broken(name, line, QStringLiteral("o valoare are un % fara doua cifre hexa"));
            }
            i += 2;
        } else if (c < '!' || c > '~') {
            // Where char is signed, bytes from 0x80 up are negative and fail the first test; where
            // it is unsigned, they fail the second.
            Broken(name, line, QStringLiteral("o valoare are un octet care nu este permis"));
        }
    }
    return QByteArray::fromPercentEncoding(value);
}

QString DecodeText(const QByteArray& value, const QString& name, int line) {
    const QByteArray bytes = Decode(value, name, line);
    const QString text = QString::fromUtf8(bytes);
    // fromUtf8 puts replacement characters for malformed bytes instead of failing, so encoding
    // back and comparing is what reveals them.
    if (text.toUtf8() != bytes) {
        Broken(name, line, QStringLiteral("o valoare nu este UTF-8"));
    }
    return text;
}

}  // namespace

QByteArray SyncStateBytes(const SyncState& state) {
    QByteArray bytes = kMagic.toByteArray() + ' ' + QByteArray::number(kVersion) + '\n';
    bytes += "collection " + Encode(state.collection.toString(QUrl::FullyEncoded)) + '\n';
    bytes += "token " + Encode(state.token) + '\n';
    for (const SyncEntry& entry : state.entries) {
        bytes +=
            (entry.person ? "person " : "card ") + Encode(entry.href) + ' ' + Encode(entry.etag);
        if (entry.person) {
            for (const std::string& field : entry.fields) {
                // The view is given its size, so a zero byte inside a field does not cut it short.
                bytes += ' ' + Encode(QByteArrayView(field.data(), field.size()));
            }
        }
        bytes += '\n';
    }
    // The count lets the parser notice entries lost or added between whole lines.
    bytes += "end " + QByteArray::number(state.entries.size()) + '\n';
    return bytes;
}

SyncState ParseSyncState(const QByteArray& bytes, const QString& name) {
    if (!bytes.endsWith('\n')) {
        Broken(name, static_cast<int>(bytes.count('\n')) + 1,
               QStringLiteral("fisierul se termina in mijlocul unei linii"));
    }
    QByteArrayList lines = bytes.split('\n');
    // The final line end leaves an empty last piece: "a\nb\n" splits into "a", "b" and "".
    lines.removeLast();
    if (lines.isEmpty() ||
        lines.first() != kMagic.toByteArray() + ' ' + QByteArray::number(kVersion)) {
        Broken(name, 1,
               lines.isEmpty() || !lines.first().startsWith(kMagic.toByteArray() + ' ')
                   ? QStringLiteral("nu este o stare de sincronizare")
                   : QStringLiteral("versiunea %1 nu este cunoscuta")
                         .arg(QString::fromLatin1(lines.first().mid(kMagic.size() + 1))));
    }
    SyncState state;
    bool ended = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        if (ended) {
            Broken(name, line, QStringLiteral("linii dupa linia end"));
        }
        // Empty pieces are kept, so an empty value still counts as a word: "token " gives two.
        const QByteArrayList words = lines[i].split(' ');
        const QByteArray& kind = words.first();
        if (line == 2 || line == 3) {
            const char* expected = line == 2 ? "collection" : "token";
            if (kind != expected || words.size() != 2) {
                Broken(name, line,
                       QStringLiteral("se astepta linia %1").arg(QLatin1String(expected)));
            }
            const QString value = DecodeText(words[1], name, line);
            if (line == 2) {
                state.collection = QUrl(value, QUrl::StrictMode);
                // An empty URL is not valid in Qt, yet a state without a collection writes one, so
                // it is let through.
                if (!value.isEmpty() && !state.collection.isValid()) {
                    Broken(name, line, QStringLiteral("adresa colectiei nu este valida"));
                }
            } else {
                state.token = value;
            }
        } else if (kind == "person" && words.size() == 7) {
            SyncEntry entry{
                DecodeText(words[1], name, line), DecodeText(words[2], name, line), true, {}};
            for (std::size_t f = 0; f < entry.fields.size(); ++f) {
                // Fields skip the UTF-8 check of DecodeText because they are raw bytes of the
                // person files.
                entry.fields[f] = Decode(words[3 + f], name, line).toStdString();
            }
            state.entries.push_back(std::move(entry));
        } else if (kind == "card" && words.size() == 3) {
            state.entries.push_back(
                {DecodeText(words[1], name, line), DecodeText(words[2], name, line), false, {}});
        } else if (kind == "end" && words.size() == 2 && line > 3) {
            bool number = false;
            const qulonglong count = words[1].toULongLong(&number);
            if (!number || count != state.entries.size()) {
                Broken(
                    name, line,
                    QStringLiteral("linia end nu numara intrarile (%1)").arg(state.entries.size()));
            }
            ended = true;
        } else {
            Broken(name, line, QStringLiteral("linia nu poate fi inteleasa"));
        }
    }
    // Catches a file cut exactly at a line end, which the first check lets pass.
    if (!ended) {
        Broken(name, static_cast<int>(lines.size()) + 1, QStringLiteral("lipseste linia end"));
    }
    return state;
}

// No file gives nullopt, which RunSync takes as a first run; a file that exists but can't be read
// or parsed throws.
std::optional<SyncState> LoadSyncState(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        throw ESyncStateError(QStringLiteral("%1: nu poate fi citit: %2")
                                  .arg(path, QFileInfo(path).isDir()
                                                 ? QStringLiteral("este un dosar")
                                                 : file.errorString()));
    }
    // One byte past the limit is enough to tell that the file is too large without loading the
    // rest.
    const QByteArray bytes = file.read(kMaxStateBytes + 1);
    // A failed read may still return some bytes, so the error is checked before they are parsed.
    if (file.error() != QFileDevice::NoError) {
        throw ESyncStateError(
            QStringLiteral("%1: nu poate fi citit: %2").arg(path, file.errorString()));
    }
    if (bytes.size() > kMaxStateBytes) {
        throw ESyncStateError(
            QStringLiteral("%1: are mai mult de %2 MiB").arg(path).arg(kMaxStateBytes >> 20));
    }
    return ParseSyncState(bytes, path);
}

void SaveSyncState(const SyncState& state, const QString& path) {
    if (const std::optional<QString> failure = ReplacePrivateFile(path, SyncStateBytes(state))) {
        throw ESyncStateError(*failure);
    }
}
