/*
 * Tests the WeChat client API against the static Peer test double. The cases cover which app
 * identifiers registration accepts, the rule that sends go through only when the app is registered
 * and WeChat is installed and supports the API, what the outbox records, and how incoming URLs are
 * parsed into requests and responses for a delegate. Peer's state lives outside the fixture, so
 * the fixture resets it at both ends of each test. The handle helper turns text into a core::URL
 * and passes it to Api::handleOpenUrl with a RecordingTarget, which keeps each delivery in arrival
 * order.
 */
#include "platform/services/wechat/Api.h"
#include "platform/services/wechat/Peer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using wechat::Api;
using wechat::Peer;
using wechat::RequestFromWeChat;
using wechat::ResponseFromWeChat;

namespace {

// Keeps requests and responses in separate vectors so tests can index each by arrival order;
// deliveries() adds both counts to show that nothing at all was delivered.
struct RecordingTarget : wechat::ApiDelegate {
    std::vector<RequestFromWeChat> requests;
    std::vector<ResponseFromWeChat> responses;

    void didReceiveRequest(const RequestFromWeChat& request) override { requests.push_back(request); }
    void didReceiveResponse(const ResponseFromWeChat& response) override { responses.push_back(response); }
    std::size_t deliveries() const { return requests.size() + responses.size(); }
};

class WeChatClientTest : public ::testing::Test {
protected:
    // Peer is reached only through static calls, so resetting in both constructor and destructor
    // stops a registration, install flag or record from one test reaching the next.
    WeChatClientTest() { Peer::resetForTesting(); }
    ~WeChatClientTest() override { Peer::resetForTesting(); }

    // An ASSERT failing inside this void helper leaves only the helper, not the calling test.
    void registerAndInstall() {
        ASSERT_TRUE(Api::registerApp(appId));
        Peer::setInstalled(true);
        Peer::setApiSupported(true);
    }
    // A false result covers both text that is not a URL and a URL the client refuses, so callers
    // cannot tell which happened.
    bool handle(const std::string& text) {
        auto url = core::URL::withString(text);
        return url && Api::handleOpenUrl(*url, target);
    }

    const std::string appId = "wx0123456789abcdef";
    RecordingTarget target;
};

// The braced fields are, in order, no text, textOnly false, the media message and the chat scene,
// which is the order the outbox test reads them back in.
wechat::SendMessageRequest emoticonRequest() {
    auto message = std::make_shared<wechat::MediaMessage>();
    message->setThumbData(core::Data::fromString("thumb"));
    message->setMediaObject(wechat::EmoticonObject{core::Data::fromString("GIF89a...")});
    return {std::nullopt, false, message, wechat::SendMessageRequest::chatScene};
}

} // namespace

TEST_F(WeChatClientTest, RegistrationTakesOnlyAnIdentifierThatCanBeAURLScheme) {
    // Each refused identifier must leave registeredAppId empty, not just return false.
    for (const char* bad : {"", "4f8a", "wx 4f8a", "wx/4f8a", "wx:1", "微信"}) {
        EXPECT_FALSE(Api::registerApp(bad)) << bad;
        EXPECT_EQ(Peer::registeredAppId(), std::nullopt) << bad;
    }
    EXPECT_TRUE(Api::registerApp(appId));
    EXPECT_EQ(Peer::registeredAppId(), appId);
    // A refused identifier leaves the registration as it was.
    EXPECT_FALSE(Api::registerApp("bad id"));
    EXPECT_EQ(Peer::registeredAppId(), appId);
}

TEST_F(WeChatClientTest, WeChatTakesMessagesOnlyWhenRegisteredInstalledAndSupporting) {
    struct Case {
        bool registered, installed, supported, taken;
    };
    // Each of the first three rows drops exactly one condition, and only the row with all three
    // true expects the message to be taken.
    const Case cases[] = {{false, true, true, false},
                          {true, false, true, false},
                          {true, true, false, false},
                          {true, true, true, true}};
    for (auto& c : cases) {
        // The fixture resets only once per test, so without this reset the outbox counts from
        // earlier rows would add up.
        Peer::resetForTesting();
        if (c.registered)
            Api::registerApp(appId);
        Peer::setInstalled(c.installed);
        Peer::setApiSupported(c.supported);
        // Both flags are reported as set even in the unregistered row, so they do not depend on
        // registration.
        EXPECT_EQ(Api::isInstalled(), c.installed);
        EXPECT_EQ(Api::isApiSupported(), c.supported);
        EXPECT_EQ(Api::sendRequest(emoticonRequest()), c.taken);
        EXPECT_EQ(Api::sendResponse({"hello", true}), c.taken);
        EXPECT_EQ(Peer::outbox().size(), c.taken ? 1u : 0u);
        EXPECT_EQ(Peer::responses().size(), c.taken ? 1u : 0u);
    }
}

