#include "formats/FieldBytes.h"

#include <algorithm>
#include <cstring>

#include "codepage/TextCodec.h"

namespace {

// Sixteen and eight bytes at once, in the compiler's portable vector types.
typedef signed char Bytes16 __attribute__((vector_size(16)));
typedef signed char Bytes8 __attribute__((vector_size(8)));

// The lanes of `bytes` that hold a byte a vCard escapes (\ , ; and the line breaks) or one that
// makes a CSV cell quoted (" , ; and the line breaks), or a byte that is not ASCII. The other
// control characters are taken as well, which only sends them the longer way, where they come
// out the same.
template <typename Bytes>
Bytes NotPlain(Bytes bytes) {
    // As a signed char, a byte that is not ASCII is below 0x20.
    return (bytes < 0x20) | (bytes == '"') | (bytes == ',') | (bytes == ';') | (bytes == '\\');
}

template <typename Bytes>
bool NoneSet(Bytes lanes) {
    std::uint64_t words[sizeof lanes / 8];
    std::memcpy(words, &lanes, sizeof lanes);
    std::uint64_t any = 0;
    for (const std::uint64_t word : words) {
        any |= word;
    }
    return any == 0;
}

// Copies the piece of `sizeof(Bytes)` bytes at `from` to `to` and answers its lanes that are
// not plain.
template <typename Bytes>
Bytes CopyPiece(const char* from, char* to) {
    Bytes piece;
    std::memcpy(&piece, from, sizeof piece);
    std::memcpy(to, &piece, sizeof piece);
    return NotPlain(piece);
}

// A field of `Bytes` to twice as many bytes, in two pieces, the second ending at the field's
// end (they overlap when the field is shorter).
template <typename Bytes>
bool CopyTwoPiecesIfPlain(const char* from, std::size_t size, char* to) {
    const std::size_t last = size - sizeof(Bytes);
    return NoneSet(CopyPiece<Bytes>(from, to) | CopyPiece<Bytes>(from + last, to + last));
}

// The same test byte by byte, for fields shorter than eight bytes.
constexpr std::array<bool, 256> kNotPlain = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = byte < 0x20 || byte >= 0x80;
    }
    for (const unsigned char c : {'"', ',', ';', '\\'}) {
        table[c] = true;
    }
    return table;
}();

// How many octets the UTF-8 character that starts with this byte has; a continuation byte
// starts none.
std::uint8_t Utf8SequenceLength(unsigned char byte) {
    if ((byte & 0xC0) == 0x80) {
        return 0;
    }
    if ((byte & 0xE0) == 0xC0) {
        return 2;
    }
    if ((byte & 0xF0) == 0xE0) {
        return 3;
    }
    if ((byte & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

}  // namespace

FieldBytes::FieldBytes(FieldEncoding encoding) {
    for (int byte = 0; byte < 256; ++byte) {
        ByteForm& form = m_forms[byte];
        const auto value = static_cast<unsigned char>(byte);
        if (encoding == FieldEncoding::Utf8 || value < 0x80) {
            form.utf8[0] = static_cast<char>(value);
            form.length = 1;
            form.room = Utf8SequenceLength(value);
        } else {
            const std::string_view utf8 = TextCodec::Utf8Of(value);
            std::copy(utf8.begin(), utf8.end(), form.utf8);
            form.length = static_cast<std::uint8_t>(utf8.size());
            form.room = form.length;
        }
        m_maxExpansion = std::max<std::size_t>(m_maxExpansion, form.length);
    }
}

const FieldBytes& FieldBytes::For(FieldEncoding encoding) {
    if (encoding == FieldEncoding::Utf8) {
        static const FieldBytes utf8(FieldEncoding::Utf8);
        return utf8;
    }
    static const FieldBytes codePage(FieldEncoding::CodePage);
    return codePage;
}

// Most fields have from 8 to 32 bytes: two pieces of eight or sixteen. A longer one is copied
// sixteen bytes at a time, the last piece ending at its end; the shortest byte by byte.
bool FieldBytes::CopyIfPlain(std::string_view field, char* to) {
    const char* const from = field.data();
    const std::size_t size = field.size();
    if (size > 2 * sizeof(Bytes16)) {
        Bytes16 found{};
        for (std::size_t i = 0; i + sizeof(Bytes16) < size; i += sizeof(Bytes16)) {
            found = found | CopyPiece<Bytes16>(from + i, to + i);
        }
        const std::size_t last = size - sizeof(Bytes16);
        return NoneSet(found | CopyPiece<Bytes16>(from + last, to + last));
    }
    if (size >= sizeof(Bytes16)) {
        return CopyTwoPiecesIfPlain<Bytes16>(from, size, to);
    }
    if (size >= sizeof(Bytes8)) {
        return CopyTwoPiecesIfPlain<Bytes8>(from, size, to);
    }
    bool found = false;
    for (std::size_t i = 0; i < size; ++i) {
        to[i] = from[i];
        found |= kNotPlain[static_cast<unsigned char>(from[i])];
    }
    return !found;
}
