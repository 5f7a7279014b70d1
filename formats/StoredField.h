#pragma once
// Turns one imported field into the bytes the person files store, by the rules every import
// follows: NFC normalisation, the comma-below letters as cedilla letters (as the window types
// them), then the Windows-1250 code page. A control character or a character the code page
// lacks refuses the field; with `nearest` such a letter may become its letter without accents,
// and with `truncate` a field longer than FieldWidth is cut; each such change is told. Nothing
// is ever replaced silently: no '?', no Ctrl-Z, no NUL comes out of it.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <string>

struct StoredFieldRules {
    std::size_t width = 25;
    bool nearest = false;
    bool truncate = false;
};

struct StoredField {
    std::string bytes;     // meaningful only when `problems` is empty
    QStringList problems;  // why the field cannot be stored, one text each
    QStringList changes;   // what --nearest and --truncate changed, one text each
};

StoredField ToStoredField(const QString& text, const StoredFieldRules& rules);

// Whether a character is one that the import refuses in any field: U+0000 to U+001F, U+007F and
// U+0080 to U+009F.
bool IsControlCharacter(char32_t c);

// How a character is shown in a message: 'Ñ' (U+00D1).
QString DescribeCharacter(char32_t c);
