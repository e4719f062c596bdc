/*
 * Tests the sharing coordinator behind the sticker share panel: registering QQ and WeChat, which
 * share types are offered, copying to the pasteboard, the copy toast's timing, recording recent
 * shares and sending to the chat apps. SharePanelFixture supplies the panel (open, button,
 * sticker, bytesOf), the window, the test home and a clock moved by advance. The panel counts as
 * closing once it stops taking touches, and it leaves the window when its fade-out ends. Replies
 * from the WeChat stub reach the share facade and then the ShareResults receiver set on it.
 */
#include "app/ShareManager.h"

#include "app/ExpressionShareView.h"
#include "platform/core/Log.h"
#include "platform/core/Path.h"
#include "platform/services/chatpeer/Outbox.h"
#include "platform/services/wechat/MediaMessage.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Pasteboard.h"
#include "share/TovoShareSDKProtocol.h"
#include "tests/app/SharePanelFixture.h"
#include "tests/fixtures/ValuePrinter.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <gtest/gtest.h>

using core::Value;
using testing_support::tap;

namespace {

// The share facade's receiver: the results of sends.
class ShareResults : public TovoShareSDKProtocol {
public:
    // One send result as the facade reports it: the success flag, the optional notice and the
    // share type.
    struct Result {
        bool success;
        std::optional<Value> notice;
        ShareType type;
    };

    // Authorization and raw-response callbacks are left empty; only share results are collected.
    void onCancelAuthorizeSuccess_notice_type(bool, const Value&, ShareType) override {}
    void onResponseSuccess_message_type(bool, const std::shared_ptr<const wechat::MediaMessage>&,
                                        ShareType) override {}
    // Only the share-result callback is provided, and it appends each report to results in arrival
    // order. The lambda captures this, so the receiver must outlive the facade's use of it.
    OptionalOperations optionalOperations() override {
        OptionalOperations operations;
        operations.onShareSuccess_notice_type = [this](bool success, const std::optional<Value>& notice,
                                                       ShareType type) {
            results.push_back({success, notice, type});
        };
        return operations;
    }

    std::vector<Result> results;
};

} // namespace

class ShareManagerTest : public SharePanelFixture {
protected:
    // The recent list as written in this test's home; empty when nothing was recorded.
    Value::Array recentFile() const {
        // A missing or unreadable file gives an empty list, so tests on a fresh home can check for
        // emptiness directly.
        return core::PropertyList::readArray(home / "Documents/recent.plist").value_or(Value::Array{});
    }
    static bool closing(const ExpressionShareView& panel) { return !panel.isUserInteractionEnabled(); }

    ui::Pasteboard& pasteboard = ui::Pasteboard::generalPasteboard();
};

TEST_F(ShareManagerTest, TheFirstPanelRegistersQQAndWeChatWithTheSettingsLaterPanelsNothing) {
    EXPECT_EQ(qq::Peer::registeredAppId(), std::nullopt);
    EXPECT_EQ(wechat::Peer::registeredAppId(), std::nullopt);
    // QQ first: when the WeChat engine reports its registration, QQ already has its identifier.
    std::optional<bool> qqBeforeWeChat;
    // The previous sink is kept and restored right after the panel is built, so the capture covers
    // only the registration of that first panel.
    auto previousSink = core::Log::setSink([&](const std::string& line) {
        // The WeChat registration log line marks the moment to check whether QQ already has its
        // identifier.
        if (line == "在微信中注册程序成功!")
            qqBeforeWeChat = qq::Peer::registeredAppId().has_value();
    });
    auto first = ExpressionShareView::initWithFrame(window->bounds());
    core::Log::setSink(previousSink);
    EXPECT_EQ(qqBeforeWeChat, true);
    EXPECT_EQ(qq::Peer::registeredAppId(), qqAppId);
    EXPECT_EQ(wechat::Peer::registeredAppId(), weChatAppId);
    auto facade = TovoShareSDK::getInstance();
    EXPECT_TRUE(facade->getWBEgineWithType(ShareTypeQQ));
    EXPECT_TRUE(facade->getWBEgineWithType(ShareTypeWeixinSession));

    // After the peers are reset, a second panel gets the same delegate and registers neither app
    // again.
    qq::Peer::resetForTesting();
    wechat::Peer::resetForTesting();
    auto second = ExpressionShareView::initWithFrame(window->bounds());
    EXPECT_EQ(second->delegate(), first->delegate());
    EXPECT_EQ(qq::Peer::registeredAppId(), std::nullopt);
    EXPECT_EQ(wechat::Peer::registeredAppId(), std::nullopt);
}

