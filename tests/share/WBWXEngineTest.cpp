/*
 * Exercises the WeChat share engine against the wechat Peer, whose outbox, responses and reply
 * URLs the tests read and build. It covers registration at construction, how each message kind
 * becomes a send request, the emoticon thumbnail redrawn 30 points wide and dropped once its PNG
 * reaches 31 KiB, the scene per share type, and how handleUrl turns WeChat's replies into delegate
 * reports and its requests into a switch of delegate to the SDK facade. The fixture marks WeChat
 * installed and supported before making the engine, then gives it a recording delegate and the
 * session type.
 */
#include "share/WBWXEngine.h"

#include "platform/core/FileManager.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/services/wechat/Peer.h"
#include "platform/ui/Screen.h"
#include "share/ShareNotice.h"
#include "share/TovoShareSDK.h"
#include "tests/fixtures/ValuePrinter.h"
#include "tests/share/RecordingEngineDelegate.h"
#include "tests/share/RecordingShareDelegate.h"
#include "tests/share/ShareTestEnvironment.h"

#include <gtest/gtest.h>

using core::Value;
using testing_support::RecordingEngineDelegate;
using wechat::Peer;

namespace {

// The id the engine must register under; the registration test reads it back from Peer.
const std::string appId = "wx4f8a2c6e1b3d5079";
// How the engine's request callback names itself in its console line.
const std::string requestLinePrefix =
    std::string(19, '-') + "-[WBWXEngine didReceiveRequest:]" + std::string(17, '-') + ", ";

class WBWXEngineTest : public testing_support::ShareTestEnvironment {
protected:
    // Peer must report WeChat installed and supported before init, since registration happens
    // inside init and its log line is checked; the session type makes sends use scene 0.
    WBWXEngineTest() {
        Peer::setInstalled(true);
        Peer::setApiSupported(true);
        engine = WBWXEngine::initWithAppKey_appSecret_redirectURI(appId, "secret", std::nullopt);
        engine->setDelegate(delegate);
        engine->setType(ShareTypeWeixinSession);
    }

    // The newest request in Peer's outbox; call only after a send, as back() on an empty outbox is
    // undefined.
    const wechat::SendMessageRequest& lastSent() const { return Peer::outbox().back(); }
    // Dereferences the message, so only for kinds that build one; text-only sends carry a null
    // message.
    const wechat::MediaMessage& lastMessage() const { return *lastSent().message; }

    void sendEmoticon(const core::Data& bytes, const std::shared_ptr<gfx::Image>& preview) {
        engine->shareWeixinWithTitle_text_imageData_previewImage_url_type(
            std::nullopt, std::nullopt, bytes, preview, std::nullopt, WeixinMessageTypeEmoticon);
    }

    std::shared_ptr<RecordingEngineDelegate> delegate = std::make_shared<RecordingEngineDelegate>();
    std::shared_ptr<WBWXEngine> engine;
};

// One colour throughout, so it compresses well; the size_t product keeps large sizes from
// overflowing int, and scale 1 makes points equal pixels.
std::shared_ptr<gfx::Image> solid(int width, int height, double scale = 1) {
    return gfx::Image::fromPixels(
        width, height, std::vector<std::uint32_t>(std::size_t(width) * height, 0xFF3366CCu), scale);
}

// Opaque noise: compresses hardly at all, so its PNG size follows its pixel count.
std::shared_ptr<gfx::Image> noise(int width, int height, double scale) {
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    // A fixed seed gives every run the same pixels, so the encoded sizes the threshold test
    // searches for repeat.
    std::uint32_t state = 12345;
    for (auto& pixel : pixels) {
        state = state * 1664525u + 1013904223u;
        // The top byte is fixed at 0xFF; the low 24 bits come from the high bits of the linear
        // congruential state.
        pixel = 0xFF000000u | (state >> 8);
    }
    return gfx::Image::fromPixels(width, height, std::move(pixels), scale);
}

// Collects every entry inside each directory one level below the packs folder; plain files lying
// directly in the packs folder are skipped.
std::vector<std::string> stickerPaths() {
    std::vector<std::string> paths;
    std::string packs = std::string(STICKERS_SOURCE_RESOURCES) + "/表情包";
    for (auto& pack : core::FileManager::contentsOfDirectory(packs))
        if (core::FileManager::isDirectory(packs + "/" + pack))
            for (auto& file : core::FileManager::contentsOfDirectory(packs + "/" + pack))
                paths.push_back(packs + "/" + pack + "/" + file);
    return paths;
}

} // namespace

