/*
 * Checks how `HttpUrl::parse` splits an address into origin and request target or refuses it,
 * which hosts count as loopback, and how text is escaped for form bodies. A table of cases drives
 * one parameterised test for parsing; the other tests call the engine functions directly.
 */
#include <gtest/gtest.h>

#include "engine/net/form_encoding.h"
#include "engine/net/http_url.h"

using engine::HttpUrl;

namespace {

struct UrlCase {
    const char* address;
    bool valid;
    const char* origin;
    const char* target;
};

class UrlParsing : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlParsing, SplitsOrRefuses) {
    const auto url = HttpUrl::parse(GetParam().address);
    ASSERT_EQ(url.has_value(), GetParam().valid) << GetParam().address;
    // A refused address has no parts to compare, so its row leaves origin and target blank.
    if (!url) return;
    EXPECT_EQ(url->origin(), GetParam().origin);
    EXPECT_EQ(url->target, GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlParsing,
    ::testing::Values(UrlCase{"https://Api.Example.test/v1/login.php", true, "https://api.example.test:443", "/v1/login.php"},
                      UrlCase{"http://127.0.0.1:8080", true, "http://127.0.0.1:8080", "/"},
                      UrlCase{"HTTP://h?x=1#frag", true, "http://h:80", "/?x=1"},
                      UrlCase{"https://[::1]:9443/mp3/a.mp3", true, "https://[::1]:9443", "/mp3/a.mp3"},
                      UrlCase{"ftp://host/file", false, "", ""}, UrlCase{"https:///path", false, "", ""},
                      UrlCase{"http://host:0/", false, "", ""}, UrlCase{"http://host:65536/", false, "", ""},
                      UrlCase{"http://host:8a/", false, "", ""}, UrlCase{"http://user:pw@host/", false, "", ""},
                      UrlCase{"http://host/a b", false, "", ""},
                      UrlCase{"http://host/x\r\nX-Injected: 1", false, "", ""}, UrlCase{"host/path", false, "", ""}));

TEST(HttpUrl, LoopbackHosts) {
    for (const char* address : {"https://127.0.0.1/", "https://127.1.2.3:1/", "https://localhost/", "https://[::1]/"})
        EXPECT_TRUE(HttpUrl::parse(address)->isLoopback()) << address;
    for (const char* address : {"https://128.0.0.1/", "https://example.test/", "https://localhost.example.test/"})
        EXPECT_FALSE(HttpUrl::parse(address)->isLoopback()) << address;
}

TEST(FormEncoding, EscapesEverythingButUnreservedCharacters) {
    EXPECT_EQ(engine::percentEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(engine::percentEncode("a+b/c=="), "a%2Bb%2Fc%3D%3D");
    // Escaping works on UTF-8 bytes, so `ç` gives two escapes, C3 and A7.
    EXPECT_EQ(engine::percentEncode("ç &"), "%C3%A7%20%26");
    EXPECT_EQ(engine::encodeForm({{"data", "x+y"}, {"b", ""}, {"a", "1"}}), "data=x%2By&b=&a=1");
}

}  // namespace
