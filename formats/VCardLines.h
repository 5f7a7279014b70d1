#pragma once
// Cuts a vCard file into its content lines. A physical line ends at an LF, the CRs right before
// it belonging to the line end; a line that starts with a space or a tab goes on the one before
// it. Asked for a quoted-printable value, it also joins the lines that value goes on over after
// a soft line break. It does not look at what a line says, beyond its first byte and its last.

#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <vector>

#include "formats/VCardBytes.h"

namespace VCard {

// One content line, its line ends and folds taken off.
struct Line {
    // A view into the file's bytes, or into `*unfolded` for a line put together from several.
    // Whoever keeps the view past the next line keeps a copy of `*unfolded` with it: a
    // QByteArray's bytes stay where they are when it is copied.
    QByteArrayView bytes;
    const QByteArray* unfolded = nullptr;
    int number = 0;      // its first physical line's, counted from 1
    bool blank = false;  // nothing but blanks; such a line takes no folded lines after it
};

class Lines {
  public:
    explicit Lines(QByteArrayView bytes);

    // Reads the next content line into `line`; answers false after the last. It runs once a
    // line, and most lines are neither blank nor folded, so it is written here, in line.
    bool Next(Line& line) {
        if (m_next >= m_lines.size()) {
            return false;
        }
        const PhysicalLine& first = m_lines[m_next++];
        line.bytes = first.bytes;
        line.unfolded = nullptr;
        line.number = first.number;
        line.blank = Trimmed(first.bytes).isEmpty();
        if (!line.blank && StartsFolded(m_next)) {
            Unfold(line);
        }
        return true;
    }

    // For a `line` whose value is quoted-printable: while it ends in a soft line break (=), the
    // = is taken off and the next physical line, as it stands, put in its place. Answers
    // whether there was anything to join.
    bool JoinSoftBreaks(Line& line);

  private:
    struct PhysicalLine {
        QByteArrayView bytes;
        int number = 0;
    };

    bool StartsFolded(std::size_t index) const {
        if (index >= m_lines.size()) {
            return false;
        }
        const QByteArrayView bytes = m_lines[index].bytes;
        return !bytes.isEmpty() && (bytes[0] == ' ' || bytes[0] == '\t');
    }

    // Puts `line` together in `m_unfolded` with the folded lines that follow it.
    void Unfold(Line& line);

    std::vector<PhysicalLine> m_lines;
    std::size_t m_next = 0;  // the first physical line not yet read
    // Every line put together gets a new one, added to only before the line is handed out: the
    // bytes of a line read before stay with whoever keeps a copy of them.
    QByteArray m_unfolded;
};

}  // namespace VCard
