// A libFuzzer target for the line reader. The input chooses a list of reads (text lines of a
// length it gives, through each of the three ways to read one, integer lines and end checks)
// over a file that holds the rest of the input, behind a long first line of a length it also
// gives so that lines cross the reader's buffer boundaries. Every read is compared with a
// byte-by-byte model of the line rules, then the file is read to its end, which must take no
// more reads than it has bytes, and finally a text is appended and the file's bytes are checked.
//
// Input layout, each part missing from a short input taken as zero:
//   byte 0            the number of steps, modulo 64
//   2 bytes per step  the step's kind, and a length byte (see LengthFor)
//   1 byte            the long first line's length, in blocks of 251 bytes (0: none)
//   1 byte + text     the length of the text to append, then its bytes
//   the rest          the file's content after the long line
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/InOutError.h"
#include "store/LineFile.h"

namespace {

constexpr std::size_t kMaxSteps = 64;
constexpr std::size_t kLongLineBlock = 251;
constexpr std::size_t kMaxNumberToken = 32;
constexpr std::size_t kAppendWindow = 128;
constexpr char kCR = '\r';

std::string g_folder;
std::string g_path;

[[noreturn]] void Fail(const char* what, std::size_t step) {
    std::fprintf(stderr, "line reader fault at step %zu: %s\n", step, what);
    std::abort();
}

// Reads the input front to back; past its end every byte is 0.
class InputReader {
  public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::string_view Bytes(std::size_t count) {
        count = std::min(count, m_size - m_pos);
        const std::string_view bytes(reinterpret_cast<const char*>(m_data) + m_pos, count);
        m_pos += count;
        return bytes;
    }
    std::string_view Rest() { return Bytes(m_size - m_pos); }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Small lengths around zero (negative ones included) most of the time, and now and then a
// length far beyond a read buffer.
int LengthFor(std::uint8_t byte) {
    return byte < 200 ? byte - 8 : (byte - 199) * 1000;
}

// The line rules, one byte at a time, over the whole content of the file.
class LineModel {
  public:
    explicit LineModel(std::string_view content)
        : m_content(content), m_end(std::min(content.find(kCtrlZ), content.size())) {}

    bool AtEnd() const { return m_pos >= m_end; }

    std::string ReadText(int maxLength) {
        const std::size_t start = m_pos;
        while (m_pos < m_end && m_content[m_pos] != kCR) {
            ++m_pos;
        }
        const std::size_t keep = maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0;
        std::string text(m_content.substr(start, std::min(m_pos - start, keep)));
        if (m_pos < m_end) {
            ++m_pos;  // the CR
            if (m_pos < m_end && m_content[m_pos] == '\n') {
                ++m_pos;
            }
        }
        return text;
    }

    // The number, or none when the reader must fail with the invalid-number code.
    std::optional<std::int32_t> ReadInteger() {
        while (m_pos < m_end && static_cast<unsigned char>(m_content[m_pos]) <= 0x20) {
            ++m_pos;
        }
        if (m_pos >= m_end) {
            return 0;
        }
        std::string token;
        while (token.size() < kMaxNumberToken &&
               m_pos<m_end&& static_cast<unsigned char>(m_content[m_pos])> 0x20) {
            token += m_content[m_pos++];
        }
        ReadText(0);
        return Parse(token);
    }

  private:
    // An optional sign and decimal digits from -2147483648 to 2147483647, or a dollar sign
    // and hexadecimal digits of at most 32 bits, read as two's complement.
    static std::optional<std::int32_t> Parse(std::string_view token) {
        const auto digitValue = [](char c, int base) -> int {
            int value = -1;
            if (c >= '0' && c <= '9') {
                value = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                value = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                value = c - 'A' + 10;
            }
            return value < base ? value : -1;
        };
        int base = 10;
        bool negative = false;
        if (!token.empty() && token[0] == '$') {
            base = 16;
            token.remove_prefix(1);
        } else if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
            negative = token[0] == '-';
            token.remove_prefix(1);
        }
        if (token.empty()) {
            return std::nullopt;
        }
        const std::int64_t limit = base == 16 ? 0xFFFFFFFFll
                                   : negative ? 2147483648ll
                                              : 2147483647ll;
        std::int64_t value = 0;
        for (const char c : token) {
            const int digit = digitValue(c, base);
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * base + digit;
            if (value > limit) {
                return std::nullopt;
            }
        }
        if (base == 16) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        }
        return static_cast<std::int32_t>(negative ? -value : value);
    }

    std::string_view m_content;
    std::size_t m_end;
    std::size_t m_pos = 0;
};

void WriteWholeFile(const std::string& bytes) {
    const int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::perror("writing the fuzz file");
        std::abort();
    }
    ::close(fd);
}

