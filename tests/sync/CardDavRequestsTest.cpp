// What the CardDAV client sends and how it reads answers a server may give, against a fake
// server: redirects on the same server, the headers and the login of each request, a PUT
// answered without an ETag, a sync report cut short, and a multiget answer in its own order.
#include "sync/CardDavClient.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "tests/sync/CardDavClientTesting.h"
#include "tests/sync/DavServers.h"
#include "tests/sync/FakeDavServer.h"

namespace {

// A redirect on the same server is followed with the same method, headers and body, relative
// Location included.
TEST(HostileServerTest, ARedirectOnTheSameServerIsFollowedWithTheSameRequest) {
    FakeDavServer server([](const FakeRequest& request) {
        if (request.path == "/old/") {
            return FakeAnswer::Status(308, {}, {"Location: ../book/"});
        }
        return FakeAnswer::Xml(kListing);
    });
    CardDavClient client({server.Url("/old/"), "ana", "pw", {}}, kSmallLimits);
    const CardListing listing = client.List(server.Url("/old/"), "t1");
    ASSERT_EQ(server.Requests().size(), 2u);
    const FakeRequest& first = server.Requests()[0];
    const FakeRequest& second = server.Requests()[1];
    EXPECT_EQ(second.path, "/book/");
    EXPECT_EQ(second.verb, first.verb);
    EXPECT_EQ(second.body, first.body);
    EXPECT_EQ(second.Header("authorization"), first.Header("authorization"));
    EXPECT_EQ(second.Header("depth"), "0");
    EXPECT_FALSE(listing.full);
    EXPECT_EQ(ByName(listing.cards), (std::map<QString, QString>{{"a.vcf", "\"1\""}}));
    EXPECT_EQ(listing.syncToken, "t2");
}

// What each request carries: the XML type on PROPFIND and REPORT (Xandikos refuses them
// without it), the Depth, the preconditions, and a login only when a user is given.
TEST(HostileServerTest, RequestsCarryTheirHeadersAndALoginOnlyWithAUser) {
    FakeDavServer server([](const FakeRequest& request) {
        if (request.verb == "PUT") {
            return FakeAnswer::Status(201, {}, {"ETag: \"n1\""});
        }
        if (request.verb == "DELETE") {
            return FakeAnswer::Status(204);
        }
        if (request.verb == "REPORT" && request.body.contains("sync-collection")) {
            return FakeAnswer::Status(501);  // no sync-collection: the listing is a PROPFIND
        }
        return FakeAnswer::Xml(kListing);
    });
    for (const QString user : {"ana", ""}) {
        CardDavClient client({server.Url("/book/"), user, "pw", {}}, kSmallLimits);
        const std::size_t first = server.Requests().size();
        client.List(server.Url("/book/"), {});
        client.Fetch(server.Url("/book/"), {"/book/a.vcf"});
        ASSERT_EQ(client.PutNew(server.Url("/book/"), "n.vcf", "BEGIN:VCARD")->etag, "\"n1\"");
        EXPECT_EQ(client.Delete(server.Url("/book/"), {"/book/a.vcf", "1"}),
                  TDeleteResult::Deleted);
        struct Expected {
            QByteArray verb, depth, contentType, precondition;
        };
        const Expected expected[] = {
            {"REPORT", "0", "application/xml; charset=utf-8", {}},
            {"PROPFIND", "1", "application/xml; charset=utf-8", {}},
            {"REPORT", "1", "application/xml; charset=utf-8", {}},
            {"PUT", {}, "text/vcard; charset=utf-8", "if-none-match: *"},
            {"DELETE", {}, {}, "if-match: \"1\""},
        };
        ASSERT_EQ(server.Requests().size() - first, std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const FakeRequest& sent = server.Requests()[first + i];
            const Expected& want = expected[i];
            EXPECT_EQ(sent.verb, want.verb);
            EXPECT_EQ(sent.Header("depth"), want.depth) << sent.verb.data();
            EXPECT_EQ(sent.Header("content-type"), want.contentType) << sent.verb.data();
            if (!want.precondition.isEmpty()) {
                const QByteArray name = want.precondition.left(want.precondition.indexOf(':'));
                EXPECT_EQ(name + ": " + sent.Header(name), want.precondition);
            }
            EXPECT_EQ(sent.HasHeader("authorization"), !user.isEmpty()) << sent.verb.data();
            if (!user.isEmpty()) {
                EXPECT_EQ(sent.Header("authorization"), "Basic " + QByteArray("ana:pw").toBase64());
            }
        }
    }
}

// A server that changes a card as it stores it may answer the PUT without an ETag: the card's
// own is then read back, so that the next listing does not take the card as changed.
TEST(HostileServerTest, APutAnsweredWithoutAnEtagReadsTheCardsEtagBack) {
    FakeDavServer server([](const FakeRequest& request) {
        if (request.verb == "PUT") {
            return FakeAnswer::Status(201);
        }
        return FakeAnswer::Xml(
            "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/book/n%201.vcf</d:href>"
            "<d:propstat><d:prop><d:getetag>\"stored\"</d:getetag></d:prop><d:status>HTTP/1.1 "
            "200 OK</d:status></d:propstat></d:response></d:multistatus>");
    });
    CardDavClient client({server.Url("/book"), {}, {}, {}}, kSmallLimits);
    const std::optional<CardRef> made =
        client.PutNew(server.Url("/book"), "n 1.vcf", "BEGIN:VCARD");
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->href, "/book/n%201.vcf");
    EXPECT_EQ(made->etag, "\"stored\"");
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0].path, "/book/n%201.vcf");
    EXPECT_EQ(server.Requests()[1].verb, "PROPFIND");
    EXPECT_EQ(server.Requests()[1].path, "/book/n%201.vcf");
    EXPECT_EQ(server.Requests()[1].Header("depth"), "0");
}

