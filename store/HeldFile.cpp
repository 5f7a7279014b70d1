/*
 * Drives one file through the injected file system with a single handle, where -1 means none is
 * held. KeepForPutBack has to run before ReplaceFrom on an existing file: the kept length starts
 * at 0, so an undo without it would empty the file. Create and ReplaceFrom raise the changed flag;
 * Settle or a fully successful PutBack lowers it, while closing leaves it alone.
 */
#include "store/HeldFile.h"

#include <utility>

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

// The first failure of a series of steps that are all tried.
void KeepFirst(int& first, int code) {
    if (first == 0) {
        first = code;
    }
}

}  // namespace

HeldFile::HeldFile(std::string path, FileSystem& fileSystem)
    : m_path(std::move(path)), m_fileSystem(fileSystem) {}

HeldFile::~HeldFile() {
    Release();
}

int HeldFile::OpenExisting() {
    Release();
    std::int64_t size = 0;
    return m_fileSystem.Open(m_path, FileSystem::OpenMode::Append, m_handle, size);
}

int HeldFile::Create() {
    Release();
    std::int64_t size = 0;
    const int code = m_fileSystem.Open(m_path, FileSystem::OpenMode::CreateNew, m_handle, size);
    if (code == 0) {
        m_created = m_changed = true;
        m_keptLength = 0;
        m_keptTail.clear();
    }
    return code;
}

int HeldFile::ReadAll(std::string& bytes) {
    bytes.clear();
    std::int64_t size = 0;
    if (const int code = m_fileSystem.Size(m_handle, size)) {
        return code;
    }
    if (const int code = m_fileSystem.Seek(m_handle, 0)) {
        return code;
    }
    bytes.reserve(static_cast<std::size_t>(size));
    for (;;) {
        // Read straight into the text's own storage; only what the file layer delivered is kept.
        const std::size_t before = bytes.size();
        bytes.resize(before + kReadBlock);
        std::size_t got = 0;
        const int code = m_fileSystem.Read(m_handle, bytes.data() + before, kReadBlock, got);
        // Trimmed before the check, so no filler stays even after a failure. With 70000 bytes and
        // full reads, the text grows to 65536, then to 131072 and back to 70000, and a read of 0
        // ends the loop.
        bytes.resize(before + got);
        if (code != 0 || got == 0) {
            return code;
        }
    }
}

int HeldFile::IsUnderItsName(bool& same) {
    return m_fileSystem.SameFile(m_handle, m_path, same);
}

void HeldFile::KeepForPutBack(std::int64_t length, std::string tail) {
    m_keptLength = length;
    m_keptTail = std::move(tail);
}

int HeldFile::ReplaceFrom(std::int64_t position, std::string_view bytes) {
    m_changed = true;
    // Cutting first keeps a shorter replacement from leaving old bytes behind it.
    if (const int code = m_fileSystem.Truncate(m_handle, position)) {
        return code;
    }
    if (const int code = m_fileSystem.Seek(m_handle, position)) {
        return code;
    }
    return bytes.empty() ? 0 : m_fileSystem.Write(m_handle, bytes.data(), bytes.size());
}

int HeldFile::Sync() {
    return m_fileSystem.Sync(m_handle);
}

int HeldFile::Close() {
    // The handle is forgotten before the close is tried, so a failed close is not repeated and a
    // second call answers 0.
    const int handle = std::exchange(m_handle, -1);
    return handle < 0 ? 0 : m_fileSystem.Close(handle);
}

int HeldFile::PutBack() noexcept {
    if (!m_changed) {
        return 0;
    }
    int first = 0;
    // Tested before the handle, because a created file is removed by name and can be put back even
    // after Close.
    if (m_created) {
        Release();
        KeepFirst(first, m_fileSystem.Remove(m_path));
        KeepFirst(first, m_fileSystem.SyncFolder(FolderOf(m_path)));
    } else if (m_handle < 0) {
        return kErrorInvalidHandle;  // released before it was settled; the journal has its undo
    } else {
        KeepFirst(first, ReplaceFrom(m_keptLength, m_keptTail));
        KeepFirst(first, Sync());
    }
    // After a failure the flag stays set, so another call tries again.
    if (first == 0) {
        m_changed = false;
    }
    return first;
}

void HeldFile::Release() noexcept {
    if (m_handle >= 0) {
        m_fileSystem.Close(std::exchange(m_handle, -1));
    }
}
