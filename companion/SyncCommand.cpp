#include "companion/SyncCommand.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QSslCertificate>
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

// The collection to sync: the saved one as it is (a later run makes one request, with no
// discovery), else the one found from the URL given. Several books: the user picks one.
std::optional<QUrl> CollectionOf(CardDavClient& client, const SyncAccount& account, bool urlGiven,
                                 std::ostream& err) {
    if (!urlGiven) {
        return account.url;
    }
    const std::vector<AddressBookInfo> books = client.Discover();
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
    return books.front().url;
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
        Say(err, QStringLiteral("%1: %2.").arg(kFailed, QString::fromStdString(error.what())));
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
        Say(err, QStringLiteral("%1: %2.").arg(kFailed, QString::fromStdString(error.what())));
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
            Say(err, QStringLiteral("%1: %2.").arg(kFailed, QString::fromStdString(error.what())));
            return kExitUsage;
        }
    }

    CardDavClient client(login);
    try {
        const std::optional<QUrl> collection =
            CollectionOf(client, account, request.account.url.has_value() || !saved, err);
        if (!collection) {
            return kExitUsage;
        }
        SyncAccount found = account;
        found.url = *collection;
        if (!request.dryRun &&
            (!saved || saved->url != found.url || saved->user != found.user ||
             saved->passwordCommand != found.passwordCommand || saved->caFile != found.caFile)) {
            SaveSyncAccount(configPath, found);
        }
        const SyncEnd end = RunSync({client, *collection, streams.out, err, files, {}},
                                    {request.dryRun, request.forceDelete});
        return ExitCodeOf(end);
    } catch (const ECardDavError& server) {
        if (server.kind() == ECardDavError::Kind::LoginRefused) {
            ForgetPassword(account, sources);
        }
        Say(err, QStringLiteral("%1: %2.").arg(kFailed, QString::fromStdString(server.what())));
        return kExitServer;
    } catch (const ESyncAccountError& error) {
        Say(err, QStringLiteral("%1: %2.").arg(kFailed, QString::fromStdString(error.what())));
        return kExitUsage;
    }
}
