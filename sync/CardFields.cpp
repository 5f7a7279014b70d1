#include "sync/CardFields.h"

#include <QStringList>
#include <vector>

#include "formats/ExportedPerson.h"
#include "formats/ImportedPerson.h"
#include "formats/StoredField.h"
#include "formats/VCardReader.h"
#include "formats/VCardWriter.h"
#include "store/PersonRecord.h"

namespace {

constexpr StoredFieldRules kSyncRules{FieldWidth, true, true};

// `text` without the characters a field cannot hold even with --nearest: each character is
// tried alone, so that one bad letter costs only itself.
QString WithoutUnstorable(const QString& text) {
    const QString normal = text.normalized(QString::NormalizationForm_C);
    QString kept;
    for (const char32_t c : normal.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (!IsControlCharacter(c) && ToStoredField(one, kSyncRules).problems.isEmpty()) {
            kept += one;
        }
    }
    return kept;
}

// The stored bytes of one field, counting what had to change.
std::string StoreField(const QString& text, CardFields& card) {
    StoredField field = ToStoredField(text, kSyncRules);
    if (!field.problems.isEmpty()) {
        ++card.leftOutCharacters;
        field = ToStoredField(WithoutUnstorable(text), kSyncRules);
    }
    // The changes of a field are worded by ToStoredField: at most one for the nearest letters
    // and one for the cut, the cut always last.
    for (const QString& change : field.changes) {
        if (change.endsWith(QStringLiteral("(--truncate)"))) {
            ++card.cut;
        } else {
            ++card.approximated;
        }
    }
    return std::move(field.bytes);
}

}  // namespace

CardFields FieldsOfCard(QByteArrayView vcard) {
    CardFields card;
    std::vector<ImportedPerson> persons;
    try {
        persons = VCardReader::Read(vcard);
    } catch (const EFormatError&) {
        return card;
    }
    if (persons.empty()) {
        return card;
    }
    // A resource of an address book holds one card; anything after the first is not ours to read.
    const ImportedPerson& person = persons.front();
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        card.fields[f] = StoreField(person.fields[f].text, card);
        card.storable = card.storable || !card.fields[f].empty();
    }
    card.leftOutPhones = person.leftOutPhones;
    card.leftOutMails = person.leftOutMails;
    return card;
}

QByteArray CardOfPerson(const TPersonFields& person, const QString& uid) {
    const std::vector<ExportedPerson> one{
        ExportedPerson{person[kNume], person[kPrenume], person[kNumar], person[kMail]}};
    const std::string exported =
        VCardWriter::Write(one, VCardWriter::Version::V3, FieldEncoding::CodePage);
    // The writer's card starts with BEGIN and VERSION; the UID goes right after them. A UID made
    // by QUuid holds nothing a vCard value would need escaped.
    const std::string_view head = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    QByteArray card = QByteArray::fromStdString(exported);
    card.insert(static_cast<qsizetype>(head.size()), "UID:" + uid.toUtf8() + "\r\n");
    return card;
}
