// `quillo sync` against a real Radicale on loopback, each figure a ratio measured in the same run
// against two yardsticks: vdirsyncer syncing the same book into a folder, and the raw protocol
// as a minimal client makes it (one PROPFIND Depth 1 of the etags and one multiget of every card;
// one PROPFIND alone for a check that finds nothing new; ten PUTs for a push of ten). Three
// scenes: a first sync that pulls 500 cards into an empty book, a sync where nothing changed,
// and a sync of 10 new persons into a book of 490 (so that 500 places hold). Every scene runs
// its three contestants in turn, round after round, and reports the medians and the median of
// each round's ratios (x_raw, x_vdirsyncer). The tests' counting proxy in front of the server
// gives the requests of a no-change run.
//
// The companion is run as a user's timer runs it (the launcher left out: it only adds its own
// start), in a data folder of its own with sync.conf in a config folder of its own. Without
// `quillo sync` in the companion, or without vdirsyncer, the figures that need them are left out
// and the others still come.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/Pairs.h"
#include "store/PersonRecord.h"
#include "tests/sync/CountingProxy.h"
#include "tests/sync/DavServers.h"

namespace {

using bench::Median;

constexpr int kBook = 500;
constexpr int kPushBase = 490;
constexpr int kPushed = 10;
constexpr int kRounds = 5;
const QString kUser = QStringLiteral("u");
const QString kPassword = QStringLiteral("p");

// ---------------------------------------------------------------------------------------------
// The server and its books.

QByteArray CardOf(const QString& uid, int i) {
    return DavServer::Card(uid, QStringLiteral("Nume%1").arg(i), QStringLiteral("Prenume%1").arg(i),
                           QStringLiteral("0721%1").arg(i, 6, 10, QChar(u'0')),
                           QStringLiteral("p%1@example.ro").arg(i));
}

// Writes `count` cards straight into Radicale's storage of `collection` (as PUTs would leave
// them, at a fraction of their time), then lists the book once so that Radicale's own cache is
// made before anything is measured.
void FillBook(DavServer& server, const QUrl& collection, const QString& prefix, int count) {
    const QString folder =
        server.StorageFolder() + QStringLiteral("/collection-root") + collection.path();
    for (int i = 0; i < count; ++i) {
        const QString uid = QStringLiteral("%1-%2").arg(prefix).arg(i);
        QFile file(folder + uid + QStringLiteral(".vcf"));
        if (!file.open(QIODevice::WriteOnly) || file.write(CardOf(uid, i)) < 0) {
            throw std::runtime_error("cannot write a card into the server's storage");
        }
    }
    server.Request("PROPFIND", collection.path(), {}, {{"Depth", "1"}});
}

const QByteArray kEtagsQuery =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getetag/></D:prop></D:propfind>\n";

// The hrefs of a PROPFIND answer, without the collection's own.
std::vector<QString> HrefsOf(const QByteArray& answer, const QString& collectionPath) {
    static const QRegularExpression href(QStringLiteral("<(?:\\w+:)?href>([^<]*)</"));
    std::vector<QString> hrefs;
    for (auto match = href.globalMatch(QString::fromUtf8(answer)); match.hasNext();) {
        const QString found = match.next().captured(1);
        if (found != collectionPath) {
            hrefs.push_back(found);
        }
    }
    return hrefs;
}

// Deletes every card of `collection` whose href is not in `keep`: the cards a push brought.
void DeleteCardsBeyond(DavServer& server, const QUrl& collection, int keep, const QString& prefix) {
    const DavAnswer listing =
        server.Request("PROPFIND", collection.path(), kEtagsQuery, {{"Depth", "1"}});
    for (const QString& href : HrefsOf(listing.body, collection.path())) {
        const QString name = href.section(u'/', -1);
        bool ours = false;
        if (name.startsWith(prefix + u'-')) {
            const int number = name.mid(prefix.size() + 1).section(u'.', 0, 0).toInt(&ours);
            ours = ours && number < keep;
        }
        if (!ours) {
            server.Request("DELETE", href);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The raw protocol: what any client must at least ask.

double Seconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e9;
}

double RawFullPull(DavServer& server, const QUrl& collection) {
    QElapsedTimer timer;
    timer.start();
    const DavAnswer listing =
        server.Request("PROPFIND", collection.path(), kEtagsQuery, {{"Depth", "1"}});
    QByteArray multiget =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<C:addressbook-multiget xmlns:D=\"DAV:\" "
        "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:prop><D:getetag/><C:address-data/>"
        "</D:prop>";
    for (const QString& href : HrefsOf(listing.body, collection.path())) {
        multiget += "<D:href>" + href.toUtf8() + "</D:href>";
    }
    multiget += "</C:addressbook-multiget>\n";
    const DavAnswer cards = server.Request("REPORT", collection.path(), multiget, {{"Depth", "1"}});
    const double spent = Seconds(timer);
    if (listing.status != 207 || cards.status != 207 || cards.body.count("BEGIN:VCARD") != kBook) {
        throw std::runtime_error("the raw pull did not get every card");
    }
    return spent;
}

double RawCheck(DavServer& server, const QUrl& collection) {
    QElapsedTimer timer;
    timer.start();
    const DavAnswer listing =
        server.Request("PROPFIND", collection.path(), kEtagsQuery, {{"Depth", "1"}});
    const double spent = Seconds(timer);
    if (listing.status != 207) {
        throw std::runtime_error("the raw PROPFIND failed");
    }
    return spent;
}

double RawPush(DavServer& server, const QUrl& collection, int round) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kPushed; ++i) {
        const QString uid = QStringLiteral("raw-%1-%2").arg(round).arg(i);
        const DavAnswer put =
            server.Request("PUT", collection.path() + uid + ".vcf", CardOf(uid, 9000 + i),
                           {{"If-None-Match", "*"}, {"Content-Type", "text/vcard; charset=utf-8"}});
        if (put.status != 201) {
            throw std::runtime_error("a raw PUT was refused");
        }
    }
    return Seconds(timer);
}

// ---------------------------------------------------------------------------------------------
// Programs run as a timer runs them.

struct RunResult {
    double seconds = 0;
    int exitCode = -1;
    QByteArray errors;
};

RunResult RunProgram(const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& environment, const QString& folder) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(QProcess::nullDevice());
    // Waited for with an event loop, not a blocking wait: the proxy that counts requests runs on
    // this thread's loop.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    RunResult result;
    result.seconds = Seconds(timer);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.errors = process.readAllStandardError();
    return result;
}

