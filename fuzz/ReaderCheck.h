#pragma once
// What every reader's fuzzer checks of the persons a reader returns: each field goes through the
// import's rules (with --nearest and --truncate as the input chooses), and a field that is
// accepted must be storable: at most 25 bytes, no control character (CR, LF, Ctrl-Z, NUL...),
// no '?' the text did not hold, and bytes that read back as the text that was accepted.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "codepage/TextCodec.h"
#include "formats/ImportedPerson.h"
#include "formats/StoredField.h"

[[noreturn]] inline void FailReaderCheck(const char* what) {
    std::fprintf(stderr, "reader fault: %s\n", what);
    std::abort();
}

inline void CheckStorable(const std::vector<ImportedPerson>& persons, unsigned char rulesByte) {
    const StoredFieldRules rules{25, (rulesByte & 1) != 0, (rulesByte & 2) != 0};
    for (const ImportedPerson& person : persons) {
        for (const ImportedField& source : person.fields) {
            const StoredField field = ToStoredField(source.text, rules);
            if (!field.problems.isEmpty()) {
                if (!field.bytes.empty()) {
                    FailReaderCheck("a refused field gave bytes");
                }
                continue;
            }
            if (field.bytes.size() > rules.width) {
                FailReaderCheck("an accepted field is longer than the width");
            }
            for (const char c : field.bytes) {
                if (IsControlCharacter(TextCodec::ToScreen(std::string(1, c))[0].unicode())) {
                    FailReaderCheck("an accepted field holds a control character");
                }
            }
            if (std::count(field.bytes.begin(), field.bytes.end(), '?') >
                source.text.count(QLatin1Char('?'))) {
                FailReaderCheck("an accepted field holds a '?' the text did not");
            }
            const QString stored = TextCodec::ToScreen(field.bytes);
            const QString expected =
                TextCodec::WithCedillas(source.text.normalized(QString::NormalizationForm_C));
            if (field.changes.isEmpty() && stored != expected) {
                FailReaderCheck("an unchanged field reads back as another text");
            }
        }
    }
}

// One fuzz input for a reader: its first byte chooses --nearest and --truncate, the rest is the
// file. `read(file)` must refuse the file with an EFormatError that names a line, or return
// persons whose every field passes the import's rules only as a storable field.
template <typename Read>
int FuzzReader(const std::uint8_t* data, std::size_t size, Read read) {
    if (size == 0) {
        return 0;
    }
    const QByteArrayView file(reinterpret_cast<const char*>(data) + 1,
                              static_cast<qsizetype>(size - 1));
    try {
        CheckStorable(read(file), data[0]);
    } catch (const EFormatError& error) {
        if (error.Line() < 1) {
            FailReaderCheck("a refusal names no line");
        }
    }
    return 0;
}