// A server may cut a sync-collection report short (a 507 for the collection itself) and give
// the rest from the token it sent: the rounds add up to one listing, in full or as a delta.
TEST(HostileServerTest, ASyncReportCutShortIsReadToItsEnd) {
    const auto card = [](const QByteArray& name, const QByteArray& etag) {
        return FoundProps("/book/" + name, "<d:getetag>" + etag + "</d:getetag>");
    };
    const auto gone = [](const QByteArray& href) {
        return "<d:response><d:href>" + href + "</d:href><d:status>HTTP/1.1 " +
               (href.endsWith('/') ? "507 Insufficient Storage" : "404 Not Found") +
               "</d:status></d:response>";
    };
    FakeDavServer server([&](const FakeRequest& request) {
        if (request.body.contains("<D:sync-token>t1</D:sync-token>")) {
            return FakeAnswer::Xml(MultistatusXml(gone("/book/a.vcf") + card("b.vcf", "b2") +
                                                  card("c.vcf", "c1") +
                                                  "<d:sync-token>t2</d:sync-token>"));
        }
        return FakeAnswer::Xml(MultistatusXml(card("a.vcf", "a1") + card("b.vcf", "b1") +
                                              gone("/book/") + "<d:sync-token>t1</d:sync-token>"));
    });
    CardDavClient client({server.Url("/book/"), {}, {}, {}}, kSmallLimits);

    const CardListing full = client.List(server.Url("/book/"), {});
    EXPECT_TRUE(full.full);
    EXPECT_EQ(ByName(full.cards), (std::map<QString, QString>{{"b.vcf", "b2"}, {"c.vcf", "c1"}}));
    EXPECT_TRUE(full.removed.empty());
    EXPECT_EQ(full.syncToken, "t2");

    const CardListing delta = client.List(server.Url("/book/"), "t0");
    EXPECT_FALSE(delta.full);
    EXPECT_EQ(ByName(delta.cards), (std::map<QString, QString>{{"b.vcf", "b2"}, {"c.vcf", "c1"}}));
    EXPECT_EQ(NamesOf(delta.removed), std::vector<QString>{"a.vcf"});
    EXPECT_EQ(delta.syncToken, "t2");
}

// A card removed in one round of a delta and back in a later one is listed as changed only,
// whether the server names it by a path or relative to the collection.
TEST(HostileServerTest, ACardBackInALaterRoundIsNoLongerListedAsRemoved) {
    for (const QByteArray& href : {QByteArray("/book/a.vcf"), QByteArray("a.vcf")}) {
        FakeDavServer server([&](const FakeRequest& request) {
            if (request.body.contains("<D:sync-token>t1</D:sync-token>")) {
                return FakeAnswer::Xml(
                    MultistatusXml(FoundProps(href, "<d:getetag>a2</d:getetag>") +
                                   "<d:sync-token>t2</d:sync-token>"));
            }
            return FakeAnswer::Xml(MultistatusXml(
                "<d:response><d:href>" + href +
                "</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>"
                "<d:response><d:href>/book/</d:href><d:status>HTTP/1.1 507 Insufficient "
                "Storage</d:status></d:response><d:sync-token>t1</d:sync-token>"));
        });
        CardDavClient client({server.Url("/book/"), {}, {}, {}}, kSmallLimits);
        const CardListing delta = client.List(server.Url("/book/"), "t0");
        EXPECT_FALSE(delta.full) << href.toStdString();
        EXPECT_EQ(ByName(delta.cards), (std::map<QString, QString>{{"a.vcf", "a2"}}))
            << href.toStdString();
        EXPECT_TRUE(delta.removed.empty()) << href.toStdString();
    }
}

// A multiget answer in its own order, with a removed card as a 404 and a card that was not
// asked for: the asked cards come back under the hrefs they were asked by.
TEST(HostileServerTest, FetchKeepsOnlyTheAskedCardsUnderTheirOwnHrefs) {
    FakeDavServer server([](const FakeRequest&) {
        const auto card = [](const QByteArray& href, const QByteArray& uid) {
            return FoundProps(href, "<d:getetag>\"" + uid +
                                        "\"</d:getetag><c:address-data>BEGIN:VCARD\r\nUID:" + uid +
                                        "\r\nEND:VCARD\r\n</c:address-data>");
        };
        return FakeAnswer::Xml(MultistatusXml(
            card("http://127.0.0.1/book/b%20c.vcf", "bc") + card("/book/unasked.vcf", "x") +
            "<d:response><d:href>/book/gone.vcf</d:href><d:status>HTTP/1.1 404 Not Found"
            "</d:status></d:response>" +
            card("/book/a.vcf", "a") + card("/book/a.vcf", "again")));
    });
    CardDavClient client({server.Url("/book/"), {}, {}, {}}, kSmallLimits);
    const std::vector<FetchedCard> cards =
        client.Fetch(server.Url("/book/"), {"/book/a.vcf", "/book/gone.vcf", "/book/b c.vcf"});
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].href, "/book/b c.vcf");
    EXPECT_EQ(cards[0].etag, "\"bc\"");
    EXPECT_EQ(cards[0].body, "BEGIN:VCARD\nUID:bc\nEND:VCARD\n");  // XML reads CRLF as LF
    EXPECT_EQ(cards[1].href, "/book/a.vcf");
    EXPECT_EQ(cards[1].etag, "\"a\"");
}

}  // namespace
