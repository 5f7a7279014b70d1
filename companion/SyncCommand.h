#pragma once
// `quillo sync`: the account (saved, then each option given over it), the transport rule, the
// lock, the password, the address book found from the URL, then one run of the sync. Every
// message goes to the streams' `err`, a dry run's plan to `out`; the answer is the exit code.

#include <QString>

#include "companion/CommandRequest.h"
#include "companion/CompanionStreams.h"
#include "store/FileSystem.h"

int RunSyncCommand(const SyncRequest& request, CompanionStreams streams,
                   const QString& callerFolder, FileSystem& files);
