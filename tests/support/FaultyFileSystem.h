#pragma once
// A file layer for tests that passes every call on to the real one and can be told to misbehave:
// hand out reads a few bytes at a time, refuse an open with a chosen code, fail the Nth write
// (a full disk), fail the first write, sync or close of one file, or fail a read of one file
// once it reaches a given offset. It also keeps count of the files it holds open, so a test can
// see that a failed command released them, and notes which files and folders were synced.
//
// Every read fills the part of the caller's buffer that it did not deliver with LF bytes, so a
// reader that looks past the bytes it was given finds line ends that are not in the file.
//
// It can also refuse the lock of an open, or fail its look at the opened file, inside the real
// file layer: the one place where a file the open has just made exists and the open still
// fails. And it keeps a log of every call that changes a file or the folder, in order.
//
// It also counts every call as a step, so that a test can stop a command at any one of them:
// fail that step once, fail it and every step after it (a disk that keeps failing), or end the
// process there as a crash would, a write then reaching the file only half.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "store/FileSystem.h"

class FaultyFileSystem : public FileSystem {
  public:
    // At most this many bytes per Read; 0 passes the caller's capacity on unchanged.
    std::size_t readChunk = 0;

    // Opens of this path fail with this code, without touching the real file.
    std::string refuseOpenPath;
    int refuseOpenCode = 0;

    // The failWriteNumber-th call of Write (counted from 1 over all files) fails with
    // failWriteCode and writes nothing; 0 fails none.
    int failWriteNumber = 0;
    int failWriteCode = kErrorDiskFull;

    // A Read of this path that would start at or cross failReadOffset delivers the bytes before
    // the offset, and the Read asked for at the offset fails with failReadCode.
    std::string failReadPath;
    std::int64_t failReadOffset = 0;
    int failReadCode = kErrorIoDevice;

    // The first Write, Sync or Close of a file opened by this path fails with its code; the
    // calls after it work again, so that a command can still put the file back. The Close
    // releases the file all the same.
    std::string failWritePath;
    std::string failSyncPath;
    int failSyncCode = kErrorIoDevice;
    std::string failClosePath;
    int failCloseCode = kErrorDiskFull;

    // The refuseOpenNumber-th call of Open (counted from 1) and every later one fail with
    // refuseOpenCode; 0 refuses none.
    int refuseOpenNumber = 0;

    // The failStep-th call of any kind (counted from 1) fails with failStepCode and does
    // nothing, and so does every later one when failStepsAfter is set; 0 fails none. A Close
    // that fails still releases its file.
    int failStep = 0;
    bool failStepsAfter = false;
    int failStepCode = kErrorIoDevice;

    // The process ends with kCrashExit at the crashStep-th call, before it is done; a Write
    // there first writes the first half of its bytes. 0 crashes nowhere. For a child process.
    int crashStep = 0;
    static constexpr int kCrashExit = 86;

    // The next open of this path, inside the real layer, finds its lock refused with this errno
    // value (EAGAIN is another holder, ENOLCK a file system out of locks), or its look at the
    // opened file failing: once, right after the file is opened or made.
    std::string refuseLockPath;
    int refuseLockErrno = EAGAIN;
    std::string failLookPath;
    int failLookErrno = EIO;

    int WriteCalls() const { return m_writeCalls; }
    int OpenCalls() const { return m_openCalls; }
    int Steps() const { return m_steps; }
    // Every file synced, by its path, and every folder synced, in the order of the calls.
    const std::vector<std::string>& SyncedFiles() const { return m_syncedFiles; }
    const std::vector<std::string>& SyncedFolders() const { return m_syncedFolders; }
    std::size_t OpenFiles() const { return m_open.size(); }
    // Every call that makes, changes, syncs or removes a file or syncs a folder, in order, as
    // "make PATH", "truncate PATH", "write PATH", "sync PATH", "remove PATH", "rename FROM TO"
    // and "sync-folder PATH"; only calls that reached the real layer.
    const std::vector<std::string>& Calls() const { return m_calls; }

    int Open(const std::string& path, OpenMode mode, int& handle, std::int64_t& size) override {
        ++m_openCalls;
        if (const int code = Step()) {
            return code;
        }
        if ((!refuseOpenPath.empty() && path == refuseOpenPath) ||
            (refuseOpenNumber != 0 && m_openCalls >= refuseOpenNumber)) {
            return refuseOpenCode;
        }
        if (mode == OpenMode::CreateNew || mode == OpenMode::CreatePrivate) {
            m_calls.push_back("make " + path);
        }
        m_real.opening = path;
        const int code = m_real.Open(path, mode, handle, size);
        if (code == 0) {
            m_open[handle] = OpenFile{path, 0};
        }
        return code;
    }

    int Read(int handle, char* buffer, std::size_t capacity, std::size_t& got) override {
        got = 0;
        const int code = Step() != 0 ? failStepCode : LimitedRead(handle, buffer, capacity, got);
        std::fill(buffer + got, buffer + capacity, '\n');
        return code;
    }

    int Write(int handle, const char* data, std::size_t length) override {
        ++m_writeCalls;
        if (m_steps + 1 == crashStep) {
            m_real.Write(handle, data, length / 2);
        }
        if (const int code = Step()) {
            return code;
        }
        if (m_writeCalls == failWriteNumber || FailOnce(failWritePath, handle)) {
            return failWriteCode;
        }
        Log("write", handle);
        return m_real.Write(handle, data, length);
    }

