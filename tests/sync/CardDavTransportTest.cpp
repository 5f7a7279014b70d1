// Where the CardDAV client may talk plain HTTP: only to this computer; a plain URL elsewhere is
// never asked.
#include "sync/CardDavClient.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "tests/sync/CardDavClientTesting.h"

namespace {

TEST(TransportTest, PlainHttpGoesOnlyToThisComputer) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // HTTPS may go to any named host, but a URL without a host is refused. Plain HTTP is allowed
    // for the whole 127.x.x.x range, [::1] and localhost in any case or with a final dot. Names
    // that merely begin like these, such as 127.0.0.1.example.org, are other hosts, so matching a
    // prefix would be wrong.
    for (const Case& c :
         {Case{"https://dav.example.org/", true}, Case{"https://192.0.2.7:8443/book/", true},
          Case{"http://127.0.0.1:5232/", true}, Case{"http://127.8.9.10/", true},
          Case{"http://[::1]:5232/", true}, Case{"http://localhost:5232/", true},
          Case{"http://LocalHost./", true}, Case{"http://dav.example.org/", false},
          Case{"http://192.168.1.2/", false}, Case{"http://128.0.0.1/", false},
          Case{"http://localhost.example.org/", false},
          Case{"http://127.0.0.1.example.org/", false}, Case{"ftp://127.0.0.1/", false},
          Case{"file:///tmp/book", false}, Case{"https:///book/", false}}) {
        EXPECT_EQ(CardDavClient::TransportAllowed(QUrl(c.url)), c.allowed) << c.url;
    }
}

// A redirect is followed, and a book made, only on the server the user named; a port left out
// is the scheme's own.
TEST(TransportTest, TheSameServerHasTheSameSchemeHostAndPort) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Paths do not count, and neither does the case of the host. The pair on port 443 has equal
    // ports and differs by scheme alone, so comparing only host and port would not do.
    for (const Case& c : {Case{"https://dav.example.org/", "https://dav.example.org/u/", true},
                          Case{"https://dav.example.org/", "https://dav.example.org:443/", true},
                          Case{"http://127.0.0.1:80/", "http://127.0.0.1/", true},
                          Case{"https://Dav.Example.org/", "https://dav.example.org/", true},
                          Case{"https://dav.example.org/", "http://dav.example.org/", false},
                          Case{"https://dav.example.org/", "https://dav.example.org:8443/", false},
                          Case{"http://127.0.0.1:443/", "https://127.0.0.1/", false},
                          Case{"https://dav.example.org/", "https://example.org/", false}}) {
        EXPECT_EQ(CardDavClient::SameServer(QUrl(c.a), QUrl(c.b)), c.same) << c.a << " " << c.b;
        // Asked both ways round, since the port may be left out on either side.
        EXPECT_EQ(CardDavClient::SameServer(QUrl(c.b), QUrl(c.a)), c.same) << c.b << " " << c.a;
    }
}

TEST(TransportTest, APlainHttpUrlElsewhereIsNeverAsked) {
    // Creating the client does not throw; the refusal comes with the call. Protocol, and not
    // Unreachable or Timeout, shows that the URL was turned down before a connection was tried, so
    // the login is not sent in the clear.
    CardDavClient client({QUrl("http://192.0.2.7/book/"), "ana", "pw", {}}, kSmallLimits);
    EXPECT_EQ(ErrorKindOf([&] { client.List(QUrl("http://192.0.2.7/book/"), {}); }), "Protocol");
}

}  // namespace
