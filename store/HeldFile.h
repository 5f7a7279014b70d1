#pragma once
// A file that a command holds open, locked against every other opener, from its first read
// until its change is final or put back, together with what it takes to put the file back as
// the command found it: the length to cut it back to and the bytes that follow there. It
// decides nothing: its owner says what to change and when to put it back. It never opens its
// file a second time, so nobody can take the file in between. A held file that goes away only
// releases its file; it never writes anything then.

#include <cstdint>
#include <string>
#include <string_view>

#include "store/FileSystem.h"

class HeldFile {
  public:
    HeldFile(std::string path, FileSystem& fileSystem);
    ~HeldFile();

    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Each of the following answers 0 or the file layer's code.

    // Opens the existing file for reading and writing and changes nothing.
    int OpenExisting();
    // Makes the missing file, empty, and holds it; putting it back removes it again.
    int Create();
    // The whole content, read from the first byte.
    int ReadAll(std::string& bytes);
    // Whether the open file is still the one its path names: false once it has been removed
    // or another file has taken its name.
    int IsUnderItsName(bool& same);

    // How to put the file back: cut it to `length` bytes and write `tail` after them.
    void KeepForPutBack(std::int64_t length, std::string tail);
    // Replaces everything from `position` on by `bytes`. From the first step on, the file
    // counts as changed, so that a failure part-way is put back too.
    int ReplaceFrom(std::int64_t position, std::string_view bytes);
    int Sync();
    // Releases the file, answering the file layer's code; it stays changed until Settle.
    int Close();
    // Releases the file without a word.
    void Release() noexcept;

    // The change is final: nothing will be put back.
    void Settle() noexcept { m_changed = false; }
    // Puts a changed file back as it was found, through the handle it still holds, and puts
    // that on the disk; a file the change made is released and removed. Every step is tried;
    // answers the first failure.
    int PutBack() noexcept;

    bool IsOpen() const noexcept { return m_handle >= 0; }
    bool IsCreated() const noexcept { return m_created; }
    bool IsChanged() const noexcept { return m_changed; }
    std::int64_t KeptLength() const noexcept { return m_keptLength; }
    const std::string& KeptTail() const noexcept { return m_keptTail; }
    const std::string& Path() const noexcept { return m_path; }

  private:
    std::string m_path;
    FileSystem& m_fileSystem;
    int m_handle = -1;
    bool m_created = false;
    bool m_changed = false;
    std::int64_t m_keptLength = 0;
    std::string m_keptTail;
};
