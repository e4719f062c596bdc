/*
 * Drives the share facade from the sticker app's own settings and files down to the outboxes of
 * `wechat::Peer` and `qq::Peer`, and back from their reply URLs to a RecordingShareDelegate. The
 * fixture copies the app's Settings.plist into the test bundle, reloads settings and marks both
 * clients installed. ShareTestEnvironment resets the facade and clients around each test, so every
 * test registers again. The last test, which has no fixture, matches Info.plist's URL schemes
 * against Settings.plist's IDs and the clients' reply schemes.
 */
#include "platform/core/FileManager.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Settings.h"
#include "platform/services/qq/LoginSession.h"
#include "platform/services/qq/Peer.h"
#include "platform/services/wechat/Api.h"
#include "platform/services/wechat/Peer.h"
#include "platform/ui/Screen.h"
#include "share/TovoShareSDK.h"
#include "tests/fixtures/ValuePrinter.h"
#include "tests/share/RecordingShareDelegate.h"
#include "tests/share/ShareTestEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

using core::Value;

// The sticker app's road through the share library: registration with the app's own settings,
// the installed check, the two sends down to what the chat apps were handed, and the chat apps'
// replies coming back through the app's URL to the facade's receiver.

namespace {

// Directory of the app's resources, given by the STICKERS_SOURCE_RESOURCES macro; both plists and
// the sticker are read from it.
const std::string resources = STICKERS_SOURCE_RESOURCES;

class ShareEndToEndTest : public testing_support::ShareTestEnvironment {
protected:
    ShareEndToEndTest() {
        // The app's Settings.plist goes into the bundle before Settings::reload, so that setting()
        // reads the app's keys.
        bundle.write("Settings.plist", core::FileManager::readFile(resources + "/Settings.plist").value());
        core::Settings::reload();
        qq::Peer::setQQInstalled(true);
        wechat::Peer::setInstalled(true);
        wechat::Peer::setApiSupported(true);
    }
    ~ShareEndToEndTest() override { core::Settings::reload(); }

    static std::string setting(const char* key) { return core::Settings::string(key).value(); }

    // What the share coordinator does when it is made.
    void registerLikeTheApp() {
        auto facade = TovoShareSDK::getInstance();
        facade->registerShareType_withAppKey_appSecret_redirectURI(ShareTypeQQ, setting("QQAppID"),
                                                                   setting("QQAppKey"), std::nullopt);
        facade->registerShareType_withAppKey_appSecret_redirectURI(
            ShareTypeWeixinSession, setting("WeChatAppID"), setting("WeChatAppSecret"), std::nullopt);
    }

    // One sticker file's raw bytes, sent by each test.
    const core::Data sticker = core::FileManager::readFile(resources + "/表情包/笑脸/1.gif").value();
};

} // namespace

TEST_F(ShareEndToEndTest, AStickerReachesWeChatAsAnEmoticonWithItsThumbnail) {
    registerLikeTheApp();
    ASSERT_TRUE(TovoShareSDK::getInstance()->isInstalled(ShareTypeWeixinSession));
    // The preview is decoded from the same bytes at the main screen's scale.
    auto preview = gfx::Image::withData(sticker, ui::Screen::main().scale());
    TovoShareSDK::getInstance()->shareWeixinMessage_previewImage_comment_imageData_type_url_shareType(
        std::nullopt, preview, std::nullopt, sticker, WeixinMessageTypeEmoticon, std::nullopt,
        ShareTypeWeixinSession);

    ASSERT_EQ(wechat::Peer::outbox().size(), 1u);
    auto& request = wechat::Peer::outbox()[0];
    // An emoticon goes with no text, to scene 0 and not as text only; the message has no title or
    // description and carries the file's bytes unchanged.
    EXPECT_EQ(request.text, std::nullopt);
    EXPECT_EQ(request.scene, 0);
    EXPECT_FALSE(request.textOnly);
    ASSERT_TRUE(request.message);
    EXPECT_EQ(request.message->title(), std::nullopt);
    EXPECT_EQ(request.message->description(), std::nullopt);
    EXPECT_EQ(request.message->mediaObject(),
              wechat::MediaMessage::MediaObject(wechat::EmoticonObject{sticker}));
    ASSERT_TRUE(request.message->thumbData());
    // The thumbnail is made by the library: it is smaller than 31744 bytes and decodes to 30 by
    // 30.
    EXPECT_LT(request.message->thumbData()->size(), 31744u);
    auto thumbnail = gfx::Image::withData(*request.message->thumbData(), ui::Screen::main().scale());
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), (gfx::Size{30, 30}));
}