// Without an app key init still returns an engine but logs only the failure line; that engine
// still takes logInWithType and records the share type.
TEST_F(WBWXEngineTest, MakingTheEngineRegistersTheAppAndLogsTheOutcome) {
    EXPECT_EQ(Peer::registeredAppId(), appId);
    EXPECT_TRUE(log.contains("在微信中注册程序成功!"));
    // The engine keeps nothing of what it was given.
    EXPECT_EQ(engine->appKey(), std::nullopt);
    EXPECT_EQ(engine->appSecret(), std::nullopt);

    log.clear();
    auto refused = WBWXEngine::initWithAppKey_appSecret_redirectURI(std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(refused);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"在微信中注册程序失败!"});

    refused->logInWithType(ShareTypeWeixinTimeline);
    EXPECT_EQ(refused->shareType(), ShareTypeWeixinTimeline);
}

// Each sample file is decoded at the screen's scale as its own preview and sent untouched. The
// thumbnail is 30 points and 60 pixels wide, so this screen redraws at scale 2.
TEST_F(WBWXEngineTest, EverySampleStickerGoesOutAsAnEmoticonWithItsThumbnail) {
    auto paths = stickerPaths();
    ASSERT_FALSE(paths.empty());
    for (auto& path : paths) {
        core::Data bytes = core::FileManager::readFile(path).value();
        auto preview = gfx::Image::withData(bytes, ui::Screen::main().scale());
        ASSERT_TRUE(preview) << path;
        sendEmoticon(bytes, preview);

        auto& request = lastSent();
        EXPECT_EQ(request.text, std::nullopt) << path;
        EXPECT_EQ(request.scene, 0) << path;
        EXPECT_FALSE(request.textOnly) << path;
        auto& message = lastMessage();
        EXPECT_EQ(message.title(), std::nullopt) << path;
        EXPECT_EQ(message.description(), std::nullopt) << path;
        // Exactly the file: an animated GIF stays animated.
        EXPECT_EQ(message.mediaObject(), wechat::MediaMessage::MediaObject(wechat::EmoticonObject{bytes}))
            << path;
        ASSERT_TRUE(message.thumbData()) << path;
        auto thumbnail = gfx::Image::withData(*message.thumbData(), ui::Screen::main().scale());
        ASSERT_TRUE(thumbnail) << path;
        EXPECT_EQ(thumbnail->size().width, 30) << path;
        EXPECT_EQ(thumbnail->pixelWidth(), 60) << path;
    }
    EXPECT_EQ(Peer::outbox().size(), paths.size());
    // Sent: WeChat's verdict comes later.
    EXPECT_TRUE(delegate->reports.empty());
}

// Width becomes 30 points and height scales by the same factor, dropping the fraction: 200 x 150
// scales by 0.15 to 30 x 22.5, kept as 22; 100 x 400 by 0.3 gives 30 x 120. The result takes the
// screen's scale, and each redraw logs one line. A 200 x 1 source scales to 0.15 points high, cut
// to 0, so nothing comes back.
TEST_F(WBWXEngineTest, TheRedrawIsThirtyPointsWideAtTheScreensScale) {
    struct Case {
        int width, height;
        double screenScale;
        gfx::Size size;
    };
    const Case cases[] = {
        {240, 240, 2, {30, 30}},
        {200, 150, 2, {30, 22}}, // 22.5 cut to 22
        {100, 400, 3, {30, 120}},
        {30, 30, 1, {30, 30}},
    };
    for (auto& c : cases) {
        ui::Screen::main().setScale(c.screenScale);
        log.clear();
        auto out = engine->comPressImageByImage(*solid(c.width, c.height));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->size(), c.size) << c.width << "x" << c.height;
        EXPECT_EQ(out->scale(), c.screenScale);
        EXPECT_EQ(out->pixelWidth(), 30 * c.screenScale);
        ASSERT_EQ(log.lines().size(), 1u);
        auto line = log.lines()[0];
        EXPECT_EQ(line.rfind("imageOut = <gfx::Image: 0x", 0), 0u) << line;
        char size[64];
        // %g writes whole sizes without decimals, e.g. "{30, 22}".
        std::snprintf(size, sizeof size, ", imageOut.size = {%g, %g}", c.size.width, c.size.height);
        EXPECT_NE(line.find(size), std::string::npos) << line;
    }
    // A source so flat that no whole point of height is left cannot be redrawn.
    EXPECT_EQ(engine->comPressImageByImage(*solid(200, 1)), nullptr);
}

