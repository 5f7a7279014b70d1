#include "formats/VCardReader.h"

#include <optional>
#include <utility>

#include "formats/TransferFormat.h"
#include "formats/VCardBytes.h"
#include "formats/VCardChoice.h"
#include "formats/VCardLines.h"
#include "formats/VCardProperty.h"

namespace {

using VCard::Name;
using VCard::Property;

constexpr const char* kOutsideACard = "text in afara unei cartele (lipseste BEGIN:VCARD)";

bool IsValue(const Property& property, Name name, QByteArrayView value) {
    return property.name == name && VCard::Is(VCard::Trimmed(property.value), value);
}

[[noreturn]] void Refuse(int line, const char* message) {
    throw EFormatError(line, message);
}

// Follows the file's cards property by property: where each begins and ends, the cards nested
// in a 2.1 AGENT (which are no persons), and the lines of a 2.1 base64 value, which need not be
// indented. Of each card it keeps the properties that give its person, and makes the person at
// its END. Whatever breaks that structure refuses the file.
class CardLoop {
  public:
    // A blank line ends a 2.1 base64 value.
    void Blank() { m_inBinary = false; }

    // A line without a property is a line of a base64 value, inside one; anywhere else the file
    // is broken.
    void Unreadable(int line) const {
        if (!(m_card && m_inBinary)) {
            Refuse(line, m_card ? "linie fara ':' intr-o cartela" : kOutsideACard);
        }
    }

    void Take(Property&& property) {
        m_inBinary = false;
        const bool begins = IsValue(property, Name::BEGIN, "VCARD");
        const bool ends = IsValue(property, Name::END, "VCARD");
        if (!m_card) {
            Open(property.line, begins, ends);
        } else if (m_nested > 0) {
            m_nested += begins ? 1 : ends ? -1 : 0;
        } else if (begins) {
            Nest(property.line);
        } else if (ends) {
            Close();
        } else {
            Keep(std::move(property));
        }
    }

    std::vector<ImportedPerson> Finish() {
        if (m_card) {
            Refuse(m_card->beginLine, "cartela fara END:VCARD");
        }
        return std::move(m_persons);
    }

  private:
    // Outside a card only its BEGIN may stand. The new card takes over the room of the last.
    void Open(int line, bool begins, bool ends) {
        if (!begins) {
            Refuse(line, ends ? "END:VCARD fara BEGIN:VCARD" : kOutsideACard);
        }
        m_card.emplace(std::move(m_finished));
        m_card->Clear();
        m_card->beginLine = line;
        m_agentOpen = false;
    }

    // A card inside a card only as the value of an AGENT just before it.
    void Nest(int line) {
        if (!m_agentOpen) {
            Refuse(line, "BEGIN:VCARD in interiorul unei cartele fara END:VCARD");
        }
        m_nested = 1;
        m_agentOpen = false;
    }

    void Close() {
        m_persons.push_back(VCard::PersonOf(*m_card));
        m_finished = std::move(*m_card);
        m_card.reset();
    }

    void Keep(Property&& property) {
        if (property.name == Name::END) {
            Refuse(property.line, "END al altei cartele decat VCARD");
        }
        m_agentOpen = property.name == Name::AGENT && VCard::Trimmed(property.value).isEmpty();
        m_inBinary = property.IsBinary();
        if (property.name == Name::N && !m_card->n) {
            m_card->n = std::move(property);
        } else if (property.name == Name::FN && !m_card->fn) {
            m_card->fn = std::move(property);
        } else if (property.name == Name::TEL) {
            m_card->phones.push_back(std::move(property));
        } else if (property.name == Name::EMAIL) {
            m_card->mails.push_back(std::move(property));
        }
    }

    std::vector<ImportedPerson> m_persons;
    std::optional<VCard::Card> m_card;
    VCard::Card m_finished;    // the last card read, whose lists the next one takes over
    int m_nested = 0;          // depth inside cards nested in the current one (2.1 AGENT)
    bool m_agentOpen = false;  // the last property was an AGENT whose card follows
    bool m_inBinary = false;   // inside a 2.1 base64 value
};

}  // namespace

namespace VCardReader {

std::vector<ImportedPerson> Read(QByteArrayView bytes) {
    VCard::Lines lines(WithoutBom(bytes));
    CardLoop cards;
    VCard::Line line;
    while (lines.Next(line)) {
        if (line.blank) {
            cards.Blank();
            continue;
        }
        std::optional<Property> property = VCard::ParseProperty(line);
        // Quoted-printable values go on after a line that ends in a soft line break (=).
        if (property && property->IsQuotedPrintable() && lines.JoinSoftBreaks(line)) {
            property = VCard::ParseProperty(line);
        }
        if (property) {
            cards.Take(std::move(*property));
        } else {
            cards.Unreadable(line.number);
        }
    }
    return cards.Finish();
}

}  // namespace VCardReader
