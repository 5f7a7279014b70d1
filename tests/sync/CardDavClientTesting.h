#pragma once
// What the tests of the CardDAV client share: the kind of error a call throws, listings by card
// name, and the answers and small limits the fake servers run under. For the sync tests only.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sync/CardDavClient.h"

using Kind = ECardDavError::Kind;

inline const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Unreachable:
            return "Unreachable";
        case Kind::LoginRefused:
            return "LoginRefused";
        case Kind::Certificate:
            return "Certificate";
        case Kind::NotAddressBook:
            return "NotAddressBook";
        case Kind::Protocol:
            return "Protocol";
        case Kind::TooLarge:
            return "TooLarge";
        case Kind::Timeout:
            return "Timeout";
        case Kind::Redirect:
            return "Redirect";
    }
    return "?";
}

// The kind of the error `call` throws, or "none".
inline std::string ErrorKindOf(const std::function<void()>& call, std::string* message = nullptr) {
    try {
        call();
    } catch (const ECardDavError& error) {
        if (message) {
            *message = error.what();
        }
        return KindName(error.kind());
    }
    return "none";
}

// The listing as name → etag, the name being the href's last part.
inline std::map<QString, QString> ByName(const std::vector<CardRef>& cards) {
    std::map<QString, QString> names;
    for (const CardRef& card : cards) {
        names[card.href.section(u'/', -1)] = card.etag;
    }
    return names;
}

inline std::vector<QString> NamesOf(const std::vector<QString>& hrefs) {
    std::vector<QString> names;
    for (const QString& href : hrefs) {
        names.push_back(href.section(u'/', -1));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A fake server's multistatus of `responses`, with the DAV and CardDAV name spaces.
inline QByteArray MultistatusXml(const QByteArray& responses) {
    return "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">" +
           responses + "</d:multistatus>";
}

// One response of a multistatus: the properties `props` of `href`, found (200 OK).
inline QByteArray FoundProps(const QByteArray& href, const QByteArray& props) {
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + props +
           "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

// The hostile server's answers. A listing of one card, as a good server sends it.
const QByteArray kListing =
    "<d:multistatus xmlns:d=\"DAV:\"><d:sync-token>t2</d:sync-token><d:response>"
    "<d:href>/book/a.vcf</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag></d:prop>"
    "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";

// The limits the hostile cases run under: small, so that each case is quick.
constexpr CardDavLimits kSmallLimits{.requestTimeoutMs = 1500,
                                     .maxCardBytes = 1024,
                                     .maxAnswerBytes = 64 * 1024,
                                     .maxRedirects = 3,
                                     .multigetBatch = 100};
