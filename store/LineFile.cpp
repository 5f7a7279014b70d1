#include "store/LineFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "store/InOutError.h"

namespace {

constexpr std::size_t kReadBufferSize = 64 * 1024;
constexpr std::size_t kWriteBufferSize = 64 * 1024;
constexpr std::size_t kMaxNumberToken = 32;
// OpenAppend looks for a Ctrl-Z among this many bytes at the end of a file.
constexpr std::size_t kAppendCutWindow = 128;
constexpr char kCR = '\r';

// The first CR in [begin, end), or end: where the text of a line stops within the buffer. The
// buffer never holds a Ctrl-Z: it ends before the first one (see FillReadBuffer).
const char* FindLineStop(const char* begin, const char* end) {
    const void* cr = std::memchr(begin, kCR, static_cast<std::size_t>(end - begin));
    return cr != nullptr ? static_cast<const char*>(cr) : end;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The two forms of a number: an optional sign and decimal digits within the signed 32-bit range,
// or a dollar sign and hexadecimal digits whose value fits in 32 bits, read as two's complement.
// -2147483648 is accepted in decimal too, because WriteIntegerLine writes it so: every number
// this program writes must read back.
std::optional<std::int32_t> ParseNumber(std::string_view token) {
    if (token.empty()) {
        return std::nullopt;
    }
    if (token.front() == '$') {
        const std::string_view digits = token.substr(1);
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsHexDigit)) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (const char c : digits) {
            const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            if (value > 0xFFFFFFFFu) {
                return std::nullopt;
            }
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    bool negative = false;
    std::string_view digits = token;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const std::int64_t limit = negative ? 2147483648 : 2147483647;
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

TLineFile::TLineFile(std::string path, FileSystem& fileSystem)
    : m_path(std::move(path)), m_fileSystem(fileSystem) {}

TLineFile::~TLineFile() {
    if (m_state == State::Writing) {
        try {
            Flush();
        } catch (...) {
            // The command that left the file open has already failed; its report stands.
        }
    }
    Release();
}

void TLineFile::OpenRead() {
    Open(FileSystem::OpenMode::Read);
    m_state = State::Reading;
}

void TLineFile::OpenWrite() {
    Open(FileSystem::OpenMode::Write);
    m_state = State::Writing;
}

void TLineFile::OpenAppend() {
    Open(FileSystem::OpenMode::Append);
    try {
        CutAtCtrlZ();
    } catch (...) {
        Release();
        throw;
    }
    m_state = State::Writing;
}

void TLineFile::Open(FileSystem::OpenMode mode) {
    if (m_state != State::Closed) {
        Close();
    }
    int handle = -1;
    std::int64_t size = 0;
    RaiseIfFailed(m_fileSystem.Open(m_path, mode, handle, size));
    m_handle = handle;
    m_readPos = m_readLength = 0;
    m_unread = size;
    m_dataEnded = false;
    m_pending.clear();
}

// Editors of old wrote a Ctrl-Z as the end of a text file; appending after it would hide every
// new line from the next reader, so it is cut off first.
void TLineFile::CutAtCtrlZ() {
    std::int64_t size = 0;
    RaiseIfFailed(m_fileSystem.Size(m_handle, size));
    const std::int64_t start = std::max<std::int64_t>(0, size - std::int64_t{kAppendCutWindow});
    char tail[kAppendCutWindow];
    std::size_t length = 0;
    RaiseIfFailed(m_fileSystem.Seek(m_handle, start));
    while (length < static_cast<std::size_t>(size - start)) {
        std::size_t got = 0;
        RaiseIfFailed(m_fileSystem.Read(m_handle, tail + length, sizeof tail - length, got));
        if (got == 0) {
            break;
        }
        length += got;
    }
    const std::size_t cut = DataLength(std::string_view(tail, length));
    if (cut != length) {
        size = start + static_cast<std::int64_t>(cut);
        RaiseIfFailed(m_fileSystem.Truncate(m_handle, size));
    }
    RaiseIfFailed(m_fileSystem.Seek(m_handle, size));
}

void TLineFile::RequireReading() const {
    if (m_state != State::Reading) {
        throw EInOutError(kErrorNotOpenForReading);
    }
}

void TLineFile::RequireWriting() const {
    if (m_state != State::Writing) {
        throw EInOutError(kErrorNotOpenForWriting);
    }
}

// The common case, a byte waiting in the buffer, is decided here; FillReadBuffer does the rest.
inline bool TLineFile::Peek(unsigned char& byte) {
    if (m_readPos == m_readLength && !FillReadBuffer()) {
        return false;
    }
    byte = static_cast<unsigned char>(m_readBuffer[m_readPos]);
    return true;
}

// Reads the next stretch of the file, no more than its size at the open promises: the file is
// shared for reading only, so nobody makes it longer meanwhile, and the read that would answer
// "no more bytes" is saved. The buffer is cut before a Ctrl-Z, and nothing after it is read.
bool TLineFile::FillReadBuffer() {
    m_readPos = m_readLength = 0;
    if (m_dataEnded || m_unread <= 0) {
        m_dataEnded = true;
        return false;
    }
    // A person file of a few hundred lines fits whole in a buffer of its own size.
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::int64_t>(m_unread, kReadBufferSize));
    if (m_readCapacity < wanted) {
        m_readCapacity = m_readBuffer ? kReadBufferSize : wanted;
        m_readBuffer = std::make_unique_for_overwrite<char[]>(m_readCapacity + kPadding);
    }
    std::size_t got = 0;
    RaiseIfFailed(m_fileSystem.Read(m_handle, m_readBuffer.get(), wanted, got));
    m_unread = got == 0 ? 0 : m_unread - static_cast<std::int64_t>(got);
    const void* ctrlZ = std::memchr(m_readBuffer.get(), kCtrlZ, got);
    if (ctrlZ != nullptr) {
        got = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - m_readBuffer.get());
        m_unread = 0;
    }
    m_readLength = got;
    std::memset(m_readBuffer.get() + got, 0, kPadding);
    if (got == 0) {
        m_dataEnded = true;
        return false;
    }
    return true;
}

bool TLineFile::AtEndSlow() {
    RequireReading();
    unsigned char byte = 0;
    return !Peek(byte);
}

// Scans the line a buffered stretch at a time up to its CR or the end of the data, handing its
// first `limit` bytes to `keep(bytes, length)`, then consumes the CR and an LF right after it.
template <typename Keep>
void TLineFile::TakeLine(std::size_t limit, Keep&& keep) {
    // Most lines end, CR LF and all, inside the buffer: one scan settles them.
    const char* buffer = m_readBuffer.get();
    if (m_readPos + 1 < m_readLength) {
        const char* begin = buffer + m_readPos;
        const char* end = buffer + m_readLength;
        const char* stop = FindLineStop(begin, end);
        if (stop + 1 < end && *stop == kCR) {
            const auto length = static_cast<std::size_t>(stop - begin);
            if (limit > 0) {
                keep(begin, std::min(length, limit));
            }
            m_readPos += length + (stop[1] == '\n' ? 2 : 1);
            return;
        }
    }
    unsigned char byte = 0;
    while (Peek(byte) && byte != kCR) {
        const char* begin = m_readBuffer.get() + m_readPos;
        const char* stop = FindLineStop(begin, m_readBuffer.get() + m_readLength);
        const auto length = static_cast<std::size_t>(stop - begin);
        if (limit > 0) {
            const std::size_t kept = std::min(length, limit);
            keep(begin, kept);
            limit -= kept;
        }
        m_readPos += length;
    }
    if (m_dataEnded) {
        return;  // a Ctrl-Z or the end of the file; neither is consumed
    }
    ++m_readPos;  // the CR
    if (Peek(byte) && byte == '\n') {
        ++m_readPos;
    }
}

void TLineFile::SkipRestOfLine() {
    TakeLine(0, [](const char*, std::size_t) {});
}

std::string TLineFile::ReadTextLine(int maxLength) {
    std::string text;
    ReadTextLine(maxLength, text);
    return text;
}

std::size_t TLineFile::ReadTextLineSlow(int maxLength, char* out) {
    RequireReading();
    std::size_t length = 0;
    TakeLine(maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0,
             [out, &length](const char* bytes, std::size_t count) {
                 std::memcpy(out + length, bytes, count);
                 length += count;
             });
    return length;
}

void TLineFile::ReadTextLine(int maxLength, std::string& text) {
    RequireReading();
    text.clear();
    TakeLine(maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0,
             [&text](const char* bytes, std::size_t length) { text.append(bytes, length); });
}

std::int32_t TLineFile::ReadIntegerLine() {
    RequireReading();
    unsigned char byte = 0;
    while (Peek(byte) && byte <= 0x20) {
        ++m_readPos;
    }
    if (m_dataEnded) {
        return 0;
    }
    std::string token;
    while (token.size() < kMaxNumberToken && Peek(byte) && byte > 0x20) {
        token.push_back(static_cast<char>(byte));
        ++m_readPos;
    }
    SkipRestOfLine();
    const std::optional<std::int32_t> value = ParseNumber(token);
    if (!value) {
        throw EInOutError(kErrorInvalidNumber);
    }
    return *value;
}

void TLineFile::Queue(std::string_view bytes) {
    m_pending.append(bytes);
    if (m_pending.size() >= kWriteBufferSize) {
        Flush();
    }
}

void TLineFile::WriteTextLine(std::string_view text) {
    RequireWriting();
    m_pending.append(text);
    Queue("\r\n");
}

void TLineFile::WriteIntegerLine(std::int32_t value) {
    RequireWriting();
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    m_pending.append(digits, result.ptr);
    Queue("\r\n");
}

void TLineFile::Flush() {
    if (m_pending.empty()) {
        return;
    }
    // What failed to reach the file is dropped with the error, so that a later Close does not
    // report the same failure twice.
    const std::string bytes = std::exchange(m_pending, {});
    RaiseIfFailed(m_fileSystem.Write(m_handle, bytes.data(), bytes.size()));
}

void TLineFile::Close() {
    if (m_state == State::Closed) {
        throw EInOutError(kErrorCloseWhenClosed);
    }
    if (m_state == State::Writing) {
        try {
            Flush();
        } catch (...) {
            Release();
            throw;
        }
    }
    const int handle = std::exchange(m_handle, -1);
    m_state = State::Closed;
    m_pending.clear();
    RaiseIfFailed(m_fileSystem.Close(handle));
}

void TLineFile::Release() noexcept {
    if (m_handle >= 0) {
        m_fileSystem.Close(m_handle);
    }
    m_handle = -1;
    m_state = State::Closed;
    m_pending.clear();
}

std::size_t DataLength(std::string_view bytes) {
    const std::size_t ctrlZ = bytes.find(kCtrlZ);
    return ctrlZ == std::string_view::npos ? bytes.size() : ctrlZ;
}

// Every CR ends a line, and an LF right after it belongs to that line end, so the lines are the
// CRs plus a last line that has no line end of its own.
std::size_t CountLines(std::string_view bytes) {
    const std::string_view data = bytes.substr(0, DataLength(bytes));
    const auto lineEnds = static_cast<std::size_t>(std::count(data.begin(), data.end(), kCR));
    return lineEnds + (EndsWithLineEnd(data) ? 0 : 1);
}

bool EndsWithLineEnd(std::string_view bytes) {
    if (bytes.empty() || bytes.back() == kCR) {
        return true;
    }
    return bytes.size() >= 2 && bytes.back() == '\n' && bytes[bytes.size() - 2] == kCR;
}
