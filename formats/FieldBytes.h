#pragma once
// What every byte value of a field becomes in a written UTF-8 file, as one row per byte, so
// that the writers turn a field into its UTF-8 form, escape it and fold it in one pass over its
// bytes. It knows nothing of either format beyond which bytes one of them treats specially.

#include <array>
#include <cstdint>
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

  private:
    explicit FieldBytes(FieldEncoding encoding);

    std::array<ByteForm, 256> m_forms{};
    std::size_t m_maxExpansion = 2;  // an escape or a doubled quote
};
