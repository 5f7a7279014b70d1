#pragma once
// The desktop's Secret Service (GNOME Keyring, KeePassXC, KWallet's bridge) through QtKeychain,
// under the service name "quillo". It is used only when the session bus has a Secret Service
// already running: a machine without one (ssh, a server, a timer before login) is never made to
// start or prompt for one. A keychain that refuses or fails counts as holding nothing; the
// password is then asked again, never lost in an error message.
//
// Its calls wait in a local event loop for QtKeychain's answer, so they need a QCoreApplication.

#include <QProcessEnvironment>
#include <QString>
#include <optional>

#include "sync/PasswordSources.h"

class SecretServiceKeychain : public PasswordKeychain {
  public:
    explicit SecretServiceKeychain(QProcessEnvironment environment);

    bool Available() override;
    std::optional<QString> Read(const QString& key) override;
    void Write(const QString& key, const QString& password) override;
    void Remove(const QString& key) override;

  private:
    QProcessEnvironment m_environment;
    std::optional<bool> m_available;
};
