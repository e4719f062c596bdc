/*
 * Tests how the TovoShareSDK facade turns engine reports (log-in states, request results, chat
 * responses and web-display requests) into calls on its delegate and lines in the log. The fixture
 * registers a QQ and a WeChat-session engine on the shared facade, fetches both engines, installs
 * a RecordingShareDelegate and then clears the log. Tests call the facade's report methods
 * directly and compare the recorded calls and log lines with what they expect. Removing a name
 * from receiver->answers, or clearing the delegate, exercises the paths where only the log, or
 * nothing at all, is left.
 */
#include "platform/services/qq/Peer.h"
#include "platform/services/wechat/Peer.h"
#include "share/ShareNotice.h"
#include "share/TovoShareSDK.h"
#include "tests/fixtures/ValuePrinter.h"
#include "tests/share/RecordingShareDelegate.h"
#include "tests/share/ShareTestEnvironment.h"

#include <gtest/gtest.h>

using core::Value;
using testing_support::RecordingShareDelegate;

namespace {

class TovoShareSDKDeliveryTest : public testing_support::ShareTestEnvironment {
protected:
    // Registration comes before getWBEgineWithType so that both engines exist when they are
    // fetched. The log is cleared last, so lines written during setup never reach a test's
    // expectations.
    TovoShareSDKDeliveryTest() {
        facade->registerShareType_withAppKey_appSecret_redirectURI(ShareTypeQQ, "1104812345", std::nullopt,
                                                                   std::nullopt);
        facade->registerShareType_withAppKey_appSecret_redirectURI(
            ShareTypeWeixinSession, "wx4f8a2c6e1b3d5079", std::nullopt, std::nullopt);
        qq = facade->getWBEgineWithType(ShareTypeQQ);
        weChat = facade->getWBEgineWithType(ShareTypeWeixinSession);
        facade->setDelegate(receiver);
        log.clear();
    }

    // std::nullopt detaches QQ's record entirely, which the routing test expects to be read as a
    // share. Any other value installs a fresh record carrying that type, so each call replaces the
    // previous record instead of changing a shared one.
    void labelQQ(std::optional<WBRequestType> type) {
        if (!type) {
            qq->setRequest(nullptr);
            return;
        }
        auto record = std::make_shared<WBRequest>();
        record->setWbRequesetType(*type);
        qq->setRequest(record);
    }

    // getInstance hands back the class-wide facade; the fixture's shared_ptr is one of its holders
    // until a test resets it.
    std::shared_ptr<TovoShareSDK> facade = TovoShareSDK::getInstance();
    // The test owns the receiver; setDelegate does not keep it alive, as the last test shows.
    std::shared_ptr<RecordingShareDelegate> receiver = std::make_shared<RecordingShareDelegate>();
    std::shared_ptr<WBEngine> qq;
    std::shared_ptr<WBEngine> weChat;
};

// Builds the dictionary sent for log-in states: an error code plus a message, for example
// notice(-3, ...) for the failure states and notice(0, ...) for log-out and log-in success.
Value notice(int code, const char* message) {
    return Value(Value::Dictionary{{"WeiBoSDKErrorCodeKey", code}, {"WeiBoSDKErrorStr", message}});
}

// Display double that offers beginToAuthorize by default and offers setWebView and endToAuthorize
// only once answersOthers is set. The lambdas capture this, so their calls land in calls for as
// long as the Display lives.
struct Display : TovoShareSDKWebDisplayProtocol {
    std::vector<std::string> calls;
    bool answersBegin = true, answersOthers = false;
    OptionalOperations optionalOperations() override {
        OptionalOperations operations;
        if (answersBegin)
            operations.beginToAuthorize = [this] { calls.push_back("begin"); };
        if (answersOthers) {
            operations.setWebView = [this](const std::shared_ptr<ui::View>&) {
                calls.push_back("setWebView");
            };
            operations.endToAuthorize = [this] { calls.push_back("end"); };
        }
        return operations;
    }
};

} // namespace