void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir()) {
            CopyFolder(entry.filePath(), target);
        } else {
            QFile::copy(entry.filePath(), target);
            QFile::setPermissions(target, entry.permissions());
        }
    }
}

void Refill(const QString& from, const QString& to) {
    QDir(to).removeRecursively();
    CopyFolder(from, to);
}

// A quillo data folder with its config folder: <root>/home holds database/, <root>/config
// holds quillo/sync.conf once the first run saved it.
class QuilloFolder {
  public:
    explicit QuilloFolder(QString root) : m_root(std::move(root)) {}

    // An empty book: the shipped database with the four person files emptied.
    void MakeEmpty() const {
        Refill(QStringLiteral(QUILLO_DEFAULTS_DATABASE), Home() + QStringLiteral("/database"));
        for (const char* file : kPersonFiles) {
            QFile(InHome(file)).open(QIODevice::WriteOnly);
        }
        QDir().mkpath(m_root + QStringLiteral("/config"));
    }
    // Appends `count` persons with the four fields full, as the window's add leaves them.
    void AddPersons(int count) const {
        for (std::size_t f = 0; f < kPersonFileCount; ++f) {
            QFile file(InHome(kPersonFiles[f]));
            file.open(QIODevice::Append);
            for (int i = 0; i < count; ++i) {
                const QString fields[] = {QStringLiteral("Nou%1").arg(i),
                                          QStringLiteral("Adaugat%1").arg(i),
                                          QStringLiteral("0744%1").arg(i, 6, 10, QChar(u'0')),
                                          QStringLiteral("nou%1@example.ro").arg(i)};
                file.write(fields[f].toUtf8() + "\r\n");
            }
        }
    }
    int Persons() const {
        QFile file(InHome(kSurnameFile));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : -1;
    }
    RunResult Sync(const QStringList& options) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLO_HOME"), Home());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root + QStringLiteral("/config"));
        environment.remove(QStringLiteral("QUILLO_SYNC_PASSWORD"));
        return RunProgram(QStringLiteral(QUILLO_COMPANION), QStringList{"sync"} + options,
                          environment, Home());
    }
    QString Home() const { return m_root + QStringLiteral("/home"); }
    const QString& Root() const { return m_root; }

  private:
    QString InHome(const char* file) const { return Home() + u'/' + QLatin1StringView(file); }

    QString m_root;
};

QStringList FirstRunOptions(const QUrl& collection) {
    return {"--url", collection.toString(), "--user",
            kUser,   "--password-command",  "echo " + kPassword};
}

