#pragma once
// Gathers a written file piece by piece (a card, a row) in a buffer of fixed size, which is
// handed to the sink whenever the next piece might not fit, and once more at the end. Each piece
// is written through a plain pointer, with no bounds check per octet, and the file never has
// to be held whole: the same few pages of memory serve every export. It does not know what a
// piece holds; the writer says how long one can be.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

// Takes the written file in consecutive parts.
using OutputSink = std::function<void(std::string_view part)>;

class ChunkedOutput {
  public:
    explicit ChunkedOutput(const OutputSink& sink);

    // Where the next piece goes, with room for `longest` octets.
    char* Room(std::size_t longest) {
        if (longest > static_cast<std::size_t>(m_chunk.get() + m_size - m_at)) {
            MakeRoom(longest);
        }
        return m_at;
    }

    // The piece written at Room ends at `end`.
    void Took(char* end) { m_at = end; }

    // Hands what is left to the sink.
    void Finish() { Hand(); }

  private:
    void MakeRoom(std::size_t longest);
    void Hand();

    const OutputSink& m_sink;
    std::unique_ptr<char[]> m_chunk;  // left unfilled: every octet handed on was written first
    std::size_t m_size;
    char* m_at;
};
