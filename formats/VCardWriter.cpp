#include "VCardWriter.h"

namespace {

constexpr qsizetype kFoldOctets = 75;

QString Escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'\\':
                out += QStringLiteral("\\\\");
                break;
            case u',':
                out += QStringLiteral("\\,");
                break;
            case u';':
                out += QStringLiteral("\\;");
                break;
            case u'\n':
                out += QStringLiteral("\\n");
                break;
            case u'\r':
                break;  // a CR cannot stand in a stored field; one before an LF is its line end
            default:
                out += c;
        }
    }
    return out;
}

// Appends one content line: at most 75 octets a line, each continuation starting with a blank
// that counts among its 75. A cut never falls inside a UTF-8 sequence.
void AppendFolded(QByteArray& out, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    qsizetype pos = 0;
    qsizetype room = kFoldOctets;
    while (bytes.size() - pos > room) {
        qsizetype cut = pos + room;
        while (cut > pos && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        out += bytes.sliced(pos, cut - pos);
        out += "\r\n ";
        pos = cut;
        room = kFoldOctets - 1;
    }
    out += bytes.sliced(pos);
    out += "\r\n";
}

// What the card is called: "Prenume Nume", or the one that is not empty; for a person without a
// name the phone, else the mail.
QString FormattedName(const ExportedPerson& person) {
    const QString& nume = person[kNume];
    const QString& prenume = person[kPrenume];
    if (!nume.isEmpty() && !prenume.isEmpty()) {
        return prenume + u' ' + nume;
    }
    if (!nume.isEmpty() || !prenume.isEmpty()) {
        return nume + prenume;
    }
    return !person[kNumar].isEmpty() ? person[kNumar] : person[kMail];
}

}  // namespace

namespace VCardWriter {

QByteArray Write(const std::vector<ExportedPerson>& persons, Version version) {
    QByteArray out;
    for (const ExportedPerson& person : persons) {
        out += "BEGIN:VCARD\r\n";
        out += version == Version::V4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
        AppendFolded(
            out,
            QStringLiteral("N:%1;%2;;;").arg(Escaped(person[kNume]), Escaped(person[kPrenume])));
        AppendFolded(out, QStringLiteral("FN:") + Escaped(FormattedName(person)));
        if (!person[kNumar].isEmpty()) {
            // A 4.0 phone is a URI unless it says it is text; ours is the number as stored.
            AppendFolded(out, (version == Version::V4 ? QStringLiteral("TEL;VALUE=text;TYPE=cell:")
                                                      : QStringLiteral("TEL;TYPE=cell:")) +
                                  Escaped(person[kNumar]));
        }
        if (!person[kMail].isEmpty()) {
            AppendFolded(out, QStringLiteral("EMAIL:") + Escaped(person[kMail]));
        }
        out += "END:VCARD\r\n";
    }
    return out;
}

}  // namespace VCardWriter
