// The multistatus reader on answers as the real servers word them and as broken ones do.
#include "sync/Multistatus.h"

#include <gtest/gtest.h>

namespace {

TEST(MultistatusTest, ReadsRadicalesListing) {
    const Multistatus answer = ReadMultistatus(
        "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\"><sync-token>t1"
        "</sync-token><response><href>/u/b/c.vcf</href><propstat><prop><getetag>\"e\"</getetag>"
        "</prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>");
    ASSERT_EQ(answer.responses.size(), 1u);
    EXPECT_EQ(answer.responses[0].href, "/u/b/c.vcf");
    EXPECT_EQ(answer.responses[0].etag, "\"e\"");
    EXPECT_EQ(answer.syncToken, "t1");
}

}  // namespace
