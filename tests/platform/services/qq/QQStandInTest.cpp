/*
 * Tests how Peer acts inside a running application, as the RecordingApplicationDelegate's call log
 * shows. A send that QQ takes moves the app to the background on the next loop turn, and a reply
 * passed to Peer::returnToApp brings it back and opens the reply URL from QQ's bundle. When QQ is
 * installed through the bundle settings, each message taken is also written to a folder under
 * Outbox/QQ, and the app returns on its own with success. Peer keeps at most recordLimit records.
 */
#include "platform/core/FileManager.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/services/qq/Api.h"
#include "platform/services/qq/LoginSession.h"
#include "platform/services/qq/Peer.h"
#include "tests/fixtures/WriteSettings.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/RecordingApplicationDelegate.h"

#include <algorithm>
#include <gtest/gtest.h>

using Lines = std::vector<std::string>;
using qq::Api;
using qq::Peer;

namespace {

// The image and thumbnail share the bytes, so both stored byte counts equal the data's size.
qq::SendMessageRequest imageMessage(const core::Data& bytes) {
    return {qq::ImageObject{bytes, bytes, "", ""}};
}

class QQStandInTest : public testing_support::ApplicationTestEnvironment {
protected:
    QQStandInTest() {
        Peer::resetForTesting();
        // From launch on, every application state change is appended to calls.
        delegate = testing_support::RecordingApplicationDelegate::launch(calls);
    }
    ~QQStandInTest() override { Peer::resetForTesting(); }

    void registerApp() { session = qq::LoginSession::create("1104812345", {}); }
    std::string outbox() const { return home / "Outbox/QQ"; }

    testing_support::CallbackLog calls = testing_support::makeCallbackLog();
    std::shared_ptr<testing_support::RecordingApplicationDelegate> delegate;
    std::shared_ptr<qq::LoginSession> session;
};

} // namespace

TEST_F(QQStandInTest, QQComesForwardOnlyForAMessageItTookAndTheAppReturnsWithItsReply) {
    registerApp();
    // Not installed: the send is answered at once and the app stays in front.
    EXPECT_EQ(Api::sendToQQ(imageMessage(core::Data::fromString("GIF89a"))), Api::NotInstalled);
    // Twice the return delay passes with no call, so a refused send never moves the app out of the
    // front.
    advance(Peer::returnDelay * 2);
    EXPECT_TRUE(calls->empty());

    Peer::setQQInstalled(true);
    for (bool toQZone : {false, true}) {
        calls->clear();
        qq::SendMessageRequest news{qq::MediaObject{}};
        EXPECT_EQ(toQZone ? Api::sendToQZone(news) : Api::sendToQQ(news), Api::Sent);
        EXPECT_TRUE(calls->empty());
        // Nothing happens inside the send; the app resigns and enters the background on the next
        // turn.
        advance(0);
        EXPECT_EQ(*calls, (Lines{"willResignActive", "didEnterBackground"}));

        calls->clear();
        auto reply = *Peer::sendReplyUrl("用户取消分享");
        // Once the reply is accepted, the app comes to the foreground and then opens the reply
        // URL, with QQ's bundle identifier as its source.
        ASSERT_TRUE(Peer::returnToApp(reply));
        advance(0);
        EXPECT_EQ(*calls, (Lines{"willEnterForeground", "didBecomeActive",
                                 "open " + reply + " from com.tencent.mqq"}));
    }
    // Left alone, QQ stays in front and keeps nothing on disk.
    Api::sendToQQ(imageMessage(core::Data::fromString("GIF89a")));
    // Even ten return delays later, with QQ installed only through setQQInstalled, the app stays
    // in the background and no outbox folder exists.
    advance(Peer::returnDelay * 10);
    EXPECT_EQ(ui::Application::sharedApplication().applicationState(), ui::ApplicationState::Background);
    EXPECT_FALSE(core::FileManager::fileExists(outbox()));
}