TEST_F(ShareEndToEndTest, AStickerReachesQQAsAnImageOfTheFilesBytes) {
    registerLikeTheApp();
    ASSERT_TRUE(TovoShareSDK::getInstance()->isInstalled(ShareTypeQQ));
    TovoShareSDK::getInstance()->shareWBMessage_imageData_shareType(std::nullopt, sticker, ShareTypeQQ);

    ASSERT_EQ(qq::Peer::outbox().size(), 1u);
    auto& sent = qq::Peer::outbox()[0];
    EXPECT_EQ(sent.destination, qq::Peer::Destination::QQ);
    // The same bytes serve as data and preview; with no text, title and description are empty
    // strings.
    EXPECT_EQ(sent.request.content,
              qq::SendMessageRequest::Content(qq::ImageObject{sticker, sticker, "", ""}));
}

TEST_F(ShareEndToEndTest, RepliesComeBackThroughTheAppsURLToTheReceiver) {
    auto receiver = std::make_shared<testing_support::RecordingShareDelegate>();
    registerLikeTheApp();
    auto facade = TovoShareSDK::getInstance();
    facade->setDelegate(receiver);
    facade->shareWeixinMessage_previewImage_comment_imageData_type_url_shareType(
        std::nullopt, nullptr, std::nullopt, sticker, WeixinMessageTypeEmoticon, std::nullopt,
        ShareTypeWeixinSession);
    facade->shareWBMessage_imageData_shareType(std::nullopt, sticker, ShareTypeQQ);
    // Sending reports nothing; the receiver hears only when a reply URL arrives.
    ASSERT_TRUE(receiver->calls.empty());

    struct Case {
        std::optional<std::string> url;
        bool answer;
        bool success;
        std::optional<Value> notice;
        ShareType type;
    };
    // Each case gives a reply URL, what handleOpenUrl must answer, and the single onShareSuccess
    // call expected. A WeChat code 0 succeeds with a notice of that code, code -2 with a string
    // fails with both, and QQ's replies carry only a string, if any.
    const Case cases[] = {
        {wechat::Peer::sendReplyUrl(0), true, true, Value(Value::Dictionary{{"WeiBoSDKErrorCodeKey", 0}}),
         ShareTypeWeixinSession},
        {wechat::Peer::sendReplyUrl(-2, "用户取消"), true, false,
         Value(Value::Dictionary{{"WeiBoSDKErrorCodeKey", -2}, {"WeiBoSDKErrorStr", "用户取消"}}),
         ShareTypeWeixinSession},
        // QQ's reply is not a log-in, so the answer is no; it is delivered all the same.
        {qq::Peer::sendReplyUrl(), false, true, std::nullopt, ShareTypeQQ},
        {qq::Peer::sendReplyUrl("用户取消分享"), false, false,
         Value(Value::Dictionary{{"WeiBoSDKErrorStr", "用户取消分享"}}), ShareTypeQQ},
    };
    for (auto& c : cases) {
        receiver->calls.clear();
        // The URL is streamed with each failure so the failing case can be told apart.
        EXPECT_EQ(facade->handleOpenUrl(url(c.url)), c.answer) << *c.url;
        ASSERT_EQ(receiver->calls.size(), 1u) << *c.url;
        auto& call = receiver->calls[0];
        EXPECT_EQ(call.operation, "onShareSuccess");
        EXPECT_EQ(call.success, c.success) << *c.url;
        EXPECT_EQ(call.notice, c.notice) << *c.url;
        EXPECT_EQ(call.type, c.type) << *c.url;
    }
}

