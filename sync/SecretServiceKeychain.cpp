#include "sync/SecretServiceKeychain.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <functional>
#include <utility>

namespace {

const QString kService = QStringLiteral("quillo");
const QString kSecretServiceName = QStringLiteral("org.freedesktop.secrets");

// A keychain may show an unlock dialog on the desktop; a user gets this long to answer it. Past
// it the run goes on as if nothing were kept, and the job ends on its own later.
constexpr int kKeychainWaitMs = 60'000;

// Starts `job` and waits for its answer, which is handed to `answered` when it comes in time. The
// job deletes itself when it finishes, whether or not anyone still waits for it. The answer is
// taken only through a connection that ends with the wait's own loop, so that one coming after
// the wait touches nothing of a call that has returned.
void RunJob(QKeychain::Job* job, const std::function<void(QKeychain::Job&)>& answered = {}) {
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        if (answered) {
            answered(*done);
        }
        loop.quit();
    });
    QTimer::singleShot(kKeychainWaitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished) {
        loop.exec();
    }
}

}  // namespace

SecretServiceKeychain::SecretServiceKeychain(QProcessEnvironment environment)
    : m_environment(std::move(environment)) {}

bool SecretServiceKeychain::Available() {
    if (m_available) {
        return *m_available;
    }
    // Without a session bus's address the D-Bus library would try to start a bus of its own
    // (autolaunch), which on a machine without a desktop only fails slowly; say no at once.
    const QString runtime = m_environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    const bool hasBus =
        !m_environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty() ||
        (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")));
    bool running = false;
    if (hasBus) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Only a service already running: one that the bus would start on demand could open an
        // unlock dialog on a desktop the user of an ssh session or a timer does not see.
        running = bus.isConnected() && bus.interface() &&
                  bus.interface()->isServiceRegistered(kSecretServiceName).value();
    }
    m_available = running;
    return running;
}

std::optional<QString> SecretServiceKeychain::Read(const QString& key) {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setInsecureFallback(false);  // never a plain file in place of the keychain
    job->setKey(key);
    std::optional<QString> password;
    RunJob(job, [&password](QKeychain::Job& done) {
        if (done.error() == QKeychain::NoError) {
            password = static_cast<QKeychain::ReadPasswordJob&>(done).textData();
        }
    });
    return password;
}

void SecretServiceKeychain::Write(const QString& key, const QString& password) {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(password);
    RunJob(job);  // a keychain that refuses only means the password is asked again next time
}

void SecretServiceKeychain::Remove(const QString& key) {
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setInsecureFallback(false);
    job->setKey(key);
    RunJob(job);
}