TEST_F(WBWXEngineTest, AThumbnailIsAttachedOnlyUnderThirtyOneKiB) {
    // Noise 60 pixels wide at scale 2 is redrawn pixel for pixel on a 2x screen; its height
    // decides the encoded size. Find one whose encoding lies in the 30 KiB bucket and one in the
    // 31 KiB bucket: the first must be attached, the second not.
    std::shared_ptr<gfx::Image> under, over;
    std::size_t underSize = 0, overSize = 0;
    // Heights step by 2 from 150 to 200, stopping once both buckets are filled; the assert below
    // fails if no height lands in one of them.
    for (int height = 150; height <= 200 && (!under || !over); height += 2) {
        auto preview = noise(60, height, 2);
        auto encoded = gfx::ImageEncoder::png(*engine->comPressImageByImage(*preview)).value();
        if (!under && encoded.size() >= 30 * 1024 && encoded.size() < 31 * 1024)
            under = preview, underSize = encoded.size();
        if (!over && encoded.size() >= 31 * 1024 && encoded.size() < 32 * 1024)
            over = preview, overSize = encoded.size();
    }
    ASSERT_TRUE(under && over);

    // A preview is given, so the thumbnail comes from it and these header-only bytes go out as
    // they are.
    auto bytes = core::Data::fromString("GIF89a");
    log.clear();
    sendEmoticon(bytes, under);
    ASSERT_TRUE(lastMessage().thumbData());
    EXPECT_EQ(lastMessage().thumbData()->size(), underSize);
    // Sizes log as whole KiB: an encoding of 30720 to 31743 bytes shows 30 and is attached, one of
    // 31744 to 32767 shows 31 and is left off while the message still goes out.
    EXPECT_TRUE(log.contains("after lenght = 30.000000KB"));
    EXPECT_TRUE(log.contains("set thumbData"));

    log.clear();
    sendEmoticon(bytes, over);
    EXPECT_EQ(Peer::outbox().size(), 2u);
    EXPECT_EQ(lastMessage().thumbData(), std::nullopt) << overSize;
    EXPECT_EQ(lastMessage().mediaObject(), wechat::MediaMessage::MediaObject(wechat::EmoticonObject{bytes}));
    EXPECT_TRUE(log.contains("after lenght = 31.000000KB"));
    EXPECT_FALSE(log.contains("set thumbData"));

    // A noisy preview redrawn on a screen of high scale is far beyond the limit.
    ui::Screen::main().setScale(4);
    // 120 x 120 at scale 4 is 30 points wide, so on the 4x screen all 14,400 noise pixels are
    // redrawn.
    sendEmoticon(bytes, noise(120, 120, 4));
    EXPECT_EQ(lastMessage().thumbData(), std::nullopt);
}

