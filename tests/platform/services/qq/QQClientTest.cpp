/*
 * Tests the qq Api and LoginSession against Peer, whose static state the fixture resets before and
 * after each test. Sends get their result code at once and are logged in Peer's outbox. Replies
 * come back as URLs that Peer builds and Api::handleUrl or LoginSession::handleUrl parse, and they
 * reach a RecordingTarget that logs each callback as a line of text. A session from registerApp
 * must exist before sends or replies are accepted, and a login reply is taken only after
 * authorize.
 */
#include "platform/core/RunLoop.h"
#include "platform/services/qq/Api.h"
#include "platform/services/qq/LoginSession.h"
#include "platform/services/qq/Peer.h"
#include "tests/fixtures/TestEnvironment.h"

#include <gtest/gtest.h>

using qq::Api;
using qq::LoginSession;
using qq::Peer;

namespace {

// Implements both delegate interfaces, so one object serves the session and handleUrl; events
// keeps the order of callbacks, and the optionals keep the last response and user info.
struct RecordingTarget : qq::ApiDelegate, qq::SessionDelegate {
    std::vector<std::string> events;
    std::optional<qq::ResponseFromQQ> response;
    std::optional<qq::ApiResponse> userInfo;

    void didReceiveRequestFromQQ(const qq::RequestFromQQ& r) override {
        events.push_back("request " + std::to_string(r.type));
    }
    void didReceiveResponseFromQQ(const qq::ResponseFromQQ& r) override {
        events.push_back("response");
        response = r;
    }
    void sessionDidLogIn() override { events.push_back("logged in"); }
    void sessionDidNotLogIn(bool cancelled) override {
        events.push_back(cancelled ? "cancelled" : "not logged in");
    }
    void sessionDidLogOut() override { events.push_back("logged out"); }
    void didReceiveUserInfoResponse(const qq::ApiResponse& r) override {
        events.push_back("user info");
        userInfo = r;
    }
};

class QQClientTest : public testing_support::TestEnvironment {
protected:
    QQClientTest() { Peer::resetForTesting(); }
    ~QQClientTest() override { Peer::resetForTesting(); }

    // Gives the session the shared target as its delegate; tests hold the returned session in a
    // local for their whole body.
    std::shared_ptr<LoginSession> registerApp() { return LoginSession::create("1104", target); }
    // Turns one of Peer's optional URL strings into a URL; value() throws if Peer gave none, so
    // tests call it only after registering.
    static core::URL url(const std::optional<std::string>& text) {
        return *core::URL::withString(text.value());
    }

    std::shared_ptr<RecordingTarget> target = std::make_shared<RecordingTarget>();
};

// Uses the same bytes for the image and its thumbnail; empty bytes give a message with no content.
qq::SendMessageRequest image(std::string_view bytes) {
    auto data = core::Data::fromString(bytes);
    return {qq::ImageObject{data, data, "", ""}};
}

} // namespace