TEST_F(WeChatClientTest, TheOutboxKeepsTheWholeRequest) {
    registerAndInstall();
    auto request = emoticonRequest();
    request.text = "看";
    request.scene = wechat::SendMessageRequest::timelineScene;
    ASSERT_TRUE(Api::sendRequest(request));
    ASSERT_EQ(Peer::outbox().size(), 1u);
    auto& sent = Peer::outbox()[0];
    EXPECT_EQ(sent.text, "看");
    EXPECT_FALSE(sent.textOnly);
    // Setting timelineScene comes back as scene 1, so this test pins that constant's value.
    EXPECT_EQ(sent.scene, 1);
    ASSERT_TRUE(sent.message);
    // The message is compared by value, and the thumbnail bytes are checked separately.
    EXPECT_EQ(*sent.message, *request.message);
    EXPECT_EQ(sent.message->thumbData(), core::Data::fromString("thumb"));

    EXPECT_TRUE(Api::sendResponse({"答", true}));
    EXPECT_EQ(Peer::responses(), (std::vector<wechat::TextResponse>{{"答", true}}));
}

// This test never registers, so openApp depends only on the installed flag.
TEST_F(WeChatClientTest, OpeningWeChatNeedsItInstalled) {
    EXPECT_FALSE(Api::openApp());
    Peer::setInstalled(true);
    EXPECT_TRUE(Api::openApp());
    EXPECT_EQ(Peer::openCount(), 1);
}

// Peer builds no reply URL before registration, and a URL using the identifier's scheme is still
// refused and delivers nothing.
TEST_F(WeChatClientTest, NoReturningURLExistsBeforeRegistration) {
    EXPECT_EQ(Peer::sendReplyUrl(0), std::nullopt);
    EXPECT_EQ(Peer::contentRequestUrl(), std::nullopt);
    EXPECT_FALSE(handle("wx0123456789abcdef://response?type=send&code=0"));
    EXPECT_EQ(target.deliveries(), 0u);
}

// No time is advanced between handle and the checks, so delivery to the target happens inside
// handleOpenUrl. The text holds &, % and = so the round trip must keep query delimiters and
// percent signs intact.
TEST_F(WeChatClientTest, RepliesArriveBeforeTheURLCallReturns) {
    registerAndInstall();
    const std::string text = "用户取消 & 100% = 失败";
    EXPECT_TRUE(handle(*Peer::sendReplyUrl(-2, text)));
    EXPECT_TRUE(handle(*Peer::sendReplyUrl(0)));
    EXPECT_TRUE(handle(*Peer::authorizationReplyUrl(-4, "denied")));
    ASSERT_EQ(target.responses.size(), 3u);
    EXPECT_EQ(target.responses[0].kind, ResponseFromWeChat::Kind::SendMessage);
    EXPECT_EQ(target.responses[0].errorCode, -2);
    EXPECT_EQ(target.responses[0].errorString, text);
    EXPECT_EQ(target.responses[1].errorCode, 0);
    // A success code with no text gives an absent errorString, not an empty one.
    EXPECT_EQ(target.responses[1].errorString, std::nullopt);
    EXPECT_EQ(target.responses[2].kind, ResponseFromWeChat::Kind::Authorization);
    EXPECT_EQ(target.responses[2].errorCode, -4);
}

