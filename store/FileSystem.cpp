#include "store/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

// A missing file and a missing folder both come back as ENOENT; Windows tells them apart, and
// so do the messages the user sees ("File not found" and "Invalid filename").
int CodeForMissingPath(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return kErrorFileNotFound;
    }
    return kErrorPathNotFound;
}

// Windows refuses to write a file whose read-only attribute is set, whoever asks; the nearest
// thing here is a file that nobody has the write bit for. Checking the bits ourselves makes the
// rule hold for root too, who could otherwise write such a file.
bool IsReadOnlyFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

FileSystem& FileSystem::Default() {
    static PosixFileSystem posix;
    return posix;
}

int PosixFileSystem::CodeForErrno(int error) {
    switch (error) {
        case ENOENT:
            return kErrorFileNotFound;
        case ENOTDIR:
            return kErrorPathNotFound;
        case EMFILE:
        case ENFILE:
            return kErrorTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return kErrorAccessDenied;
        case EBADF:
            return kErrorInvalidHandle;
        case ENOMEM:
            return kErrorNotEnoughMemory;
        case EWOULDBLOCK:
            return kErrorSharingViolation;
        case EINVAL:
            return kErrorInvalidParameter;
        case ENOSPC:
        case EDQUOT:
            return kErrorDiskFull;
        case ENAMETOOLONG:
            return kErrorFilenameTooLong;
        case EFBIG:
            return kErrorFileTooLarge;
        case EIO:
            return kErrorIoDevice;
        case ELOOP:
            return kErrorCantResolveFilename;
        default:
            return kErrorGeneralFailure;
    }
}

namespace {

// A stream is read as it comes: the open waits for a pipe's writer, nothing is locked, and only
// a folder is refused, since reading one fails.
int OpenStream(const std::string& path, int& handle, std::int64_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return error == ENOENT ? CodeForMissingPath(path) : PosixFileSystem::CodeForErrno(error);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return kErrorAccessDenied;
    }
    handle = fd;
    size = S_ISREG(info.st_mode) ? info.st_size : 0;
    return 0;
}

}  // namespace

int PosixFileSystem::Open(const std::string& path, OpenMode mode, int& handle, std::int64_t& size) {
    if (mode == OpenMode::ReadStream) {
        return OpenStream(path, handle, size);
    }
    if (mode != OpenMode::Read && IsReadOnlyFile(path)) {
        return kErrorAccessDenied;
    }
    // Without O_NONBLOCK, opening a pipe waits until its other end is opened, which may be
    // never; with it, the open returns at once and the check below refuses the pipe.
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
        case OpenMode::Read:
            flags |= O_RDONLY;
            break;
        case OpenMode::Write:
            flags |= O_WRONLY | O_CREAT;
            break;
        case OpenMode::Append:
            flags |= O_RDWR;
            break;
        case OpenMode::CreateNew:
        case OpenMode::CreatePrivate:
            flags |= O_RDWR | O_CREAT | O_EXCL;
            break;
        case OpenMode::ReadStream:
            break;
    }
    const int fd = ::open(path.c_str(), flags, mode == OpenMode::CreatePrivate ? 0600 : 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            return CodeForMissingPath(path);
        }
        if (error == EEXIST) {
            return kErrorFileExists;
        }
        // A pipe with no reader, opened for writing, or a socket: not a file we may use.
        return error == ENXIO ? kErrorAccessDenied : CodeForErrno(error);
    }

    // Only a regular file holds lines. A folder opens for reading on POSIX and Windows refuses
    // it; a pipe or a device such as /dev/zero would block a reader or never end.
    bool regular = false;
    std::int64_t openedSize = 0;
    int code = LookAtOpenFile(fd, regular, openedSize) != 0 || !regular ? kErrorAccessDenied : 0;
    // O_NONBLOCK stays set: on a regular file it changes nothing (its reads and writes never
    // wait), so clearing it would cost a call on every open and gain nothing.

    // The lock comes before the file is emptied, so a second copy of the program that is
    // refused the file leaves the first copy's data alone.
    if (code == 0) {
        if (const int error = LockOpenFile(fd, mode == OpenMode::Read)) {
            code = CodeForErrno(error);
        }
    }
    if (code == 0 && mode == OpenMode::Write && ::ftruncate(fd, 0) != 0) {
        code = CodeForErrno(errno);
    }
    if (code != 0) {
        ::close(fd);
        // The open made this file (O_EXCL), so nobody else has it: it goes again, and its
        // removal is on the disk before the failure is answered.
        if (mode == OpenMode::CreateNew && ::unlink(path.c_str()) == 0) {
            PosixFileSystem::SyncFolder(FolderOf(path));
        }
        return code;
    }
    handle = fd;
    size = mode == OpenMode::Write ? 0 : openedSize;
    return 0;
}