TEST_F(QQStandInTest, AsTheUsersQQItKeepsEachMessageInTheOutboxAndReturnsWithSuccess) {
    // Peer is reset after the setting is written, and only then reports QQ installed.
    testing_support::writeSettings(bundle, {{"QQInstalled", true}});
    Peer::resetForTesting();
    EXPECT_TRUE(qq::LoginSession::isQQInstalled());
    registerApp();

    // A 4 by 3 image of 12 equal pixels, encoded as PNG, so the record's pixel sizes and byte
    // counts can be checked exactly.
    auto image = gfx::Image::fromPixels(4, 3, std::vector<std::uint32_t>(12, 0xffff0000u));
    const auto sticker = *gfx::ImageEncoder::png(*image);
    ASSERT_EQ(Api::sendToQQ(imageMessage(sticker)), Api::Sent);
    qq::MediaObject news;
    news.previewData = core::Data::fromString("preview");
    ASSERT_EQ(Api::sendToQZone({news}), Api::Sent);
    // A send QQ refuses is not kept.
    ASSERT_EQ(Api::sendToQZone(imageMessage(sticker)), Api::QZoneTakesNoImageAlone);

    auto entries = core::FileManager::contentsOfDirectory(outbox());
    // After sorting, the first entry is the image send and the second the news send; the refused
    // send made no folder.
    std::sort(entries.begin(), entries.end());
    ASSERT_EQ(entries.size(), 2u);
    auto read = [&](std::size_t i) {
        auto d = core::PropertyList::readDictionary(core::Path::appendingComponent(
            core::Path::appendingComponent(outbox(), entries[i]), "message.plist"));
        return core::Value(d.value_or(core::Value::Dictionary{}));
    };
    auto first = read(0);
    EXPECT_EQ(*first.find("kind"), core::Value("image"));
    EXPECT_EQ(*first.find("scene"), core::Value("qq"));
    EXPECT_EQ(*first.find("byteCount"), core::Value(sticker.size()));
    EXPECT_EQ(*first.find("pixelWidth"), core::Value(4));
    EXPECT_EQ(*first.find("pixelHeight"), core::Value(3));
    EXPECT_EQ(*first.find("thumbnailByteCount"), core::Value(sticker.size()));
    ASSERT_TRUE(first.find("time") && first.find("time")->asDate());
    EXPECT_EQ(core::FileManager::readFile(core::Path::appendingComponent(
                  core::Path::appendingComponent(outbox(), entries[0]), "content.png")),
              sticker);
    auto second = read(1);
    EXPECT_EQ(*second.find("kind"), core::Value("news"));
    EXPECT_EQ(*second.find("scene"), core::Value("qzone"));
    // The news record counts only its 7-byte preview and has no byteCount, since it carries no
    // content.
    EXPECT_EQ(*second.find("thumbnailByteCount"), core::Value(7));
    EXPECT_EQ(second.find("byteCount"), nullptr);

    // After one return delay the app leaves and comes back once, then opens one success reply for
    // each of the two kept sends.
    advance(Peer::returnDelay);
    auto success = "open " + *Peer::sendReplyUrl() + " from com.tencent.mqq";
    EXPECT_EQ(*calls, (Lines{"willResignActive", "didEnterBackground", "willEnterForeground",
                             "didBecomeActive", success, success}));
}

TEST_F(QQStandInTest, TheOutboxKeepsTheLatestHundred) {
    registerApp();
    Peer::setQQInstalled(true);
    // 130 sends leave the latest recordLimit: the first 30 are dropped, so the front holds text 30
    // and the back text 129.
    for (int i = 0; i < 130; ++i)
        Api::sendToQQ({qq::TextObject{std::to_string(i)}});
    ASSERT_EQ(Peer::outbox().size(), Peer::recordLimit);
    EXPECT_EQ(Peer::outbox().front().request, (qq::SendMessageRequest{qq::TextObject{"30"}}));
    EXPECT_EQ(Peer::outbox().back().request, (qq::SendMessageRequest{qq::TextObject{"129"}}));
}