TEST_F(WeChatClientTest, WeChatsRequestsArriveWithTheirMessage) {
    registerAndInstall();
    EXPECT_TRUE(handle(*Peer::contentRequestUrl()));
    EXPECT_TRUE(handle(*Peer::showMessageRequestUrl("标题", "a&b=c", "<xml>x</xml>")));
    // A show request with every field absent still carries a message, only with an absent title.
    EXPECT_TRUE(handle(*Peer::showMessageRequestUrl(std::nullopt, std::nullopt, std::nullopt)));
    EXPECT_TRUE(handle(*Peer::launchRequestUrl()));
    ASSERT_EQ(target.requests.size(), 4u);
    EXPECT_EQ(target.requests[0].kind, RequestFromWeChat::Kind::Content);
    // A content request carries no message at all.
    EXPECT_EQ(target.requests[0].message, nullptr);
    EXPECT_EQ(target.requests[0].className(), "ContentRequest");

    auto& show = target.requests[1];
    EXPECT_EQ(show.kind, RequestFromWeChat::Kind::ShowMessage);
    EXPECT_EQ(show.className(), "ShowMessageRequest");
    ASSERT_TRUE(show.message);
    EXPECT_EQ(show.message->title(), "标题");
    EXPECT_EQ(show.message->description(), "a&b=c");
    EXPECT_EQ(show.message->mediaObject(),
              wechat::MediaMessage::MediaObject(wechat::AppExtendObject{"<xml>x</xml>", std::nullopt}));
    ASSERT_TRUE(target.requests[2].message);
    EXPECT_EQ(target.requests[2].message->title(), std::nullopt);
    EXPECT_EQ(target.requests[3].kind, RequestFromWeChat::Kind::Launch);
    EXPECT_EQ(target.requests[3].className(), "LaunchRequest");
}

// The uppercase scheme and host are accepted, while the parameter names stay lowercase.
TEST_F(WeChatClientTest, SchemeAndHostCompareWithoutCase) {
    registerAndInstall();
    EXPECT_TRUE(handle("WX0123456789ABCDEF://RESPONSE?type=send&code=0"));
    EXPECT_EQ(target.responses.size(), 1u);
}

TEST_F(WeChatClientTest, AnyOtherURLIsAnsweredNoAndDeliversNothing) {
    registerAndInstall();
    const std::string app = appId + "://";
    const std::vector<std::string> urls = {
        "wx0000000000000000://response?type=send&code=0", // another app
        "tencent100424468://response?type=send&code=0",
        "https://example.com/response?type=send&code=0",
        app + "reply?type=send&code=0",             // unknown host
        app + "response/extra?type=send&code=0",    // a path
        app + "response?type=send&code=0#x",        // a fragment
        app + "response",                           // no parameters
        app + "response?code=0",                    // no type
        app + "response?type=send",                 // no code
        app + "response?type=send&code=",           // empty code
        app + "response?type=send&code=zero",       // not a number
        app + "response?type=send&code=1.5",        // not an integer
        app + "response?type=send&code=+1",         // a sign WeChat never writes
        app + "response?type=send&code=2147483648", // beyond 32 bits
        app + "response?type=send&code=0&code=1",   // twice
        app + "response?type=send&code=0&text=a&text=b",
        app + "response?type=send&code=0&extra=1",     // unknown parameter
        app + "response?type=share&code=0",            // unknown kind
        app + "response?type=send&code=0&text=%E7%8C", // cut-off UTF-8
        app + "response?type=send&code=0&text=%FF",    // not UTF-8
        app + "response?type=send&code=0&&",           // empty pieces
        app + "request",
        app + "request?type=other",
        app + "request?type=content&title=x", // content requests carry nothing
        app + "request?type=launch&info=x",
        app + "request?type=show&title=a&title=b",
        app + "request?type=show&picture=x",
    };
    // Asserting that each text parses puts every rejection on handleOpenUrl rather than on URL
    // parsing.
    for (auto& text : urls) {
        auto url = core::URL::withString(text);
        ASSERT_TRUE(url) << text; // well-formed URLs: the client itself must refuse them
        EXPECT_FALSE(Api::handleOpenUrl(*url, target)) << text;
    }
    // Checked after the loop, so no rejected URL delivered a partial result.
    EXPECT_EQ(target.deliveries(), 0u);
    // Text that is not a URL at all never gets this far.
    EXPECT_EQ(core::URL::withString(app + "response?type=send&code=0&text=%zz"), std::nullopt);
}
