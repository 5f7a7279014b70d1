#include "ChunkedOutput.h"

namespace {

// Room for many cards or rows at a time, small enough to stay in the processor's cache.
constexpr std::size_t kChunkOctets = 16 * 1024;

}  // namespace

ChunkedOutput::ChunkedOutput(const OutputSink& sink)
    : m_sink(sink), m_chunk(kChunkOctets, '\0'), m_at(m_chunk.data()) {}

void ChunkedOutput::Hand() {
    if (m_at != m_chunk.data()) {
        m_sink(std::string_view(m_chunk.data(), static_cast<std::size_t>(m_at - m_chunk.data())));
        m_at = m_chunk.data();
    }
}

void ChunkedOutput::MakeRoom(std::size_t longest) {
    Hand();
    if (longest > m_chunk.size()) {
        m_chunk.resize(longest);  // a piece longer than any before it
        m_at = m_chunk.data();
    }
}
