/*
 * Checks WBRequest's text helpers and the bodies and console lines it produces: percent-escaping,
 * form text, GET URLs, callback-parameter lookup, multipart and form bodies, key=value reply
 * parsing and credential masking in logged responses. Each test builds a default or factory-made
 * request, calls one routine and compares exact strings, so a changed separator, escape or log
 * wording fails here. The fixture captures console output around every test, and the logging tests
 * open a second capture of their own to read lines back.
 */
#include "share/WBRequest.h"

#include "platform/gfx/ImageEncoder.h"
#include "share/ShareNotice.h"
#include "tests/fixtures/LogCapture.h"
#include "tests/fixtures/ValuePrinter.h"

#include <gtest/gtest.h>

using core::Value;

namespace {

// The class's own boundary, spliced into expected multipart bodies so they follow it instead of
// repeating its text.
const std::string B = WBRequest::multipartBoundary;

// A one-pixel image value: form text drops it, and a multipart body encodes it as a PNG file part.
std::shared_ptr<gfx::Image> redPixel() {
    return gfx::Image::fromPixels(1, 1, {0xFFFF0000u});
}

// Parsing writes to the console; keep it off the test output.
class WBRequestTest : public ::testing::Test {
protected:
    testing_support::LogCapture console;
};

} // namespace

// Only ASCII letters, digits and - _ . ~ pass through; every other byte, '%' included, becomes %XX
// in upper-case hex. A multi-byte character escapes byte by byte, so the one CJK character gives
// three escapes, and empty input stays empty.
TEST_F(WBRequestTest, EscapingLeavesOnlyLettersDigitsAndFourMarks) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"azAZ09-_.~", "azAZ09-_.~"},
        {"x y", "x%20y"},
        {"=,!$&'()*+;@?#:/", "%3D%2C%21%24%26%27%28%29%2A%2B%3B%40%3F%23%3A%2F"},
        {"\n\t\"<>", "%0A%09%22%3C%3E"},
        {"{}|\\^`[]", "%7B%7D%7C%5C%5E%60%5B%5D"},
        {"100%", "100%25"},
        {"猫", "%E7%8C%AB"},
        {"", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(WBRequest::getURLEncodedString(c.in), c.out) << c.in;
}

// Only string values reach the text: number, data and image values vanish, so a dictionary of
// non-strings gives the same empty text as an empty one. Values are escaped but keys are not, so
// key "k=" with value "v&w" yields "k==v%26w".
TEST_F(WBRequestTest, FormTextCarriesOnlyStringValuesWithKeysAsTheyAre) {
    WBRequest::Params params{
        {"a", Value("x y")},  {"count", Value(5)},     {"file", Value(core::Data::fromString("b"))},
        {"k=", Value("v&w")}, {"picture", redPixel()},
    };
    EXPECT_EQ(WBRequest::stringFromDictionary(params), "a=x%20y&k==v%26w");
    EXPECT_EQ(WBRequest::stringFromDictionary({}), "");
    EXPECT_EQ(WBRequest::stringFromDictionary({{"n", Value(1)}}), "");
}

// Parameters join the URL only when the method is exactly "GET"; "get", POST or no method leave it
// as given. The joiner is '?' unless the URL already has one, then '&', and it is added even with
// no parameters.
TEST_F(WBRequestTest, OnlyAGetCarriesItsParametersInTheURL) {
    WBRequest::Params one{{"a", Value("x y")}};
    struct Case {
        const char* url;
        WBRequest::Params params;
        std::optional<std::string> method;
        const char* result;
    };
    const Case cases[] = {
        {"http://h/p", one, "GET", "http://h/p?a=x%20y"},
        {"http://h/p", {}, "GET", "http://h/p?"},
        {"http://h/p?z=1", one, "GET", "http://h/p?z=1&a=x%20y"},
        {"http://h/p?z=1", {}, "GET", "http://h/p?z=1&"},
        {"http://h/p", one, "POST", "http://h/p"},
        {"http://h/p", one, "get", "http://h/p"},
        {"http://h/p", one, std::nullopt, "http://h/p"},
    };
    for (auto& c : cases)
        EXPECT_EQ(WBRequest::serializeURL_params_httpMethod(c.url, c.params, c.method), c.result)
            << c.url << " " << c.method.value_or("(none)");
}

