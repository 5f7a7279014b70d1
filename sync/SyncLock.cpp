#include "sync/SyncLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "sync/PrivateFile.h"
#include "sync/SyncState.h"

SyncLock::SyncLock(const QString& path) {
    if (const std::optional<QString> failure = MakePrivateFolder(QFileInfo(path).absolutePath())) {
        throw ESyncStateError(*failure);
    }
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        throw ESyncStateError(QStringLiteral("%1: nu poate fi deschis: %2")
                                  .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    int taken;
    do {
        taken = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (taken != 0 && errno == EINTR);
    m_held = taken == 0;
}

SyncLock::~SyncLock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}