TEST_F(ShareManagerTest, CopyIsAlwaysAvailableAndAChatAppWhenInstalled) {
    auto panel = ExpressionShareView::initWithFrame(window->bounds());
    auto& coordinator = *ShareManager::sharedInstance();
    // Copy stays available whether or not the chat apps are installed; WeChat and QQ follow the
    // installed flag.
    for (bool installed : {false, true}) {
        wechat::Peer::setInstalled(installed);
        qq::Peer::setQQInstalled(installed);
        EXPECT_TRUE(coordinator.shareView_isShareTypeSupport(*panel, ShareTypeCopy));
        EXPECT_EQ(coordinator.shareView_isShareTypeSupport(*panel, ShareTypeWeixinSession), installed);
        EXPECT_EQ(coordinator.shareView_isShareTypeSupport(*panel, ShareTypeQQ), installed);
    }
}

TEST_F(ShareManagerTest, ACopyKeepsTheBytesUnderTheGifTypeAndTheirOwnThenConfirmsWithAToast) {
    struct Case {
        const char* file;
        std::vector<std::string> types;
    };
    // Each image goes on the pasteboard under the GIF type and under its own format's type; a GIF
    // needs just the one entry.
    const Case cases[] = {{"2.png", {ui::kUTTypeGIF, ui::kUTTypePNG}},
                          {"4.jpg", {ui::kUTTypeGIF, ui::kUTTypeJPEG}},
                          {"1.gif", {ui::kUTTypeGIF}}};
    for (auto& c : cases) {
        auto panel = open(sticker(c.file));
        tap(*button(*panel, ShareTypeCopy));

        ui::PasteboardItem expected;
        for (auto& type : c.types)
            expected.push_back({type, bytesOf(c.file)});
        EXPECT_EQ(pasteboard.items(), std::vector<ui::PasteboardItem>{expected}) << c.file;
        ASSERT_FALSE(recentFile().empty());
        // Recent entries are stored as pack folder plus file name.
        EXPECT_EQ(recentFile().front(), Value(std::string("笑脸/") + c.file));
        EXPECT_TRUE(closing(*panel));

        // The toast follows the closing panel: it comes when the veil's fade-out ends, cut short
        // here by the panel leaving the window once its first button has faded out.
        advance(0.19);
        // 0.19 s after the tap no toast exists yet; by 0.21 s the panel has left the window and
        // the toast is the window's top subview.
        EXPECT_TRUE(toasts().empty()) << c.file;
        advance(0.02);
        EXPECT_EQ(panel->superview(), nullptr);
        ASSERT_EQ(toasts().size(), 1u) << c.file;
        auto toast = toasts()[0];
        EXPECT_EQ(window->subviews().back(), toast);
        EXPECT_EQ(toast->bounds().size, (gfx::Size{140, 37}));
        EXPECT_EQ(toast->textColor(), gfx::Color::whiteColor());
        EXPECT_EQ(toast->backgroundColor(), gfx::Color::white(0, 0.6));
        EXPECT_EQ(toast->textAlignment(), ui::TextAlignment::Center);
        EXPECT_EQ(toast->layer().cornerRadius(), 5);
        EXPECT_TRUE(toast->clipsToBounds());

        // 72 points above the bottom once risen; gone 2 s after it came.
        advance(0.49);
        // The centre is half the window's 375-point width across and 72 points above its 667-point
        // bottom.
        EXPECT_EQ(toast->presentationCenter(), (gfx::Point{187.5, 667 - 72}));
        EXPECT_EQ(toast->presentationAlpha(), 1);
        // At 2.18 s after the tap the toast is still shown but fading; by 2.20 s, 2 s after it
        // came at about 0.2 s, it is gone.
        advance(1.48);
        EXPECT_EQ(toast->superview(), window);
        EXPECT_LT(toast->presentationAlpha(), 1);
        advance(0.02);
        EXPECT_EQ(toast->superview(), nullptr);
    }
}

TEST_F(ShareManagerTest, AFreshHomesRecentListHoldsWhatWasSharedSinceNewestFirst) {
    for (const char* file : {"2.png", "1.gif"}) {
        auto panel = open(sticker(file));
        tap(*button(*panel, ShareTypeCopy));
        advance(3);
    }
    // After copying 2.png and then 1.gif, the newer entry comes first.
    EXPECT_EQ(recentFile(), (Value::Array{Value("笑脸/1.gif"), Value("笑脸/2.png")}));
}

