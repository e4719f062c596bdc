/*
 * Tests the share facade: its single instance across getInstance, alloc and destroyed;
 * registration that builds one engine per service; engine choice, which also rewires the chosen
 * engine; capability checks; URL routing; and the sends that reach the QQ and WeChat peers. The
 * peer classes let each test set installed and supported flags, and their outboxes record what was
 * sent. The fixture takes the current instance when it is constructed and hands it the recording
 * delegate. Any test that calls destroyed must therefore fetch the instance again.
 */
#include "share/TovoShareSDK.h"

#include "platform/services/qq/Peer.h"
#include "platform/services/wechat/Peer.h"
#include "tests/fixtures/ValuePrinter.h"
#include "tests/share/RecordingShareDelegate.h"
#include "tests/share/ShareTestEnvironment.h"

#include <gtest/gtest.h>
#include <thread>

using core::Value;
using testing_support::RecordingShareDelegate;

namespace {

// Used both to register the services and to build the reply URLs that routing is checked against.
const std::string qqAppId = "1104812345";
const std::string weChatAppId = "wx4f8a2c6e1b3d5079";

// The log and url helpers used below come from ShareTestEnvironment.
class TovoShareSDKTest : public testing_support::ShareTestEnvironment {
protected:
    // The facade's delegate() is tested with expired(), so the facade holds it weakly; the
    // receiver member is what keeps the recording delegate alive for the whole test.
    TovoShareSDKTest() { facade->setDelegate(receiver); }

    // Registers the QQ and WeChat chat engines with no redirect URI, which is the state most tests
    // start from.
    void registerBoth() {
        facade->registerShareType_withAppKey_appSecret_redirectURI(ShareTypeQQ, qqAppId, "aB6xZ7iG1aR9sO2i",
                                                                   std::nullopt);
        facade->registerShareType_withAppKey_appSecret_redirectURI(
            ShareTypeWeixinSession, weChatAppId, "9c1e7a3b5d2f8064ae1c3b5d7f9e2a4c", std::nullopt);
    }
    // Makes both clients report installed and WeChat report API support, so tests that send are
    // not affected by those flags.
    void installEverything() {
        qq::Peer::setQQInstalled(true);
        wechat::Peer::setInstalled(true);
        wechat::Peer::setApiSupported(true);
    }
    // Not a plain getter: getWBEgineWithType also points the engine's delegate at the facade and
    // sets its type, so each call to this helper rewires the QQ engine under ShareTypeQQ.
    std::shared_ptr<WBEngine> qqEngine() { return facade->getWBEgineWithType(ShareTypeQQ); }
    // Answers null when no WeChat engine has been made; choosing ShareTypeWeixinSession also sets
    // the engine's shareType.
    std::shared_ptr<WBWXEngine> weChatEngine() {
        return std::dynamic_pointer_cast<WBWXEngine>(facade->getWBEgineWithType(ShareTypeWeixinSession));
    }
    // An emoticon message that carries only image bytes, with no preview, comment or URL, sent
    // under the given type.
    void sendSticker(ShareType type) {
        facade->shareWeixinMessage_previewImage_comment_imageData_type_url_shareType(
            std::nullopt, nullptr, std::nullopt, core::Data::fromString("GIF89a"), WeixinMessageTypeEmoticon,
            std::nullopt, type);
    }

    std::shared_ptr<TovoShareSDK> facade = TovoShareSDK::getInstance();
    std::shared_ptr<RecordingShareDelegate> receiver = std::make_shared<RecordingShareDelegate>();
};

// An empty display protocol object, which is enough to make the facade install itself as the
// engines' web display delegate.
struct DisplayReceiver : TovoShareSDKWebDisplayProtocol {};

// A separate display delegate with empty bodies, used to see whether a later engine choice
// overwrites what an engine already holds.
struct OtherDisplay : WBWebViewDisplayDelegate {
    void setWebView(const std::shared_ptr<ui::View>&) override {}
    void beginToAuthorize() override {}
    void endToAuthorize() override {}
};

} // namespace

