/*
 * Tests Peer acting as WeChat inside a simulated application whose delegate writes each lifecycle
 * callback as a line into calls. Handing something over to WeChat sends the app to the background
 * only after the call returns. returnToApp brings it back with an open-URL callback. When
 * installed through the settings file, Peer also writes each sent message to an outbox directory
 * under home and replies with success after returnDelay. The tests call advance to let pending
 * work run before comparing the recorded lines.
 */
#include "platform/core/FileManager.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/services/wechat/Api.h"
#include "platform/services/wechat/Peer.h"
#include "tests/fixtures/WriteSettings.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/RecordingApplicationDelegate.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using Lines = std::vector<std::string>;
using wechat::Api;
using wechat::Peer;

namespace {

const std::string appId = "wx0123456789abcdef";
const Lines toBackground = {"willResignActive", "didEnterBackground"};

// Fills width × height pixels with one colour and encodes them as PNG; the multiplication is done
// in size_t.
core::Data pngOf(int width, int height) {
    auto image = gfx::Image::fromPixels(width, height,
                                        std::vector<std::uint32_t>(std::size_t(width) * height, 0xff00ff00u));
    return *gfx::ImageEncoder::png(*image);
}

wechat::SendMessageRequest message(core::Data bytes, bool emoticon, std::int32_t scene) {
    auto media = std::make_shared<wechat::MediaMessage>();
    // The thumbnail is the 9-byte string "thumbnail", which is why the outbox description expects
    // thumbnailByteCount 9.
    media->setThumbData(core::Data::fromString("thumbnail"));
    if (emoticon)
        media->setMediaObject(wechat::EmoticonObject{bytes});
    else
        media->setMediaObject(wechat::ImageObject{bytes});
    return {std::nullopt, false, media, scene};
}

class WeChatStandInTest : public testing_support::ApplicationTestEnvironment {
protected:
    WeChatStandInTest() {
        Peer::resetForTesting();
        // Peer is reset before the delegate starts recording, so no earlier state affects the
        // callbacks logged in calls.
        delegate = testing_support::RecordingApplicationDelegate::launch(calls);
    }
    ~WeChatStandInTest() override { Peer::resetForTesting(); }

    std::string outbox() const { return home / "Outbox/WeChat"; }

    testing_support::CallbackLog calls = testing_support::makeCallbackLog();
    std::shared_ptr<testing_support::RecordingApplicationDelegate> delegate;
};

} // namespace

TEST_F(WeChatStandInTest, WeChatComesForwardWhenItTakesSomethingAndTheAppReturnsWithItsReply) {
    ASSERT_TRUE(Api::registerApp(appId));
    Peer::setInstalled(true);
    Peer::setApiSupported(true);
    const std::function<bool()> handOvers[] = {
        [] { return Api::sendRequest(message(core::Data::fromString("GIF89a"), true, 0)); },
        [] {
            return Api::sendResponse({"答", true});
        },
        [] { return Api::openApp(); },
    };
    for (auto& handOver : handOvers) {
        calls->clear();
        ASSERT_TRUE(handOver());
        // Right after a successful hand-over nothing is logged yet; the switch to the background
        // waits for advance.
        EXPECT_TRUE(calls->empty()); // the switch comes after the call, as on the phone
        advance(0);
        EXPECT_EQ(*calls, toBackground);

        calls->clear();
        auto reply = *Peer::sendReplyUrl(-2, "用户取消");
        // The reply URL reaches the app as the last line, after it becomes active again.
        ASSERT_TRUE(Peer::returnToApp(reply));
        advance(0);
        EXPECT_EQ(*calls, (Lines{"willEnterForeground", "didBecomeActive",
                                 "open " + reply + " from com.tencent.xin"}));
    }
    // Left alone, WeChat stays in front: nothing brings the app back by itself.
    Api::openApp();
    // Even ten times returnDelay does not bring the app back, and nothing is written to the outbox
    // here, unlike the settings-driven case.
    advance(Peer::returnDelay * 10);
    EXPECT_EQ(ui::Application::sharedApplication().applicationState(), ui::ApplicationState::Background);
    EXPECT_TRUE(core::FileManager::contentsOfDirectory(outbox()).empty());
}

