#pragma once
// What the benchmarks of the person files share: folders of person files made on first use,
// a current folder for as long as a benchmark runs, and the raw read of the four files that every
// loader is measured against.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/PersonTable.h"

namespace bench {

namespace fs = std::filesystem;

constexpr std::size_t kPersons = 500;

// `count` lines of `length` characters each (line end not counted), all different.
inline std::string Lines(std::size_t count, std::size_t length) {
    std::string text;
    text.reserve(count * (length + 2));
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = std::to_string(i) + "-";
        line.resize(length, static_cast<char>('a' + i % 26));
        text += line + "\r\n";
    }
    return text;
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder with four person files of 500 lines of 25 characters, except that the surname file
// has `surnameLines` lines of `surnameLength` characters.
inline fs::path MakeDatabase(const fs::path& folder, std::size_t surnameLines = kPersons,
                             std::size_t surnameLength = FieldWidth) {
    if (!fs::exists(folder / kSurnameFile)) {
        const std::string lines = Lines(kPersons, FieldWidth);
        for (const char* file : kPersonFiles) {
            WriteFile(folder / file, lines);
        }
        WriteFile(folder / kSurnameFile, Lines(surnameLines, surnameLength));
    }
    return folder;
}

// Makes a folder the current directory for as long as it lives.
class InFolder {
  public:
    explicit InFolder(const fs::path& folder) : m_previous(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(m_previous); }

  private:
    fs::path m_previous;
};

// Reads the four person files whole into `buffer` with open, read and close.
inline std::size_t ReadRaw(std::vector<char>& buffer) {
    std::size_t total = 0;
    for (const char* file : kPersonFiles) {
        const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return 0;
        }
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n <= 0) {
                break;
            }
            total += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    return total;
}

}  // namespace bench