TEST_F(TovoShareSDKTest, ThereIsOneFacadeUntilItIsDestroyed) {
    EXPECT_EQ(TovoShareSDK::getInstance(), facade);
    EXPECT_EQ(TovoShareSDK::alloc(), facade);
    EXPECT_EQ(TovoShareSDK::alloc()->init(), facade);
    registerBoth();
    // Weak handles show whether destroyed really lets go: once facade.reset() has run, the class
    // holds the only reference, and the engines belong to the facade.
    std::weak_ptr<WBEngine> engine = qqEngine();
    std::weak_ptr<TovoShareSDK> old = facade;
    facade.reset();

    TovoShareSDK::destroyed();
    EXPECT_TRUE(old.expired());
    EXPECT_TRUE(engine.expired());
    // The new instance starts empty: it has no engines, and the delegate the fixture set belonged
    // to the old instance.
    auto fresh = TovoShareSDK::getInstance();
    EXPECT_EQ(fresh->getWBEgineWithType(ShareTypeQQ), nullptr);
    EXPECT_EQ(fresh->getWBEgineWithType(ShareTypeWeixinSession), nullptr);
    EXPECT_TRUE(fresh->delegate().expired());

    // An allocation before the first getInstance is the instance getInstance answers.
    TovoShareSDK::destroyed();
    // This alloc creates the instance, so getInstance must answer that same object.
    auto allocated = TovoShareSDK::alloc();
    EXPECT_EQ(TovoShareSDK::getInstance(), allocated);
    // Someone else's hold keeps the old facade alive, but the class lets go of it.
    TovoShareSDK::destroyed();
    EXPECT_NE(TovoShareSDK::getInstance(), allocated);
}

// Eight threads call getInstance at the same moment on a fresh class. Each writes only its own
// slot, so no lock is needed, and the joins come before the comparison.
TEST_F(TovoShareSDKTest, ThreadsRacingForTheFacadeGetTheSameOne) {
    TovoShareSDK::destroyed();
    std::vector<std::shared_ptr<TovoShareSDK>> seen(8);
    std::vector<std::thread> threads;
    for (auto& slot : seen)
        threads.emplace_back([&slot] { slot = TovoShareSDK::getInstance(); });
    for (auto& thread : threads)
        thread.join();
    for (auto& instance : seen)
        EXPECT_EQ(instance, seen[0]);
}

