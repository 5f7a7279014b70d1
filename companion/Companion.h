#pragma once
// The command-line companion of the window: `quillo export`, `quillo import`, `quillo check`
// and `quillo sync`, run in the current folder's `database` folder with the same rules as the
// window. It needs no display and no sound. Data goes to `out`, every message to `err`; the answer
// is the exit code. A relative FILE is taken from `callerFolder` when it is given (the launcher
// changes into the data folder before it starts the companion). Every person file is reached
// through `files`.

#include <QString>
#include <QStringList>

#include "companion/CompanionStreams.h"
#include "store/FileSystem.h"

int RunCompanion(const QStringList& arguments, CompanionStreams streams,
                 const QString& callerFolder = QString(),
                 FileSystem& files = FileSystem::Default());
