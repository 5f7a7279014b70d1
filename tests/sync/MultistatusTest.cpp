// The multistatus reader on answers as the real servers word them (Radicale's default
// namespace, Xandikos's prefixes and its status before the prop) and as broken or hostile ones
// do. Each answer is compared as one line per response, so a failure shows both sides whole.
#include "sync/Multistatus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One line per response with the fields that are set, then the report's token.
std::string Describe(const Multistatus& answer) {
    // Fields that are not set leave no trace in the line, while a set but empty one still prints
    // its name and equals sign, so a test can tell the two apart.
    std::string text;
    const auto add = [&text](const char* name, const std::optional<QString>& value) {
        if (value) {
            text += ' ' + std::string(name) + '=' + value->toStdString();
        }
    };
    for (const DavResponse& r : answer.responses) {
        text += r.href.toStdString();
        // A status of 0 stands for a response without a status of its own, so it is turned into an
        // unset value and not printed as status=0.
        add("status", r.status ? std::optional(QString::number(r.status)) : std::nullopt);
        add("etag", r.etag);
        // Printed even when neither flag is set: a resource type naming only a principal gives a
        // bare "type=", as in the Xandikos row, which differs from no resource type at all.
        if (r.hasResourceType) {
            add("type", QString(r.isCollection ? "collection" : "") +
                            (r.isAddressBook ? "+addressbook" : ""));
        }
        add("name", r.displayName);
        add("principal", r.currentUserPrincipal);
        if (!r.addressBookHomeSet.isEmpty()) {
            add("homes", r.addressBookHomeSet.join(u','));
        }
        add("token", r.syncToken);
        // The brackets make line ends at either edge of the card visible in the comparison.
        if (r.addressData) {
            add("card", '[' + QString::fromUtf8(*r.addressData) + ']');
        }
        text += '\n';
    }
    // Each response ends its line, but the token does not, so an answer without a token ends in a
    // line end and an answer with nothing in it gives an empty string.
    if (!answer.syncToken.isEmpty()) {
        text += "report token=" + answer.syncToken.toStdString();
    }
    return text;
}

// The expected text is the exact output of Describe, so a field the reader sets beyond the wanted
// ones fails the row just as a missing one does.
struct ReadCase {
    const char* name;
    const char* xml;
    const char* expected;
};

// In the row with a lacking property, the reader must drop the propstat with a 404 and the one
// with no status, and keep only the one with 200. In the row with unknown elements, a 207 counts
// as success, the first href wins over the second, and the getetag text loses its nested element:
// "y" remains, without the z. White space is trimmed around an href and a display name but kept in
// a card, whose CRLF line ends arrive as LF because XML parsing normalises them.
const ReadCase kReadCases[] = {
    {"radicale_sync_report",
     "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\"><sync-token>t1"
     "</sync-token><response><href>/u/b/c.vcf</href><propstat><prop><getetag>\"e1\"</getetag>"
     "</prop><status>HTTP/1.1 200 OK</status></propstat></response><response>"
     "<href>/u/b/gone.vcf</href><status>HTTP/1.1 404 Not Found</status></response>"
     "</multistatus>",
     "/u/b/c.vcf etag=\"e1\"\n/u/b/gone.vcf status=404\nreport token=t1"},
    {"xandikos_prefixes_and_status_first",
     "<ns0:multistatus xmlns:ns0=\"DAV:\" xmlns:ns1=\"urn:ietf:params:xml:ns:carddav\">"
     "<ns0:response><ns0:href>/user/</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK"
     "</ns0:status><ns0:prop><ns1:addressbook-home-set><ns0:href>/user/contacts/</ns0:href>"
     "<ns0:href>/shared/</ns0:href></ns1:addressbook-home-set><ns0:resourcetype>"
     "<ns0:principal /></ns0:resourcetype></ns0:prop></ns0:propstat></ns0:response>"
     "</ns0:multistatus>",
     "/user/ type= homes=/user/contacts/,/shared/\n"},
    {"a_property_the_server_lacks_is_left_out",
     "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:response>"
     "<d:href>/u/book/</d:href><d:propstat><d:prop><d:displayname>Old</d:displayname>"
     "<d:sync-token>s9</d:sync-token></d:prop><d:status>HTTP/1.1 404 Not Found</d:status>"
     "</d:propstat><d:propstat><d:prop><d:resourcetype><d:collection/><c:addressbook/>"
     "</d:resourcetype><d:current-user-principal><d:href>/u/</d:href>"
     "</d:current-user-principal></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
     "<d:propstat><d:prop><d:getetag>\"x\"</d:getetag></d:prop></d:propstat>"
     "</d:response></d:multistatus>",
     "/u/book/ type=collection+addressbook principal=/u/\n"},
    {"addressbook_only_in_the_carddav_namespace",
     "<multistatus xmlns=\"DAV:\"><response><href>/a/</href><propstat><prop><resourcetype>"
     "<collection/><addressbook/></resourcetype><displayname> Agenda </displayname></prop>"
     "<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>",
     "/a/ type=collection name=Agenda\n"},
    {"card_text_with_escapes_cdata_and_line_ends",
     "<m:multistatus xmlns:m=\"DAV:\"><m:response><m:href> /b/%C8%98.vcf\n</m:href><m:propstat>"
     "<m:prop><m:getetag>W/\"7\"</m:getetag><x:address-data "
     "xmlns:x=\"urn:ietf:params:xml:ns:carddav\">BEGIN:VCARD\r\nFN:A &amp; B\r\n"
     "<![CDATA[NOTE:<i>\r\n]]>END:VCARD\r\n</x:address-data></m:prop>"
     "<m:status>HTTP/1.1 200 OK</m:status></m:propstat></m:response></m:multistatus>",
     "/b/%C8%98.vcf etag=W/\"7\" card=[BEGIN:VCARD\nFN:A & B\nNOTE:<i>\nEND:VCARD\n]\n"},
    {"unknown_elements_are_skipped_whole",
     "<d:multistatus xmlns:d=\"DAV:\" xmlns:x=\"urn:x\"><x:note><d:response><d:href>/no/"
     "</d:href></d:response></x:note><d:response><x:extra><d:href>/no/</d:href></x:extra>"
     "<href>/no-namespace/</href><d:href>/yes.vcf</d:href><d:href>/second.vcf</d:href>"
     "<d:propstat><d:prop><x:getetag>no</x:getetag><d:getetag>\"y\"<x:b>z</x:b></d:getetag>"
     "</d:prop><d:status>HTTP/1.1 207 Multi-Status</d:status></d:propstat></d:response>"
     "<!-- a comment --><?pi after?></d:multistatus><!-- after the root -->",
     "/yes.vcf etag=\"y\"\n"},
    {"an_empty_multistatus", "<multistatus xmlns=\"DAV:\"/>", ""},
};

