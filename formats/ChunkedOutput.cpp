#include "formats/ChunkedOutput.h"

namespace {

// Room for many cards or rows at a time, small enough to stay in the processor's cache.
constexpr std::size_t kChunkOctets = 16 * 1024;

}  // namespace

ChunkedOutput::ChunkedOutput(const OutputSink& sink)
    : m_sink(sink),
      m_chunk(std::make_unique_for_overwrite<char[]>(kChunkOctets)),
      m_size(kChunkOctets),
      m_at(m_chunk.get()) {}

void ChunkedOutput::Hand() {
    if (m_at != m_chunk.get()) {
        m_sink(std::string_view(m_chunk.get(), static_cast<std::size_t>(m_at - m_chunk.get())));
        m_at = m_chunk.get();
    }
}

void ChunkedOutput::MakeRoom(std::size_t longest) {
    Hand();
    if (longest > m_size) {  // a piece longer than any before it
        m_chunk = std::make_unique_for_overwrite<char[]>(longest);
        m_size = longest;
        m_at = m_chunk.get();
    }
}
