#pragma once
// What every byte value of a field becomes in a written UTF-8 file, as one row per byte, so
// that the writers turn a field into its UTF-8 form, escape it and fold it in one pass over its
// bytes. It knows nothing of either format beyond which bytes one of them treats specially.

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "formats/ExportedPerson.h"

struct ByteForm {
    char utf8[3];         // the octets written for the byte
    std::uint8_t length;  // how many of them
    // The octets that must still fit on a folded line before the byte is written: the whole
    // character at a UTF-8 lead byte, nothing at a continuation byte (its lead made room).
    std::uint8_t room;
};

class FieldBytes {
  public:
    // The rows for fields in that encoding, built on first use.
    static const FieldBytes& For(FieldEncoding encoding);

    const ByteForm& operator[](unsigned char byte) const { return m_forms[byte]; }

    // The most octets one byte of a field can become, escapes and doubled quotes included.
    std::size_t MaxExpansion() const { return m_maxExpansion; }

    // Copies the field to `to`, which has room for it, and answers whether every byte is
    // printable ASCII that neither format escapes or quotes: such a field is written as it is.
    // When it answers false, what it copied is to be written over.
    // It is written here, in line, so that the constants it compares with are loaded once for
    // all the fields a writer copies, not once per field.
    static bool CopyIfPlain(std::string_view field, char* to) {
        const char* const from = field.data();
        const std::size_t size = field.size();
        // Most fields have from 8 to 32 bytes: two pieces of eight or sixteen. A longer one is
        // copied sixteen bytes at a time, the last piece ending at its end; the shortest byte by
        // byte.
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

    // Copies a field to `to` and answers where it ends. Up to 32 bytes go as two moves of a
    // fixed size, which overlap when the field is shorter, instead of a call to memcpy.
    static char* Copy(char* to, std::string_view field) {
        const char* const from = field.data();
        const std::size_t size = field.size();
        if (size >= 16 && size <= 32) {
            CopyTwo<16>(from, size, to);
        } else if (size >= 8 && size < 16) {
            CopyTwo<8>(from, size, to);
        } else if (size >= 4 && size < 8) {
            CopyTwo<4>(from, size, to);
        } else if (size > 32) {
            std::memcpy(to, from, size);
        } else {
            for (std::size_t i = 0; i < size; ++i) {
                to[i] = from[i];
            }
        }
        return to + size;
    }

  private:
    // Sixteen and eight bytes at once, in the compiler's portable vector types.
    typedef signed char Bytes16 __attribute__((vector_size(16)));
    typedef signed char Bytes8 __attribute__((vector_size(8)));

    // The lanes of `bytes` that hold a byte a vCard escapes (\ , ; and the line breaks) or one
    // that makes a CSV cell quoted (" , ; and the line breaks), or a byte that is not ASCII. The
    // other control characters are taken as well, which only sends them the longer way, where
    // they come out the same.
    template <typename Bytes>
    static Bytes NotPlain(Bytes bytes) {
        // As a signed char, a byte that is not ASCII is below 0x20.
        return (bytes < 0x20) | (bytes == '"') | (bytes == ',') | (bytes == ';') | (bytes == '\\');
    }

    template <typename Bytes>
    static bool NoneSet(Bytes lanes) {
        std::uint64_t words[sizeof lanes / 8];
        std::memcpy(words, &lanes, sizeof lanes);
        std::uint64_t any = 0;
        for (const std::uint64_t word : words) {
            any |= word;
        }
        return any == 0;
    }

    // Copies the piece of `sizeof(Bytes)` bytes at `from` to `to` and answers its lanes that
    // are not plain.
    template <typename Bytes>
    static Bytes CopyPiece(const char* from, char* to) {
        Bytes piece;
        std::memcpy(&piece, from, sizeof piece);
        std::memcpy(to, &piece, sizeof piece);
        return NotPlain(piece);
    }

    // A field of `Bytes` to twice as many bytes, in two pieces, the second ending at the
    // field's end (they overlap when the field is shorter).
    template <typename Bytes>
    static bool CopyTwoPiecesIfPlain(const char* from, std::size_t size, char* to) {
        const std::size_t last = size - sizeof(Bytes);
        return NoneSet(CopyPiece<Bytes>(from, to) | CopyPiece<Bytes>(from + last, to + last));
    }

    // The same test byte by byte, for fields shorter than eight bytes.
    static constexpr std::array<bool, 256> kNotPlain = [] {
        std::array<bool, 256> table{};
        for (int byte = 0; byte < 256; ++byte) {
            table[byte] = byte < 0x20 || byte >= 0x80;
        }
        for (const unsigned char c : {'"', ',', ';', '\\'}) {
            table[c] = true;
        }
        return table;
    }();

    // The first and the last `piece` bytes of `size` bytes, `size` being from piece to 2 * piece.
    template <std::size_t piece>
    static void CopyTwo(const char* from, std::size_t size, char* to) {
        char first[piece];
        char last[piece];
        std::memcpy(first, from, piece);
        std::memcpy(last, from + size - piece, piece);
        std::memcpy(to, first, piece);
        std::memcpy(to + size - piece, last, piece);
    }

    explicit FieldBytes(FieldEncoding encoding);

    std::array<ByteForm, 256> m_forms{};
    std::size_t m_maxExpansion = 2;  // an escape or a doubled quote
};