TEST_F(TovoShareSDKTest, RegistrationMakesEachEngineOnceAndDropsTheSecrets) {
    // The engine keeps the app key but drops the secret and the redirect URI; only the app id is
    // passed on to the QQ peer.
    facade->registerShareType_withAppKey_appSecret_redirectURI(ShareTypeQQ, qqAppId, "secret", "https://cb");
    auto first = qqEngine();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->appKey(), qqAppId);
    EXPECT_EQ(first->appSecret(), std::nullopt);
    EXPECT_EQ(first->redirectURI(), std::nullopt);
    EXPECT_EQ(qq::Peer::registeredAppId(), qqAppId);

    // A second QQ registration, or a QZone or TencentOther one, reuses the first engine and
    // changes neither its key nor what the peer was told.
    facade->registerShareType_withAppKey_appSecret_redirectURI(ShareTypeQQ, "222", std::nullopt,
                                                               std::nullopt);
    facade->registerShareType_withAppKey_appSecret_redirectURI(ShareTypeQZone, "333", std::nullopt,
                                                               std::nullopt);
    facade->registerShareType_withAppKey_appSecret_redirectURI(ShareTypeTencentOther, "444", std::nullopt,
                                                               std::nullopt);
    EXPECT_EQ(qqEngine(), first);
    EXPECT_EQ(first->appKey(), qqAppId);
    EXPECT_EQ(qq::Peer::registeredAppId(), qqAppId);

    // The timeline, the copy and unknown codes make nothing.
    for (ShareType type : {ShareTypeWeixinTimeline, ShareTypeCopy, 0, -1, 25})
        facade->registerShareType_withAppKey_appSecret_redirectURI(type, weChatAppId, std::nullopt,
                                                                   std::nullopt);
    EXPECT_EQ(weChatEngine(), nullptr);
    EXPECT_EQ(wechat::Peer::registeredAppId(), std::nullopt);

    // Unlike the QQ engine, the WeChat engine keeps neither key nor secret; only the peer learns
    // the app id.
    facade->registerShareType_withAppKey_appSecret_redirectURI(ShareTypeWeixinSession, weChatAppId, "secret",
                                                               std::nullopt);
    auto weChat = weChatEngine();
    ASSERT_TRUE(weChat);
    EXPECT_EQ(wechat::Peer::registeredAppId(), weChatAppId);
    EXPECT_EQ(weChat->appKey(), std::nullopt);
    EXPECT_EQ(weChat->appSecret(), std::nullopt);
    // A second registration keeps the engine and sets its shareType again.
    weChat->logInWithType(ShareTypeWeixinTimeline);
    // The new id "wx1" reaches neither the engine nor the peer, but shareType returns to
    // ShareTypeWeixinSession after the log-in changed it.
    facade->registerShareType_withAppKey_appSecret_redirectURI(ShareTypeWeixinSession, "wx1", std::nullopt,
                                                               std::nullopt);
    EXPECT_EQ(weChatEngine(), weChat);
    EXPECT_EQ(weChat->shareType(), ShareTypeWeixinSession);
    EXPECT_EQ(wechat::Peer::registeredAppId(), weChatAppId);
    // Nothing secret reaches the console.
    for (auto& line : log.lines())
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(TovoShareSDKTest, EngineChoicePicksTheServicesEngineAndPointsItHere) {
    EXPECT_EQ(facade->getWBEgineWithType(ShareTypeQQ), nullptr); // nothing registered yet
    registerBoth();
    auto qq = qqEngine();
    auto weChat = weChatEngine();
    struct Case {
        ShareType type;
        std::shared_ptr<WBEngine> engine;
    };
    // The three QQ-family types share the QQ engine. The timeline, copy and unknown codes choose
    // nothing, even though a WeChat engine exists.
    const Case cases[] = {{ShareTypeTencentOther, qq},
                          {ShareTypeQZone, qq},
                          {ShareTypeQQ, qq},
                          {ShareTypeWeixinSession, weChat},
                          {ShareTypeWeixinTimeline, nullptr},
                          {ShareTypeCopy, nullptr},
                          {0, nullptr},
                          {-1, nullptr},
                          {-24, nullptr}};
    // Delegates and shareType are cleared before each choice, so the checks below prove that the
    // choice itself set them.
    for (auto& c : cases) {
        qq->setDelegate({});
        weChat->setDelegate({});
        weChat->setShareType(0);
        auto chosen = facade->getWBEgineWithType(c.type);
        EXPECT_EQ(chosen, c.engine) << c.type;
        if (!chosen)
            continue;
        // For example, choosing ShareTypeQZone leaves the QQ engine with the facade as its
        // delegate and ShareTypeQZone as its type.
        EXPECT_EQ(chosen->delegate().lock(), std::static_pointer_cast<WBEngineDelegate>(facade)) << c.type;
        EXPECT_EQ(chosen->type(), c.type);
    }
    EXPECT_EQ(weChat->shareType(), 0); // only a choice of 22 sets it
    facade->getWBEgineWithType(ShareTypeWeixinSession);
    EXPECT_EQ(weChat->shareType(), ShareTypeWeixinSession);
}

TEST_F(TovoShareSDKTest, TheFacadeBecomesAWebDisplayDelegateOnlyWhileItHasOne) {
    registerBoth();
    auto qq = qqEngine();
    // Registration alone sets no web display delegate; only an engine choice made while the facade
    // has a display delegate does.
    EXPECT_TRUE(qq->webDisplayDelegate().expired());

    auto display = std::make_shared<DisplayReceiver>();
    facade->setDisplayDelegate(display);
    facade->getWBEgineWithType(ShareTypeQQ);
    EXPECT_EQ(qq->webDisplayDelegate().lock(), std::static_pointer_cast<WBWebViewDisplayDelegate>(facade));

    // Without a display delegate a choice leaves the engine's as it was.
    auto other = std::make_shared<OtherDisplay>();
    // A different delegate is planted first, so the later choice shows whether it gets
    // overwritten.
    qq->setWebDisplayDelegate(other);
    facade->setDisplayDelegate({});
    facade->getWBEgineWithType(ShareTypeQQ);
    EXPECT_EQ(qq->webDisplayDelegate().lock(), std::static_pointer_cast<WBWebViewDisplayDelegate>(other));
}

