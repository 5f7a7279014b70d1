#pragma once
// Writes the content lines of a vCard into memory the caller has made room for: values escaped
// (\ , ; and line breaks) and turned into UTF-8 through the field's byte rows, and every line
// folded at 75 octets, each continuation starting with a blank that counts among its 75, never
// inside a UTF-8 character. It does not know what a card holds, nor check the room it is given.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "formats/FieldBytes.h"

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
            Move(FoldedText({m_at, m_column}, ascii));
        }
    }

    // A field's value. A plain one that fits on the line is copied as it is; any other goes
    // byte by byte. Answers whether it was copied whole, which a second write of the same field
    // can rely on.
    bool Value(std::string_view field) {
        if (m_column + field.size() <= kFoldOctets && FieldBytes::CopyIfPlain(field, m_at)) {
            m_at += field.size();
            m_column += field.size();
            return true;
        }
        Move(EscapedValue({m_at, m_column}, field, m_bytes));
        return false;
    }

    // A field's value once more, `plain` being what Value answered for it: a plain field needs
    // no second look at its bytes.
    void ValueAgain(std::string_view field, bool plain) {
        if (plain) {
            Text(field);
        } else {
            Move(EscapedValue({m_at, m_column}, field, m_bytes));
        }
    }

    void End() {
        Copy("\r\n");
        m_column = 0;
    }

    // Where the next octet goes: the end of what was written.
    char* At() const { return m_at; }

  private:
    // Where the next octet goes and the octets on its line so far. The longer ways take and
    // answer it by value, so that the object never leaves the writer's registers: the octets
    // written through a char pointer could otherwise be taken to change it.
    struct Position {
        char* at;
        std::size_t column;
    };

    void Copy(std::string_view text) {
        std::memcpy(m_at, text.data(), text.size());
        m_at += text.size();
    }
    void Move(Position to) {
        m_at = to.at;
        m_column = to.column;
    }
    static Position FoldedText(Position at, std::string_view ascii);
    static Position EscapedValue(Position at, std::string_view field, const FieldBytes& bytes);

    char* m_at;
    const FieldBytes& m_bytes;
    std::size_t m_column = 0;  // octets on the current line so far
};
