// The CardDAV client against a hostile fake server that answers what no good server would: each
// bad answer is an error of its own kind that names the URL, and a server that is down is
// unreachable.
#include "sync/CardDavClient.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>
#include <string>

#include "tests/sync/CardDavClientTesting.h"
#include "tests/sync/DavServers.h"
#include "tests/sync/FakeDavServer.h"

namespace {

// Appends whole pieces until at least `bytes` are reached, so the result can run over by less than
// one piece: 17 bytes repeated for 2048 give 121 pieces, 2057 bytes. The piece must not be empty,
// or the loop would not end.
QByteArray Repeated(const QByteArray& piece, qsizetype bytes) {
    QByteArray out;
    while (out.size() < bytes) {
        out += piece;
    }
    return out;
}

// Where a hostile case's redirects point: its own port under another name, or another server.
struct Ports {
    quint16 own;
    quint16 other;
};

using Call = std::function<void(CardDavClient&, const QUrl& collection)>;
// The token makes this a request for changes, so a sync report is tried before a plain listing.
// The results of these calls are dropped, as only the error counts.
const Call kList = [](CardDavClient& client, const QUrl& book) { client.List(book, "t1"); };
const Call kFetch = [](CardDavClient& client, const QUrl& book) {
    client.Fetch(book, {"/book/a.vcf"});
};
const Call kPut = [](CardDavClient& client, const QUrl& book) {
    client.PutNew(book, "n.vcf", DavServer::Card("n", "Pop", "Ana"));
};
const Call kDelete = [](CardDavClient& client, const QUrl& book) {
    client.Delete(book, {"/book/a.vcf", "\"1\""});
};
const Call kMakeBook = [](CardDavClient& client, const QUrl& home) {
    client.MakeAddressBook(home, "quillo", "Varnel Quillo");
};

// The answer is given to each request of the case, whatever its verb or path, unless the function
// itself looks at the request.
struct HostileCase {
    const char* name;
    std::function<FakeAnswer(const FakeRequest&, Ports)> answer;
    Call call;
    const char* expected;  // the error's kind
};

const HostileCase kHostileCases[] = {
    {"broken_xml",
     [](const FakeRequest&, Ports) {
         return FakeAnswer::Xml("<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/book/a");
     },
     kList, "Protocol"},
    {"doctype_with_an_entity",
     [](const FakeRequest&, Ports) {
         // With the entity expanded this would be a good listing of one card, so the expected
         // error shows that the document type itself is refused.
         return FakeAnswer::Xml(
             "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY e \"/book/a.vcf\">]>"
             "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>&e;</d:href><d:propstat>"
             "<d:prop><d:getetag>\"1\"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK"
             "</d:status></d:propstat></d:response></d:multistatus>");
     },
     kList, "Protocol"},
    {"not_a_multistatus",
     [](const FakeRequest&, Ports) { return FakeAnswer::Xml("<d:error xmlns:d=\"DAV:\"/>"); },
     kList, "Protocol"},
    {"server_error",
     [](const FakeRequest&, Ports) { return FakeAnswer::Status(500, "Internal Server Error"); },
     kList, "Protocol"},
    {"huge_answer_with_its_length",
     [](const FakeRequest&, Ports) {
         // 102400 bytes against a limit of 65536. The padding has no root element either, so
         // TooLarge instead of Protocol shows that the size is judged before the XML.
         return FakeAnswer::Xml(Repeated("<!-- padding -->", 100 * 1024));
     },
     kList, "TooLarge"},
    {"huge_answer_without_a_length",
     [](const FakeRequest&, Ports) {
         FakeAnswer answer = FakeAnswer::Xml(Repeated("<!-- padding -->", 100 * 1024));
         // With no length announced, the client can find the excess only by counting the bytes as
         // they arrive.
         answer.contentLength = false;
         return answer;
     },
     kList, "TooLarge"},
    {"trickle_past_the_time_limit",
     [](const FakeRequest&, Ports) {
         FakeAnswer answer = FakeAnswer::Xml(kListing);
         // The pauses are far shorter than the limit of 1500 ms, so a timer that starts again with
         // each piece would not catch this; the limit has to cover the whole request.
         answer.trickleMs = 100;
         return answer;
     },
     kList, "Timeout"},
    {"answer_cut_short",
     [](const FakeRequest&, Ports) {
         FakeAnswer answer = FakeAnswer::Xml(kListing);
         // What arrives is broken XML too, but the lost connection is what must be reported, not a
         // fault of protocol.
         answer.cutAfter = 40;
         return answer;
     },
     kList, "Unreachable"},
    {"refused_login",
     [](const FakeRequest&, Ports) {
         return FakeAnswer::Status(401, {}, {"WWW-Authenticate: Basic realm=\"dav\""});
     },
     kList, "LoginRefused"},
    {"redirect_to_another_port",
     [](const FakeRequest&, Ports ports) {
         // The other server would answer with a good listing, so a client that followed would
         // throw nothing and leave a request recorded there.
         return FakeAnswer::Status(
             301, {}, {"Location: http://127.0.0.1:" + QByteArray::number(ports.other) + "/book/"});
     },
     kList, "Redirect"},
    {"redirect_to_another_host",
     [](const FakeRequest&, Ports ports) {
         // The port is this server's own and only the host name differs. Hosts are compared as
         // written, not by the machine they lead to.
         return FakeAnswer::Status(
             307, {}, {"Location: http://localhost:" + QByteArray::number(ports.own) + "/book/"});
     },
     kList, "Redirect"},
    {"redirect_to_another_scheme",
     [](const FakeRequest&, Ports ports) {
         return FakeAnswer::Status(
             308, {}, {"Location: https://127.0.0.1:" + QByteArray::number(ports.own) + "/book/"});
     },
     kDelete, "Redirect"},
    {"redirects_without_end",
     [](const FakeRequest& request, Ports) {
         // The path grows with each round, "/book/x", then "/book/xx", so no URL comes twice and
         // only the limit of 3 redirects ends it.
         return FakeAnswer::Status(302, {}, {"Location: " + request.path + "x"});
     },
     kList, "Redirect"},
    {"redirect_without_a_location",
     [](const FakeRequest&, Ports) { return FakeAnswer::Status(302); }, kList, "Protocol"},
    {"collection_that_is_no_address_book",
     [](const FakeRequest& request, Ports) {
         // Refusing the report sends the client on to a PROPFIND, whose answer below shows a plain
         // collection without the addressbook type.
         if (request.verb == "REPORT") {
             return FakeAnswer::Status(403);  // no sync-collection here
         }
         return FakeAnswer::Xml(
             "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/book/</d:href><d:propstat>"
             "<d:prop><d:resourcetype><d:collection/></d:resourcetype><d:getetag>\"c\""
             "</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
             "</d:response></d:multistatus>");
     },
     kList, "NotAddressBook"},
    {"collection_that_is_missing",
     [](const FakeRequest&, Ports) { return FakeAnswer::Status(404); }, kFetch, "NotAddressBook"},
    {"card_over_the_card_limit",
     [](const FakeRequest&, Ports) {
         // The card is about 2 KB, over the 1024 allowed for a card but far below the 65536
         // allowed for an answer, so only the card limit can be what stops it.
         return FakeAnswer::Xml(
             "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
             "<d:response><d:href>/book/a.vcf</d:href><d:propstat><d:prop><c:address-data>" +
             Repeated("NOTE:xxxxxxxxxx\r\n", 2048) +
             "</c:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
             "</d:response></d:multistatus>");
     },
     kFetch, "TooLarge"},
    {"put_answered_with_a_conflict",
     [](const FakeRequest&, Ports) { return FakeAnswer::Status(409); }, kPut, "Protocol"},
    {"put_answered_with_a_success_it_cannot_be",
     [](const FakeRequest&, Ports) { return FakeAnswer::Status(207, kListing); }, kPut, "Protocol"},
    // A book the server will not make is no refused login: the password is kept.
    {"mkcol_forbidden", [](const FakeRequest&, Ports) { return FakeAnswer::Status(403); },
     kMakeBook, "NotAddressBook"},
    {"mkcol_on_a_name_taken", [](const FakeRequest&, Ports) { return FakeAnswer::Status(405); },
     kMakeBook, "NotAddressBook"},
    {"mkcol_with_no_parent", [](const FakeRequest&, Ports) { return FakeAnswer::Status(409); },
     kMakeBook, "NotAddressBook"},
    {"mkcol_refusing_a_property",
     [](const FakeRequest&, Ports) { return FakeAnswer::Status(207, kListing); }, kMakeBook,
     "NotAddressBook"},
    {"mkcol_without_login",
     [](const FakeRequest&, Ports) {
         // The counterpart of the 403 above: when a book is made, a 401 still counts as a refused
         // login.
         return FakeAnswer::Status(401, {}, {"WWW-Authenticate: Basic realm=\"dav\""});
     },
     kMakeBook, "LoginRefused"},
};

TEST(HostileServerTest, EveryBadAnswerIsAnErrorOfItsKindAndNamesTheUrl) {
    FakeDavServer other([](const FakeRequest&) { return FakeAnswer::Xml(kListing); });
    for (const HostileCase& c : kHostileCases) {
        // The handler needs the port of the server it is being passed to, which is known only once
        // that server exists. The pointer is set right after, before the client sends its first
        // request.
        FakeDavServer* self = nullptr;
        FakeDavServer server([&](const FakeRequest& request) {
            return c.answer(request, {self->Port(), other.Port()});
        });
        self = &server;
        CardDavClient client({server.Url("/book/"), "ana", "s3cret-pw", {}}, kSmallLimits);
        std::string message;
        QElapsedTimer clock;
        clock.start();
        // A call that throws nothing gives "none", which matches no case, so a bad answer taken as
        // good fails here.
        EXPECT_EQ(ErrorKindOf([&] { c.call(client, server.Url("/book/")); }, &message), c.expected)
            << c.name << ": " << message;
        // Well above the request limit of 1500 ms, so it catches a client that hangs without
        // failing on a slow machine.
        EXPECT_LT(clock.elapsed(), 4000) << c.name;
        EXPECT_NE(message.find(server.Url().toString().toStdString()), std::string::npos)
            << c.name << ": " << message;
        // Error messages may be shown or logged, so the password must not be part of them.
        EXPECT_EQ(message.find("s3cret-pw"), std::string::npos) << c.name;
    }
    // Checked once after the loop, as this server is shared by all the cases.
    EXPECT_TRUE(other.Requests().empty()) << "a redirect was followed to another server";
}

TEST(HostileServerTest, AServerThatIsDownIsUnreachable) {
    QUrl book;
    {
        // The server lives only for this block: it lends its port to the URL and is gone before
        // the client asks, so the 500 is never sent.
        FakeDavServer gone([](const FakeRequest&) { return FakeAnswer::Status(500); });
        book = gone.Url("/book/");
    }
    CardDavClient client({book, {}, {}, {}}, kSmallLimits);
    EXPECT_EQ(ErrorKindOf([&] { client.List(book, {}); }), "Unreachable");
    // Discovery tries several paths, and must not turn a dead server into an account without
    // books.
    EXPECT_EQ(ErrorKindOf([&] { client.Discover(); }), "Unreachable");
}

}  // namespace