// The name may carry its trailing '=' or not, and matches at the start or after '?', '&' or '#'.
// Only the first place "code=" occurs is tried: in "mycode=1&code=2" that is inside "mycode", so
// there is no answer though a whole "code=2" follows. The value runs to the next '&' or the end
// and is percent-decoded; a malformed escape, a lone trailing '%' or bytes that are not UTF-8 give
// no value, while an empty value gives "".
TEST_F(WBRequestTest, ParameterValuesAreReadFromTheFirstWholeOccurrence) {
    struct Case {
        const char* url;
        const char* name;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"https://h/cb?code=abc&state=1", "code", "abc"},
        {"https://h/cb?code=abc&state=1", "code=", "abc"},
        {"https://h/cb?state=1&code=abc", "code", "abc"},
        {"https://h/cb#code=abc", "code", "abc"},
        {"code=abc&x=1", "code", "abc"},
        {"https://h/cb?mycode=1&code=2", "code", std::nullopt},
        {"https://h/cb?state=1", "code", std::nullopt},
        {"https://h/cb?code=", "code", ""},
        {"https://h/cb?code=%E7%8C%AB%20x", "code", "猫 x"},
        {"https://h/cb?code=%zz", "code", std::nullopt},
        {"https://h/cb?code=%FF", "code", std::nullopt},
        {"https://h/cb?code=50%", "code", std::nullopt},
    };
    for (auto& c : cases)
        EXPECT_EQ(WBRequest::getParamValueFromUrl_paramName(c.url, c.name), c.value)
            << c.url << " " << c.name;
}

// The plain factory copies its arguments, turns JSON parsing on and sets the share type; the
// access-token factory also adds an "access_token" entry, even to empty parameters. A default
// request has no URL or method, zero type fields, parsing off and a timeout of 180.
TEST_F(WBRequestTest, FactoriesFillTheRecordAndAddTheAccessToken) {
    auto delegate = std::make_shared<WBRequestDelegate>();
    auto request = WBRequest::requestWithURL_httpMethod_params_postDataType_httpHeaderFields_delegate(
        "http://h/p", "POST", {{"a", Value("1")}}, WBRequestPostDataTypeForm, {{"X-A", "b"}}, delegate);
    EXPECT_EQ(request->url(), "http://h/p");
    EXPECT_EQ(request->httpMethod(), "POST");
    EXPECT_EQ(request->postDataType(), WBRequestPostDataTypeForm);
    EXPECT_EQ(request->httpHeaderFields(), (WBRequest::HeaderFields{{"X-A", "b"}}));
    EXPECT_EQ(request->delegate().lock(), delegate);
    EXPECT_TRUE(request->isJSONParse());
    EXPECT_EQ(request->wbRequesetType(), WBRequestTypeShare);

    auto withToken =
        WBRequest::requestWithAccessToken_url_httpMethod_params_postDataType_httpHeaderFields_delegate(
            "tok", "http://h/p", "GET", {{"a", Value("1")}}, WBRequestPostDataTypeNone, {}, {});
    EXPECT_EQ(withToken->params(), (WBRequest::Params{{"a", Value("1")}, {"access_token", Value("tok")}}));
    auto onlyToken =
        WBRequest::requestWithAccessToken_url_httpMethod_params_postDataType_httpHeaderFields_delegate(
            "tok", "http://h/p", "GET", {}, WBRequestPostDataTypeNone, {}, {});
    EXPECT_EQ(onlyToken->params(), (WBRequest::Params{{"access_token", Value("tok")}}));

    WBRequest plain;
    EXPECT_EQ(plain.url(), std::nullopt);
    EXPECT_EQ(plain.httpMethod(), std::nullopt);
    EXPECT_TRUE(plain.params().empty());
    EXPECT_EQ(plain.postDataType(), 0);
    EXPECT_FALSE(plain.isJSONParse());
    EXPECT_EQ(plain.wbRequesetType(), 0);
    EXPECT_EQ(plain.timeoutInterval(), 180);
}

