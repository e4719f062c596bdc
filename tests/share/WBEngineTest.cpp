/*
 * Tests the defaults of the engine base class through a bare subclass. It covers the status
 * queries and URL handling, the log-in rule built from the token and the expiry, the operations
 * that report nothing, and how an error is turned into text. Each test makes its own engine, so no
 * state is shared between them.
 */
#include "share/WBEngine.h"

#include "tests/share/RecordingEngineDelegate.h"

#include <gtest/gtest.h>

namespace {

// The base is never made on its own; a bare subclass shows its defaults.
struct PlainEngine : WBEngine {
    PlainEngine() = default;
    // Passes the key, secret and URI straight to the base constructor, so the tests see exactly
    // what the base keeps.
    PlainEngine(std::optional<std::string> key, std::optional<std::string> secret,
                std::optional<std::string> uri)
        : WBEngine(std::move(key), std::move(secret), std::move(uri)) {}
};

} // namespace

// Of these, only handleUrl, handleUrl_sourceApplication and logOut answer yes. The URL scheme is
// "WB_" followed by the app key, and here there is no key.
TEST(WBEngineTest, AFreshEngineAnswersItsNeutralDefaults) {
    auto engine = std::make_shared<PlainEngine>();
    auto url = *core::URL::withString("tencent1://response?type=2");
    EXPECT_FALSE(engine->isLoggedIn());
    EXPECT_FALSE(engine->isClientInstalled());
    EXPECT_FALSE(engine->openClient());
    EXPECT_FALSE(engine->isSupportSSOAuthorize());
    EXPECT_FALSE(engine->isSupportApi());
    EXPECT_TRUE(engine->handleUrl(url));
    EXPECT_TRUE(engine->handleUrl_sourceApplication(url, "com.example"));
    EXPECT_TRUE(engine->logOut());
    EXPECT_EQ(engine->appKey(), std::nullopt);
    EXPECT_EQ(engine->type(), 0);
    EXPECT_EQ(engine->expireTime(), 0);
    EXPECT_EQ(engine->request(), nullptr);
    EXPECT_FALSE(engine->isUserExclusive());
    EXPECT_EQ(engine->urlSchemeString(), "WB_");
}

TEST(WBEngineTest, TheKeyedInitialiserKeepsWhatItIsGiven) {
    // The key is kept exactly as given, space included, so the scheme becomes "WB_12 34".
    auto engine = std::make_shared<PlainEngine>("12 34", std::nullopt, "https://example.com/cb");
    EXPECT_EQ(engine->appKey(), "12 34");
    EXPECT_EQ(engine->appSecret(), std::nullopt);
    EXPECT_EQ(engine->redirectURI(), "https://example.com/cb");
    EXPECT_FALSE(engine->isUserExclusive());
    EXPECT_EQ(engine->urlSchemeString(), "WB_12 34");
}

TEST(WBEngineTest, LoggedInMeansATokenAndAPositiveExpiryWhateverTheClockSays) {
    struct Case {
        std::optional<std::string> token;
        double expireTime;
        bool loggedIn;
    };
    // Logged in means a token is present, even an empty one, and expireTime is above zero. The
    // time is never compared with the clock, so 1, long past, still counts.
    const Case cases[] = {
        {std::nullopt, 4e9, false}, {"token", 0, false},
        {"token", -5, false},       {"token", 1, true}, // long past, still "logged in"
        {"token", 4e9, true},       {"", 10, true},
    };
    for (auto& c : cases) {
        auto engine = std::make_shared<PlainEngine>();
        engine->setAccessToken(c.token);
        engine->setExpireTime(c.expireTime);
        EXPECT_EQ(engine->isLoggedIn(), c.loggedIn) << c.token.value_or("(none)") << " " << c.expireTime;
    }
}

TEST(WBEngineTest, FollowAndCheckFollowReportNothing) {
    auto engine = std::make_shared<PlainEngine>();
    auto delegate = std::make_shared<testing_support::RecordingEngineDelegate>();
    engine->setDelegate(delegate);
    // None of these four calls reports anything to the delegate.
    engine->setFollowUserName("someone");
    engine->isFollowUserName("someone");
    engine->getUserInfo();
    engine->sendWBWithNews_description_previewImage_linkUrl("t", "d", {}, "http://example.com/");
    EXPECT_TRUE(delegate->reports.empty());
}

TEST(WBEngineTest, AnErrorReadsAsItsNoticesMessage) {
    auto engine = std::make_shared<PlainEngine>();
    // When the error's user info has WeiBoSDKErrorStr, that string is the answer. Otherwise the
    // answer is "Error Domain=<domain> Code=<code>".
    EXPECT_EQ(engine->parseErrorcodeToStringWithError(core::Error(
                  "WeiBoSDKErrorDomain", 101, core::Value::Dictionary{{"WeiBoSDKErrorStr", "发送失败"}})),
              "发送失败");
    EXPECT_EQ(engine->parseErrorcodeToStringWithError(core::Error("tencent", 7)),
              "Error Domain=tencent Code=7");
}
