#pragma once
// The byte tests the vCard reader's pieces share: blanks, ASCII case, a search and a check for
// ASCII. They run on every line and value of a file, so they are written here, in line, and
// take the short views a card is made of without a way through the library. They know nothing
// of what a vCard holds.

#include <QByteArrayView>
#include <cstdint>
#include <cstring>

namespace VCard {

// The blanks that QByteArrayView::trimmed takes off: tab, LF, VT, FF, CR and space.
inline bool IsBlankByte(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// QByteArrayView::trimmed in line, since most of what is trimmed has nothing to take off.
inline QByteArrayView Trimmed(QByteArrayView bytes) {
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    while (begin != end && IsBlankByte(*begin)) {
        ++begin;
    }
    while (end != begin && IsBlankByte(end[-1])) {
        --end;
    }
    return QByteArrayView(begin, end - begin);
}

// Where `c` first stands in `bytes`, or -1: QByteArrayView::indexOf as one memchr.
inline qsizetype IndexOf(QByteArrayView bytes, char c) {
    if (bytes.isEmpty()) {
        return -1;
    }
    const void* found = std::memchr(bytes.data(), c, static_cast<std::size_t>(bytes.size()));
    return found == nullptr ? -1 : static_cast<const char*>(found) - bytes.data();
}

// Whether `a` is `b` in any case; `b` is always one of the reader's ASCII words, so ASCII case
// folding is all it takes.
inline bool Is(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Eight bytes at a time, their high bits gathered, then the rest one by one.
inline bool IsAscii(QByteArrayView bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    std::uint64_t high = 0;
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        high |= word;
    }
    for (; at != end; ++at) {
        high |= static_cast<unsigned char>(*at);
    }
    return (high & 0x8080808080808080u) == 0;
}

}  // namespace VCard
