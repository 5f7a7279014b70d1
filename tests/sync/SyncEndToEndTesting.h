#pragma once
// What the scenes of `quillo sync` as a user runs it share: the password no file may hold, the
// companion run as a process in a data folder of its own against a real server started for the
// test and reached through a proxy that writes down every request, both sides read back
// afterwards, and the persons the scenes store. For the sync end-to-end tests only.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sync/CardDavClient.h"
#include "sync/CardFields.h"
#include "sync/SyncState.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/sync/CountingProxy.h"
#include "tests/sync/DavServers.h"

// A password no file, message or state may ever hold.
const QString kPassword = QStringLiteral("Pa55-only-in-memory");

struct SyncProcess {
    int code = -1;
    std::string out;
    std::string err;
    bool killed = false;
};

using Persons = std::vector<PersonFields>;

inline Persons Sorted(Persons persons) {
    std::sort(persons.begin(), persons.end());
    return persons;
}

inline PersonFields Person(const std::string& surname, const std::string& given,
                           const std::string& phone = "", const std::string& mail = "") {
    return {surname, given, phone, mail};
}

// The cards `book` holds now, as the fields a sync stores, sorted.
inline Persons PersonsInBook(CardDavClient& client, const QUrl& book) {
    std::vector<QString> hrefs;
    for (const CardRef& card : client.List(book, QString()).cards) {
        hrefs.push_back(card.href);
    }
    Persons persons;
    for (const FetchedCard& card : client.Fetch(book, hrefs)) {
        persons.push_back(FieldsOfCard(card.body).fields);
    }
    return Sorted(persons);
}

class SyncEndToEnd : public testing::TestWithParam<DavServer::Kind> {
  protected:
    void SetUp() override {
        m_server = GetParam() == DavServer::Kind::Radicale
                       ? DavServer::StartRadicale(QStringLiteral("u"), kPassword)
                       : DavServer::StartXandikos();
        if (!m_server) {
            GTEST_SKIP() << DavServer::NameOf(GetParam()) << " is not installed";
        }
        m_proxy = std::make_unique<CountingProxy>(m_server->BaseUrl().port());
        std::filesystem::create_directory(m_folder.Path() / "config");
    }

    // The server's URL as the companion sees it: through the proxy.
    QString ThroughProxy(const QUrl& url) const {
        QUrl proxied = url;
        proxied.setPort(m_proxy->Port());
        return proxied.toString();
    }

    // The options of a first run: the URL, and the login where the server has one (the
    // password comes from the environment, so that no file names it).
    std::vector<QString> FirstRun(const QUrl& url) const {
        std::vector<QString> words{QStringLiteral("--url"), ThroughProxy(url)};
        if (!m_server->User().isEmpty()) {
            words.insert(words.end(), {QStringLiteral("--user"), m_server->User()});
        }
        return words;
    }

    // Runs `quillo sync WORDS` in the data folder; killed with SIGKILL after `killAfterMs` when
    // that is not negative. The wait runs the event loop, which the proxy needs.
    SyncProcess Sync(const std::vector<QString>& words = {}, int killAfterMs = -1,
                     const QString& password = kPassword) {
        QProcess process;
        process.setProgram(QStringLiteral(QUILLO_COMPANION));
        QStringList arguments{QStringLiteral("sync")};
        arguments.append(QStringList(words.begin(), words.end()));
        process.setArguments(arguments);
        process.setWorkingDirectory(QString::fromStdString(m_folder.Path().string()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString((m_folder.Path() / "config").string()));
        environment.insert(QStringLiteral("QUILLO_SYNC_PASSWORD"), password);
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());

        QEventLoop loop;
        SyncProcess run;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer kill;
        kill.setSingleShot(true);
        QObject::connect(&kill, &QTimer::timeout, [&] {
            run.killed = process.state() == QProcess::Running;
            process.kill();
        });
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] { process.kill(); });
        process.start();
        if (killAfterMs >= 0) {
            kill.start(killAfterMs);
        }
        limit.start(120'000);
        if (process.state() != QProcess::NotRunning) {
            loop.exec();
        }
        run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput().toStdString();
        run.err = process.readAllStandardError().toStdString();
        return run;
    }

    CardDavAccount Login() const {
        CardDavAccount login;
        login.url = m_server->CollectionUrl();
        login.user = m_server->User();
        login.password = m_server->Password();
        return login;
    }

    // The cards the server holds now, as the fields a sync stores.
    Persons ServerPersons() {
        CardDavClient client(Login());
        return PersonsInBook(client, m_server->CollectionUrl());
    }

    void PutOnServer(const QString& name, const PersonFields& p) {
        m_server->PutCard(
            name, DavServer::Card(name, QString::fromStdString(p[0]), QString::fromStdString(p[1]),
                                  QString::fromStdString(p[2]), QString::fromStdString(p[3])));
    }

    // Both sides hold `persons`; here in this order.
    void ExpectBothHold(const Persons& here) {
        EXPECT_EQ(LoadPersons(), here);
        EXPECT_EQ(ServerPersons(), Sorted(here));
    }

    std::string StateBytes() const { return m_folder.Read(kSyncStateFile); }

    TempFolder m_folder;
    std::unique_ptr<DavServer> m_server;
    std::unique_ptr<CountingProxy> m_proxy;
};

inline std::string Summary(const SyncProcess& run) {
    const std::size_t at = run.err.find("Sincronizare reusita: ");
    return at == std::string::npos ? run.err : run.err.substr(at, run.err.find('\n', at) - at);
}

const PersonFields kAna = Person("Pop", "Ana", "0721", "ana@x.ro");
const PersonFields kBob = Person("Ionescu", "Bob");
const PersonFields kCid = Person("Radu", "Cid", "0744");
const PersonFields kDan = Person("Dan", "", "", "dan@x.ro");
