#pragma once
// A handle on one line file: a plain 8-bit text file that holds one value per line, each line
// ending in CR LF. It reads text and integer lines, writes them, and appends to a file, all
// byte for byte with no conversion; every failure raises EInOutError. It does not know which
// file holds what: the person files and the settings files are its callers' business.
//
// Reading: a line ends at a CR, and an LF right after that CR belongs to the line end; an LF
// elsewhere is an ordinary character. The data ends at the end of the file or at its first
// Ctrl-Z, whichever comes first.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/FileSystem.h"

class TLineFile {
  public:
    explicit TLineFile(std::string path, FileSystem& fileSystem = FileSystem::Default());
    // A handle that is still open when it goes away (a command that failed half-way) writes out
    // what it holds and releases its file, so that the next command can open it. Never throws.
    ~TLineFile();

    TLineFile(const TLineFile&) = delete;
    TLineFile& operator=(const TLineFile&) = delete;

    // Each opening first closes the handle as Close does when it is open.
    void OpenRead();
    void OpenWrite();
    // Opens an existing file for writing at its end. A Ctrl-Z among the last 128 bytes is cut
    // off first, with everything after it; no line end is added.
    void OpenAppend();

    bool AtEnd() {
        return (m_state == State::Reading && m_readPos < m_readLength) ? false : AtEndSlow();
    }
    std::string ReadTextLine(int maxLength);
    // The same into `text`, replacing its content but reusing its storage, so that a loader of
    // many lines does not allocate for each.
    void ReadTextLine(int maxLength, std::string& text);
    // The same into `out`, which has room for `maxLength` bytes; answers the text's length.
    // The bytes of `out` past the text's length may be overwritten too.
    std::size_t ReadTextLine(int maxLength, char* out);
    std::int32_t ReadIntegerLine();

    void WriteTextLine(std::string_view text);
    void WriteIntegerLine(std::int32_t value);

    void Close();

    const std::string& Path() const noexcept { return m_path; }
    bool IsOpen() const noexcept { return m_state != State::Closed; }

  private:
    enum class State { Closed, Reading, Writing };

    // The read buffer has this many bytes more than it holds data, none of them a CR: a short
    // line can be looked over and copied with fixed-size moves without a look at its length.
    static constexpr std::size_t kPadding = 64;
    // One bit for each CR among the 32 bytes at `bytes`, the first byte's bit lowest.
    static std::uint32_t CrBits32(const char* bytes);

    bool AtEndSlow();
    std::size_t ReadTextLineSlow(int maxLength, char* out);

    void Open(FileSystem::OpenMode mode);
    void CutAtCtrlZ();
    void RequireReading() const;
    void RequireWriting() const;

    // Reading: the next byte, without consuming it; false when the data has ended.
    bool Peek(unsigned char& byte);
    bool FillReadBuffer();
    template <typename Keep>
    void TakeLine(std::size_t limit, Keep&& keep);
    void SkipRestOfLine();

    // Writing: hands the pending output to the file layer.
    void Flush();
    void Queue(std::string_view bytes);
    // Releases the file without reporting anything; the handle is closed afterwards.
    void Release() noexcept;

    std::string m_path;
    FileSystem& m_fileSystem;
    State m_state = State::Closed;
    int m_handle = -1;

    std::unique_ptr<char[]> m_readBuffer;
    std::size_t m_readCapacity = 0;
    std::size_t m_readPos = 0;
    std::size_t m_readLength = 0;
    std::int64_t m_unread = 0;  // bytes of the file not read yet, by its size at the open
    bool m_dataEnded = false;   // the end of the file or a Ctrl-Z has been reached

    std::string m_pending;
};

inline std::uint32_t TLineFile::CrBits32(const char* bytes) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
    const auto lowBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, cr)));
    const auto highBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, cr)));
    return lowBits | highBits << 16;
#else
    std::uint32_t bits = 0;
    for (int i = 0; i < 32; ++i) {
        bits |= std::uint32_t{bytes[i] == '\r'} << i;
    }
    return bits;
#endif
}

// The common case of a loader, settled here without a call: a field of 16 to 32 bytes whose
// line ends, CR, LF and all, within the next 32 bytes of the buffer. The whole field's room is
// copied in two fixed moves, whatever the line's length.
inline std::size_t TLineFile::ReadTextLine(int maxLength, char* out) {
    if (m_state == State::Reading && maxLength >= 16 && maxLength <= 32 &&
        m_readPos < m_readLength) {
        const char* begin = m_readBuffer.get() + m_readPos;
        const std::uint32_t bits = CrBits32(begin);
        if (bits != 0) {
            const auto length = static_cast<std::size_t>(std::countr_zero(bits));
            if (m_readPos + length + 1 < m_readLength) {
                const auto room = static_cast<std::size_t>(maxLength);
                std::memcpy(out, begin, 16);
                std::memcpy(out + room - 16, begin + room - 16, 16);
                m_readPos += length + (begin[length + 1] == '\n' ? 2 : 1);
                return std::min(length, room);
            }
        }
    }
    return ReadTextLineSlow(maxLength, out);
}

// The byte that ends the data of a line file wherever it stands.
inline constexpr char kCtrlZ = 0x1A;

// How many of `bytes` are data: up to the first Ctrl-Z, or all of them.
std::size_t DataLength(std::string_view bytes);

// How many lines a reader finds in `bytes`, the whole content of a line file, counted the way
// AtEnd and ReadTextLine count them: up to the first Ctrl-Z, a last line without line end
// included.
std::size_t CountLines(std::string_view bytes);

// Whether `bytes` end in a line end, CR LF or a lone CR, so that the next text written after
// them starts a line of its own. An empty text does.
bool EndsWithLineEnd(std::string_view bytes);