std::string ReadWholeFile() {
    std::string bytes;
    const int fd = ::open(g_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror("reading the fuzz file");
        std::abort();
    }
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void CheckText(std::string_view text, int maxLength, const std::string& expected,
               std::size_t step) {
    if (text.size() > static_cast<std::size_t>(std::max(maxLength, 0))) {
        Fail("a read returned more bytes than its length", step);
    }
    if (text.find(kCR) != std::string_view::npos) {
        Fail("a read returned a CR", step);
    }
    if (text.find(kCtrlZ) != std::string_view::npos) {
        Fail("a read returned a Ctrl-Z", step);
    }
    if (text != expected) {
        Fail("a read returned other bytes than the line rules give", step);
    }
}

void RunStep(TLineFile& file, LineModel& model, std::uint8_t kind, int length, std::size_t step) {
    switch (kind % 5) {
        case 0: {
            const std::string text = file.ReadTextLine(length);
            CheckText(text, length, model.ReadText(length), step);
            break;
        }
        case 1: {
            std::string text = "left over from an earlier line";
            file.ReadTextLine(length, text);
            CheckText(text, length, model.ReadText(length), step);
            break;
        }
        case 2: {
            // Exactly as much room as the length allows, so that a byte more is an overflow.
            const std::size_t room = static_cast<std::size_t>(std::max(length, 0));
            const auto out = std::make_unique<char[]>(std::max<std::size_t>(room, 1));
            const std::size_t got = file.ReadTextLine(length, room > 0 ? out.get() : nullptr);
            CheckText(std::string_view(out.get(), std::min(got, room)), length,
                      model.ReadText(length), step);
            if (got > room) {
                Fail("a read answered more bytes than its length", step);
            }
            break;
        }
        case 3: {
            const std::optional<std::int32_t> expected = model.ReadInteger();
            std::optional<std::int32_t> got;
            try {
                got = file.ReadIntegerLine();
            } catch (const EInOutError& error) {
                if (error.Code() != kErrorInvalidNumber) {
                    Fail("an integer read failed with another code", step);
                }
            }
            if (got != expected) {
                Fail("an integer read disagrees with the line rules", step);
            }
            break;
        }
        default:
            if (file.AtEnd() != model.AtEnd()) {
                Fail("AtEnd disagrees with the line rules", step);
            }
            break;
    }
}

void CheckAppend(const std::string& before, std::string_view text) {
    TLineFile file(g_path);
    file.OpenAppend();
    file.WriteTextLine(text);
    file.Close();
    std::size_t cut = before.size();
    const std::size_t tailStart = before.size() > kAppendWindow ? before.size() - kAppendWindow : 0;
    if (const std::size_t ctrlZ = before.find(kCtrlZ, tailStart); ctrlZ != std::string::npos) {
        cut = ctrlZ;
    }
    const std::string expected = before.substr(0, cut) + std::string(text) + "\r\n";
    if (ReadWholeFile() != expected) {
        Fail("the appended file holds other bytes than expected", kMaxSteps);
    }
}

void RemoveFolder() {
    ::unlink(g_path.c_str());
    ::rmdir(g_folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quillo-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("making the fuzz folder");
        std::abort();
    }
    g_folder = pattern;
    g_path = g_folder + "/nume.txt";
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input(data, size);
    const std::size_t stepCount = input.Byte() % kMaxSteps;
    std::uint8_t kinds[kMaxSteps];
    int lengths[kMaxSteps];
    for (std::size_t i = 0; i < stepCount; ++i) {
        kinds[i] = input.Byte();
        lengths[i] = LengthFor(input.Byte());
    }
    const std::size_t longLine = input.Byte() * kLongLineBlock;
    const std::string_view appended = input.Bytes(input.Byte());
    std::string content = longLine > 0 ? std::string(longLine, 'x') + "\r\n" : std::string();
    content += input.Rest();
    WriteWholeFile(content);

    {
        TLineFile file(g_path);
        file.OpenRead();
        LineModel model(content);
        for (std::size_t i = 0; i < stepCount; ++i) {
            RunStep(file, model, kinds[i], lengths[i], i);
        }
        // Every read before the end consumes at least one byte, so the file's size bounds the
        // reads that reach its end.
        std::size_t reads = 0;
        while (!file.AtEnd()) {
            if (++reads > content.size() + 1) {
                Fail("reading to the end never ends", stepCount);
            }
            CheckText(file.ReadTextLine(25), 25, model.ReadText(25), stepCount);
        }
        if (!model.AtEnd()) {
            Fail("the reader ended before the line rules do", stepCount);
        }
        file.Close();
    }

    CheckAppend(content, appended);
    return 0;
}
