#pragma once
// A file of the user's choosing written whole or not at all: the bytes go to a new file beside
// it, which is synced and closed, then renamed over it, and the folder synced after that, so
// that a power loss leaves the old file or the new one, whole. After any failure before the
// rename the new file is removed and the old one was never touched. A name that stands for
// something other than a regular file (a folder, a pipe, a device) is refused before anything
// is made, so that nothing is ever renamed over a device. A symbolic link stays and the file it
// names is replaced; the old file's permissions pass to the new one.
//
// It does not lock the old file: of two exports to one name, the one renamed last stays.

#include <string>
#include <string_view>

#include "store/FileSystem.h"

class FileReplacement {
  public:
    // The step that failed, which the message to the user names.
    enum class Failure {
        None,
        NotAFile,    // the name stands for a folder, a pipe or a device
        Make,        // the new file could not be made beside the old one
        Write,       // a write, a sync or the close of the new file
        Rename,      // the new file could not take the old one's name
        SyncFolder,  // the new file is in place, but its name may not be on the disk yet
    };

    FileReplacement(std::string path, FileSystem& files);
    // Removes the new file unless it was renamed into place.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the new file beside the old one; false on a failure.
    bool Begin();
    // After a failure, nothing more is written.
    void Write(std::string_view part);
    // Syncs and closes the new file, renames it over the old one and syncs the folder; false on
    // a failure of this step or an earlier one.
    bool Commit();

    Failure Failed() const { return m_failure; }
    // The file layer's code of the failure.
    int Code() const { return m_code; }

  private:
    bool Fail(Failure failure, int code);
    void Abandon();

    std::string m_path;    // as the user named it
    std::string m_target;  // the file it names, symbolic links followed
    std::string m_temporary;
    FileSystem& m_files;
    int m_handle = -1;
    bool m_made = false;
    bool m_renamed = false;
    Failure m_failure = Failure::None;
    int m_code = 0;
};