TEST_F(TovoShareSDKTest, TheCapabilityChecksFollowTheirTable) {
    registerBoth();
    struct Peers {
        bool qq, weChat, weChatApi;
    };
    struct Case {
        ShareType type;
        Peers peers;
        bool installed, api, wbType;
    };
    // Traced from the rows: ShareTypeWeixinSession with WeChat not installed but its API supported
    // answers installed no, API yes, WB type no. ShareTypeWeixinTimeline needs both WeChat flags
    // for WB type yes. ShareTypeQQ answers WB type yes even when QQ is not installed.
    const Case cases[] = {
        // Codes nobody installs answer yes whatever the clients say.
        {ShareTypeCopy, {false, false, false}, true, true, true},
        {25, {false, false, false}, true, true, true},
        {-1, {false, false, false}, true, true, true},
        {0, {false, false, false}, true, true, true},
        {ShareTypeQQ, {false, true, true}, false, true, true},
        {ShareTypeQZone, {true, false, false}, true, true, true},
        {ShareTypeTencentOther, {true, false, false}, true, true, true},
        {ShareTypeWeixinSession, {true, false, true}, false, true, false},
        {ShareTypeWeixinTimeline, {false, true, false}, true, false, false},
        {ShareTypeWeixinTimeline, {false, true, true}, true, true, true},
    };
    // The peer flags are set again for every row, so no row depends on the one before it.
    for (auto& c : cases) {
        qq::Peer::setQQInstalled(c.peers.qq);
        wechat::Peer::setInstalled(c.peers.weChat);
        wechat::Peer::setApiSupported(c.peers.weChatApi);
        EXPECT_EQ(facade->isInstalled(c.type), c.installed) << c.type;
        EXPECT_EQ(facade->isSupportApi(c.type), c.api) << c.type;
        EXPECT_EQ(TovoShareSDK::isSupportWBType(c.type), c.wbType) << c.type;
    }
    // Answers yes even though nothing has logged in.
    EXPECT_TRUE(facade->hasAuthorizedWithType(ShareTypeQQ));
    EXPECT_EQ(facade->getVersion(), "1.1");
}

TEST_F(TovoShareSDKTest, SingleSignOnIsAskedOfTheQQEngineUnderTheType) {
    EXPECT_FALSE(facade->isSupportSSOAuthorize(ShareTypeQQ)); // no engine yet
    registerBoth();
    auto engine = qqEngine();
    // Only QZone's single sign-on flag is on, so the ShareTypeQQ check answers no and the
    // ShareTypeQZone check answers yes.
    qq::Peer::setQZoneSupportsSingleSignOn(true);
    EXPECT_FALSE(facade->isSupportSSOAuthorize(ShareTypeQQ));
    EXPECT_TRUE(facade->isSupportSSOAuthorize(ShareTypeQZone));
    EXPECT_EQ(engine->type(), ShareTypeQZone); // the check sets the type it asks under
    // With both flags now on, TencentOther answers yes, and the check leaves its type on the
    // engine.
    qq::Peer::setQQSupportsSingleSignOn(true);
    EXPECT_TRUE(facade->isSupportSSOAuthorize(ShareTypeTencentOther));
    EXPECT_EQ(engine->type(), ShareTypeTencentOther);
    for (ShareType type : {ShareTypeWeixinSession, ShareTypeCopy, -1, -24})
        EXPECT_FALSE(facade->isSupportSSOAuthorize(type)) << type;
}

