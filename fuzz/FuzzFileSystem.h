/*
 * Counts the calls made through one object and turns chosen ones into error codes. Each override
 * asks Step first, and on a planned failure returns its code without calling the base class,
 * except Close, which releases the handle either way. The count runs across all handles and kinds
 * of call, so a step number means a place in the whole sequence, and the two public fields have to
 * be set before the first call.
 */
#pragma once
// The file layer of the person files' fuzzer: the real file calls, without waiting for the disk,
// since what is checked there is which bytes the files hold, not when they reach the disk. It
// can fail one step, or every step from one on.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/FileSystem.h"

class FuzzFileSystem : public PosixFileSystem {
  public:
    // Counted from 1; 0 fails nothing. With 3, two calls go through and the third fails; with
    // failFromThenOn also set, the fourth and later ones fail too.
    int failStep = 0;
    bool failFromThenOn = false;

    int Open(const std::string& path, OpenMode mode, int& handle, std::int64_t& size) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::Open(path, mode, handle, size);
    }
    int Read(int handle, char* buffer, std::size_t capacity, std::size_t& got) override {
        // Set before the step is counted, so a planned failure still reports no bytes read.
        got = 0;
        return Step() ? kErrorIoDevice : PosixFileSystem::Read(handle, buffer, capacity, got);
    }
    int Write(int handle, const char* data, std::size_t length) override {
        // A planned failure writes nothing at all, not a part of the data.
        return Step() ? kErrorDiskFull : PosixFileSystem::Write(handle, data, length);
    }
    int Size(int handle, std::int64_t& size) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::Size(handle, size);
    }
    int Seek(int handle, std::int64_t position) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::Seek(handle, position);
    }
    int Truncate(int handle, std::int64_t size) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::Truncate(handle, size);
    }
    int Sync(int) override { return Step() ? kErrorIoDevice : 0; }
    int Close(int handle) override {
        const bool fails = Step();
        // Closed even when the step fails, or a long fuzzing run would use up its file
        // descriptors.
        const int code = PosixFileSystem::Close(handle);
        return fails ? kErrorIoDevice : code;
    }
    int SameFile(int handle, const std::string& path, bool& same) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::SameFile(handle, path, same);
    }
    int Exists(const std::string& path, bool& exists) override {
        exists = false;
        return Step() ? kErrorIoDevice : PosixFileSystem::Exists(path, exists);
    }
    int Remove(const std::string& path) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::Remove(path);
    }
    int SyncFolder(const std::string&) override { return Step() ? kErrorIoDevice : 0; }
    int Look(const std::string& path, PathKind& kind, unsigned& permissions) override {
        kind = PathKind::None;
        return Step() ? kErrorIoDevice : PosixFileSystem::Look(path, kind, permissions);
    }
    int SetPermissions(int handle, unsigned permissions) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::SetPermissions(handle, permissions);
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Step() ? kErrorIoDevice : PosixFileSystem::Rename(from, to);
    }

  private:
    bool Step() {
        ++m_steps;
        return failStep != 0 && (m_steps == failStep || (failFromThenOn && m_steps > failStep));
    }
    int m_steps = 0;
};
