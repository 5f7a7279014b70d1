// The content lines of a vCard file: where a physical line ends, which lines go on the one
// before them, which lines are blank, the number each line is known by, and how a
// quoted-printable value's soft line breaks join the lines after it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "formats/VCardLines.h"

namespace {

struct LinesCase {
    const char* name;
    std::string file;
    bool softBreaks;  // every line is offered to JoinSoftBreaks, as a quoted-printable one is
    // Each line as "number:bytes", or "number blank:bytes".
    std::vector<std::string> lines;
};

const LinesCase kLinesCases[] = {
    {"line_ends_are_lf_with_any_crs_before_it",
     "A:1\r\nB:2\nC:3\r\r\nD:4\rE\r\nF:6",
     false,
     {"1:A:1", "2:B:2", "3:C:3", "4:D:4\rE", "5:F:6"}},
    {"a_space_or_a_tab_starts_a_folded_line",
     "N:Pop;\r\n An\r\n\ta\r\n  x\r\nTEL:07\r\n",
     false,
     {"1:N:Pop;Ana x", "5:TEL:07"}},
    {"a_line_of_blanks_is_blank_and_takes_no_folded_line",
     "A:1\r\n\r\n \t\r\n x\r\nB:2\n\n",
     false,
     {"1:A:1", "2 blank:", "3 blank: \t", "4: x", "5:B:2", "6 blank:"}},
    {"a_folded_line_of_blanks_goes_on_the_line_before",
     "A:1\r\n \r\n\t \r\nB:2",
     false,
     {"1:A:1 ", "4:B:2"}},
    {"an_empty_file_has_no_line", "", false, {}},
    {"soft_breaks_join_the_next_lines_as_they_stand",
     "N:a=\r\nb=\r\n c\r\nTEL:07\r\n",
     true,
     {"1:N:ab c", "4:TEL:07"}},
    {"a_soft_break_takes_a_blank_line", "N:a=\r\n\r\nTEL:07=\r\n", true, {"1:N:a", "3:TEL:07="}},
    {"soft_breaks_stop_at_the_end_of_the_file", "N:a=\r\nb=", true, {"1:N:ab="}},
    {"soft_breaks_go_on_after_a_folded_line",
     "N:a=\r\n b=\r\nc\r\nTEL:07",
     true,
     {"1:N:a=bc", "4:TEL:07"}},
};

TEST(VCardLinesTest, CutsEverySampleIntoItsContentLines) {
    for (const LinesCase& c : kLinesCases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = QByteArray::fromStdString(c.file);
        VCard::Lines lines(file);
        // The lines are kept as views, each with a copy of the bytes it was put together in, and
        // only read at the end: a line put together later must not change one read before.
        std::vector<VCard::Line> read;
        std::vector<QByteArray> kept;
        VCard::Line line;
        while (lines.Next(line)) {
            if (c.softBreaks && !line.blank) {
                lines.JoinSoftBreaks(line);
            }
            read.push_back(line);
            kept.push_back(line.unfolded != nullptr ? *line.unfolded : QByteArray());
        }
        std::vector<std::string> texts;
        for (const VCard::Line& each : read) {
            texts.push_back(std::to_string(each.number) + (each.blank ? " blank:" : ":") +
                            each.bytes.toByteArray().toStdString());
        }
        EXPECT_EQ(texts, c.lines);
    }
}

}  // namespace