// Empty or non-image data, or a preview too flat to redraw, leave the thumbnail off, yet all four
// sends reach the outbox, the two undecodable ones with their exact bytes.
TEST_F(WBWXEngineTest, WithoutAPreviewTheThumbnailComesFromTheData) {
    auto png = gfx::ImageEncoder::png(*solid(120, 60)).value();
    sendEmoticon(png, nullptr);
    ASSERT_TRUE(lastMessage().thumbData());
    // Decoded at scale 1: 120 x 60 points become 30 x 15.
    EXPECT_EQ(gfx::Image::withData(*lastMessage().thumbData(), 2)->size(), (gfx::Size{30, 15}));

    for (auto& data : {core::Data(), core::Data::fromString("not an image")}) {
        sendEmoticon(data, nullptr);
        EXPECT_EQ(lastMessage().thumbData(), std::nullopt);
        EXPECT_EQ(lastMessage().mediaObject(),
                  wechat::MediaMessage::MediaObject(wechat::EmoticonObject{data}));
    }
    // So flat that nothing can be redrawn: sent without a thumbnail all the same.
    sendEmoticon(core::Data::fromString("x"), solid(200, 1));
    EXPECT_EQ(lastMessage().thumbData(), std::nullopt);
    EXPECT_EQ(Peer::outbox().size(), 4u);
}

// Image, emoticon and app-extend sends carry the text as request text and description, the title,
// and a thumbnail from the preview. The image kind wraps the bytes themselves; app-extend pairs a
// fixed "<xml>test</xml>" with the URL.
TEST_F(WBWXEngineTest, EachKindBuildsItsMessage) {
    auto bytes = gfx::ImageEncoder::png(*solid(8, 8)).value();
    auto preview = solid(60, 60);
    auto send = [&](WeixinMessageType kind) {
        engine->shareWeixinWithTitle_text_imageData_previewImage_url_type("题", "文", bytes, preview,
                                                                          "https://example.com/", kind);
        return lastSent();
    };

    for (auto kind : {WeixinMessageTypeImage, WeixinMessageTypeEmoticon, WeixinMessageTypeAppExtend}) {
        auto request = send(kind);
        EXPECT_EQ(request.text, "文");
        EXPECT_FALSE(request.textOnly);
        ASSERT_TRUE(request.message);
        EXPECT_EQ(request.message->title(), "题");
        EXPECT_EQ(request.message->description(), "文");
        EXPECT_TRUE(request.message->thumbData());
    }
    EXPECT_EQ(send(WeixinMessageTypeImage).message->mediaObject(),
              wechat::MediaMessage::MediaObject(wechat::ImageObject{bytes}));
    EXPECT_EQ(send(WeixinMessageTypeAppExtend).message->mediaObject(),
              wechat::MediaMessage::MediaObject(
                  wechat::AppExtendObject{"<xml>test</xml>", "https://example.com/"}));

    // Text, music and any other number send the text alone.
    for (WeixinMessageType kind : {WeixinMessageTypeText, WeixinMessageTypeMusic, 5, -1}) {
        auto request = send(kind);
        EXPECT_TRUE(request.textOnly) << kind;
        EXPECT_EQ(request.text, "文") << kind;
        EXPECT_EQ(request.message, nullptr) << kind;
    }
}

// The scene follows the engine's type at each send: 0 only for the session type, 1 for any other,
// QQ, zero and negative included, in both send methods.
TEST_F(WBWXEngineTest, TheChatSceneIsForTheSessionTypeOnly) {
    struct Case {
        ShareType type;
        std::int32_t scene;
    };
    const Case cases[] = {
        {ShareTypeWeixinSession, 0}, {ShareTypeWeixinTimeline, 1}, {ShareTypeQQ, 1}, {0, 1}, {-22, 1}};
    for (auto& c : cases) {
        engine->setType(c.type);
        sendEmoticon(core::Data::fromString("GIF89a"), nullptr);
        EXPECT_EQ(lastSent().scene, c.scene) << c.type;
        engine->shareWeixinWithTitle_text_image_musicUrl_musicDataUrl_type("t", "d", nullptr, "m", "md",
                                                                           WeixinMessageTypeMusic);
        EXPECT_EQ(lastSent().scene, c.scene) << c.type;
    }
}

