#include "sync/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

QString Failure(const QString& name, const QString& what, int error) {
    return QStringLiteral("%1: %2: %3")
        .arg(name, what, QString::fromLocal8Bit(std::strerror(error)));
}

// Writes `bytes` to the new file, syncs and closes it; 0, or the errno of the step that failed.
// The file is closed on every path.
int WriteSyncAndClose(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            return error;
        }
        done += n;
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace

std::optional<QString> MakePrivateFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(name.constData(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            return QStringLiteral("%1: nu este un dosar").arg(folder);
        }
        return std::nullopt;
    }
    const QString parent = QFileInfo(folder).path();
    if (parent != folder) {
        if (std::optional<QString> failure = MakePrivateFolder(parent)) {
            return failure;
        }
    }
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        return Failure(folder, QStringLiteral("dosarul nu poate fi facut"), error);
    }
    return std::nullopt;
}

std::optional<QString> ReplacePrivateFile(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    if (std::optional<QString> failure = MakePrivateFolder(folder)) {
        return failure;
    }
    const QString refused = QStringLiteral("fisierul nu poate fi scris");
    // mkostemp makes the file with mode 0600 and a name no one else holds; the file reaches its
    // place only whole, by the rename.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return Failure(path, refused, error);
    }
    int error = WriteSyncAndClose(fd, bytes);
    if (error == 0 && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.constData());
        return Failure(path, refused, error);
    }
    // The rename lasts only once the folder's entry is on the disk.
    const int folderFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}
