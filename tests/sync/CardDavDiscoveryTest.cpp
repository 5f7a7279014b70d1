// How the CardDAV client finds a user's address books on a fake server: through the well-known
// redirect to the principal's home, and in a home with no book, where it makes one.
#include "sync/CardDavClient.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "tests/sync/CardDavClientTesting.h"
#include "tests/sync/FakeDavServer.h"

namespace {

// Discovery from a server whose root has nothing: /.well-known/carddav redirects (relative
// Location) to a principal, whose home holds a book, a calendar and a plain folder.
TEST(HostileServerTest, DiscoveryFollowsTheWellKnownRedirectToThePrincipalsHome) {
    // Each answer gives only the path of the next step, so the books can be reached only by going
    // from redirect to principal to home. A guessed path ends in the 404.
    FakeDavServer server([](const FakeRequest& request) {
        if (request.path == "/.well-known/carddav") {
            // The Location is a path alone, so it resolves to the same scheme, host and port as
            // the request, which is what lets the client follow it.
            return FakeAnswer::Status(301, {}, {"Location: /dav/"});
        }
        if (request.path == "/dav/") {
            return FakeAnswer::Xml(
                MultistatusXml(FoundProps("/dav/",
                                          "<d:current-user-principal><d:href>/dav/p/ana/"
                                          "</d:href></d:current-user-principal>")));
        }
        if (request.path == "/dav/p/ana/") {
            return FakeAnswer::Xml(
                MultistatusXml(FoundProps("/dav/p/ana/",
                                          "<c:addressbook-home-set><d:href>/dav/home/ana/"
                                          "</d:href></c:addressbook-home-set>")));
        }
        if (request.path == "/dav/home/ana/") {
            // Both books share this type; the calendar and the home itself lack the addressbook
            // element and must be left out. The last book has neither a display name nor a slash
            // at the end of its href.
            const QByteArray book =
                "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>";
            return FakeAnswer::Xml(MultistatusXml(
                FoundProps("/dav/home/ana/", "<d:resourcetype><d:collection/></d:resourcetype>") +
                FoundProps("/dav/home/ana/Agend%C4%83/",
                           book + "<d:displayname>Agendă</d:displayname>") +
                FoundProps("/dav/home/ana/cal/",
                           "<d:resourcetype><d:collection/>"
                           "<x:calendar xmlns:x=\"urn:ietf:params:xml:ns:caldav\"/>"
                           "</d:resourcetype>") +
                FoundProps("/dav/home/ana/noname", book)));
        }
        return FakeAnswer::Status(404);
    });
    // The client starts from the root, which this server answers with a 404, so that failure must
    // not end the discovery.
    CardDavClient client({server.Url("/"), "ana", "pw", {}}, kSmallLimits);
    const std::vector<AddressBookInfo> books = client.Discover();
    // An assertion that stops the test, since the lines below index into the list.
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[0].url, server.Url("/dav/home/ana/Agend%C4%83/"));
    EXPECT_EQ(books[0].displayName, "Agendă");
    // The server named this book without the ending slash and the client adds it. Without it, a
    // card name resolved against the URL would replace "noname" instead of going below it.
    EXPECT_EQ(books[1].url, server.Url("/dav/home/ana/noname/"));
    EXPECT_EQ(books[1].displayName, "");
}

// A principal whose home holds no address book: discovery says where the home is, and the
// book made there is asked for by one extended MKCOL of an addressbook collection.
TEST(HostileServerTest, AHomeWithNoBookIsNamedAndABookIsMadeThereByOneMkcol) {
    FakeDavServer server([](const FakeRequest& request) {
        // This comes before the path checks, so an MKCOL to whatever path succeeds; the path
        // really used is checked at the end from the recorded request.
        if (request.verb == "MKCOL") {
            return FakeAnswer::Status(201);
        }
        // Here the well-known path gets the 404 and the root names the principal, the reverse of
        // the test above.
        if (request.path == "/") {
            return FakeAnswer::Xml(
                MultistatusXml(FoundProps("/",
                                          "<d:current-user-principal><d:href>/p/ana/"
                                          "</d:href></d:current-user-principal>")));
        }
        if (request.path == "/p/ana/") {
            // The home is named without its ending slash, but only "/home/ana/" is answered below,
            // so the client has to add the slash before it asks.
            return FakeAnswer::Xml(MultistatusXml(FoundProps(
                "/p/ana/",
                "<c:addressbook-home-set><d:href>/home/ana</d:href></c:addressbook-home-set>")));
        }
        if (request.path == "/home/ana/") {
            return FakeAnswer::Xml(MultistatusXml(
                FoundProps("/home/ana/", "<d:resourcetype><d:collection/></d:resourcetype>") +
                FoundProps("/home/ana/cal/",
                           "<d:resourcetype><d:collection/>"
                           "<x:calendar xmlns:x=\"urn:ietf:params:xml:ns:caldav\"/>"
                           "</d:resourcetype>")));
        }
        return FakeAnswer::Status(404);
    });
    CardDavClient client({server.Url("/"), "ana", "pw", {}}, kSmallLimits);
    const AddressBookDiscovery found = client.DiscoverAccount();
    EXPECT_TRUE(found.books.empty());
    EXPECT_EQ(found.home, server.Url("/home/ana/"));
    EXPECT_EQ(found.principal, server.Url("/p/ana/"));

    // Counted after the discovery, so that the difference of one below covers the making of the
    // book alone, with no request to probe first or to read back.
    const std::size_t before = server.Requests().size();
    const AddressBookInfo made = client.MakeAddressBook(found.home, "quillo", "Varnel & Quillo");
    EXPECT_EQ(made.url, server.Url("/home/ana/quillo/"));
    EXPECT_EQ(made.displayName, "Varnel & Quillo");
    ASSERT_EQ(server.Requests().size(), before + 1);
    const FakeRequest& sent = server.Requests().back();
    EXPECT_EQ(sent.verb, "MKCOL");
    EXPECT_EQ(sent.path, "/home/ana/quillo/");
    EXPECT_EQ(sent.Header("content-type"), "application/xml; charset=utf-8");
    // The body is compared as text, so prefixes and element order count too. The ampersand of the
    // name must arrive as an XML entity, while the returned displayName keeps it plain.
    EXPECT_NE(sent.body.indexOf("<D:set><D:prop><D:resourcetype><D:collection/><C:addressbook/>"
                                "</D:resourcetype><D:displayname>Varnel &amp; Quillo"
                                "</D:displayname></D:prop></D:set>"),
              -1)
        << sent.body.toStdString();
}

}  // namespace