TEST_F(QQClientTest, ASendIsAnsweredAtOnceWithAResultCode) {
    qq::SendMessageRequest text{qq::TextObject{"hi"}};
    qq::SendMessageRequest news{qq::MediaObject{}};
    // Before any login object exists the app is not registered.
    EXPECT_EQ(Api::sendToQQ(text), Api::AppNotRegistered);
    auto session = registerApp();
    // A registered app with QQ not installed gets NotInstalled; the table's codes apply only after
    // setQQInstalled.
    EXPECT_EQ(Api::sendToQQ(text), Api::NotInstalled);
    Peer::setQQInstalled(true);

    struct Case {
        bool toQZone;
        qq::SendMessageRequest request;
        std::int32_t code;
    };
    // QZone refuses a text alone or an image alone but takes a media object; an empty image is
    // refused to either destination as MissingContent.
    const Case cases[] = {
        {false, text, Api::Sent},
        {false, image("GIF89a"), Api::Sent},
        {false, image(""), Api::MissingContent},
        {true, text, Api::QZoneTakesNoTextAlone},
        {true, image("GIF89a"), Api::QZoneTakesNoImageAlone},
        {true, news, Api::Sent},
    };
    for (auto& c : cases) {
        auto code = c.toQZone ? Api::sendToQZone(c.request) : Api::sendToQQ(c.request);
        EXPECT_EQ(code, c.code);
        // Every send is logged, refused ones included, with its destination, request and code.
        auto& last = Peer::outbox().back();
        EXPECT_EQ(last.destination, c.toQZone ? Peer::Destination::QZone : Peer::Destination::QQ);
        EXPECT_EQ(last.request, c.request);
        EXPECT_EQ(last.resultCode, c.code);
    }
    // Eight entries: the six cases plus both earlier sends, so even the unregistered and the
    // not-installed sends are logged.
    EXPECT_EQ(Peer::outbox().size(), 8u);

    // The peer can make the next send answer anything, once.
    Peer::setNextResultCode(-1);
    EXPECT_EQ(Api::sendToQQ(text), -1);
    EXPECT_EQ(Api::sendToQQ(text), Api::Sent);
}

TEST_F(QQClientTest, QQsReplyReachesTheTargetThroughTheAppsURL) {
    EXPECT_EQ(Peer::sendReplyUrl(), std::nullopt); // no app registered yet
    auto session = registerApp();

    // A bare reply carries the send-message type; handleUrl returns true and hands the reply to
    // the target, with no error description.
    EXPECT_TRUE(Api::handleUrl(url(Peer::sendReplyUrl()), *target));
    ASSERT_TRUE(target->response);
    EXPECT_EQ(target->response->type, qq::ResponseFromQQ::sendMessageType);
    EXPECT_EQ(target->response->errorDescription, std::nullopt);

    // A description with non-ASCII text, spaces and an ampersand must come through the query
    // whole.
    EXPECT_TRUE(Api::handleUrl(url(Peer::sendReplyUrl("用户取消 & more")), *target));
    EXPECT_EQ(target->response->errorDescription, "用户取消 & more");

    EXPECT_TRUE(Api::handleUrl(url(Peer::requestUrl(7)), *target));
    EXPECT_EQ(target->events.back(), "request 7");
}

