#pragma once
// Keeps a second sync of the same data folder out while one runs: an exclusive flock on
// sync/lock, taken at once or not at all, held until the object goes. The kernel drops it when
// the process ends, however it ends, so a killed run never leaves the next one locked out. The
// file itself stays; it holds nothing.

#include <QString>

inline constexpr const char* kSyncLockFile = "sync/lock";

class SyncLock {
  public:
    // Takes the lock; the folder is made (mode 0700) when missing. Held() is false when another
    // run holds it. Throws ESyncStateError when the file cannot be made or opened.
    explicit SyncLock(const QString& path = QString::fromLatin1(kSyncLockFile));
    ~SyncLock();
    SyncLock(const SyncLock&) = delete;
    SyncLock& operator=(const SyncLock&) = delete;

    bool Held() const noexcept { return m_held; }

  private:
    int m_fd = -1;
    bool m_held = false;
};
