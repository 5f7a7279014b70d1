#include "CsvWriter.h"

namespace {

// A cell is quoted when it holds a quote, a separator (either of the two a reader may take) or
// a line break; its quotes are doubled.
QByteArray Cell(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.contains('"') || bytes.contains(',') || bytes.contains(';') || bytes.contains('\n') ||
        bytes.contains('\r')) {
        bytes.replace("\"", "\"\"");
        return '"' + bytes + '"';
    }
    return bytes;
}

}  // namespace

namespace CsvWriter {

QByteArray Write(const std::vector<ExportedPerson>& persons) {
    QByteArray out =
        "\xEF\xBB\xBF"
        "First Name,Last Name,Mobile Phone,E-mail Address\r\n";
    for (const ExportedPerson& person : persons) {
        out += Cell(person[kPrenume]) + ',' + Cell(person[kNume]) + ',' + Cell(person[kNumar]) +
               ',' + Cell(person[kMail]) + "\r\n";
    }
    return out;
}

}  // namespace CsvWriter
