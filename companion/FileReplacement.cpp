#include "companion/FileReplacement.h"

#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The file a symbolic link names, through as many links as the system itself follows; a name
// that is no link is itself.
std::string LinkTarget(const std::string& path) {
    fs::path at = path;
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) {
            break;
        }
        const fs::path next = fs::read_symlink(at, error);
        if (error) {
            break;
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at.string();
}

// A name beside `path` that is unlikely to be taken: "FILE.k3Xq9a".
std::string NameBeside(const std::string& path) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = path + '.';
    for (int k = 0; k < 6; ++k) {
        name += kLetters[pick(random)];
    }
    return name;
}

// How many names beside the file are tried before the folder is taken to refuse new files.
constexpr int kNamesTried = 100;

}  // namespace

FileReplacement::FileReplacement(std::string path, FileSystem& files)
    : m_path(std::move(path)), m_files(files) {}

FileReplacement::~FileReplacement() {
    Abandon();
}

bool FileReplacement::Begin() {
    m_target = LinkTarget(m_path);
    FileSystem::PathKind kind = FileSystem::PathKind::None;
    unsigned permissions = 0;
    if (const int code = m_files.Look(m_target, kind, permissions)) {
        return Fail(Failure::Make, code);
    }
    if (kind == FileSystem::PathKind::Folder || kind == FileSystem::PathKind::Other) {
        return Fail(Failure::NotAFile, kErrorAccessDenied);
    }
    const bool replaces = kind == FileSystem::PathKind::File;
    // A file nobody may write is not replaced, as the store refuses to write one.
    if (replaces && (permissions & 0222) == 0) {
        return Fail(Failure::Make, kErrorAccessDenied);
    }
    // A file made to replace another stays its owner's alone until it has the old one's
    // permissions, so that nobody who could not read the old file opens the new one meanwhile.
    const FileSystem::OpenMode mode =
        replaces ? FileSystem::OpenMode::CreatePrivate : FileSystem::OpenMode::CreateNew;
    int code = kErrorFileExists;
    for (int attempt = 0; attempt < kNamesTried && code == kErrorFileExists; ++attempt) {
        m_temporary = NameBeside(m_target);
        std::int64_t size = 0;
        code = m_files.Open(m_temporary, mode, m_handle, size);
    }
    if (code != 0) {
        m_handle = -1;
        return Fail(Failure::Make, code);
    }
    m_made = true;
    if (replaces) {
        if (const int refused = m_files.SetPermissions(m_handle, permissions)) {
            return Fail(Failure::Make, refused);
        }
    }
    return true;
}

void FileReplacement::Write(std::string_view part) {
    if (m_failure != Failure::None || part.empty()) {
        return;
    }
    if (const int code = m_files.Write(m_handle, part.data(), part.size())) {
        Fail(Failure::Write, code);
    }
}

bool FileReplacement::Commit() {
    if (m_failure != Failure::None) {
        return false;
    }
    if (const int code = m_files.Sync(m_handle)) {
        return Fail(Failure::Write, code);
    }
    const int closed = m_files.Close(m_handle);
    m_handle = -1;
    if (closed != 0) {
        return Fail(Failure::Write, closed);
    }
    if (const int code = m_files.Rename(m_temporary, m_target)) {
        return Fail(Failure::Rename, code);
    }
    m_renamed = true;
    if (const int code = m_files.SyncFolder(FolderOf(m_target))) {
        return Fail(Failure::SyncFolder, code);
    }
    return true;
}

bool FileReplacement::Fail(Failure failure, int code) {
    m_failure = failure;
    m_code = code;
    Abandon();
    return false;
}

// Before the rename the new file is only ours, so it goes; after it, it is the user's file.
void FileReplacement::Abandon() {
    if (m_handle >= 0) {
        m_files.Close(m_handle);
        m_handle = -1;
    }
    if (m_made && !m_renamed) {
        m_files.Remove(m_temporary);
        m_made = false;
    }
}
