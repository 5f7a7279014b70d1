#pragma once
// A text of fixed capacity held by value: a length and room for `Capacity` 8-bit characters.
// Assigning a longer text keeps its first `Capacity` characters. Bytes are never converted.
// Only the first `Length()` bytes are ever read, so a new text leaves its room unfilled: a table
// of hundreds of texts is made without clearing it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

template <std::size_t Capacity>
class FixedText {
    static_assert(Capacity <= 255, "the length is kept in one byte");

  public:
    FixedText() {}  // NOLINT: user-provided, so that even a value-initialized text is not cleared
    FixedText(std::string_view text) { Assign(text); }  // NOLINT: converts like a string

    FixedText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    void Assign(std::string_view text) {
        m_length = static_cast<std::uint8_t>(text.size() < Capacity ? text.size() : Capacity);
        text.copy(Storage(), m_length);
    }

    // Lets `fill(storage)` write the text straight into the storage, which has room for
    // Capacity characters; `fill` answers how many it wrote.
    template <typename Fill>
    void AssignWith(Fill&& fill) {
        const std::size_t length = fill(Storage());
        m_length = static_cast<std::uint8_t>(length < Capacity ? length : Capacity);
    }

    std::string_view View() const {
        return {reinterpret_cast<const char*>(m_bytes.data()), m_length};
    }
    std::string Str() const { return std::string(View()); }
    std::size_t Length() const { return m_length; }
    bool Empty() const { return m_length == 0; }
    static constexpr std::size_t capacity() { return Capacity; }

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.View() == b.View(); }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.View() == b; }

  private:
    char* Storage() { return reinterpret_cast<char*>(m_bytes.data()); }

    std::uint8_t m_length = 0;
    // Unsigned, so that copying the unfilled room along with the text is well defined.
    std::array<unsigned char, Capacity> m_bytes;
};
