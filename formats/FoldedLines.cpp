#include "formats/FoldedLines.h"

namespace {

constexpr std::size_t kFoldOctets = FoldedLines::kFoldOctets;

// Writes `length` octets of `octets` at `at`, first folding the line when `room` octets no
// longer fit on it.
template <typename Position>
void Put(Position& at, const char* octets, std::size_t length, std::size_t room) {
    if (at.column + room > kFoldOctets) {
        std::memcpy(at.at, "\r\n ", 3);
        at.at += 3;
        at.column = 1;
    }
    std::memcpy(at.at, octets, length);
    at.at += length;
    at.column += length;
}

}  // namespace

FoldedLines::Position FoldedLines::FoldedText(Position at, std::string_view ascii) {
    for (const char& c : ascii) {
        Put(at, &c, 1, 1);
    }
    return at;
}

// An escape is two ASCII octets that a fold may part, as any other two.
FoldedLines::Position FoldedLines::EscapedValue(Position at, std::string_view field,
                                                const FieldBytes& bytes) {
    for (const char c : field) {
        switch (c) {
            case '\\':
            case ',':
            case ';':
                Put(at, "\\", 1, 1);
                Put(at, &c, 1, 1);
                break;
            case '\n':
                Put(at, "\\", 1, 1);
                Put(at, "n", 1, 1);
                break;
            case '\r':  // a CR cannot stand in a stored field
                break;
            default: {
                const ByteForm& form = bytes[static_cast<unsigned char>(c)];
                Put(at, form.utf8, form.length, form.room);
                break;
            }
        }
    }
    return at;
}