int PosixFileSystem::LookAtOpenFile(int fd, bool& regular, std::int64_t& size) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return errno;
    }
    regular = S_ISREG(info.st_mode);
    size = info.st_size;
    return 0;
}

int PosixFileSystem::LockOpenFile(int fd, bool shared) {
    return ::flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0 ? errno : 0;
}

int PosixFileSystem::Read(int handle, char* buffer, std::size_t capacity, std::size_t& got) {
    for (;;) {
        const ssize_t n = ::read(handle, buffer, capacity);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR) {
            got = 0;
            return CodeForErrno(errno);
        }
    }
}

int PosixFileSystem::Write(int handle, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(handle, data, length);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return CodeForErrno(errno);
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return 0;
}

int PosixFileSystem::Size(int handle, std::int64_t& size) {
    struct stat info {};
    if (::fstat(handle, &info) != 0) {
        return CodeForErrno(errno);
    }
    size = info.st_size;
    return 0;
}

int PosixFileSystem::Seek(int handle, std::int64_t position) {
    return ::lseek(handle, position, SEEK_SET) < 0 ? CodeForErrno(errno) : 0;
}

int PosixFileSystem::Truncate(int handle, std::int64_t size) {
    return ::ftruncate(handle, size) != 0 ? CodeForErrno(errno) : 0;
}

int PosixFileSystem::Sync(int handle) {
    for (;;) {
        if (::fsync(handle) == 0) {
            return 0;
        }
        if (errno != EINTR) {
            return CodeForErrno(errno);
        }
    }
}

int PosixFileSystem::Close(int handle) {
    // Closing releases the lock with the descriptor. After EINTR the descriptor is gone on
    // Linux, so it is not closed twice.
    return ::close(handle) != 0 && errno != EINTR ? CodeForErrno(errno) : 0;
}

int PosixFileSystem::SameFile(int handle, const std::string& path, bool& same) {
    struct stat held {};
    if (::fstat(handle, &held) != 0) {
        return CodeForErrno(errno);
    }
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        const int error = errno;
        same = false;
        return error == ENOENT ? 0 : CodeForErrno(error);
    }
    same = held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    return 0;
}

int PosixFileSystem::Remove(const std::string& path) {
    if (::unlink(path.c_str()) == 0) {
        return 0;
    }
    const int error = errno;
    return error == ENOENT ? CodeForMissingPath(path) : CodeForErrno(error);
}

// A missing folder on the way is as good as a missing file: nothing has the name.
int PosixFileSystem::Exists(const std::string& path, bool& exists) {
    struct stat info {};
    exists = ::stat(path.c_str(), &info) == 0;
    if (exists) {
        return 0;
    }
    const int error = errno;
    return error == ENOENT || error == ENOTDIR ? 0 : CodeForErrno(error);
}

int PosixFileSystem::SyncFolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return error == ENOENT ? kErrorPathNotFound : CodeForErrno(error);
    }
    const int code = Sync(fd);
    ::close(fd);
    return code;
}

int PosixFileSystem::Look(const std::string& path, PathKind& kind, unsigned& permissions) {
    kind = PathKind::None;
    permissions = 0;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        return error == ENOENT || error == ENOTDIR ? 0 : CodeForErrno(error);
    }
    kind = S_ISREG(info.st_mode)   ? PathKind::File
           : S_ISDIR(info.st_mode) ? PathKind::Folder
                                   : PathKind::Other;
    permissions = info.st_mode & 0777;
    return 0;
}

int PosixFileSystem::SetPermissions(int handle, unsigned permissions) {
    return ::fchmod(handle, permissions & 0777) != 0 ? CodeForErrno(errno) : 0;
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) {
        return 0;
    }
    const int error = errno;
    return error == ENOENT ? CodeForMissingPath(to) : CodeForErrno(error);
}

// Each code is turned back into the errno that most often stands behind it; the system says
// what that one means, in the user's language when it has one.
std::string FileSystem::Reason(int code) {
    struct ReasonRow {
        int code;
        int error;
    };
    static constexpr ReasonRow kReasons[] = {
        {kErrorFileNotFound, ENOENT},
        {kErrorPathNotFound, ENOENT},
        {kErrorTooManyOpenFiles, EMFILE},
        {kErrorAccessDenied, EACCES},
        {kErrorInvalidHandle, EBADF},
        {kErrorNotEnoughMemory, ENOMEM},
        {kErrorSharingViolation, EWOULDBLOCK},
        {kErrorFileExists, EEXIST},
        {kErrorInvalidParameter, EINVAL},
        {kErrorDiskFull, ENOSPC},
        {kErrorFilenameTooLong, ENAMETOOLONG},
        {kErrorFileTooLarge, EFBIG},
        {kErrorIoDevice, EIO},
        {kErrorCantResolveFilename, ELOOP},
    };
    for (const ReasonRow& row : kReasons) {
        if (row.code == code) {
            return std::strerror(row.error);
        }
    }
    return "error " + std::to_string(code);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