// Each of the five log-in-state reports writes exactly one log line naming its method. It is then
// delivered as onAuthorizeSuccess, even for log-out, carrying a success flag, its notice and the
// engine's type.
TEST_F(TovoShareSDKDeliveryTest, LogInStatesAreLoggedThenDeliveredWhenAnswered) {
    struct Case {
        std::function<void(TovoShareSDK&, WBEngine&)> report;
        std::string name;
        bool success;
        Value notice;
    };
    const Case cases[] = {
        {[](auto& f, auto& e) { f.onEngineAlreadyLoggedIn(e); }, "-[TovoShareSDK onEngineAlreadyLoggedIn:]",
         false, notice(-3, "请先登出！")},
        {[](auto& f, auto& e) {
             f.onEngine_didFailToLogInWithError(e, ShareNotice::failureWithMessage("x"));
         },
         "-[TovoShareSDK onEngine:didFailToLogInWithError:]", false, notice(-3, "登录失败！")},
        {[](auto& f, auto& e) { f.onEngineDidLogOut(e); }, "-[TovoShareSDK onEngineDidLogOut:]", true,
         notice(0, "登出成功！")},
        {[](auto& f, auto& e) { f.onEngineNotAuthorized(e); }, "-[TovoShareSDK onEngineNotAuthorized:]",
         false, notice(-3, "没有授权！")},
        {[](auto& f, auto& e) { f.onEngineAuthorizeExpired(e); }, "-[TovoShareSDK onEngineAuthorizeExpired:]",
         false, notice(-3, "请重新登录！")},
    };
    // Registered as QQ but switched to QZone, so the delivered type must come from the engine's
    // current type.
    qq->setType(ShareTypeQZone);
    for (auto& c : cases) {
        receiver->calls.clear();
        log.clear();
        c.report(*facade, *qq);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.name});
        ASSERT_EQ(receiver->calls.size(), 1u) << c.name;
        EXPECT_EQ(receiver->calls[0].operation, "onAuthorizeSuccess");
        EXPECT_EQ(receiver->calls[0].success, c.success) << c.name;
        EXPECT_EQ(receiver->calls[0].notice, c.notice) << c.name;
        EXPECT_EQ(receiver->calls[0].type, ShareTypeQZone);
    }

    // A receiver that does not answer the operation, or none at all: the log alone.
    receiver->answers.erase("onAuthorizeSuccess");
    receiver->calls.clear();
    // In the first pass the receiver lacks the operation. setDelegate({}) at the end of that pass
    // makes the second pass run with no delegate at all. Both passes still log one line per case,
    // 5 in all.
    for (int i = 0; i < 2; ++i) {
        log.clear();
        for (auto& c : cases)
            c.report(*facade, *qq);
        EXPECT_EQ(log.lines().size(), std::size(cases));
        EXPECT_TRUE(receiver->calls.empty());
        facade->setDelegate({});
    }
}

// Extra keys in a ShareNotice failure are merged into the log-in failure notice. A core::Error
// from another domain adds nothing, so the plain code -3 notice is left.
TEST_F(TovoShareSDKDeliveryTest, AFailedLogInPassesOnItsReason) {
    facade->onEngine_didFailToLogInWithError(*qq, ShareNotice::failure({{"WeiBoSDKErrorReson", 1}}));
    facade->onEngine_didFailToLogInWithError(*qq, core::Error("elsewhere", 7));
    ASSERT_EQ(receiver->calls.size(), 2u);
    EXPECT_EQ(receiver->calls[0].notice, Value(Value::Dictionary{{"WeiBoSDKErrorCodeKey", -3},
                                                                 {"WeiBoSDKErrorStr", "登录失败！"},
                                                                 {"WeiBoSDKErrorReson", 1}}));
    EXPECT_EQ(receiver->calls[1].notice, notice(-3, "登录失败！"));
}