// The image overload sends the image's PNG encoding; with no image the payload is empty data and
// there is no thumbnail.
TEST_F(WBWXEngineTest, AnImageIsSentAsItsPNGEncoding) {
    auto image = solid(4, 4);
    engine->shareWeixinWithTitle_text_image_previewImage_url_type(std::nullopt, std::nullopt, image, nullptr,
                                                                  std::nullopt, WeixinMessageTypeImage);
    auto png = gfx::ImageEncoder::png(*image).value();
    EXPECT_EQ(lastMessage().mediaObject(), wechat::MediaMessage::MediaObject(wechat::ImageObject{png}));
    // The thumbnail comes from those bytes when there is no preview.
    EXPECT_TRUE(lastMessage().thumbData());

    engine->shareWeixinWithTitle_text_image_previewImage_url_type(
        std::nullopt, std::nullopt, nullptr, nullptr, std::nullopt, WeixinMessageTypeImage);
    EXPECT_EQ(lastMessage().mediaObject(),
              wechat::MediaMessage::MediaObject(wechat::ImageObject{core::Data()}));
    EXPECT_EQ(lastMessage().thumbData(), std::nullopt);
}

// The very image object becomes the thumbnail image with no thumbnail data; the request has no
// text, and the media object pairs the page URL with the data URL.
TEST_F(WBWXEngineTest, MusicTakesTheImageItselfAsThumbnail) {
    auto image = noise(400, 400, 1); // no redraw and no size test
    engine->shareWeixinWithTitle_text_image_musicUrl_musicDataUrl_type(
        "歌", "词", image, "https://example.com/song", "https://example.com/song.mp3",
        WeixinMessageTypeMusic);
    auto& request = lastSent();
    EXPECT_EQ(request.text, std::nullopt);
    EXPECT_FALSE(request.textOnly);
    EXPECT_EQ(request.message->title(), "歌");
    EXPECT_EQ(request.message->description(), "词");
    EXPECT_EQ(request.message->thumbImage(), image);
    EXPECT_EQ(request.message->thumbData(), std::nullopt);
    EXPECT_EQ(request.message->mediaObject(),
              wechat::MediaMessage::MediaObject(
                  wechat::MusicObject{"https://example.com/song", "https://example.com/song.mp3"}));
}

// Null or empty text sends no response; a non-empty text yields exactly one.
TEST_F(WBWXEngineTest, AnAnswerForWeChatNeedsAText) {
    engine->respToWeixinWithMessage_type(std::nullopt, 2);
    engine->respToWeixinWithMessage_type("", 2);
    EXPECT_TRUE(Peer::responses().empty());
    engine->respToWeixinWithMessage_type("你好", 7);
    EXPECT_EQ(Peer::responses(), (std::vector<wechat::TextResponse>{{"你好", true}}));
}

// A send reply with code 0 reports success with a notice of the code plus the reply text when
// present; any other code reports failure built by ShareNotice::failure from that notice. An
// authorization reply is claimed without a report, while another app id or scheme returns false.
TEST_F(WBWXEngineTest, WeChatsVerdictBecomesAReport) {
    struct Case {
        std::int32_t code;
        std::optional<std::string> text;
        Value::Dictionary notice;
    };
    const Case cases[] = {
        {0, std::nullopt, {{"WeiBoSDKErrorCodeKey", 0}}},
        {0, "ok", {{"WeiBoSDKErrorCodeKey", 0}, {"WeiBoSDKErrorStr", "ok"}}},
        {-2,
         "用户点击取消并返回",
         {{"WeiBoSDKErrorCodeKey", -2}, {"WeiBoSDKErrorStr", "用户点击取消并返回"}}},
        {-1, std::nullopt, {{"WeiBoSDKErrorCodeKey", -1}}},
    };
    for (auto& c : cases) {
        delegate->reports.clear();
        EXPECT_TRUE(engine->handleUrl(url(Peer::sendReplyUrl(c.code, c.text))));
        ASSERT_EQ(delegate->reports.size(), 1u);
        auto& report = delegate->reports[0];
        if (c.code == 0) {
            EXPECT_EQ(report.operation, "succeeded");
            EXPECT_EQ(report.result, Value(c.notice));
        } else {
            EXPECT_EQ(report.operation, "failed");
            EXPECT_EQ(report.error, ShareNotice::failure(c.notice));
        }
        // The engine never labels a record: the facade knows WeChat by its class.
        EXPECT_EQ(report.requestType, std::nullopt);
    }
    // Another kind of answer is WeChat's, but reports nothing.
    delegate->reports.clear();
    EXPECT_TRUE(engine->handleUrl(url(Peer::authorizationReplyUrl(0))));
    EXPECT_FALSE(engine->handleUrl(url("wx0000000000000000://response?type=send&code=0")));
    EXPECT_FALSE(engine->handleUrl(url("tencent1104812345://response?type=2")));
    EXPECT_TRUE(delegate->reports.empty());
}