// Plain fields come first, file parts after: the string and the number (written "5") as name-only
// parts, then the image as PNG with image/png and the raw bytes as content/unknown, both named
// "file.png". Each part opens with "--" and the boundary plus CRLF; the body ends "--" boundary
// "--" CRLF, and with no parameters only that line remains.
TEST_F(WBRequestTest, TheMultipartBodyPutsFieldsFirstThenFilesBetweenDelimiters) {
    auto image = redPixel();
    auto png = gfx::ImageEncoder::png(*image);
    ASSERT_TRUE(png);
    WBRequest request;
    request.setPostDataType(WBRequestPostDataTypeMultipart);
    request.setParams({
        {"a_picture", image},
        {"b_name", Value("猫")},
        {"c_raw", Value(core::Data("\x00\x01", 2))},
        {"d_count", Value(5)},
    });
    std::string expected =
        "--" + B + "\r\n" + "Content-Disposition: form-data; name=\"b_name\"\r\n\r\n猫" + "\r\n--" + B +
        "\r\n" + "Content-Disposition: form-data; name=\"d_count\"\r\n\r\n5" + "\r\n--" + B + "\r\n" +
        "Content-Disposition: form-data; name=\"a_picture\"; filename=\"file.png\"\r\n"
        "Content-Type: image/png\r\nContent-Transfer-Encoding: binary\r\n\r\n" +
        std::string(png->view()) + "\r\n--" + B + "\r\n" +
        "Content-Disposition: form-data; name=\"c_raw\"; filename=\"file.png\"\r\n"
        "Content-Type: content/unknown\r\nContent-Transfer-Encoding: binary\r\n\r\n" +
        std::string("\x00\x01", 2) + "\r\n--" + B + "--\r\n";
    EXPECT_EQ(request.postBody().view(), expected);

    request.setParams({});
    EXPECT_EQ(request.postBody().view(), "--" + B + "--\r\n");
}

// A form body is the stringFromDictionary text, so the number is dropped; any other post type,
// whether 0, 3 or negative, yields an empty body.
TEST_F(WBRequestTest, OnlyFormAndMultipartHaveABody) {
    WBRequest request;
    request.setParams({{"a", Value("x y")}, {"n", Value(1)}});
    request.setPostDataType(WBRequestPostDataTypeForm);
    EXPECT_EQ(request.postBody().view(), "a=x%20y");
    for (WBRequestPostDataType other : {0, 3, -1}) {
        request.setPostDataType(other);
        EXPECT_TRUE(request.postBody().empty()) << other;
    }
}

// Each '&'-separated piece needs exactly one '='; an empty text, a bare key, a second '=', or an
// empty piece from a leading, trailing or doubled '&' rejects the whole text. A repeated key keeps
// its last value, and values stay percent-encoded.
TEST_F(WBRequestTest, KeyValueTextSplitsIntoExactPairs) {
    WBRequest request;
    EXPECT_EQ(request.parseTheBackString("a=1&b=2&a=3"), (Value::Dictionary{{"a", "3"}, {"b", "2"}}));
    EXPECT_EQ(request.parseTheBackString("a=%20"), (Value::Dictionary{{"a", "%20"}}));
    EXPECT_EQ(request.parseTheBackString("a="), (Value::Dictionary{{"a", ""}}));
    for (const char* bad : {"", "a", "a=1&b", "a=b=c", "a=1&", "&a=1", "a=1&&b=2"})
        EXPECT_EQ(request.parseTheBackString(bad), std::nullopt) << bad;
}

// The error slot is optional: with null the parsed value still comes back. A non-UTF-8 body fails
// in both modes, its error carrying ShareNotice::failureCode in JSON mode and a fixed reason text
// in key=value mode.
TEST_F(WBRequestTest, ParsingWithoutAnErrorSlotStillAnswersTheResult) {
    WBRequest request;
    request.setIsJSONParse(true);
    auto body = core::Data::fromString(R"({"error_code": 1})");
    EXPECT_EQ(request.parseJSONData_error(body, nullptr), Value(Value::Dictionary{{"error_code", 1}}));
    std::optional<core::Error> error;
    // A response that is not UTF-8 is no text at all.
    EXPECT_EQ(request.parseJSONData_error(core::Data::fromString("[\"\xff\"]"), &error), std::nullopt);
    EXPECT_EQ(error->code(), ShareNotice::failureCode);
    request.setIsJSONParse(false);
    error.reset();
    EXPECT_EQ(request.parseJSONData_error(core::Data::fromString("a=\xff"), &error), std::nullopt);
    EXPECT_EQ(*error->userInfo().find(ShareNotice::reasonKey), Value("数据格式错误"));
}

