#include "sync/Password.h"

PasswordSources RealPasswordSources(const QProcessEnvironment& environment) {
    PasswordSources sources;
    sources.environment = environment;
    return sources;
}

QString KeychainKey(const SyncAccount& account) { return account.user; }

std::optional<QString> ObtainPassword(const SyncAccount&, const PasswordSources&) {
    return std::nullopt;
}

void ForgetPassword(const SyncAccount&, const PasswordSources&) {}