    int Size(int handle, std::int64_t& size) override {
        if (const int code = Step()) {
            return code;
        }
        return m_real.Size(handle, size);
    }

    int Seek(int handle, std::int64_t position) override {
        if (const int stepCode = Step()) {
            return stepCode;
        }
        const int code = m_real.Seek(handle, position);
        if (code == 0) {
            m_open.at(handle).offset = position;
        }
        return code;
    }

    int Truncate(int handle, std::int64_t size) override {
        if (const int code = Step()) {
            return code;
        }
        Log("truncate", handle);
        return m_real.Truncate(handle, size);
    }

    int Sync(int handle) override {
        if (const int code = Step()) {
            return code;
        }
        if (FailOnce(failSyncPath, handle)) {
            return failSyncCode;
        }
        m_syncedFiles.push_back(m_open.at(handle).path);
        Log("sync", handle);
        return m_real.Sync(handle);
    }

    int Close(int handle) override {
        const int stepCode = Step();
        const bool fail = FailOnce(failClosePath, handle);
        m_open.erase(handle);
        const int code = m_real.Close(handle);
        return stepCode != 0 ? stepCode : fail ? failCloseCode : code;
    }

    int SameFile(int handle, const std::string& path, bool& same) override {
        if (const int code = Step()) {
            return code;
        }
        return m_real.SameFile(handle, path, same);
    }

    int Exists(const std::string& path, bool& exists) override {
        exists = false;
        if (const int code = Step()) {
            return code;
        }
        if (!refuseOpenPath.empty() && path == refuseOpenPath) {
            return refuseOpenCode;
        }
        return m_real.Exists(path, exists);
    }

    int Remove(const std::string& path) override {
        if (const int code = Step()) {
            return code;
        }
        m_calls.push_back("remove " + path);
        return m_real.Remove(path);
    }

    int SyncFolder(const std::string& path) override {
        if (const int code = Step()) {
            return code;
        }
        m_syncedFolders.push_back(path);
        m_calls.push_back("sync-folder " + path);
        return m_real.SyncFolder(path);
    }

    int Look(const std::string& path, PathKind& kind, unsigned& permissions) override {
        kind = PathKind::None;
        permissions = 0;
        if (const int code = Step()) {
            return code;
        }
        return m_real.Look(path, kind, permissions);
    }

    int SetPermissions(int handle, unsigned permissions) override {
        if (const int code = Step()) {
            return code;
        }
        return m_real.SetPermissions(handle, permissions);
    }

    int Rename(const std::string& from, const std::string& to) override {
        if (const int code = Step()) {
            return code;
        }
        m_calls.push_back("rename " + from + " " + to);
        return m_real.Rename(from, to);
    }

  private:
    // Counts one step; ends the process at crashStep; answers the failure of a failing step.
    int Step() {
        ++m_steps;
        if (m_steps == crashStep) {
            std::_Exit(kCrashExit);
        }
        const bool fails =
            failStep != 0 && (m_steps == failStep || (failStepsAfter && m_steps > failStep));
        return fails ? failStepCode : 0;
    }

    // The real layer, with its lock and its look at an opened file open to faults.
    class RealFiles : public PosixFileSystem {
      public:
        explicit RealFiles(FaultyFileSystem& owner) : m_owner(owner) {}
        std::string opening;  // the path of the open under way

      protected:
        int LookAtOpenFile(int fd, bool& regular, std::int64_t& size) override {
            if (FailsNow(m_owner.failLookPath)) {
                return m_owner.failLookErrno;
            }
            return PosixFileSystem::LookAtOpenFile(fd, regular, size);
        }
        int LockOpenFile(int fd, bool shared) override {
            if (FailsNow(m_owner.refuseLockPath)) {
                return m_owner.refuseLockErrno;
            }
            return PosixFileSystem::LockOpenFile(fd, shared);
        }

      private:
        // True, once, for the open of `path`; clears `path`.
        bool FailsNow(std::string& path) {
            if (path.empty() || path != opening) {
                return false;
            }
            path.clear();
            return true;
        }
        FaultyFileSystem& m_owner;
    };

    void Log(const char* call, int handle) {
        m_calls.push_back(call + (" " + m_open.at(handle).path));
    }

    struct OpenFile {
        std::string path;
        std::int64_t offset;
    };

    // True, once, for a call on a file opened by `path`; clears `path`.
    bool FailOnce(std::string& path, int handle) {
        if (path.empty() || m_open.at(handle).path != path) {
            return false;
        }
        path.clear();
        return true;
    }

    int LimitedRead(int handle, char* buffer, std::size_t capacity, std::size_t& got) {
        OpenFile& file = m_open.at(handle);
        if (readChunk != 0 && capacity > readChunk) {
            capacity = readChunk;
        }
        if (!failReadPath.empty() && file.path == failReadPath) {
            if (file.offset >= failReadOffset) {
                return failReadCode;
            }
            const auto before = static_cast<std::size_t>(failReadOffset - file.offset);
            if (capacity > before) {
                capacity = before;
            }
        }
        const int code = m_real.Read(handle, buffer, capacity, got);
        if (code != 0) {
            got = 0;
            return code;
        }
        file.offset += static_cast<std::int64_t>(got);
        return 0;
    }

    RealFiles m_real{*this};
    std::map<int, OpenFile> m_open;
    int m_writeCalls = 0;
    int m_openCalls = 0;
    int m_steps = 0;
    std::vector<std::string> m_syncedFiles;
    std::vector<std::string> m_syncedFolders;
    std::vector<std::string> m_calls;
};