TEST_F(ShareManagerTest, TheToastRisesFromBelowAsItFadesIn) {
    ShareManager::sharedInstance()->showCopyToast(window);
    auto toast = toasts().at(0);
    // The toast starts 50 points below its resting centre and fully transparent.
    EXPECT_EQ(toast->presentationCenter(), (gfx::Point{187.5, 667 - 72 + 50}));
    EXPECT_EQ(toast->presentationAlpha(), 0);
    advance(0.1);
    EXPECT_LT(toast->presentationCenter().y, 667 - 72 + 50);
    EXPECT_GT(toast->presentationAlpha(), 0);
    // The rise and fade-in take about 0.2 s: full opacity by 0.201 s.
    advance(0.101);
    EXPECT_EQ(toast->presentationAlpha(), 1);
}

TEST_F(ShareManagerTest, TwoCopiesShowTwoToastsThatGoEachOnItsOwnSchedule) {
    auto first = open(sticker("2.png"));
    tap(*button(*first, ShareTypeCopy));
    advance(0.21);
    auto second = open(sticker("4.jpg"));
    tap(*button(*second, ShareTypeCopy));
    advance(0.21);
    auto both = toasts();
    ASSERT_EQ(both.size(), 2u);
    // Both toasts have risen by now and rest at the same centre, so the second does not stack
    // above the first.
    advance(0.5);
    EXPECT_EQ(both[0]->presentationCenter(), both[1]->presentationCenter());
    // The first came 0.8 s before the second.
    advance(0.5);
    EXPECT_EQ(toasts(), both);
    advance(0.5);
    // The first toast leaves after its own 2 s; the second keeps its schedule.
    EXPECT_EQ(toasts(), std::vector{both[1]});
    advance(0.8);
    EXPECT_TRUE(toasts().empty());
    // The second copy replaced the first on the pasteboard.
    EXPECT_EQ(pasteboard.dataForPasteboardType(ui::kUTTypeJPEG), bytesOf("4.jpg"));
}

TEST_F(ShareManagerTest, AToastLeavesWhateverCutsItsAnimationsShort) {
    struct Case {
        const char* name;
        double cutAt;
        double goneAfter; // from the cut
    };
    // A cut rise still leads to the fade-out, 1.3 s on; a cut fade-out still removes the toast.
    const Case cases[] = {{"rise", 0.1, 1.3 + 0.2}, {"fade-out", 1.9, 0}};
    for (auto& c : cases) {
        ShareManager::sharedInstance()->showCopyToast(window);
        auto toast = toasts().at(0);
        advance(c.cutAt);
        ui::Animator::main().cancelAnimations(*toast);
        // With goneAfter at zero there is no window in which the toast should still be present.
        if (c.goneAfter > 0) {
            advance(c.goneAfter - 0.01);
            EXPECT_EQ(toast->superview(), window) << c.name;
        }
        advance(0.02);
        EXPECT_EQ(toast->superview(), nullptr) << c.name;
    }
}

TEST_F(ShareManagerTest, ACoordinatorThatIsGoneShowsNoToast) {
    auto panel = open(sticker("2.png"));
    tap(*button(*panel, ShareTypeCopy));
    // Resetting the shared coordinator before the panel finishes closing leaves nobody to show the
    // toast; the panel still leaves.
    ShareManager::resetForTesting();
    advance(0.5);
    EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(ShareManagerTest, AStickerWithoutBytesIsNotSharedAndThePanelCloses) {
    wechat::Peer::setInstalled(true);
    wechat::Peer::setApiSupported(true);
    qq::Peer::setQQInstalled(true);
    // One path names a file that does not exist; the other is written with no bytes. Every share
    // type is tried for each.
    const std::string paths[] = {bundle / "表情包/笑脸/gone.png", bundle.write("表情包/笑脸/empty.png", "")};
    for (auto& path : paths) {
        for (ShareType type : {ShareTypeCopy, ShareTypeWeixinSession, ShareTypeQQ}) {
            auto changes = pasteboard.changeCount();
            auto panel = open(path);
            tap(*button(*panel, type));
            EXPECT_TRUE(closing(*panel)) << path << " " << type;
            advance(2.5);
            EXPECT_EQ(panel->superview(), nullptr);
            // An unchanged change count shows nothing was written to the pasteboard, and the app
            // stays active because no chat app was opened.
            EXPECT_EQ(pasteboard.changeCount(), changes) << path << " " << type;
            EXPECT_TRUE(toasts().empty()) << path << " " << type;
            EXPECT_EQ(application.applicationState(), ui::ApplicationState::Active);
        }
    }
    EXPECT_TRUE(wechat::Peer::outbox().empty());
    EXPECT_TRUE(qq::Peer::outbox().empty());
    EXPECT_TRUE(recentFile().empty());
}

TEST_F(ShareManagerTest, OnlyTheTypesItSendsOrCopiesAreRecorded) {
    auto panel = open(sticker("2.png"));
    auto& coordinator = *ShareManager::sharedInstance();
    // These types, and the values 0 and -1, are neither sent nor copied: nothing is recorded,
    // copied or closed.
    for (ShareType type : {ShareTypeWeixinTimeline, ShareTypeQZone, ShareTypeTencentOther, 0, -1})
        coordinator.shareView_shareImagePath_type(*panel, sticker("2.png"), type);
    advance(0);
    EXPECT_TRUE(recentFile().empty());
    EXPECT_TRUE(pasteboard.items().empty());
    EXPECT_FALSE(closing(*panel));
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Active);
}