void Check(const RunResult& result, const char* what) {
    if (result.exitCode != 0) {
        throw std::runtime_error(std::string(what) + " failed (exit " +
                                 std::to_string(result.exitCode) +
                                 "): " + result.errors.left(300).toStdString());
    }
}

// Makes `folder` an empty book synced twice with `collection`: the first run pulls the book and
// saves the account, the second is the first with a sync token, so the next one is a steady run.
void SyncTwice(const QuilloFolder& folder, const QUrl& collection) {
    folder.MakeEmpty();
    Check(folder.Sync(FirstRunOptions(collection)), "quillo's first sync");
    Check(folder.Sync({}), "quillo's second sync");
}

// A quillo folder synced twice with `collection` through the tests' counting proxy, whose list
// is then emptied, so that it holds the requests of the runs that come after alone.
struct ProxiedQuillo {
    ProxiedQuillo(const QUrl& collection, const QString& root)
        : proxy(collection.port()), folder(root) {
        QUrl proxied = collection;
        proxied.setPort(proxy.Port());
        folder.MakeEmpty();
        Check(folder.Sync(FirstRunOptions(proxied)), "quillo's first sync through the proxy");
        firstRequests = proxy.Requests().size();
        Check(folder.Sync({}), "quillo's second sync through the proxy");
        proxy.Forget();
    }

    CountingProxy proxy;
    QuilloFolder folder;
    qsizetype firstRequests = 0;
};

// A vdirsyncer pair of the same book and a folder of .vcf files, its status beside.
class VdirsyncerFolder {
  public:
    VdirsyncerFolder(QString root, const QUrl& collection) : m_root(std::move(root)) {
        QDir().mkpath(m_root);
        QFile config(m_root + QStringLiteral("/config"));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("[general]\nstatus_path = \"%1/status/\"\n\n"
                                    "[pair book]\na = \"book_local\"\nb = \"book_remote\"\n"
                                    "collections = null\n\n"
                                    "[storage book_local]\ntype = \"filesystem\"\n"
                                    "path = \"%1/cards/\"\nfileext = \".vcf\"\n\n"
                                    "[storage book_remote]\ntype = \"carddav\"\nurl = \"%2\"\n"
                                    "username = \"%3\"\npassword = \"%4\"\n")
                         .arg(m_root, collection.toString(), kUser, kPassword)
                         .toUtf8());
    }
    static QString Program() { return QStandardPaths::findExecutable("vdirsyncer"); }

    // The pair's discovery, which vdirsyncer wants once before its first sync.
    void Discover() const {
        QDir().mkpath(m_root + QStringLiteral("/cards"));
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(Program(), {"-c", m_root + "/config", "discover", "book"});
        process.write("y\n");
        process.closeWriteChannel();
        if (!process.waitForFinished(60'000) || process.exitCode() != 0) {
            throw std::runtime_error("vdirsyncer discover failed: " +
                                     process.readAll().toStdString());
        }
    }
    RunResult Sync() const {
        return RunProgram(Program(), {"-c", m_root + "/config", "sync"},
                          QProcessEnvironment::systemEnvironment(), m_root);
    }
    void AddCards(int count, int round) const {
        for (int i = 0; i < count; ++i) {
            const QString uid = QStringLiteral("vdir-%1-%2").arg(round).arg(i);
            QFile file(m_root + QStringLiteral("/cards/") + uid + QStringLiteral(".vcf"));
            file.open(QIODevice::WriteOnly);
            file.write(CardOf(uid, 8000 + i));
        }
    }
    // Keeps the pair's folder and status as they are now, and puts them back: vdirsyncer refuses a
    // status copied from a pair of another config, so each scene keeps its snapshot at home.
    void Keep() const {
        Refill(m_root + QStringLiteral("/status"), m_root + QStringLiteral("/kept/status"));
        Refill(m_root + QStringLiteral("/cards"), m_root + QStringLiteral("/kept/cards"));
    }
    void PutBack() const {
        Refill(m_root + QStringLiteral("/kept/status"), m_root + QStringLiteral("/status"));
        Refill(m_root + QStringLiteral("/kept/cards"), m_root + QStringLiteral("/cards"));
    }
    int Cards() const {
        return QDir(m_root + QStringLiteral("/cards")).entryList({"*.vcf"}, QDir::Files).size();
    }
    const QString& Root() const { return m_root; }

  private:
    QString m_root;
};

// ---------------------------------------------------------------------------------------------
// The scenes.

