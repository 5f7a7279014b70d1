#include "formats/CsvReader.h"

#include <QStringDecoder>
#include <QStringList>
#include <array>
#include <optional>
#include <string>

#include "codepage/TextCodec.h"
#include "formats/TransferFormat.h"

namespace {

// The header names of each field, in the order they win when a file holds several.
const std::array<QStringList, kFieldCount> kHeaderNames = {
    QStringList{"Nume", "Last Name", "Family Name", "Surname"},
    QStringList{"Prenume", "First Name", "Given Name"},
    QStringList{"Numar", "Mobile Phone", "Mobile Number", "Phone 1 - Value", "Primary Phone",
                "Home Phone", "Business Phone", "Work Phone", "Phone", "Telephone"},
    QStringList{"Mail", "E-mail Address", "E-mail 1 - Value", "Primary Email", "Email", "E-mail"},
};
// With neither a surname nor a given-name column, one of these gives the surname.
const QStringList kWholeNameHeaders = {"Name", "Display Name", "Full Name"};

// Google's export joins several values of one cell with this.
const QString kValueJoiner = QStringLiteral(" ::: ");

struct Record {
    QStringList cells;
    int line = 0;
};

// RFC 4180 records: a quoted cell may hold separators, doubled quotes and line breaks. Lines
// end at an LF, and the CRs right before it belong to the line end. A quote inside an unquoted
// cell, or text after a closing quote, is kept as it stands.
std::vector<Record> SplitRecords(const QString& text, QChar separator) {
    std::vector<Record> records;
    Record record;
    QString cell;
    int line = 1;
    record.line = 1;
    bool quoted = false;
    bool cellWasQuoted = false;
    qsizetype quotedLength = 0;  // the cell's characters that stood inside quotes
    int quoteLine = 0;
    const auto endCell = [&] {
        record.cells.append(cell);
        cell.clear();
        cellWasQuoted = false;
        quotedLength = 0;
    };
    const auto endRecord = [&] {
        while (cell.size() > quotedLength && cell.endsWith(u'\r')) {
            cell.chop(1);
        }
        endCell();
        records.push_back(std::move(record));
        record = Record();
        record.line = line;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    cell.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                    quotedLength = cell.size();
                }
            } else {
                if (c == u'\n') {
                    ++line;
                }
                cell.append(c);
            }
        } else if (c == u'"' && cell.isEmpty() && !cellWasQuoted) {
            quoted = true;
            cellWasQuoted = true;
            quoteLine = line;
        } else if (c == separator) {
            endCell();
        } else if (c == u'\n') {
            ++line;
            endRecord();
        } else {
            cell.append(c);
        }
    }
    if (quoted) {
        throw EFormatError(quoteLine, "ghilimele deschise si neinchise");
    }
    if (!cell.isEmpty() || cellWasQuoted || !record.cells.isEmpty()) {
        endRecord();
    }
    return records;
}

bool IsBlank(const Record& record) {
    return record.cells.size() == 1 && record.cells[0].isEmpty();
}

// The column of the earliest name in `names` that some header holds; the first such column.
std::optional<qsizetype> ColumnOf(const QStringList& header, const QStringList& names) {
    for (const QString& name : names) {
        for (qsizetype column = 0; column < header.size(); ++column) {
            if (header[column].trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                return column;
            }
        }
    }
    return std::nullopt;
}

QString Decode(QByteArrayView bytes, bool& fromCodePage) {
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    fromCodePage = utf8.hasError();
    return fromCodePage ? TextCodec::ToScreen(std::string_view(bytes.data(), bytes.size())) : text;
}

QChar SeparatorOf(const QString& text) {
    const qsizetype end = text.indexOf(u'\n');
    const QStringView header = end < 0 ? QStringView(text) : QStringView(text).first(end);
    return header.count(u';') > header.count(u',') ? u';' : u',';
}

}  // namespace

namespace CsvReader {

Result Read(QByteArrayView bytes) {
    Result result;
    QString text = Decode(WithoutBom(bytes), result.fromCodePage);
    // The separator is told from the first line that holds anything: blank lines before the
    // header are passed over.
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u'\n' || text[start] == u'\r')) {
        ++start;
    }
    const int skippedLines = static_cast<int>(QStringView(text).first(start).count(u'\n'));
    text.remove(0, start);
    std::vector<Record> records = SplitRecords(text, SeparatorOf(text));
    for (Record& record : records) {
        record.line += skippedLines;
    }
    if (records.empty()) {
        return result;
    }

    const Record& header = records.front();
    std::array<std::optional<qsizetype>, kFieldCount> columns;
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        columns[f] = ColumnOf(header.cells, kHeaderNames[f]);
    }
    if (!columns[kNume] && !columns[kPrenume]) {
        columns[kNume] = ColumnOf(header.cells, kWholeNameHeaders);
    }
    if (!columns[kNume] && !columns[kPrenume] && !columns[kNumar] && !columns[kMail]) {
        QStringList found;
        for (const QString& cell : header.cells) {
            found.append(QStringLiteral("\"%1\"").arg(cell.trimmed()));
        }
        throw EFormatError(header.line,
                           QStringLiteral("antetul nu numeste niciun camp (Nume, Prenume, Numar, "
                                          "Mail); coloanele gasite: %1")
                               .arg(found.join(QStringLiteral(", ")))
                               .toStdString());
    }

    for (std::size_t r = 1; r < records.size(); ++r) {
        const Record& record = records[r];
        if (IsBlank(record)) {
            continue;
        }
        ImportedPerson person;
        person.line = record.line;
        for (std::size_t f = 0; f < kFieldCount; ++f) {
            if (!columns[f]) {
                continue;
            }
            QString value = record.cells.value(*columns[f]);
            if (const qsizetype joiner = value.indexOf(kValueJoiner); joiner >= 0) {
                const int more = static_cast<int>(value.count(kValueJoiner));
                value.truncate(joiner);
                if (f == kNumar) {
                    person.leftOutPhones += more;
                } else if (f == kMail) {
                    person.leftOutMails += more;
                }
            }
            person.fields[f] = {value, record.line};
        }
        result.persons.push_back(std::move(person));
    }
    return result;
}

}  // namespace CsvReader