// A JSON parse logs three lines (raw text, pretty-printed result, parse error or "<null>") and a
// key=value parse logs one array of pairs, so 3 + 3 + 1 = 7. The token value reads "<redacted>"
// everywhere while "expires_in" stays readable.
TEST_F(WBRequestTest, TheConsoleShowsTheResponseWithCredentialsMasked) {
    testing_support::LogCapture log;
    WBRequest request;
    request.setIsJSONParse(true);
    request.parseJSONData_error(core::Data::fromString(R"({"access_token": "S3CRET", "n": 1})"), nullptr);
    request.parseJSONData_error(core::Data::fromString("[1"), nullptr);
    request.setIsJSONParse(false);
    request.parseJSONData_error(core::Data::fromString("access_token=S3CRET&expires_in=7776000"), nullptr);

    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], R"(dataString = {"access_token": "<redacted>", "n": 1})");
    EXPECT_EQ(lines[1], "json result = {\n    access_token = \"<redacted>\";\n    n = 1;\n}");
    EXPECT_EQ(lines[2], "parseErrpr = <null>");
    EXPECT_EQ(lines[3], "dataString = [1");
    EXPECT_EQ(lines[4], "json result = <null>");
    EXPECT_NE(lines[5].find("parseErrpr = "), std::string::npos);
    EXPECT_NE(lines[5], "parseErrpr = <null>");
    EXPECT_EQ(lines[6], "array1 = (\n    \"access_token=<redacted>\",\n    \"expires_in=7776000\"\n)");
    for (auto& line : lines)
        EXPECT_EQ(line.find("S3CRET"), std::string::npos) << line;
}

// Masking follows the parsed structure, not one spelling: JSON keys count once decoded, however
// they are escaped or spaced, and a key=value pair loses its whole value.
TEST_F(WBRequestTest, CredentialsAreMaskedWhateverTheirSpelling) {
    // Each case must hide both S3CRET and TAIL, so masking runs past the comma to the pair's end;
    // the kept part shows the line was not wiped, and "<redacted>" shows masking happened rather
    // than the line vanishing.
    struct Case {
        bool json;
        const char* response;
        const char* kept; // a part that is no secret and still shows
    } cases[] = {
        {true, "{\"access_token\":\n\"S3CRET\"}", "access_token"},
        {true, "{\"access_token\"\r\n:\"S3CRET\"}", "access_token"},
        {true, R"({"access\u005ftoken":"S3CRET", "n": 1})", "\"n\": 1"},
        {true, R"({"refresh_token": {"v": ["S3CRET"]}, "n": 2})", "\"n\": 2"},
        {true, R"({"note": "access_token=S3CRET,TAIL&x=1"})", "x=1"},
        {true, R"([{"data": "{\"refresh_token\":\"S3CRET\"}"}])", "data"},
        {true, R"({"access_token": "S3CRET)", "access_token"},
        {false, "access_token=S3CRET,TAIL", "access_token="},
        {false, "expires_in=1&access_token=S3CRET,TAIL&x=y", "expires_in=1"},
        {false, "access%5Ftoken=S3CRET", "access%5Ftoken="},
        {false, " refresh_token =S3CRET&x=y", "x=y"},
    };
    for (auto& c : cases) {
        testing_support::LogCapture log;
        WBRequest request;
        request.setIsJSONParse(c.json);
        request.parseJSONData_error(core::Data::fromString(c.response), nullptr);
        std::string all;
        for (auto& line : log.lines())
            all += line + "\n";
        EXPECT_EQ(all.find("S3CRET"), std::string::npos) << all;
        EXPECT_EQ(all.find("TAIL"), std::string::npos) << all;
        EXPECT_NE(all.find(c.kept), std::string::npos) << all;
        EXPECT_NE(all.find("<redacted>"), std::string::npos) << all;
    }
}
