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
    static bool CopyIfPlain(std::string_view field, char* to);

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
