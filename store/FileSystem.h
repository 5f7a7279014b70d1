#pragma once
// The operating-system file calls under the line files: open, read, write, size, seek, set end,
// flush to the disk and close, plus removing a file and flushing a folder, each answering 0 or the
// Windows system error code that describes its failure, so that a user sees the same codes and
// messages on every system. It knows nothing of lines.
//
// Every open file is shared for reading only: while one program holds a file, another may read
// it but not write it. On POSIX this is an advisory lock taken without waiting: readers share
// it, a writer holds it alone. A refused lock fails the open with the sharing-violation code.
//
// Only regular files are opened (a symbolic link to one is fine): a folder, a pipe or a device
// is refused with the access-denied code, at once, so that nothing waits for a writer that
// never comes or reads a file that never ends.
//
// A file that an open makes (CreateNew) and then fails on, its lock refused or a look at it
// failing, is removed again and the folder synced before the failure is answered: a failed
// open leaves the folder as it found it.

#include <cstddef>
#include <cstdint>
#include <string>

// Windows system error codes the file layer reports.
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorPathNotFound = 3;
inline constexpr int kErrorTooManyOpenFiles = 4;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorInvalidHandle = 6;
inline constexpr int kErrorNotEnoughMemory = 8;
inline constexpr int kErrorGeneralFailure = 31;
inline constexpr int kErrorSharingViolation = 32;
inline constexpr int kErrorFileExists = 80;
inline constexpr int kErrorInvalidParameter = 87;
inline constexpr int kErrorDiskFull = 112;
inline constexpr int kErrorFilenameTooLong = 206;
inline constexpr int kErrorFileTooLarge = 223;
inline constexpr int kErrorIoDevice = 1117;
inline constexpr int kErrorCantResolveFilename = 1921;

class FileSystem {
  public:
    enum class OpenMode {
        Read,       // an existing file, from its first byte
        Write,      // created, or emptied when it exists
        Append,     // an existing file, for reading and writing; the caller seeks to the end
        CreateNew,  // a file that must not exist yet, made empty, for reading and writing
        // As CreateNew, but readable and writable by its owner alone until SetPermissions, so
        // that a file made to replace a private one is never readable by others.
        CreatePrivate,
        // Any file read from front to back: a regular file, a pipe or a device (/dev/stdin),
        // with no lock. Opening a pipe waits for its writer, as reading it does; a folder is
        // refused. `size` is 0 for what is not a regular file.
        ReadStream,
    };

    // What a path names, a symbolic link followed.
    enum class PathKind {
        None,    // nothing (also when a folder on the way is missing)
        File,    // a regular file
        Folder,  // a folder
        Other,   // a pipe, a device or a socket
    };

    virtual ~FileSystem() = default;

    // The file layer every line file uses unless it is given another one.
    static FileSystem& Default();

    // `size` is the file's size once it is open (0 for a file opened to be written).
    virtual int Open(const std::string& path, OpenMode mode, int& handle, std::int64_t& size) = 0;
    // Reads up to `capacity` bytes; `got` is 0 at the end of the file.
    virtual int Read(int handle, char* buffer, std::size_t capacity, std::size_t& got) = 0;
    // Writes all `length` bytes or fails.
    virtual int Write(int handle, const char* data, std::size_t length) = 0;
    virtual int Size(int handle, std::int64_t& size) = 0;
    virtual int Seek(int handle, std::int64_t position) = 0;
    virtual int Truncate(int handle, std::int64_t size) = 0;
    // Returns once what was written to the file is on the disk.
    virtual int Sync(int handle) = 0;
    // Releases the file, also when it answers with an error.
    virtual int Close(int handle) = 0;

    // Whether the open file is still the one that `path` names: false once it has been removed
    // or another file has taken its name.
    virtual int SameFile(int handle, const std::string& path, bool& same) = 0;

    // Whether anything has the name `path`, without opening it: one look, for a file that is
    // normally absent.
    virtual int Exists(const std::string& path, bool& exists) = 0;
    // Removes a file by its path.
    virtual int Remove(const std::string& path) = 0;
    // Returns once the folder's list of names (a file made or removed in it) is on the disk.
    virtual int SyncFolder(const std::string& path) = 0;

    // What `path` names, and for a regular file its permission bits (0777 at most), without
    // opening it.
    virtual int Look(const std::string& path, PathKind& kind, unsigned& permissions) = 0;
    // Gives the open file these permission bits (0777 at most).
    virtual int SetPermissions(int handle, unsigned permissions) = 0;
    // Gives the file `from` the name `to` in one step, replacing a file that had it: at every
    // moment `to` names the old file or the new one.
    virtual int Rename(const std::string& from, const std::string& to) = 0;

    // The system's words for a code this layer answers, for a message about a file of the
    // user's choosing ("No space left on device").
    static std::string Reason(int code);
};

// The real file calls of a POSIX system.
class PosixFileSystem : public FileSystem {
  public:
    int Open(const std::string& path, OpenMode mode, int& handle, std::int64_t& size) override;
    int Read(int handle, char* buffer, std::size_t capacity, std::size_t& got) override;
    int Write(int handle, const char* data, std::size_t length) override;
    int Size(int handle, std::int64_t& size) override;
    int Seek(int handle, std::int64_t position) override;
    int Truncate(int handle, std::int64_t size) override;
    int Sync(int handle) override;
    int Close(int handle) override;
    int SameFile(int handle, const std::string& path, bool& same) override;
    int Exists(const std::string& path, bool& exists) override;
    int Remove(const std::string& path) override;
    int SyncFolder(const std::string& path) override;
    int Look(const std::string& path, PathKind& kind, unsigned& permissions) override;
    int SetPermissions(int handle, unsigned permissions) override;
    int Rename(const std::string& from, const std::string& to) override;

    // The Windows code for an errno value of a file call other than an open's "no such file".
    static int CodeForErrno(int error);

  protected:
    // The two calls an open makes on a file it has opened: the look at what it is and how big,
    // and the lock. Each answers 0 or the errno value of its failure. They stand apart so that
    // a test can fail them where nothing else can: right after a file has been made.
    virtual int LookAtOpenFile(int fd, bool& regular, std::int64_t& size);
    virtual int LockOpenFile(int fd, bool shared);
};

// The folder part of a file's path, the one SyncFolder is given after a file in it is made,
// renamed or removed: "." when the path has none, "/" for a file at the root.
std::string FolderOf(const std::string& path);