TEST_F(TovoShareSDKTest, OnlyWeChatTypesOpenWeChat) {
    wechat::Peer::setInstalled(true);
    // WeChat is installed, yet with no engine registered the open is refused.
    EXPECT_FALSE(facade->openWBClientWithType(ShareTypeWeixinSession)); // no engine yet
    registerBoth();
    EXPECT_FALSE(facade->openWBClientWithType(ShareTypeQQ));
    EXPECT_FALSE(facade->openWBClientWithType(-1));
    // Neither refused call reached the WeChat peer; only the two WeChat types below open it, once
    // each.
    EXPECT_EQ(wechat::Peer::openCount(), 0);
    EXPECT_TRUE(facade->openWBClientWithType(ShareTypeWeixinSession));
    EXPECT_TRUE(facade->openWBClientWithType(ShareTypeWeixinTimeline));
    EXPECT_EQ(wechat::Peer::openCount(), 2);
}

TEST_F(TovoShareSDKTest, URLsAreRoutedByTheirBeginning) {
    installEverything();
    // Nothing is registered: every URL is no.
    EXPECT_FALSE(facade->handleOpenUrl(url(weChatAppId + "://response?type=send&code=0")));
    EXPECT_FALSE(facade->handleOpenUrl(url("tencent" + qqAppId + "://response?type=2")));

    registerBoth();
    // Real reply URLs come from the peers, so each test matches whatever format they produce.
    auto weChatReply = wechat::Peer::sendReplyUrl(0).value();
    auto qqReply = qq::Peer::sendReplyUrl().value();
    struct Case {
        std::string text;
        bool answer;
    };
    // Only the genuine WeChat reply is yes. The scheme prefix is compared with case, so an
    // upper-case app id fails, and another app's id or a "wx" URL that is not a reply fails too.
    const Case cases[] = {
        {weChatReply, true},
        {"https://example.com/" + weChatAppId, false},
        {"qq41da1939://response?type=2", false},
        {"Tencent" + qqAppId + "://response?type=2", false}, // compared with case
        {"WX4F8A2C6E1B3D5079://response?type=send&code=0", false},
        {"wx0000000000000000://response?type=send&code=0", false}, // WeChat's, another app
        {"wxnot-a-reply", false},
        {"QQ41DA1939://response?type=2", false}, // QQ's engine: not a login URL
        {"about:blank", false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(facade->handleOpenUrl(url(c.text)), c.answer) << c.text;
        // The source application plays no part: both entry points answer the same for every URL.
        EXPECT_EQ(facade->handleOpenUrl_sourceApplication(url(c.text), "com.tencent.xin"), c.answer)
            << c.text;
    }
    receiver->calls.clear();
    // A "tencent" URL reaches the QQ engine, which reports QQ's reply.
    qqEngine();
    // The QQ reply is reported as a share success under ShareTypeQQ, even though handleOpenUrl
    // itself answers no.
    EXPECT_FALSE(facade->handleOpenUrl(url(qqReply)));
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].operation, "onShareSuccess");
    EXPECT_EQ(receiver->calls[0].type, ShareTypeQQ);
}