TEST_F(ShareManagerTest, AStickerGoesToWeChatAsAnEmoticonAndTheReplyComesBackToTheFacade) {
    // WeChat as the user's installed app: it keeps what it takes and comes back with its verdict.
    writeSettings({{"WeChatInstalled", true}});
    auto receiver = std::make_shared<ShareResults>();
    auto panel = open(sticker("1.gif"));
    TovoShareSDK::getInstance()->setDelegate(receiver);
    tap(*button(*panel, ShareTypeWeixinSession));

    ASSERT_EQ(wechat::Peer::outbox().size(), 1u);
    auto& request = wechat::Peer::outbox()[0];
    // The sticker goes to a chat as an emoticon of the file's exact bytes, with a thumbnail that
    // decodes as an image.
    EXPECT_EQ(request.scene, wechat::SendMessageRequest::chatScene);
    ASSERT_TRUE(request.message);
    EXPECT_EQ(request.message->mediaObject(),
              wechat::MediaMessage::MediaObject(wechat::EmoticonObject{bytesOf("1.gif")}));
    ASSERT_TRUE(request.message->thumbData());
    EXPECT_TRUE(gfx::Image::withData(*request.message->thumbData()));
    auto outbox = chatpeer::Outbox::directory(wechat::Peer::outboxName).value();
    auto entries = core::FileManager::contentsOfDirectory(outbox);
    // The WeChat outbox directory holds one entry, whose content file has the sticker's bytes.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(
        core::FileManager::readFile(core::Path::appendingComponent(outbox, entries[0] + "/content.gif")),
        bytesOf("1.gif"));
    // The share is recorded as soon as it is sent, before WeChat answers.
    EXPECT_EQ(recentFile().at(0), Value("笑脸/1.gif"));

    // The panel waits for WeChat to come forward: the app goes to the background and the panel
    // closes.
    EXPECT_FALSE(closing(*panel));
    advance(0);
    // On the next turn the app goes to the background and only then does the panel start closing;
    // a send shows no toast.
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Background);
    EXPECT_TRUE(closing(*panel));
    advance(0.2);
    EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_TRUE(toasts().empty());

    // WeChat returns through the application's entry; the reply reaches the facade's receiver.
    EXPECT_TRUE(receiver->results.empty());
    // After the WeChat stub's return delay the app is active again and one successful result
    // arrives with error code 0 for a WeChat session.
    advance(wechat::Peer::returnDelay);
    EXPECT_EQ(application.applicationState(), ui::ApplicationState::Active);
    ASSERT_EQ(receiver->results.size(), 1u);
    EXPECT_TRUE(receiver->results[0].success);
    EXPECT_EQ(receiver->results[0].notice, Value(Value::Dictionary{{"WeiBoSDKErrorCodeKey", 0}}));
    EXPECT_EQ(receiver->results[0].type, ShareTypeWeixinSession);
}

TEST_F(ShareManagerTest, AStickerGoesToQQAsAnImageOfTheFilesBytes) {
    qq::Peer::setQQInstalled(true);
    auto panel = open(sticker("2.png"));
    tap(*button(*panel, ShareTypeQQ));
    ASSERT_EQ(qq::Peer::outbox().size(), 1u);
    auto& sent = qq::Peer::outbox()[0];
    EXPECT_EQ(sent.destination, qq::Peer::Destination::QQ);
    auto bytes = bytesOf("2.png");
    // The QQ request carries the file's bytes twice, followed by two empty strings.
    EXPECT_EQ(sent.request.content, qq::SendMessageRequest::Content(qq::ImageObject{bytes, bytes, "", ""}));
    EXPECT_EQ(recentFile().at(0), Value("笑脸/2.png"));
    // Sending to QQ leaves the pasteboard untouched, and the panel closes on the next turn.
    EXPECT_TRUE(pasteboard.items().empty());
    advance(0);
    EXPECT_TRUE(closing(*panel));
}
