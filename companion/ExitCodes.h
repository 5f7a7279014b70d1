#pragma once
// The companion's exit codes, which scripts and cron jobs rely on.

inline constexpr int kExitDone = 0;        // done, also when there was nothing new to add
inline constexpr int kExitUsage = 2;       // an unknown command or option, a missing value
inline constexpr int kExitUnreadable = 3;  // the file cannot be read or its structure is broken
inline constexpr int kExitRefused = 4;     // data refused; nothing was added
inline constexpr int kExitStoreError = 5;  // the person files failed; every file is as it was
                                           // (or another sync runs)
inline constexpr int kExitServer = 6;      // sync: the server failed; the files as they were
inline constexpr int kExitSafety = 7;      // sync: stopped for safety; nothing changed
