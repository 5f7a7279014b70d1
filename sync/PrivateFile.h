#pragma once
// The sync's own small files (its account, its state, its lock) kept private: folders made with
// mode 0700, and a file replaced whole, written to a new file of mode 0600 beside it, synced,
// renamed over the old one and the folder synced, so that a crash leaves the old file or the new
// one. After a failure the new file is gone and the old one is as it was.
//
// It is for files no one but this program writes: unlike an export it follows no symbolic link,
// passes no old permissions on and locks nothing. It throws nothing either: each caller raises
// its own error with the message it is given.

#include <QByteArray>
#include <QString>
#include <optional>

// Makes `folder` and any missing folder above it with mode 0700; a folder that exists keeps its
// mode. Nullopt when done, else the message of the failure, naming the folder.
std::optional<QString> MakePrivateFolder(const QString& folder);

// Replaces the file at `path` with `bytes` as said above, its folder made when missing. Nullopt
// when done, else the message of the failure, naming the file or the folder.
std::optional<QString> ReplacePrivateFile(const QString& path, const QByteArray& bytes);
