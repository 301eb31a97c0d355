// The "data" field out of url-encoded and multipart bodies.
#include <gtest/gtest.h>

#include "server/form_fields.h"

namespace vorn::server {
namespace {

// Names and values are both decoded: "%2B" becomes "+", a bare "+" becomes a space, and "da%74a"
// is "data". The first of two fields wins. A field without "=" is present but empty, unlike a
// missing one, which gives nullopt.
TEST(FormFields, UrlEncoded) {
    const char* type = "application/x-www-form-urlencoded";
    EXPECT_EQ(formDataField(type, "data=a%2Bb%3D%3D+c"), "a+b== c");
    EXPECT_EQ(formDataField(type, "other=1&data=x&data=y"), "x");
    EXPECT_EQ(formDataField(type, "da%74a=z"), "z");
    EXPECT_EQ(formDataField(type, "data"), "");
    // An empty content type is read as url-encoded, and broken escapes stay as they are.
    EXPECT_EQ(formDataField("", "data=%zz%4"), "%zz%4");
    EXPECT_EQ(formDataField(type, "database=1&xdata=2"), std::nullopt);
    EXPECT_EQ(formDataField(type, ""), std::nullopt);
}

// Multipart values are taken literally, so "+%41" is not decoded. The line break before the
// closing boundary belongs to the boundary and not to the value.
TEST(FormFields, Multipart) {
    const std::string body =
        "--XyZ\r\nContent-Disposition: form-data; name=\"other\"\r\n\r\nnot this\r\n"
        "--XyZ\r\ncontent-disposition: form-data; name=\"data\"\r\nContent-Type: text/plain\r\n"
        "\r\nline one\r\nline two+%41\r\n--XyZ--\r\n";
    EXPECT_EQ(formDataField("multipart/form-data; boundary=XyZ", body), "line one\r\nline two+%41");
    EXPECT_EQ(formDataField("Multipart/Form-Data; boundary=\"XyZ\"", body),
              "line one\r\nline two+%41");
    EXPECT_EQ(formDataField("multipart/form-data; boundary=Other", body), std::nullopt);
    EXPECT_EQ(formDataField("multipart/form-data", body), std::nullopt);
    // A part that never ends is no field.
    EXPECT_EQ(formDataField("multipart/form-data; boundary=XyZ",
                            "--XyZ\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\nopen"),
              std::nullopt);
}

// With false a "+" stays a plus. Decoding happens once: "%252e" becomes "%2e", not a dot.
TEST(FormFields, PercentDecodingOfPaths) {
    EXPECT_EQ(percentDecoded("/mp3/a%20b+c", false), "/mp3/a b+c");
    EXPECT_EQ(percentDecoded("/mp3/%252e", false), "/mp3/%2e");
    EXPECT_EQ(percentDecoded("%", false), "%");
    EXPECT_EQ(percentDecoded("%4", false), "%4");
    EXPECT_EQ(percentDecoded("%41", false), "A");
}

}  // namespace
}  // namespace vorn::server
