/*
 * The constructor cuts the whole input into views up front; joining copies bytes and moves m_next
 * on, so Next never returns a joined line again.
 */
#include "formats/VCardLines.h"

namespace VCard {

Lines::Lines(QByteArrayView bytes) {
    int number = 0;
    while (!bytes.isEmpty()) {
        const qsizetype end = IndexOf(bytes, '\n');
        QByteArrayView line = end < 0 ? bytes : bytes.first(end);
        while (line.endsWith('\r')) {
            line.chop(1);
        }
        m_lines.push_back({line, ++number});
        // A final LF leaves nothing behind it, so it adds no empty last line.
        bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + 1);
    }
}

void Lines::Unfold(Line& line) {
    m_unfolded = line.bytes.toByteArray();
    while (StartsFolded(m_next)) {
        // Only the first blank is dropped: "AB" and then "  C" give "AB C".
        m_unfolded += m_lines[m_next++].bytes.sliced(1);
    }
    line.bytes = m_unfolded;
    line.unfolded = &m_unfolded;
}

bool Lines::JoinSoftBreaks(Line& line) {
    if (!line.bytes.endsWith('=') || m_next >= m_lines.size()) {
        return false;
    }
    // The bytes are copied before the assignment, since after Unfold line.bytes already views
    // m_unfolded.
    m_unfolded = line.bytes.toByteArray();
    while (m_unfolded.endsWith('=') && m_next < m_lines.size()) {
        m_unfolded.chop(1);
        m_unfolded += m_lines[m_next++].bytes;
    }
    line.bytes = m_unfolded;
    line.unfolded = &m_unfolded;
    return true;
}

}  // namespace VCard