struct Contestant {
    std::function<double(int round)> run;  // seconds of one measured run; throws on a failure
    std::vector<double> seconds;
};

// Runs the contestants in turn, round after round, and puts each one's median and the median of
// the rounds' ratios of quillo over the others into the counters.
void RunRounds(benchmark::State& state, std::map<std::string, Contestant>& contestants) {
    for (int round = 0; round < kRounds; ++round) {
        for (auto& [name, contestant] : contestants) {
            contestant.seconds.push_back(contestant.run(round));
        }
    }
    for (auto& [name, contestant] : contestants) {
        state.counters[name + "_ms"] = Median(contestant.seconds) * 1e3;
    }
    const auto quillo = contestants.find("quillo");
    if (quillo == contestants.end()) {
        return;
    }
    for (auto& [name, contestant] : contestants) {
        if (name == "quillo") {
            continue;
        }
        std::vector<double> ratios;
        for (int round = 0; round < kRounds; ++round) {
            ratios.push_back(quillo->second.seconds[round] / contestant.seconds[round]);
        }
        state.counters["x_" + name] = Median(ratios);
    }
}

// What every scene needs: a Radicale with a book of 500 and a book of 490 beside it, and a
// scratch folder. Made once for the whole program.
struct Scene {
    std::unique_ptr<DavServer> server;
    QUrl book;
    QUrl pushBook;
    QTemporaryDir scratch;
    bool quilloSyncs = false;
    bool hasVdirsyncer = false;
    QString problem;

    static Scene& Get() {
        static Scene scene;
        return scene;
    }

  private:
    Scene() {
        server = DavServer::StartRadicale(kUser, kPassword);
        if (!server) {
            problem = QStringLiteral("radicale is not installed");
            return;
        }
        book = server->CollectionUrl();
        FillBook(*server, book, QStringLiteral("card"), kBook);
        pushBook = server->MakeAddressBook(QStringLiteral("book490"), QStringLiteral("490"));
        FillBook(*server, pushBook, QStringLiteral("base"), kPushBase);
        hasVdirsyncer = !VdirsyncerFolder::Program().isEmpty();
        // Whether this companion has the command at all: a first sync into a folder of its own.
        QuilloFolder probe(scratch.filePath(QStringLiteral("probe")));
        probe.MakeEmpty();
        const RunResult first = probe.Sync(FirstRunOptions(book));
        quilloSyncs = first.exitCode == 0 && probe.Persons() == kBook;
        if (!quilloSyncs) {
            problem = QStringLiteral("quillo sync did not pull the book (exit %1): %2")
                          .arg(first.exitCode)
                          .arg(QString::fromUtf8(first.errors.left(300)).trimmed());
        }
    }
};

bool SceneReady(benchmark::State& state) {
    Scene& scene = Scene::Get();
    if (!scene.server) {
        state.SkipWithError(scene.problem.toStdString().c_str());
        return false;
    }
    if (!scene.problem.isEmpty()) {
        state.SetLabel(scene.problem.toStdString());
    }
    return true;
}

