// One content line as a property: its name (a group taken off), its parameters, its value and
// its encoding, where its head ends when a quoted parameter holds a colon, and the preference
// and type its parameters give.
#include <gtest/gtest.h>

#include <QByteArray>
#include <optional>
#include <ostream>
#include <string>

#include "formats/VCardProperty.h"

namespace {

// A parsed property flattened into owned strings and plain values, so that one comparison checks
// everything a case expects and a failure prints it whole.
struct PropertyText {
    std::string name;  // empty for a property of any other name
    std::string params;
    std::string value;
    std::string encoding;  // "text", "qp" or "binary"
    // 0 when no parameter states a preference, otherwise 1 or more with 1 the most preferred:
    // PREF=3;pref=2 gives 2, while a TYPE of PREF gives 1 even beside PREF=3.
    int rank;
    // True when a type is cell or mobile in any letter case, also inside a quoted list such as
    // "voice,Mobile".
    bool mobile;
    // The parameter's value without its quotes, or empty when the line names no charset.
    std::string charset;

    friend bool operator==(const PropertyText&, const PropertyText&) = default;
    friend std::ostream& operator<<(std::ostream& out, const PropertyText& p) {
        return out << "{" << p.name << " [" << p.params << "] \"" << p.value << "\" " << p.encoding
                   << " rank " << p.rank << (p.mobile ? " mobile" : "") << " charset " << p.charset
                   << "}";
    }
};

std::optional<PropertyText> TextOf(const std::optional<VCard::Property>& property) {
    if (!property) {
        return std::nullopt;
    }
    // Indexed by the encoding's enumerator value, so the order here must follow the enum's; a new
    // enumerator needs its text added, or the index runs past the end.
    const char* const kEncodings[] = {"text", "qp", "binary"};
    // The values go in by position, in the order PropertyText declares its members; two strings
    // swapped here would still compile.
    return PropertyText{VCard::TextOf(property->name).toByteArray().toStdString(),
                        property->params.toByteArray().toStdString(),
                        property->value.toByteArray().toStdString(),
                        kEncodings[static_cast<int>(property->encoding)],
                        property->PreferenceRank(),
                        property->HasAnyType("cell", "mobile"),
                        property->Charset().toStdString()};
}

struct PropertyCase {
    const char* name;
    std::string line;
    // Holds nothing when the line has no colon outside quotes and so is no property.
    std::optional<PropertyText> property;
};

const PropertyCase kPropertyCases[] = {
    // name, line, then the property: name, parameters, value, encoding, rank, mobile, charset
    {"a_group_and_the_case_of_the_name_do_not_count", "item1.tel;type=CELL:07",
     PropertyText{"TEL", "type=CELL", "07", "text", 0, true, ""}},
    {"blanks_around_the_name_do_not_count_those_of_the_value_do", " EMAIL ;INTERNET: a@x.ro ",
     PropertyText{"EMAIL", "INTERNET", " a@x.ro ", "text", 0, false, ""}},
    {"a_colon_inside_quotes_is_part_of_the_head",
     "EMAIL;X-LABEL=\"at:home\";TYPE=\"voice,Mobile\":a@x.ro",
     PropertyText{"EMAIL", "X-LABEL=\"at:home\";TYPE=\"voice,Mobile\"", "a@x.ro", "text", 0, true,
                  ""}},
    {"a_quote_after_the_colon_is_part_of_the_value", "FN:\"Pop\": Ana",
     PropertyText{"FN", "", "\"Pop\": Ana", "text", 0, false, ""}},
    {"a_colon_only_inside_an_unclosed_quote_ends_no_head", "N;X-A=\"a:b", std::nullopt},
    {"a_line_without_colon_is_no_property", "N;Pop;Ana", std::nullopt},
    {"the_lowest_pref_number_gives_the_rank", "TEL;PREF=3;pref=2;TYPE=work:07",
     PropertyText{"TEL", "PREF=3;pref=2;TYPE=work", "07", "text", 2, false, ""}},
    {"a_pref_type_ranks_first_whatever_the_number", "TEL;PREF=3;TYPE=cell,PREF:07",
     PropertyText{"TEL", "PREF=3;TYPE=cell,PREF", "07", "text", 1, true, ""}},
    {"a_pref_without_a_number_above_0_ranks_first", "TEL;PREF=x;PREF=0:07",
     PropertyText{"TEL", "PREF=x;PREF=0", "07", "text", 1, false, ""}},
    {"bare_and_named_encodings_and_a_quoted_charset",
     "N;CHARSET=\"windows-1250\";QUOTED-PRINTABLE:=AA",
     PropertyText{"N", "CHARSET=\"windows-1250\";QUOTED-PRINTABLE", "=AA", "qp", 0, false,
                  "windows-1250"}},
    {"another_name_keeps_only_its_encoding", "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ",
     PropertyText{"", "", "", "binary", 0, false, ""}},
};

TEST(VCardPropertyTest, SplitsEveryLineIntoItsProperty) {
    for (const PropertyCase& c : kPropertyCases) {
        SCOPED_TRACE(c.name);
        // A named array, because the line and the property parsed from it refer to its bytes and
        // must not outlive them.
        const QByteArray bytes = QByteArray::fromStdString(c.line);
        // No unfolded buffer, since each sample is a single physical line; 7 is an arbitrary
        // number, told apart from a default when it is checked below.
        const VCard::Line line{bytes, nullptr, 7, false};
        const std::optional<VCard::Property> property = VCard::ParseProperty(line);
        // Two empty optionals compare equal, so this also covers the lines that must be refused.
        EXPECT_EQ(TextOf(property), c.property);
        if (property) {
            EXPECT_EQ(property->line, 7);
        }
    }
}

}  // namespace