TEST_F(TovoShareSDKTest, AURLBeginningWithWXBeforeWeChatIsRegisteredIsNo) {
    facade->registerShareType_withAppKey_appSecret_redirectURI(ShareTypeQQ, qqAppId, std::nullopt,
                                                               std::nullopt);
    // The URL begins with "wx" but no WeChat engine exists, so it is refused and nothing is
    // reported.
    EXPECT_FALSE(facade->handleOpenUrl(url(weChatAppId + "://response?type=send&code=0")));
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(TovoShareSDKTest, WeChatSendsTakeOnlyWeChatTypes) {
    installEverything();
    sendSticker(ShareTypeWeixinSession); // no engine yet
    // Registering only the timeline type makes no engine, so the sticker after it goes nowhere.
    facade->registerShareType_withAppKey_appSecret_redirectURI(ShareTypeWeixinTimeline, weChatAppId,
                                                               std::nullopt, std::nullopt);
    sendSticker(ShareTypeWeixinTimeline); // 23 alone made no engine
    EXPECT_TRUE(wechat::Peer::outbox().empty());

    registerBoth();
    auto weChat = weChatEngine();
    // Clearing the delegate and planting ShareTypeCopy and 0 lets the checks below show which
    // sends rewire the engine.
    weChat->setDelegate({});
    weChat->setType(ShareTypeCopy);
    weChat->setShareType(0);
    // Non-WeChat and unknown codes send nothing through any of the three message calls, and they
    // leave the engine untouched.
    for (ShareType type : {ShareTypeQQ, ShareTypeCopy, 20, 21, 24, -22, -23, 0}) {
        sendSticker(type);
        facade->shareWeixinMessage_previewImage_comment_image_type_url_shareType(
            "m", nullptr, "c", nullptr, WeixinMessageTypeImage, std::nullopt, type);
        facade->shareWeixinMediaMessage_description_image_musicUrl_musicDataUrl_shareType("t", "d", nullptr,
                                                                                          "m", "md", type);
    }
    EXPECT_TRUE(wechat::Peer::outbox().empty());
    EXPECT_TRUE(weChat->delegate().expired());
    EXPECT_EQ(weChat->type(), ShareTypeCopy);

    // A WeChat-typed send selects the engine: its delegate becomes the facade and its type the
    // send's type. The timeline type sends with scene 1.
    sendSticker(ShareTypeWeixinTimeline);
    EXPECT_EQ(weChat->delegate().lock(), std::static_pointer_cast<WBEngineDelegate>(facade));
    EXPECT_EQ(weChat->type(), ShareTypeWeixinTimeline);
    EXPECT_EQ(wechat::Peer::outbox().back().scene, 1);
    // These leave the engine's shareType alone.
    EXPECT_EQ(weChat->shareType(), 0);

    // A text message sends the comment, not the title, as text-only, with scene 0 under
    // ShareTypeWeixinSession.
    facade->shareWeixinMessage_previewImage_comment_image_type_url_shareType(
        "题", nullptr, "评", nullptr, WeixinMessageTypeText, std::nullopt, ShareTypeWeixinSession);
    auto& text = wechat::Peer::outbox().back();
    EXPECT_EQ(text.scene, 0);
    EXPECT_TRUE(text.textOnly);
    EXPECT_EQ(text.text, "评");

    facade->shareWeixinMediaMessage_description_image_musicUrl_musicDataUrl_shareType(
        "歌", "词", nullptr, "m", "md", ShareTypeWeixinSession);
    auto& music = wechat::Peer::outbox().back();
    ASSERT_TRUE(music.message);
    EXPECT_EQ(music.message->title(), "歌");
    EXPECT_EQ(music.message->description(), "词");
    EXPECT_EQ(music.message->mediaObject(),
              wechat::MediaMessage::MediaObject(wechat::MusicObject{"m", "md"}));
    // Exactly three messages arrived: the timeline sticker, the text and the music.
    EXPECT_EQ(wechat::Peer::outbox().size(), 3u);
}

TEST_F(TovoShareSDKTest, AnAnswerToWeChatGoesOutForTheChatTypeOnly) {
    installEverything();
    registerBoth();
    auto weChat = weChatEngine();
    weChat->setDelegate({});
    weChat->setType(ShareTypeWeixinTimeline);
    // Neither the timeline type nor the QQ type produces a response, and neither rewires the
    // engine.
    facade->respToWeixinWithMessage_shareType("答", ShareTypeWeixinTimeline);
    facade->respToWeixinWithMessage_shareType("答", ShareTypeQQ);
    EXPECT_TRUE(wechat::Peer::responses().empty());
    EXPECT_TRUE(weChat->delegate().expired());

    facade->respToWeixinWithMessage_shareType("答", ShareTypeWeixinSession);
    // The reply carries the message text together with a true flag.
    EXPECT_EQ(wechat::Peer::responses(), (std::vector<wechat::TextResponse>{{"答", true}}));
    EXPECT_EQ(weChat->delegate().lock(), std::static_pointer_cast<WBEngineDelegate>(facade));
    EXPECT_EQ(weChat->type(), ShareTypeWeixinTimeline); // not changed
}

TEST_F(TovoShareSDKTest, QQSendsGoThroughEngineChoice) {
    installEverything();
    registerBoth();
    auto bytes = core::Data::fromString("GIF89a");
    // The QZone type routes the image to the QZone destination of the same QQ engine.
    facade->shareWBMessage_imageData_shareType("t", bytes, ShareTypeQZone);
    ASSERT_EQ(qq::Peer::outbox().size(), 1u);
    EXPECT_EQ(qq::Peer::outbox()[0].destination, qq::Peer::Destination::QZone);
    EXPECT_EQ(qqEngine()->type(), ShareTypeQQ);

    facade->shareWBNews_description_previewImage_linkUrl_shareType("n", "d", {}, "https://example.com/",
                                                                   ShareTypeQQ);
    facade->shareWBVideo_description_previewImage_videoUrl_linkUrl_shareType(
        "v", "d", {}, "https://example.com/v.mp4", "https://example.com/", ShareTypeQQ);
    EXPECT_EQ(qq::Peer::outbox().size(), 3u);

    // The two audio sends send the same thing; the image list goes nowhere.
    auto preview = SharePreview(std::string("https://example.com/p.png"));
    facade->shareWBAudio_description_previewImage_audioUrl_linkUrl_shareType(
        "a", "d", preview, "https://example.com/a.mp3", "https://example.com/", ShareTypeQQ);
    facade->shareWBAudio_description_previewImage_imageList_audioUrl_linkUrl_shareType(
        "a", "d", preview, {gfx::Image::fromPixels(1, 1, {0xFF000000u})}, "https://example.com/a.mp3",
        "https://example.com/", ShareTypeQQ);
    ASSERT_EQ(qq::Peer::outbox().size(), 5u);
    // The fourth and fifth sends made identical requests, so the image list had no effect.
    EXPECT_EQ(qq::Peer::outbox()[3].request, qq::Peer::outbox()[4].request);

    // WeChat's engine has no such sends, and types without an engine send nothing.
    for (ShareType type : {ShareTypeWeixinSession, ShareTypeWeixinTimeline, ShareTypeCopy, -1}) {
        facade->shareWBMessage_imageData_shareType("t", bytes, type);
        facade->shareWBMessage_image_shareType("t", gfx::Image::fromPixels(1, 1, {0xFF000000u}), type);
        facade->shareWBNews_description_previewImage_linkUrl_shareType("n", "d", {}, "https://example.com/",
                                                                       type);
    }
    EXPECT_EQ(qq::Peer::outbox().size(), 5u);
    EXPECT_TRUE(wechat::Peer::outbox().empty());
    // Follow and check-follow end in the engines' empty bodies.
    receiver->calls.clear();
    // None of these three calls produces a report to the receiver.
    facade->followUserWithName_shareType("someone", ShareTypeQQ);
    facade->isFollowUserWithName_shareType("someone", ShareTypeQQ);
    facade->getUserInfoWithType(ShareTypeWeixinSession);
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(TovoShareSDKTest, CancellingAuthorisationAlwaysReportsWithTheCallersType) {
    registerBoth();
    facade->cancelAuthWithType(ShareTypeQQ);
    // Cancelling through a registered engine logs the engine's log-out line.
    EXPECT_TRUE(log.contains(" ------- -[TencentOpenEngine sessionDidLogOut] --------"));
    // No engine exists for ShareTypeCopy, yet the same success report is still sent.
    facade->cancelAuthWithType(ShareTypeCopy); // no engine: reported all the same
    ASSERT_EQ(receiver->calls.size(), 2u);
    // Both reports carry this notice: error code -2 and a fixed message under WeiBoSDKErrorStr.
    Value notice(Value::Dictionary{{"WeiBoSDKErrorCodeKey", -2}, {"WeiBoSDKErrorStr", "登出成功！"}});
    EXPECT_EQ(receiver->calls[0].operation, "onCancelAuthorizeSuccess");
    EXPECT_TRUE(receiver->calls[0].success);
    EXPECT_EQ(receiver->calls[0].notice, notice);
    EXPECT_EQ(receiver->calls[0].type, ShareTypeQQ);
    EXPECT_EQ(receiver->calls[1].type, ShareTypeCopy);
    // Nobody to tell: nothing happens.
    facade->setDelegate({});
    facade->cancelAuthWithType(ShareTypeQQ);
    EXPECT_EQ(receiver->calls.size(), 2u);
}
