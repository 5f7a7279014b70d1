#include "FoldedLines.h"

void FoldedLines::Put(const char* octets, std::size_t length, std::size_t room) {
    if (m_column + room > kFoldOctets) {
        Copy("\r\n ");
        m_column = 1;
    }
    std::memcpy(m_at, octets, length);
    m_at += length;
    m_column += length;
}

void FoldedLines::FoldedText(std::string_view ascii) {
    for (const char& c : ascii) {
        Put(&c, 1, 1);
    }
}

// An escape is two ASCII octets that a fold may part, as any other two.
void FoldedLines::EscapedValue(std::string_view field) {
    for (const char c : field) {
        switch (c) {
            case '\\':
            case ',':
            case ';':
                Put("\\", 1, 1);
                Put(&c, 1, 1);
                break;
            case '\n':
                Put("\\n", 1, 1);
                Put("n", 1, 1);
                break;
            case '\r':  // a CR cannot stand in a stored field
                break;
            default: {
                const ByteForm& form = m_bytes[static_cast<unsigned char>(c)];
                Put(form.utf8, form.length, form.room);
                break;
            }
        }
    }
}