TEST_F(WeChatStandInTest, AMessageWeChatDoesNotTakeLeavesTheAppInFront) {
    ASSERT_TRUE(Api::registerApp(appId));
    Peer::setInstalled(true); // but not supporting the interface
    EXPECT_FALSE(Api::sendRequest(message(core::Data::fromString("GIF89a"), true, 0)));
    Peer::setInstalled(false);
    EXPECT_FALSE(Api::openApp());
    // Neither refused call schedules a switch, so even twice returnDelay logs nothing.
    advance(Peer::returnDelay * 2);
    EXPECT_TRUE(calls->empty());
    EXPECT_FALSE(Peer::returnToApp("not a url"));
}

TEST_F(WeChatStandInTest, AsTheUsersWeChatItKeepsEachMessageInTheOutboxAndReturnsWithSuccess) {
    testing_support::writeSettings(bundle, {{"WeChatInstalled", true}});
    // The reset follows the settings write, and afterwards Peer reports installed and supported
    // without setInstalled or setApiSupported.
    Peer::resetForTesting();
    EXPECT_TRUE(Api::isInstalled());
    EXPECT_TRUE(Api::isApiSupported());
    ASSERT_TRUE(Api::registerApp(appId));

    const auto sticker = pngOf(3, 2);
    ASSERT_TRUE(Api::sendRequest(message(sticker, true, wechat::SendMessageRequest::chatScene)));
    ASSERT_TRUE(Api::sendRequest(message(sticker, false, wechat::SendMessageRequest::timelineScene)));
    auto entries = core::FileManager::contentsOfDirectory(outbox());
    // Sorting puts the two entries in the order the expected table assumes, emoticon first and
    // image second.
    std::sort(entries.begin(), entries.end());
    ASSERT_EQ(entries.size(), 2u);
    struct Expected {
        const char* kind;
        const char* scene;
    };
    const Expected expected[] = {{"emoticon", "session"}, {"image", "timeline"}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(entries[i]);
        std::string entry = core::Path::appendingComponent(outbox(), entries[i]);
        // The sent bytes are stored unchanged as content.png, and message.plist records the kind,
        // the scene, the byte count and the 3 × 2 size from pngOf.
        EXPECT_EQ(core::FileManager::readFile(core::Path::appendingComponent(entry, "content.png")), sticker);
        auto description =
            core::PropertyList::readDictionary(core::Path::appendingComponent(entry, "message.plist"));
        ASSERT_TRUE(description);
        core::Value d(*description);
        EXPECT_EQ(*d.find("kind"), core::Value(expected[i].kind));
        EXPECT_EQ(*d.find("scene"), core::Value(expected[i].scene));
        EXPECT_EQ(*d.find("byteCount"), core::Value(sticker.size()));
        EXPECT_EQ(*d.find("pixelWidth"), core::Value(3));
        EXPECT_EQ(*d.find("pixelHeight"), core::Value(2));
        EXPECT_EQ(*d.find("thumbnailByteCount"), core::Value(9));
        ASSERT_TRUE(d.find("time") && d.find("time")->asDate());
        // The time must be a real clock reading well past zero, not a default date.
        EXPECT_GT(d.find("time")->asDate()->secondsSince1970, 1.6e9);
    }

    advance(0);
    EXPECT_EQ(*calls, toBackground);
    calls->clear();
    advance(Peer::returnDelay);
    auto success = "open " + *Peer::sendReplyUrl(0) + " from com.tencent.xin";
    // One trip to the foreground carries a separate success URL, with code 0, for each of the two
    // sends.
    EXPECT_EQ(*calls, (Lines{"willEnterForeground", "didBecomeActive", success, success}));
}

TEST_F(WeChatStandInTest, TheOutboxAndTheResponsesKeepTheLatestHundred) {
    ASSERT_TRUE(Api::registerApp(appId));
    Peer::setInstalled(true);
    Peer::setApiSupported(true);
    // After 130 sends the oldest kept entry is "30", so the first 130 − recordLimit are dropped,
    // which holds for a limit of 100.
    for (int i = 0; i < 130; ++i) {
        auto request = message(core::Data::fromString("GIF89a"), true, 0);
        request.text = std::to_string(i);
        Api::sendRequest(request);
        Api::sendResponse({std::to_string(i), true});
    }
    ASSERT_EQ(Peer::outbox().size(), Peer::recordLimit);
    EXPECT_EQ(Peer::outbox().front().text, "30");
    EXPECT_EQ(Peer::outbox().back().text, "129");
    ASSERT_EQ(Peer::responses().size(), Peer::recordLimit);
    EXPECT_EQ(Peer::responses().front().text, "30");
}
