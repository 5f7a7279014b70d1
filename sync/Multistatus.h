#pragma once
// Reads the XML answer of a WebDAV server to PROPFIND and REPORT, a multistatus, into its
// responses with the few properties a CardDAV client uses. It reads bytes and nothing else: it
// makes no request and does not judge what the properties mean. A document type declaration is
// refused, so no entity of the server's (internal or external) is ever expanded.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

// The answer is not XML, holds a document type declaration, or is not the element expected.
class EMultistatusError : public std::runtime_error {
  public:
    explicit EMultistatusError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// One response of a multistatus. Properties are taken only from a propstat whose status is 2xx;
// a property the server reports as missing (404) stays empty.
struct DavResponse {
    QString href;    // the first href, as sent (percent-encoded)
    int status = 0;  // the response's own status (404 for a removed card), 0 when none
    std::optional<QString> etag;
    bool hasResourceType = false;
    bool isCollection = false;
    bool isAddressBook = false;
    std::optional<QString> displayName;
    std::optional<QString> currentUserPrincipal;  // its href
    QStringList addressBookHomeSet;               // its hrefs
    std::optional<QString> syncToken;             // the collection's sync-token property
    std::optional<QByteArray> addressData;        // the card, UTF-8
};

struct Multistatus {
    std::vector<DavResponse> responses;
    QString syncToken;  // the sync-collection report's new token; empty when none was sent
};

// Throws EMultistatusError for anything but a well-formed DAV:multistatus without a DOCTYPE.
Multistatus ReadMultistatus(const QByteArray& xml);

// The code of an HTTP status line ("HTTP/1.1 404 Not Found" is 404); 0 when it has none.
int StatusCodeOf(const QString& statusLine);
