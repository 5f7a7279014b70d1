#pragma once
// A fresh temporary folder that becomes the current directory for one test and is removed,
// with everything in it, when the test ends; the previous current directory comes back.

#include <filesystem>
#include <string>
#include <string_view>

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Writes a file's exact bytes, relative to the folder; makes the folders above it.
    void Write(const std::string& relative, std::string_view bytes) const;
    std::string Read(const std::string& relative) const;

  private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};
