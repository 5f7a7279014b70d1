#include "sync/SyncAccount.h"

QString SyncConfigPath(const QProcessEnvironment&) { return {}; }

std::optional<SyncAccount> LoadSyncAccount(const QString&) { return std::nullopt; }

void SaveSyncAccount(const QString&, const SyncAccount&) {}

SyncAccount MergeSyncAccount(const std::optional<SyncAccount>& saved, const SyncAccountOptions&) {
    return saved.value_or(SyncAccount{});
}
