#pragma once
// Writes the content lines of a vCard into memory the caller has made room for: values escaped
// (\ , ; and line breaks) and turned into UTF-8 through the field's byte rows, and every line
// folded at 75 octets, each continuation starting with a blank that counts among its 75, never
// inside a UTF-8 character. It does not know what a card holds, nor check the room it is given.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "FieldBytes.h"

class FoldedLines {
  public:
    static constexpr std::size_t kFoldOctets = 75;

    FoldedLines(char* out, const FieldBytes& bytes) : m_at(out), m_bytes(bytes) {}

    // Whole lines that are never folded, their line ends included.
    void Lines(std::string_view lines) { Copy(lines); }

    // Starts a content line with its name and colon, such as "N:".
    void Begin(std::string_view name) {
        Copy(name);
        m_column = name.size();
    }

    // ASCII that needs no escape, such as a separator.
    void Text(std::string_view ascii) {
        if (m_column + ascii.size() <= kFoldOctets) {
            Copy(ascii);
            m_column += ascii.size();
        } else {
            FoldedText(ascii);
        }
    }

    // A field's value. A plain one that fits on the line is copied as it is; any other goes
    // byte by byte.
    void Value(std::string_view field) {
        if (m_column + field.size() <= kFoldOctets && FieldBytes::CopyIfPlain(field, m_at)) {
            m_at += field.size();
            m_column += field.size();
        } else {
            EscapedValue(field);
        }
    }

    void End() {
        Copy("\r\n");
        m_column = 0;
    }

    // Where the next octet goes: the end of what was written.
    char* At() const { return m_at; }

  private:
    void Copy(std::string_view text) {
        std::memcpy(m_at, text.data(), text.size());
        m_at += text.size();
    }
    void FoldedText(std::string_view ascii);
    void EscapedValue(std::string_view field);
    // Writes `length` octets of `octets`, first folding the line when `room` octets no longer
    // fit on it.
    void Put(const char* octets, std::size_t length, std::size_t room);

    char* m_at;
    const FieldBytes& m_bytes;
    std::size_t m_column = 0;  // octets on the current line so far
};