// When the receiver answered the log-in, the facade also asks the QQ engine for user information.
// Here that request fails at once and arrives as a second, unsuccessful call typed QQ.
TEST_F(TovoShareSDKDeliveryTest, ALogInFetchesTheUserOnlyForAReceiverThatHeardOfIt) {
    // The QQ engine refuses (no valid login) and reports a user-information failure at once.
    facade->onEngineDidLogIn(*qq);
    EXPECT_TRUE(log.contains("-[TovoShareSDK onEngineDidLogIn:]"));
    ASSERT_EQ(receiver->calls.size(), 2u);
    EXPECT_EQ(receiver->calls[0].operation, "onAuthorizeSuccess");
    EXPECT_EQ(receiver->calls[0].notice, notice(0, "登录成功！"));
    EXPECT_EQ(receiver->calls[1].operation, "onGetUserInfoSuccess");
    EXPECT_FALSE(receiver->calls[1].success);
    EXPECT_EQ(receiver->calls[1].type, ShareTypeQQ);

    receiver->calls.clear();
    // With onAuthorizeSuccess unanswered, the user-information request is skipped altogether, not
    // just left undelivered.
    receiver->answers.erase("onAuthorizeSuccess");
    log.clear();
    facade->onEngineDidLogIn(*qq);
    EXPECT_TRUE(receiver->calls.empty());
    // No request was made: the refusal would have logged the engine out.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"-[TovoShareSDK onEngineDidLogIn:]"});
}

// Both success and failure go to the operation chosen by the QQ record's type, and the type they
// carry is the engine's current one.
TEST_F(TovoShareSDKDeliveryTest, RequestResultsAreRoutedByTheRecordsType) {
    struct Case {
        std::optional<WBRequestType> label;
        std::string operation;
    };
    const Case cases[] = {
        {WBRequestTypeCheckFollow, "onCheckFollowSuccess"},
        {WBRequestTypeFollow, "onFollowSuccess"},
        {WBRequestTypeUserInfo, "onGetUserInfoSuccess"},
        {WBRequestTypeShare, "onShareSuccess"},
        {std::nullopt, "onShareSuccess"}, // no record reads as a share
    };
    Value result(Value::Dictionary{{"nickname", "猫"}});
    auto error = ShareNotice::failureWithMessage("发送失败");
    qq->setType(ShareTypeQZone);
    for (auto& c : cases) {
        receiver->calls.clear();
        labelQQ(c.label);
        // Each case sends one success and then one failure, so calls[0] and calls[1] are in that
        // order.
        facade->onRequestResultWithEngine_requestDidSucceedWithResult(*qq, result);
        facade->onRequestResultWithEngine_requestDidFailWithError(*qq, error);
        ASSERT_EQ(receiver->calls.size(), 2u) << c.operation;
        auto& success = receiver->calls[0];
        auto& failure = receiver->calls[1];
        EXPECT_EQ(success.operation, c.operation);
        EXPECT_TRUE(success.success);
        EXPECT_EQ(success.notice, result);
        EXPECT_EQ(success.type, ShareTypeQZone);
        EXPECT_EQ(failure.operation, c.operation);
        EXPECT_FALSE(failure.success);
        // Only the notice travels on, not the error's domain or code.
        EXPECT_EQ(failure.notice, Value(Value::Dictionary{{"WeiBoSDKErrorStr", "发送失败"}}));
        // User information: the result is also the information; a failure has none.
        EXPECT_EQ(success.userInfo, c.label == WBRequestTypeUserInfo ? std::optional(result) : std::nullopt);
        EXPECT_EQ(failure.userInfo, std::nullopt);
    }
    // Known record types write nothing to the log.
    EXPECT_TRUE(log.lines().empty());
}

// The facade offers each result only to an operation the receiver answers. The heard order follows
// the fixed loop of labels, CheckFollow, Follow, UserInfo, Share, and an empty answer set hears
// nothing.
TEST_F(TovoShareSDKDeliveryTest, AReceiverHearsOnlyTheResultsItAnswers) {
    struct Case {
        std::set<std::string> answers;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {{"onFollowSuccess"}, {"onFollowSuccess"}},
        {{"onCheckFollowSuccess"}, {"onCheckFollowSuccess"}},
        {{"onShareSuccess", "onGetUserInfoSuccess"}, {"onGetUserInfoSuccess", "onShareSuccess"}},
        {{}, {}},
    };
    for (auto& c : cases) {
        receiver->calls.clear();
        receiver->answers = c.answers;
        for (WBRequestType label :
             {WBRequestTypeCheckFollow, WBRequestTypeFollow, WBRequestTypeUserInfo, WBRequestTypeShare}) {
            labelQQ(label);
            // A null result is enough here, since only the choice of operation is checked.
            facade->onRequestResultWithEngine_requestDidSucceedWithResult(*qq, std::nullopt);
        }
        std::vector<std::string> heard;
        for (auto& call : receiver->calls)
            heard.push_back(call.operation);
        EXPECT_EQ(heard, c.heard);
    }
}