// A first sync: 500 cards pulled into an empty book.
void BM_SyncFirstPull500(benchmark::State& state) {
    if (!SceneReady(state)) {
        return;
    }
    Scene& scene = Scene::Get();
    try {
        std::map<std::string, Contestant> contestants;
        contestants["raw"].run = [&](int) { return RawFullPull(*scene.server, scene.book); };
        if (scene.hasVdirsyncer) {
            auto folder = std::make_shared<VdirsyncerFolder>(scene.scratch.filePath("vdir-first"),
                                                             scene.book);
            folder->Discover();
            folder->Keep();
            contestants["vdirsyncer"].run = [folder](int) {
                folder->PutBack();
                const RunResult result = folder->Sync();
                Check(result, "vdirsyncer's first sync");
                if (folder->Cards() != kBook) {
                    throw std::runtime_error("vdirsyncer did not pull the book");
                }
                return result.seconds;
            };
        }
        if (scene.quilloSyncs) {
            contestants["quillo"].run = [&scene](int) {
                const QuilloFolder folder(scene.scratch.filePath("quillo-first"));
                QDir(folder.Root()).removeRecursively();
                folder.MakeEmpty();
                const RunResult result = folder.Sync(FirstRunOptions(scene.book));
                Check(result, "quillo's first sync");
                if (folder.Persons() != kBook) {
                    throw std::runtime_error("quillo sync did not pull the book");
                }
                return result.seconds;
            };
        }
        for (auto _ : state) {
            RunRounds(state, contestants);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_SyncFirstPull500)->Iterations(1)->Unit(benchmark::kMillisecond);

// A sync where nothing changed on either side since the last one; and the requests it makes,
// through the counting relay.
void BM_SyncNoChange500(benchmark::State& state) {
    if (!SceneReady(state)) {
        return;
    }
    Scene& scene = Scene::Get();
    try {
        std::map<std::string, Contestant> contestants;
        contestants["raw"].run = [&](int) { return RawCheck(*scene.server, scene.book); };
        std::optional<VdirsyncerFolder> vdir;
        if (scene.hasVdirsyncer) {
            vdir.emplace(scene.scratch.filePath("vdir-still"), scene.book);
            vdir->Discover();
            Check(vdir->Sync(), "vdirsyncer's first sync");
            contestants["vdirsyncer"].run = [&](int) {
                const RunResult result = vdir->Sync();
                Check(result, "vdirsyncer's no-change sync");
                return result.seconds;
            };
        }
        const QuilloFolder quillo(scene.scratch.filePath("quillo-still"));
        if (scene.quilloSyncs) {
            SyncTwice(quillo, scene.book);
            contestants["quillo"].run = [&](int) {
                const RunResult result = quillo.Sync({});
                Check(result, "quillo's no-change sync");
                return result.seconds;
            };
        }
        for (auto _ : state) {
            RunRounds(state, contestants);
        }
        if (scene.quilloSyncs) {
            // The same no-change run through the relay: an account of its own that names the
            // relay's port.
            ProxiedQuillo counted(scene.book, scene.scratch.filePath("quillo-counted"));
            state.counters["first_requests"] = counted.firstRequests;
            Check(counted.folder.Sync({}), "quillo's no-change sync through the proxy");
            state.counters["requests"] = counted.proxy.Requests().size();
            state.SetLabel(("no-change: " + counted.proxy.Requests().join(QStringLiteral(", ")))
                               .toStdString());
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_SyncNoChange500)->Iterations(1)->Unit(benchmark::kMillisecond);

// 10 new persons here sent to a book of 490; every round starts from the same synced folders
// and the server's book put back to its 490, both outside the timing.
void BM_SyncPush10(benchmark::State& state) {
    if (!SceneReady(state)) {
        return;
    }
    Scene& scene = Scene::Get();
    DavServer& server = *scene.server;
    try {
        std::map<std::string, Contestant> contestants;
        contestants["raw"].run = [&](int round) {
            const double seconds = RawPush(server, scene.pushBook, round);
            DeleteCardsBeyond(server, scene.pushBook, kPushBase, QStringLiteral("base"));
            return seconds;
        };
        if (scene.hasVdirsyncer) {
            auto folder = std::make_shared<VdirsyncerFolder>(scene.scratch.filePath("vdir-push"),
                                                             scene.pushBook);
            folder->Discover();
            Check(folder->Sync(), "vdirsyncer's pull of 490");
            folder->Keep();
            contestants["vdirsyncer"].run = [&, folder](int round) {
                folder->PutBack();
                folder->AddCards(kPushed, round);
                const RunResult result = folder->Sync();
                Check(result, "vdirsyncer's push");
                DeleteCardsBeyond(server, scene.pushBook, kPushBase, QStringLiteral("base"));
                return result.seconds;
            };
        }
        if (scene.quilloSyncs) {
            const QuilloFolder synced(scene.scratch.filePath("quillo-push-template"));
            SyncTwice(synced, scene.pushBook);
            contestants["quillo"].run = [&, template_ = synced.Root()](int) {
                const QuilloFolder folder(scene.scratch.filePath("quillo-push"));
                Refill(template_, folder.Root());
                folder.AddPersons(kPushed);
                const RunResult result = folder.Sync({});
                Check(result, "quillo's push");
                DeleteCardsBeyond(server, scene.pushBook, kPushBase, QStringLiteral("base"));
                return result.seconds;
            };
        }
        for (auto _ : state) {
            RunRounds(state, contestants);
        }
        if (scene.quilloSyncs) {
            // One push through the proxy, for the requests it makes.
            ProxiedQuillo counted(scene.pushBook, scene.scratch.filePath("quillo-push-counted"));
            counted.folder.AddPersons(kPushed);
            Check(counted.folder.Sync({}), "quillo's push through the proxy");
            state.counters["requests"] = counted.proxy.Requests().size();
            DeleteCardsBeyond(server, scene.pushBook, kPushBase, QStringLiteral("base"));
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_SyncPush10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