// Every URL here parses, yet both handlers refuse it and no callback fires; only this app's scheme
// with a response host and a numeric 32-bit type is taken.
TEST_F(QQClientTest, ForeignOrMalformedURLsAreAnsweredNoAndDeliverNothing) {
    auto session = registerApp();
    const char* cases[] = {
        "tencent9999://response?type=2",                 // another app's scheme
        "http://example.com/response?type=2",            // not QQ at all
        "tencent1104://elsewhere?type=2",                // unknown kind of reply
        "tencent1104://response",                        // no type
        "tencent1104://response?type=two",               // type not a number
        "tencent1104://response?type=99999999999",       // beyond 32 bits
        "tencent1104://response?type=2&description=%FF", // description not UTF-8
        "tencent1104:response?type=2",                   // no host
    };
    for (const char* text : cases) {
        auto parsed = core::URL::withString(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_FALSE(Api::handleUrl(*parsed, *target)) << text;
        EXPECT_FALSE(LoginSession::handleUrl(*parsed)) << text;
    }
    EXPECT_TRUE(target->events.empty());
}

// Walks one session through refused and accepted authorizations, a logout, and cancelled and
// failed browser logins, then checks the whole callback order.
TEST_F(QQClientTest, AuthorisationReturnsThroughTheLoginURL) {
    auto session = registerApp();
    EXPECT_FALSE(session->isSessionValid());
    EXPECT_FALSE(session->authorize({}, LoginSession::AuthorizeVia::QQClient));
    // A login reply nobody asked for is not taken.
    EXPECT_FALSE(LoginSession::handleUrl(url(Peer::loginSucceededUrl("token", "open", 3600))));

    ASSERT_TRUE(session->authorize({"all"}, LoginSession::AuthorizeVia::QQClient));
    EXPECT_EQ(Peer::lastAuthorizationRequest()->permissions, std::vector<std::string>{"all"});
    EXPECT_FALSE(Peer::lastAuthorizationRequest()->inWebBrowser);
    // A success must carry a token, an open identifier and a positive lifetime.
    EXPECT_FALSE(LoginSession::handleUrl(url(Peer::loginSucceededUrl("", "open", 3600))));
    EXPECT_FALSE(LoginSession::handleUrl(url(Peer::loginSucceededUrl("token", "open", 0))));
    auto reply = url(Peer::loginSucceededUrl("token", "open", 3600));
    EXPECT_TRUE(LoginSession::canHandleUrl(reply));
    EXPECT_TRUE(LoginSession::handleUrl(reply));
    EXPECT_EQ(target->events, std::vector<std::string>{"logged in"});
    EXPECT_EQ(session->accessToken(), "token");
    EXPECT_EQ(session->openId(), "open");
    EXPECT_TRUE(session->isSessionValid());

    // logout reports to the delegate it is given, here the same target.
    session->logout(target);
    EXPECT_FALSE(session->isSessionValid());
    EXPECT_EQ(target->events.back(), "logged out");

    ASSERT_TRUE(session->authorize({"all"}, LoginSession::AuthorizeVia::WebBrowser));
    // Each browser authorize is closed by one reply: a cancel reports cancelled, a failure reports
    // not logged in.
    EXPECT_TRUE(LoginSession::handleUrl(url(Peer::loginCancelledUrl())));
    ASSERT_TRUE(session->authorize({"all"}, LoginSession::AuthorizeVia::WebBrowser));
    EXPECT_TRUE(LoginSession::handleUrl(url(Peer::loginFailedUrl())));
    EXPECT_EQ(target->events,
              (std::vector<std::string>{"logged in", "logged out", "cancelled", "not logged in"}));
}

// getUserInfo needs a token, an open identifier and an expiry still to come; the answer set on
// Peer arrives only on the next main-loop turn, after exactly one request.
TEST_F(QQClientTest, UserInformationNeedsAValidLoginAndArrivesLater) {
    auto session = registerApp();
    EXPECT_FALSE(session->getUserInfo());
    session->setAccessToken("token");
    session->setOpenId("open");
    session->setExpirationDate(core::Date{1}); // long past
    EXPECT_FALSE(session->getUserInfo());
    session->setExpirationDate(core::Date{4102444800}); // 2100
    Peer::setUserInfoResponse({0, 0, std::nullopt, core::Value::Dictionary{{"nickname", "猫"}}});
    ASSERT_TRUE(session->getUserInfo());
    EXPECT_TRUE(target->events.empty());
    core::RunLoop::main().runOnce();
    EXPECT_EQ(target->events, std::vector<std::string>{"user info"});
    EXPECT_EQ(*target->userInfo->jsonResponse.find("nickname"), core::Value("猫"));
    EXPECT_EQ(Peer::userInfoRequestCount(), 1);
}

// Each check follows its own Peer flag: marking QQ installed does not mark QZone installed, and
// single sign-on is reported per app.
TEST_F(QQClientTest, InstalledAndSingleSignOnChecksFollowThePeer) {
    EXPECT_FALSE(LoginSession::isQQInstalled());
    EXPECT_FALSE(LoginSession::isQZoneInstalled());
    Peer::setQQInstalled(true);
    Peer::setQZoneSupportsSingleSignOn(true);
    EXPECT_TRUE(LoginSession::isQQInstalled());
    EXPECT_FALSE(LoginSession::isQZoneInstalled());
    EXPECT_FALSE(LoginSession::isQQSupportingSingleSignOn());
    EXPECT_TRUE(LoginSession::isQZoneSupportingSingleSignOn());
}
