#pragma once
// The companion's exit codes, which scripts and cron jobs rely on, and what each one means in
// the words of --help. A new code is a constant and a row.

inline constexpr int kExitDone = 0;        // done, also when there was nothing new to add
inline constexpr int kExitUsage = 2;       // an unknown command or option, a missing value
inline constexpr int kExitUnreadable = 3;  // the file cannot be read or its structure is broken
inline constexpr int kExitRefused = 4;     // data refused; nothing was added
inline constexpr int kExitStoreError = 5;  // the person files or FILE failed; all as it was
inline constexpr int kExitServer = 6;      // sync: the server failed; the files as they were
inline constexpr int kExitSafety = 7;      // sync: stopped for safety; nothing changed

struct ExitCodeRow {
    int code;
    const char* meaning;
};

// In the order --help lists them.
inline constexpr ExitCodeRow kExitCodes[] = {
    {kExitDone, "done (also when there was nothing new to add)"},
    {kExitUsage,
     "usage: an unknown command or option, a missing value; sync: no URL yet, several address "
     "books, http:// to another computer, no password"},
    {kExitUnreadable, "the file cannot be read or its structure is broken"},
    {kExitRefused,
     "data refused (the 500-person limit, a length, a character, an empty name), nothing added; "
     "also check or --dry-run finding a problem"},
    {kExitStoreError,
     "the person files failed (the code and message are shown), or export's FILE cannot be "
     "written (the system's reason is shown); every file is as it was; also another sync running"},
    {kExitServer,
     "sync: the server failed (unreachable, login refused, untrusted certificate, not an address "
     "book, a broken or too large answer, a request over 30 s); the files as they were"},
    {kExitSafety,
     "sync: stopped for safety (one side emptied, or more than 500 persons); nothing changed"},
};