TEST_F(ShareEndToEndTest, BeforeRegistrationEveryURLIsNo) {
    auto weChatReply = setting("WeChatAppID") + "://response?type=send&code=0";
    auto qqReply = "tencent" + setting("QQAppID") + "://response?type=2";
    // Both replies use the app's schemes, yet with nothing registered the facade claims neither.
    EXPECT_FALSE(TovoShareSDK::getInstance()->handleOpenUrl(url(weChatReply)));
    EXPECT_FALSE(TovoShareSDK::getInstance()->handleOpenUrl(url(qqReply)));
}

TEST_F(ShareEndToEndTest, NoKeyOrSecretReachesTheConsole) {
    registerLikeTheApp();
    auto facade = TovoShareSDK::getInstance();
    facade->shareWeixinMessage_previewImage_comment_imageData_type_url_shareType(
        std::nullopt, gfx::Image::withData(sticker, 2), std::nullopt, sticker, WeixinMessageTypeEmoticon,
        std::nullopt, ShareTypeWeixinSession);
    // A content request from WeChat is handled too, so both sending and URL handling get the
    // chance to log.
    facade->handleOpenUrl(url(wechat::Peer::contentRequestUrl()));
    // An empty log would let the checks below pass with nothing checked.
    ASSERT_FALSE(log.lines().empty());
    for (const char* key : {"QQAppID", "QQAppKey", "WeChatAppID", "WeChatAppSecret"})
        for (auto& line : log.lines())
            EXPECT_EQ(line.find(setting(key)), std::string::npos) << key << ": " << line;
}

// A plain test without the share fixture, so it resets the clients itself at the end.
TEST(AppURLSchemes, TheInformationPropertyListNamesTheChatAppsReturningSchemes) {
    auto info = core::PropertyList::readDictionary(resources + "/Info.plist");
    auto settings = core::PropertyList::readDictionary(resources + "/Settings.plist");
    ASSERT_TRUE(info && settings);
    std::vector<std::string> schemes;
    Value infoValue(*info);
    auto* typesValue = infoValue.find("CFBundleURLTypes");
    ASSERT_TRUE(typesValue && typesValue->asArray());
    auto types = *typesValue->asArray();
    for (auto& type : types)
        if (auto* list = type.find("CFBundleURLSchemes"); list && list->asArray())
            for (auto& scheme : *list->asArray())
                schemes.push_back(*scheme.asString());

    Value settingsValue(*settings);
    ASSERT_TRUE(settingsValue.find("WeChatAppID") && settingsValue.find("QQAppID"));
    std::string weChatId = *settingsValue.find("WeChatAppID")->asString();
    std::string qqId = *settingsValue.find("QQAppID")->asString();
    char qqHex[16];
    // The third scheme is QQ followed by the numeric QQ ID in upper-case hexadecimal, zero-padded
    // to at least eight digits.
    std::snprintf(qqHex, sizeof qqHex, "QQ%08llX", std::stoull(qqId));
    // The schemes must appear in exactly this order: the WeChat ID, tencent plus the QQ ID, then
    // the hexadecimal form.
    EXPECT_EQ(schemes, (std::vector<std::string>{weChatId, "tencent" + qqId, qqHex}));

    // The schemes the chat apps return with are among them.
    ASSERT_TRUE(wechat::Api::registerApp(weChatId));
    qq::LoginSession::create(qqId, {});
    for (auto& text : {wechat::Peer::sendReplyUrl(0).value(), qq::Peer::sendReplyUrl().value()}) {
        auto scheme = core::URL::withString(text)->scheme();
        EXPECT_NE(std::find(schemes.begin(), schemes.end(), scheme), schemes.end()) << text;
    }
    wechat::Peer::resetForTesting();
    qq::Peer::resetForTesting();
}
