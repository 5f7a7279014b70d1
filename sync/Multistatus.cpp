#include "sync/Multistatus.h"

#include <QXmlStreamReader>

namespace {

constexpr QStringView kDav = u"DAV:";
constexpr QStringView kCardDav = u"urn:ietf:params:xml:ns:carddav";

bool Is(const QXmlStreamReader& xml, QStringView ns, QStringView name) {
    return xml.namespaceUri() == ns && xml.name() == name;
}

// The properties of one propstat, kept apart until its status says whether they count.
struct PropValues {
    std::optional<QString> etag;
    bool hasResourceType = false;
    bool isCollection = false;
    bool isAddressBook = false;
    std::optional<QString> displayName;
    std::optional<QString> currentUserPrincipal;
    std::optional<QStringList> addressBookHomeSet;
    std::optional<QString> syncToken;
    std::optional<QByteArray> addressData;

    void MergeInto(DavResponse& response) const {
        TakeIfSet(response.etag, etag);
        if (hasResourceType) {
            response.hasResourceType = true;
            response.isCollection = isCollection;
            response.isAddressBook = isAddressBook;
        }
        TakeIfSet(response.displayName, displayName);
        TakeIfSet(response.currentUserPrincipal, currentUserPrincipal);
        if (addressBookHomeSet) {
            response.addressBookHomeSet += *addressBookHomeSet;
        }
        TakeIfSet(response.syncToken, syncToken);
        TakeIfSet(response.addressData, addressData);
    }

    template <typename T>
    static void TakeIfSet(std::optional<T>& target, const std::optional<T>& value) {
        if (value) {
            target = value;
        }
    }
};

// A pull reader over the few elements a multistatus holds. Every element it does not know is
// skipped whole, so a server's own properties and extensions pass unread. The nesting it
// follows is fixed (multistatus, response, propstat, prop, property, href), and the stream
// reader skips deeper elements without recursion, so no answer can exhaust the stack.
class MultistatusReader {
  public:
    explicit MultistatusReader(const QByteArray& xml) : m_xml(xml) {}

    // Moves to the root element and returns whether it is `name` in the DAV: namespace.
    bool OpenRoot(QStringView name) {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::DTD) {
                Fail(QStringLiteral("declaratia DOCTYPE nu este primita"));
            }
            if (token == QXmlStreamReader::StartElement) {
                return Is(m_xml, kDav, name);
            }
        }
        CheckError();
        Fail(QStringLiteral("raspunsul nu are niciun element"));
    }

    Multistatus ReadRoot() {
        Multistatus answer;
        while (NextChild()) {
            if (Is(m_xml, kDav, u"response")) {
                answer.responses.push_back(ReadResponse());
            } else if (Is(m_xml, kDav, u"sync-token")) {
                answer.syncToken = Text();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        ReadToEnd();
        return answer;
    }

  private:
    [[noreturn]] void Fail(const QString& what) const {
        throw EMultistatusError(
            QStringLiteral("raspuns XML stricat (linia %1): %2").arg(m_xml.lineNumber()).arg(what));
    }

    void CheckError() const {
        if (m_xml.hasError()) {
            Fail(m_xml.errorString());
        }
    }

    // Moves to the next child element of the current element; false at the current one's end.
    bool NextChild() {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                return true;
            }
            if (token == QXmlStreamReader::EndElement) {
                return false;
            }
        }
        CheckError();
        Fail(QStringLiteral("raspunsul se opreste inainte de sfarsit"));
    }

    // The text of the current element, its child elements left out, trimmed.
    QString Text() {
        const QString text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
        CheckError();
        return text.trimmed();
    }

    // After the root element only comments and processing instructions may come.
    void ReadToEnd() {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
        }
        CheckError();
    }

    DavResponse ReadResponse() {
        DavResponse response;
        bool hasHref = false;
        while (NextChild()) {
            if (Is(m_xml, kDav, u"href")) {
                QString href = Text();
                if (!hasHref) {
                    response.href = std::move(href);
                    hasHref = true;
                }
            } else if (Is(m_xml, kDav, u"status")) {
                response.status = StatusCodeOf(Text());
            } else if (Is(m_xml, kDav, u"propstat")) {
                ReadPropstat(response);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return response;
    }

    // A propstat's status may come before or after its prop (servers differ), so the values
    // wait until the element ends.
    void ReadPropstat(DavResponse& response) {
        PropValues values;
        int status = 0;
        while (NextChild()) {
            if (Is(m_xml, kDav, u"prop")) {
                ReadProp(values);
            } else if (Is(m_xml, kDav, u"status")) {
                status = StatusCodeOf(Text());
            } else {
                m_xml.skipCurrentElement();
            }
        }
        if (status >= 200 && status < 300) {
            values.MergeInto(response);
        }
    }

    void ReadProp(PropValues& values) {
        while (NextChild()) {
            if (Is(m_xml, kDav, u"getetag")) {
                values.etag = Text();
            } else if (Is(m_xml, kDav, u"resourcetype")) {
                ReadResourceType(values);
            } else if (Is(m_xml, kDav, u"displayname")) {
                values.displayName = Text();
            } else if (Is(m_xml, kDav, u"current-user-principal")) {
                const QStringList hrefs = ReadHrefs();
                if (!hrefs.isEmpty()) {
                    values.currentUserPrincipal = hrefs.front();
                }
            } else if (Is(m_xml, kCardDav, u"addressbook-home-set")) {
                values.addressBookHomeSet = ReadHrefs();
            } else if (Is(m_xml, kDav, u"sync-token")) {
                values.syncToken = Text();
            } else if (Is(m_xml, kCardDav, u"address-data")) {
                // Not trimmed: the card's bytes are the server's, line ends and all.
                const QString card = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
                CheckError();
                values.addressData = card.toUtf8();
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    void ReadResourceType(PropValues& values) {
        values.hasResourceType = true;
        while (NextChild()) {
            if (Is(m_xml, kDav, u"collection")) {
                values.isCollection = true;
            } else if (Is(m_xml, kCardDav, u"addressbook")) {
                values.isAddressBook = true;
            }
            m_xml.skipCurrentElement();
        }
    }

    QStringList ReadHrefs() {
        QStringList hrefs;
        while (NextChild()) {
            if (Is(m_xml, kDav, u"href")) {
                hrefs.append(Text());
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return hrefs;
    }

    QXmlStreamReader m_xml;
};

}  // namespace

Multistatus ReadMultistatus(const QByteArray& xml) {
    MultistatusReader reader(xml);
    if (!reader.OpenRoot(u"multistatus")) {
        throw EMultistatusError(QStringLiteral("raspunsul nu este un multistatus WebDAV"));
    }
    return reader.ReadRoot();
}

int StatusCodeOf(const QString& statusLine) {
    const QStringList words = statusLine.simplified().split(u' ');
    if (words.size() < 2 || !words[0].startsWith(u"HTTP/")) {
        return 0;
    }
    bool ok = false;
    const int code = words[1].toInt(&ok);
    return ok && code >= 100 && code <= 599 ? code : 0;
}
