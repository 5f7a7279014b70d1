#include "companion/SyncCommand.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <exception>
#include <optional>
#include <ostream>

#include "companion/ExitCodes.h"
#include "sync/CardDavClient.h"
#include "sync/Password.h"
#include "sync/SyncAccount.h"
#include "sync/SyncLock.h"
#include "sync/SyncRun.h"
#include "sync/SyncState.h"

namespace {

constexpr QLatin1StringView kFailed("Sincronizare esuata");

void Say(std::ostream& err, const QString& line) {
    err << line.toStdString() << '\n';
}

// That the sync failed, for the reason the error gives.
void SayFailed(std::ostream& err, const std::exception& error) {
    Say(err, QStringLiteral("%1: %2.").arg(kFailed, QString::fromStdString(error.what())));
}

int ExitCodeOf(SyncEnd end) {
    switch (end) {
        case SyncEnd::Done:
            return kExitDone;
        case SyncEnd::Store:
            return kExitStoreError;
        case SyncEnd::Safety:
            return kExitSafety;
    }
    return kExitStoreError;
}

// A new book is made in the home set under this name, and shown to other programs by this one.
constexpr QLatin1StringView kNewBookName("quillo");
constexpr QLatin1StringView kNewBookDisplayName("Varnel Quillo");

// The path of `url` without a closing '/', for comparing.
QString PathOf(const QUrl& url) {
    QString path = url.path(QUrl::FullyDecoded);
    while (path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

// Whether `url` is `home` or a folder on the way to it (the server's root, say), on the same
// server.
bool OnTheWayTo(const QUrl& url, const QUrl& home) {
    if (!CardDavClient::SameServer(url, home)) {
        return false;
    }
    const QString path = PathOf(url);
    const QString homePath = PathOf(home);
    return homePath == path || homePath.startsWith(path + u'/');
}

// Whether a book may be made for a URL that leads to none: only when discovery reached the
// user's home set and the URL was the server, the principal or the home itself. A URL naming
// something else (a calendar, another folder, a mistyped book) is an error to show, not a
// place to fill.
bool MayMakeBook(const QUrl& given, const AddressBookDiscovery& found) {
    if (found.home.isEmpty() || !found.books.empty()) {
        return false;
    }
    return OnTheWayTo(given, found.home) ||
           (!found.principal.isEmpty() && PathOf(given) == PathOf(found.principal) &&
            OnTheWayTo(given, found.principal));
}

// The collection to sync, and whether it is new (made by this run, or to be made by it when
// it is a dry run).
struct Collection {
    QUrl url;
    bool isNew = false;
};

// The saved collection as it is (a later run makes one request, with no discovery), else the
// one found from the URL given. Several books: the user picks one. None in the user's home: one
// is made there, except in a dry run, which only says so.
std::optional<Collection> CollectionOf(CardDavClient& client, const SyncAccount& account,
                                       bool urlGiven, bool dryRun, std::ostream& err) {
    if (!urlGiven) {
        return Collection{account.url, false};
    }
    const AddressBookDiscovery found = client.DiscoverAccount();
    const std::vector<AddressBookInfo>& books = found.books;
    if (books.empty() && MayMakeBook(account.url, found)) {
        if (dryRun) {
            const QUrl url = found.home.resolved(QUrl(kNewBookName + u'/'));
            Say(err, QStringLiteral("Agenda %1 ar fi creata pe server; acum nu a fost creata.")
                         .arg(url.toDisplayString()));
            return Collection{url, true};
        }
        const AddressBookInfo made =
            client.MakeAddressBook(found.home, kNewBookName, kNewBookDisplayName);
        Say(err,
            QStringLiteral("Agenda %1 a fost creata pe server.").arg(made.url.toDisplayString()));
        return Collection{made.url, true};
    }
    if (books.empty()) {
        throw ECardDavError(ECardDavError::Kind::NotAddressBook,
                            QStringLiteral("%1: nu este o agenda CardDAV si nici nu duce la una")
                                .arg(account.url.toDisplayString()));
    }
    if (books.size() > 1) {
        Say(err, QStringLiteral("%1: la %2 sunt %3 agende; alege una cu --url:")
                     .arg(kFailed, account.url.toDisplayString())
                     .arg(books.size()));
        for (const AddressBookInfo& book : books) {
            Say(err, QStringLiteral("  %1  %2")
                         .arg(book.url.toString(QUrl::FullyEncoded), book.displayName));
        }
        return std::nullopt;
    }
    return Collection{books.front().url, false};
}

}  // namespace

int RunSyncCommand(const SyncRequest& request, CompanionStreams streams,
                   const QString& callerFolder, FileSystem& files) {
    std::ostream& err = streams.err;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString configPath = SyncConfigPath(environment);
    SyncAccountOptions given = request.account;
    if (given.caFile && !given.caFile->isEmpty() && !callerFolder.isEmpty()) {
        // A relative CA file is the one the user sees from where the command was typed.
        given.caFile = QDir(callerFolder).absoluteFilePath(*given.caFile);
    }
    std::optional<SyncAccount> saved;
    SyncAccount account;
    try {
        saved = LoadSyncAccount(configPath);
        account = MergeSyncAccount(saved, given);
    } catch (const ESyncAccountError& error) {
        SayFailed(err, error);
        return kExitUsage;
    }
    if (!CardDavClient::TransportAllowed(account.url)) {
        Say(err, QStringLiteral("%1: %2: http:// merge doar catre acest calculator (127.0.0.1, "
                                "::1, localhost); pentru alt server foloseste https://.")
                     .arg(kFailed, account.url.toDisplayString()));
        return kExitUsage;
    }
    QList<QSslCertificate> extraCas;
    if (!account.caFile.isEmpty()) {
        extraCas = QSslCertificate::fromPath(account.caFile, QSsl::Pem);
        if (extraCas.isEmpty()) {
            Say(err, QStringLiteral("%1: --ca-file %2: nu contine niciun certificat PEM.")
                         .arg(kFailed, account.caFile));
            return kExitUsage;
        }
    }

    // Taken before the password is asked and before any request, so that a second run ends at
    // once.
    std::optional<SyncLock> lock;
    try {
        lock.emplace();
    } catch (const ESyncStateError& error) {
        SayFailed(err, error);
        return kExitStoreError;
    }
    if (!lock->Held()) {
        Say(err, QStringLiteral("%1: o alta sincronizare ruleaza.").arg(kFailed));
        return kExitStoreError;
    }

    const PasswordSources sources = RealPasswordSources(environment);
    CardDavAccount login{account.url, account.user, QString(), extraCas};
    if (!account.user.isEmpty()) {
        try {
            std::optional<QString> password = ObtainPassword(account, sources);
            if (!password) {
                Say(err, QStringLiteral("%1: nu am parola pentru %2: da --password-command, "
                                        "QUILLO_SYNC_PASSWORD sau ruleaza de la un terminal.")
                             .arg(kFailed, account.user));
                return kExitUsage;
            }
            login.password = std::move(*password);
        } catch (const EPasswordError& error) {
            SayFailed(err, error);
            return kExitUsage;
        }
    }

    CardDavClient client(login);
    try {
        const std::optional<Collection> collection = CollectionOf(
            client, account, request.account.url.has_value() || !saved, request.dryRun, err);
        if (!collection) {
            return kExitUsage;
        }
        SyncAccount found = account;
        found.url = collection->url;
        if (!request.dryRun && saved != found) {
            SaveSyncAccount(configPath, found);
        }
        const SyncEnd end = RunSync({client, collection->url, streams.out, err, files, {}},
                                    {request.dryRun, request.forceDelete, collection->isNew});
        return ExitCodeOf(end);
    } catch (const ECardDavError& server) {
        if (server.kind() == ECardDavError::Kind::LoginRefused) {
            ForgetPassword(account, sources);
        }
        SayFailed(err, server);
        return kExitServer;
    } catch (const ESyncAccountError& error) {
        SayFailed(err, error);
        return kExitUsage;
    }
}