// Types 7 and -1 match no request kind. Each is logged as the method header, a newline, then a
// message with the number, and is never delivered. The second runs with no delegate, so the log
// line does not depend on one.
TEST_F(TovoShareSDKDeliveryTest, AnUnknownRecordTypeIsLoggedAndDropped) {
    labelQQ(7);
    facade->onRequestResultWithEngine_requestDidSucceedWithResult(*qq, std::nullopt);
    facade->setDelegate({});
    labelQQ(-1);
    facade->onRequestResultWithEngine_requestDidFailWithError(*qq, ShareNotice::failureWithMessage("x"));
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "-[TovoShareSDK onRequestResultWithEngine:requestDidSucceedWithResult:]\n "
                               "TovoShareSDK 没有处理的情况 engine.request.wbRequesetType = 7",
                               "-[TovoShareSDK onRequestResultWithEngine:requestDidFailWithError:]\n "
                               "TovoShareSDK 没有处理的情况 engine.request.wbRequesetType = -1"}));
}

// For the WeChat engine the record's type is ignored: 7 and then UserInfo both come out as
// onShareSuccess. The failure's dictionary is passed on unchanged, and WeChat results leave no
// log, with or without a receiver.
TEST_F(TovoShareSDKDeliveryTest, WeChatsReportsAreSharesWhateverTheRecordSays) {
    auto record = std::make_shared<WBRequest>();
    record->setWbRequesetType(7);
    weChat->setRequest(record);
    weChat->setType(ShareTypeWeixinTimeline);
    Value success(Value::Dictionary{{"WeiBoSDKErrorCodeKey", 0}});
    facade->onRequestResultWithEngine_requestDidSucceedWithResult(*weChat, success);
    // The record is changed in place between the two reports, and the engine still holds the same
    // record.
    record->setWbRequesetType(WBRequestTypeUserInfo);
    facade->onRequestResultWithEngine_requestDidFailWithError(
        *weChat, ShareNotice::failure({{"WeiBoSDKErrorCodeKey", -2}}));
    ASSERT_EQ(receiver->calls.size(), 2u);
    EXPECT_EQ(receiver->calls[0].operation, "onShareSuccess");
    EXPECT_EQ(receiver->calls[0].notice, success);
    EXPECT_EQ(receiver->calls[0].type, ShareTypeWeixinTimeline);
    EXPECT_EQ(receiver->calls[1].operation, "onShareSuccess");
    EXPECT_EQ(receiver->calls[1].notice, Value(Value::Dictionary{{"WeiBoSDKErrorCodeKey", -2}}));
    EXPECT_TRUE(log.lines().empty());

    // Without a receiver: no call and no log.
    facade->setDelegate({});
    facade->onRequestResultWithEngine_requestDidSucceedWithResult(*weChat, success);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TovoShareSDKDeliveryTest, WeChatsRequestsReachTheReceiverAsTheChat) {
    // Each response line starts with 19 dashes, the method name, 17 dashes and ", ". The engine's
    // class name and the delegate's description follow; that description includes an address, so
    // lines are matched with rfind(..., 0) == 0 as a starts-with check.
    const std::string prefix =
        std::string(19, '-') + "-[TovoShareSDK onResponseToEngine:message:]" + std::string(17, '-') + ", ";
    auto message = std::make_shared<wechat::MediaMessage>();
    weChat->setType(ShareTypeWeixinTimeline);
    facade->onResponseToEngine_message(*weChat, message);
    facade->onResponseToEngine_message(*weChat, nullptr);
    ASSERT_EQ(receiver->calls.size(), 2u);
    EXPECT_EQ(receiver->calls[0].operation, "onResponseSuccess");
    EXPECT_TRUE(receiver->calls[0].success);
    EXPECT_EQ(receiver->calls[0].message, message);
    // The type delivered is always WeixinSession, even though the engine was set to Timeline.
    EXPECT_EQ(receiver->calls[0].type, ShareTypeWeixinSession);
    // A null message is still delivered, as a null message.
    EXPECT_EQ(receiver->calls[1].message, nullptr);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].rfind(prefix + "WBWXEngine, <testing_support::RecordingShareDelegate: 0x", 0),
              0u)
        << log.lines()[0];

    // Another engine's report is only logged; so is any report without a receiver.
    receiver->calls.clear();
    log.clear();
    facade->onResponseToEngine_message(*qq, message);
    facade->setDelegate({});
    facade->onResponseToEngine_message(*weChat, message);
    EXPECT_TRUE(receiver->calls.empty());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].rfind(prefix + "TencentOpenEngine, <", 0), 0u) << log.lines()[0];
    // With no delegate the description reads "<null>".
    EXPECT_EQ(log.lines()[1], prefix + "WBWXEngine, <null>");
}