// Each row goes through ReadMultistatus and then Describe, and one bad row does not keep the later
// ones from running.
TEST(MultistatusTest, ReadsEachAnswerAsTheServerMeantIt) {
    for (const ReadCase& c : kReadCases) {
        Multistatus answer;
        try {
            answer = ReadMultistatus(c.xml);
        } catch (const EMultistatusError& error) {
            // An exception that left the loop would end the test at this row and hide its name, so
            // it is recorded as a failure here instead.
            ADD_FAILURE() << c.name << ": " << error.what();
            continue;
        }
        EXPECT_EQ(Describe(answer), c.expected) << c.name;
    }
}

// Refusal means EMultistatusError and no partial result. The cut short row has a complete response
// address before its end, and still nothing of it may be returned.
TEST(MultistatusTest, RefusesWhatIsNotAWellFormedMultistatus) {
    struct Case {
        const char* name;
        const char* xml;
    };
    // A DOCTYPE is refused by itself, as the plain one shows with no entity declared. In the
    // internal entity row, b is ten times a and a is ten letters, so one reference would grow to
    // 100 letters. The bad bytes FF and FE cannot occur in UTF-8 text.
    const Case cases[] = {
        {"empty", ""},
        {"text", "Internal Server Error"},
        {"html_page", "<html><body>Login</body></html>"},
        {"multistatus_outside_the_dav_namespace", "<multistatus><response/></multistatus>"},
        {"cut_short", "<multistatus xmlns=\"DAV:\"><response><href>/a.vcf</href>"},
        {"unclosed_text", "<multistatus xmlns=\"DAV:\"><sync-token>t"},
        {"mismatched_end", "<multistatus xmlns=\"DAV:\"><response></href></multistatus>"},
        {"undeclared_prefix", "<d:multistatus><d:response/></d:multistatus>"},
        {"undeclared_entity", "<multistatus xmlns=\"DAV:\"><href>&x;</href></multistatus>"},
        {"doctype_with_an_internal_entity",
         "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><multistatus xmlns=\"DAV:\"><response><href>&b;"
         "</href></response></multistatus>"},
        {"doctype_with_an_external_entity",
         "<!DOCTYPE m [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><multistatus xmlns=\"DAV:\">"
         "<response><href>&x;</href></response></multistatus>"},
        {"plain_doctype", "<!DOCTYPE multistatus><multistatus xmlns=\"DAV:\"/>"},
        {"second_root", "<multistatus xmlns=\"DAV:\"/><multistatus xmlns=\"DAV:\"/>"},
        {"text_after_the_root", "<multistatus xmlns=\"DAV:\"/>trailing"},
        {"bad_bytes", "<multistatus xmlns=\"DAV:\"><href>\xff\xfe</href></multistatus>"},
    };
    for (const Case& c : cases) {
        // Only this exception type, or one derived from it, passes; another type or a normal
        // return fails the row, and the loop goes on.
        EXPECT_THROW(ReadMultistatus(c.xml), EMultistatusError) << c.name;
    }
}

// Zero is the answer for a line that gives no usable code, the same value Describe takes for no
// status. No exception is expected, even for an empty line.
TEST(MultistatusTest, StatusLinesGiveTheirCode) {
    struct Case {
        const char* line;
        int code;
    };
    // Extra spaces and a missing reason phrase are accepted, so "HTTP/1.0 507" gives 507. A line
    // without the HTTP version gives 0 although it starts with a number, and so does 999, which
    // has three digits but lies outside the range of status codes.
    for (const Case& c : {Case{"HTTP/1.1 200 OK", 200}, Case{"  HTTP/1.1   404  Not Found ", 404},
                          Case{"HTTP/1.0 507", 507}, Case{"HTTP/1.1 abc", 0}, Case{"200 OK", 0},
                          Case{"HTTP/1.1 999 Big", 0}, Case{"", 0}}) {
        EXPECT_EQ(StatusCodeOf(c.line), c.code) << c.line;
    }
}

}  // namespace