// A content request is logged, hands the engine's delegate to the facade singleton and makes the
// facade call onResponseSuccess on its receiver with no message; a show-message request passes the
// message with its title. The former delegate gets no report.
TEST_F(WBWXEngineTest, WeChatsRequestMakesTheFacadeTheDelegate) {
    auto facade = TovoShareSDK::getInstance();
    auto receiver = std::make_shared<testing_support::RecordingShareDelegate>();
    facade->setDelegate(receiver);

    log.clear();
    EXPECT_TRUE(engine->handleUrl(url(Peer::contentRequestUrl())));
    // Logged with what the engine had before it turned to the facade.
    ASSERT_FALSE(log.lines().empty());
    auto line = log.lines()[0];
    EXPECT_EQ(
        line.rfind(requestLinePrefix + "ContentRequest, <testing_support::RecordingEngineDelegate: 0x", 0),
        0u)
        << line;
    EXPECT_EQ(line.substr(line.size() - 5), ">, 22");
    EXPECT_EQ(engine->delegate().lock(), std::static_pointer_cast<WBEngineDelegate>(facade));
    EXPECT_TRUE(delegate->reports.empty());
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].operation, "onResponseSuccess");
    EXPECT_EQ(receiver->calls[0].message, nullptr);

    EXPECT_TRUE(engine->handleUrl(url(Peer::showMessageRequestUrl("标题", "说明", "info"))));
    ASSERT_EQ(receiver->calls.size(), 2u);
    ASSERT_TRUE(receiver->calls[1].message);
    EXPECT_EQ(receiver->calls[1].message->title(), "标题");

    // Another kind of request is logged and still turns the engine to the facade.
    engine->setDelegate(delegate);
    log.clear();
    EXPECT_TRUE(engine->handleUrl(url(Peer::launchRequestUrl())));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(engine->delegate().lock(), std::static_pointer_cast<WBEngineDelegate>(facade));
    // A launch request adds no third call to the facade's receiver.
    EXPECT_EQ(receiver->calls.size(), 2u);
    EXPECT_TRUE(delegate->reports.empty());
}

// With no delegate the log line shows "<null>" in its place.
TEST_F(WBWXEngineTest, WithoutADelegateTheRequestLogsNothingForIt) {
    engine->setDelegate({});
    log.clear();
    EXPECT_TRUE(engine->handleUrl(url(Peer::launchRequestUrl())));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], requestLinePrefix + "LaunchRequest, <null>, 22");
}

// openClient answers whether Peer reports WeChat installed, and only the successful attempt counts
// as an opening.
TEST_F(WBWXEngineTest, OpeningWeChatAnswersWhatTheClientSays) {
    EXPECT_TRUE(engine->openClient());
    Peer::setInstalled(false);
    EXPECT_FALSE(engine->openClient());
    EXPECT_EQ(Peer::openCount(), 1);
}

// The delegate drops the engine's last owner inside the report, so the call goes through a raw
// pointer taken beforehand; handleUrl must still return true after one report, and the engine ends
// freed.
TEST_F(WBWXEngineTest, AReceiverMayLetGoOfTheEngineWhileItReports) {
    std::weak_ptr<WBWXEngine> watch = engine;
    auto* raw = engine.get();
    delegate->onReport = [&](WBEngine&) { engine.reset(); };
    EXPECT_TRUE(raw->handleUrl(url(Peer::sendReplyUrl(-2))));
    EXPECT_EQ(delegate->reports.size(), 1u);
    EXPECT_TRUE(watch.expired());
}
