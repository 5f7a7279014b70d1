/*
 * Builds one 256-row table per encoding, so that writers look up each byte's octets and fold room
 * instead of decoding characters.
 */
#include "formats/FieldBytes.h"

#include <algorithm>
#include <cstring>

#include "codepage/TextCodec.h"

namespace {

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
    // ASCII, and also F8 to FF, which start no valid sequence.
    return 1;
}

}  // namespace

FieldBytes::FieldBytes(FieldEncoding encoding) {
    for (int byte = 0; byte < 256; ++byte) {
        ByteForm& form = m_forms[byte];
        const auto value = static_cast<unsigned char>(byte);
        // UTF-8 bytes pass through singly, so the lead byte asks room for its whole character: C8
        // 99 gets lengths 1 and 1, rooms 2 and 0.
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
        // Starts at 2, so it can only grow; CsvWriter's LongestRow sizes its buffer by it.
        m_maxExpansion = std::max<std::size_t>(m_maxExpansion, form.length);
    }
}

const FieldBytes& FieldBytes::For(FieldEncoding encoding) {
    if (encoding == FieldEncoding::Utf8) {
        // Built once, even with concurrent first calls, and kept until exit, so callers may hold
        // the reference.
        static const FieldBytes utf8(FieldEncoding::Utf8);
        return utf8;
    }
    static const FieldBytes codePage(FieldEncoding::CodePage);
    return codePage;
}