// Before any display is set, these requests are dropped. Turning answersOthers on after
// setDisplayDelegate still takes effect, so the display's operations are read again at each
// request, not only when the display is set.
TEST_F(TovoShareSDKDeliveryTest, WebDisplayRequestsPassToADisplayThatAnswersThem) {
    facade->setWebView(nullptr);
    facade->beginToAuthorize();
    auto display = std::make_shared<Display>();
    facade->setDisplayDelegate(display);
    facade->setWebView(nullptr);
    facade->beginToAuthorize();
    facade->endToAuthorize();
    EXPECT_EQ(display->calls, std::vector<std::string>{"begin"});
    display->answersOthers = true;
    facade->setWebView(nullptr);
    facade->endToAuthorize();
    EXPECT_EQ(display->calls, (std::vector<std::string>{"begin", "setWebView", "end"}));
}

TEST_F(TovoShareSDKDeliveryTest, AReceiverGoneOrDestroyingTheFacadeMidReportIsSafe) {
    // Dropping the test's only reference leaves the facade holding no live receiver, so this
    // result must find nothing to call.
    receiver.reset(); // the facade never owned it
    facade->onRequestResultWithEngine_requestDidSucceedWithResult(*qq, std::nullopt);

    // A receiver that destroys the facade from inside a report: the report completes, then the
    // facade and its engines go.
    struct Destroyer : RecordingShareDelegate {
        // Answers only onShareSuccess and destroys the class-wide facade from inside that call.
        OptionalOperations optionalOperations() override {
            OptionalOperations operations;
            operations.onShareSuccess_notice_type = [](bool, const std::optional<Value>&, ShareType) {
                TovoShareSDK::destroyed();
            };
            return operations;
        }
    };
    auto destroyer = std::make_shared<Destroyer>();
    facade->setDelegate(destroyer);
    // Weak pointers watch the facade and an engine without keeping them alive.
    std::weak_ptr<TovoShareSDK> watchFacade = facade;
    std::weak_ptr<WBEngine> watchEngine = weChat;
    facade.reset();
    qq.reset();
    weChat.reset();
    // With WeChat marked as installed, the reply URL below is handled as a WeChat share result and
    // reaches the Destroyer.
    wechat::Peer::setInstalled(true);
    // Only the class holds the facade now.
    auto* raw = TovoShareSDK::getInstance().get();
    // A true result means the report ran to completion even though the facade was destroyed inside
    // it. Only afterwards do both watches find their objects gone, and raw is not used again.
    EXPECT_TRUE(raw->handleOpenUrl(url(wechat::Peer::sendReplyUrl(0))));
    EXPECT_TRUE(watchFacade.expired());
    EXPECT_TRUE(watchEngine.expired());
}
