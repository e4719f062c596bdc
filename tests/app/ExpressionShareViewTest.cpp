/*
 * Exercises the share panel on its own through the share-panel fixture. It covers construction and
 * button styling, the staggered rise of the three buttons, and the veil and preview fade-in during
 * which the host window takes no input. It also covers the preview's choice between an animated
 * and a still image, and every way the panel closes. Closing is observed as the panel turning off
 * its own user interaction. Cleanup is observed through the count of application-background
 * observers, which each panel adds on construction and drops once it closes or is destroyed. Tests
 * move the fixture clock with advance to step through the animations.
 */
#include "app/ExpressionShareView.h"

#include "app/ShareButton.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Pasteboard.h"
#include "tests/app/SharePanelFixture.h"
#include "tests/fixtures/ui/ActionRecorder.h"
#include "tests/fixtures/ui/AlertTaps.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <gtest/gtest.h>

using gfx::Point;
using testing_support::tap;
using testing_support::tapAt;

namespace {

// Counts observers of the application background notification. The tests use it to see a panel
// register on construction and unregister when it closes or goes away.
std::size_t backgroundObservers() {
    return core::NotificationCenter::defaultCenter().observerCount(
        ui::ApplicationDidEnterBackgroundNotification);
}

} // namespace

class ExpressionShareViewTest : public SharePanelFixture {
protected:
    // A point of the veil, away from the preview and the buttons.
    static constexpr Point veilPoint{20, 620};

    // Whether the panel is on its way out or gone: it has stopped taking touches.
    static bool closing(const ExpressionShareView& panel) { return !panel.isUserInteractionEnabled(); }
};

TEST_F(ExpressionShareViewTest, ConstructionMakesTheThreeButtonsOverADarkVeil) {
    // A panel that is made but not shown already has its veil colour, its delegate and its
    // buttons.
    auto panel = ExpressionShareView::initWithFrame(window->bounds());
    EXPECT_EQ(panel->frame(), window->bounds());
    // White level 0 with alpha 0.8 is an 80 percent black veil.
    EXPECT_EQ(panel->backgroundColor(), gfx::Color::white(0, 0.8));
    EXPECT_EQ(panel->delegate(), ShareManager::sharedInstance());

    struct Expected {
        ShareType type;
        const char* title;
    };
    // The button order is fixed: ShareTypeWeixinSession, ShareTypeQQ, then ShareTypeCopy.
    const Expected expected[] = {
        {ShareTypeWeixinSession, "微信"}, {ShareTypeQQ, "QQ"}, {ShareTypeCopy, "复制"}};
    ASSERT_EQ(panel->shareButtons().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        auto& button = panel->shareButtons()[i];
        EXPECT_EQ(button->type(), expected[i].type);
        EXPECT_EQ(button->superview(), panel);
        EXPECT_EQ(button->bounds().size, (gfx::Size{70, 90}));
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->titleForState(ui::ControlState::Normal), expected[i].title);
        EXPECT_EQ(button->titleLabel()->font(), ui::Font::systemFont(18));
        EXPECT_EQ(button->titleColorForState(ui::ControlState::Highlighted), gfx::Color::white(1, 0.5));
        EXPECT_EQ(button->titleColorForState(ui::ControlState::Disabled), gfx::Color::rgb255(206, 206, 206));
        // The bundle's images, a 70-point square for each state.
        for (auto state : {ui::ControlState::Normal, ui::ControlState::Disabled}) {
            ASSERT_TRUE(button->imageForState(state)) << i;
            EXPECT_EQ(button->imageForState(state)->size(), (gfx::Size{70, 70}));
        }
        // The normal and disabled states must use two different images.
        EXPECT_NE(button->imageForState(ui::ControlState::Normal),
                  button->imageForState(ui::ControlState::Disabled));
    }
}

TEST_F(ExpressionShareViewTest, ButtonsRiseToEqualGapsBeneathTheMiddle) {
    struct Case {
        double width, height;
        double centres[3];
    };
    // Three 70-point buttons leave the rest of the width to four equal gaps. On 320 the gap is
    // (320 - 210) / 4 = 27.5, so the centres are 27.5 + 35 = 62.5, then 97.5 apart at 160 and
    // 257.5. On 375 the gap is 41.25 and the centres are 76.25, 187.5 and 298.75.
    const Case cases[] = {{320, 568, {62.5, 160, 257.5}}, {375, 667, {76.25, 187.5, 298.75}}};
    for (auto& c : cases) {
        auto host = std::make_shared<ui::View>(gfx::Rect{0, 0, c.width, c.height});
        window->addSubview(host);
        // The host is a plain view of the case's size, so the layout follows the host and not the
        // window.
        auto panel = show(sticker("2.png"), host);
        // The row sits 15 points below the host's middle, which is 299 for a 568-point host.
        double y = c.height / 2 + 15;
        for (std::size_t i = 0; i < 3; ++i) {
            auto& button = panel->shareButtons()[i];
            EXPECT_EQ(button->finalCenter(), (Point{c.centres[i], y})) << c.width << " " << i;
            // Each starts 50 points lower and transparent.
            EXPECT_EQ(button->presentationCenter(), (Point{c.centres[i], y + 50})) << c.width << " " << i;
            EXPECT_EQ(button->presentationAlpha(), 0);
        }
        // After 0.02 seconds only the first button has started rising, which shows that the starts
        // are staggered.
        advance(0.02);
        EXPECT_LT(panel->shareButtons()[0]->presentationCenter().y, y + 50); // the first is on its way
        EXPECT_EQ(panel->shareButtons()[1]->presentationCenter().y, y + 50); // the second has not begun
        // The fixture's openDuration is long enough for every button to reach its final place at
        // full opacity.
        advance(openDuration);
        for (std::size_t i = 0; i < 3; ++i) {
            auto& button = panel->shareButtons()[i];
            EXPECT_EQ(button->presentationCenter(), (Point{c.centres[i], y}));
            EXPECT_EQ(button->presentationAlpha(), 1);
            // The image fills the top square; the title sits 5 points beneath it.
            EXPECT_EQ(button->imageView()->frame(), (gfx::Rect{0, 0, 70, 70}));
            auto title = button->titleLabel()->frame();
            EXPECT_DOUBLE_EQ(title.minY(), 75);
            EXPECT_DOUBLE_EQ(title.midX(), 35);
            EXPECT_GT(title.height(), 0);
        }
        // The host is removed before the next case, so the window holds only one host at a time.
        host->removeFromSuperview();
    }
}

TEST_F(ExpressionShareViewTest, VeilAndPreviewFadeInWhileTheHostTakesNoInput) {
    // Showing adds the panel as the window's topmost subview and turns off input on the window
    // until the fade-in ends.
    auto panel = show(sticker("2.png"));
    EXPECT_EQ(panel->superview(), window);
    EXPECT_EQ(window->subviews().back(), panel);
    EXPECT_EQ(panel->imagePath(), sticker("2.png"));
    EXPECT_FALSE(window->isUserInteractionEnabled());
    EXPECT_EQ(panel->presentationBackgroundColor(), gfx::Color::white(0, 0));
    EXPECT_EQ(panel->imageView()->presentationAlpha(), 0);

    // By 0.2 seconds the preview is opaque while the veil is still darkening. Both are done, and
    // input returns, just after 0.3 seconds.
    advance(0.2);
    EXPECT_EQ(panel->imageView()->presentationAlpha(), 1);
    EXPECT_LT(panel->presentationBackgroundColor()->alpha, 0.8);
    EXPECT_FALSE(window->isUserInteractionEnabled());
    advance(0.101);
    EXPECT_EQ(panel->presentationBackgroundColor(), gfx::Color::white(0, 0.8));
    EXPECT_TRUE(window->isUserInteractionEnabled());
}

TEST_F(ExpressionShareViewTest, TapsInTheFirstThreeTenthsOfASecondReachNothing) {
    // A button under the veil records any tap that gets through.
    auto beneath = std::make_shared<ui::Button>(gfx::Rect{0, 600, 60, 40});
    auto recorder = testing_support::ActionRecorder::make();
    beneath->addTarget(recorder, &testing_support::ActionRecorder::controlAction,
                       ui::ControlEvents::TouchUpInside);
    root->view()->addSubview(beneath);
    auto panel = show(sticker("2.png"));

    // At 0.29 seconds a copy tap, a veil tap and a tap on the button beneath all do nothing: no
    // pasteboard item, no closing and no recorded action.
    advance(0.29);
    tap(*button(*panel, ShareTypeCopy));
    tapAt(*window, veilPoint);
    tap(*beneath);
    EXPECT_TRUE(ui::Pasteboard::generalPasteboard().items().empty());
    EXPECT_FALSE(closing(*panel));
    EXPECT_TRUE(recorder->senders.empty());

    // At 0.31 seconds the same veil tap closes the panel.
    advance(0.02);
    tapAt(*window, veilPoint);
    EXPECT_TRUE(closing(*panel));
}

TEST_F(ExpressionShareViewTest, ShowingAgainChangesNothing) {
    auto panel = show(sticker("2.png"));
    advance(openDuration);
    auto preview = panel->imageView();
    auto subviews = panel->subviews().size();
    auto other = std::make_shared<ui::View>(window->bounds());
    window->addSubview(other);

    // A panel that is already shown ignores a second show with a new path, whether into another
    // host or into its own window. Host, path, preview, subviews and animations stay as they were,
    // and neither view loses input.
    panel->showInView_imagePath(other, sticker("1.gif"));
    panel->showInView_imagePath(window, sticker("1.gif"));
    EXPECT_EQ(panel->superview(), window);
    EXPECT_EQ(panel->imagePath(), sticker("2.png"));
    EXPECT_EQ(panel->imageView(), preview);
    EXPECT_EQ(panel->subviews().size(), subviews);
    EXPECT_FALSE(panel->hasRunningAnimations());
    EXPECT_TRUE(window->isUserInteractionEnabled());
    EXPECT_TRUE(other->isUserInteractionEnabled());
}

TEST_F(ExpressionShareViewTest, PreviewIsAnimatedForAGifExtensionOfAnyCaseAndStretchedOtherwise) {
    core::Data gif = bytesOf("1.gif");
    core::Data png = bytesOf("2.png");
    // 240 x 120 pixels: its longer side becomes 120 points, its shorter one is stretched.
    std::vector<std::uint32_t> pixels(240 * 120, 0xff3366cc);
    // 240 by 120 pixels encoded as a PNG, for the case where the still image is not square.
    core::Data wide = *gfx::ImageEncoder::png(*gfx::Image::fromPixels(240, 120, pixels));
    struct Case {
        const char* file;
        core::Data contents;
        bool animated;
        std::optional<gfx::Size> stillSize; // none: no still image
    };
    // The cases separate the extension from the contents. An animated image is made only when the
    // extension is gif in any case and the bytes are a GIF. So c.Gif holding PNG bytes gets
    // neither an animated nor a still image, a .png holding GIF bytes gets a still image, and
    // unreadable or missing files get nothing.
    const Case cases[] = {
        {"a.gif", gif, true, std::nullopt},
        {"b.GIF", gif, true, std::nullopt},
        {"c.Gif", png, true, std::nullopt}, // the extension decides, not the contents
        {"d.png", gif, false, gfx::Size{120, 120}},
        {"e.png", png, false, gfx::Size{120, 120}},
        {"f.png", wide, false, gfx::Size{120, 60}},
        {"g.jpg", core::Data::fromString("not an image"), false, std::nullopt},
        {"missing.png", core::Data(), false, std::nullopt},
    };
    for (auto& c : cases) {
        // The missing case points into a folder that is never written.
        std::string path = std::string(c.file) == "missing.png" ? bundle / "gone/missing.png"
                                                                : bundle.write(c.file, c.contents);
        auto panel = show(path);
        auto& preview = panel->imageView();
        ASSERT_TRUE(preview) << c.file;
        EXPECT_EQ(preview->superview(), panel) << c.file;
        EXPECT_EQ(panel->subviews().back(), preview) << c.file; // above the buttons
        // The preview frame is the same 120-point square whatever the image size, and ScaleToFill
        // stretches a 120 by 60 still image to fill it.
        EXPECT_EQ(preview->frame(), (gfx::Rect{127.5, 143.5, 120, 120})) << c.file;
        EXPECT_EQ(preview->contentMode(), ui::ContentMode::ScaleToFill) << c.file;
        // An animated image is expected only for a gif-type extension whose bytes really are the
        // GIF sample.
        EXPECT_EQ(preview->animatedImage() != nullptr, c.animated && c.contents == gif) << c.file;
        if (c.animated) {
            EXPECT_FALSE(preview->image()) << c.file;
        }
        ASSERT_EQ(preview->image() != nullptr, c.stillSize.has_value()) << c.file;
        if (c.stillSize) {
            EXPECT_EQ(preview->image()->size(), *c.stillSize) << c.file;
        }
        panel->removeFromSuperview();
        // The panel is taken out and 0.3 seconds pass before the next case shows a new one.
        advance(0.3);
    }
}

// Escape (the desktop's key) closes the panel as a tap on its veil does.
TEST_F(ExpressionShareViewTest, ATapOnTheVeilOrThePreviewOrEscapeClosesThePanel) {
    auto beneath = std::make_shared<ui::Button>(gfx::Rect{0, 600, 60, 40});
    auto recorder = testing_support::ActionRecorder::make();
    beneath->addTarget(recorder, &testing_support::ActionRecorder::controlAction,
                       ui::ControlEvents::TouchUpInside);
    root->view()->addSubview(beneath);

    enum class Close { VeilTap, PreviewTap, Escape };
    // Counts the taps that should have reached the button beneath, summed across the loop.
    std::size_t tapsBeneath = 0;
    for (Close close : {Close::VeilTap, Close::PreviewTap, Close::Escape}) {
        SCOPED_TRACE(int(close));
        auto panel = open(sticker("2.png"));
        if (close == Close::PreviewTap)
            tap(*panel->imageView());
        else if (close == Close::VeilTap)
            tapAt(*window, veilPoint);
        else
            EXPECT_TRUE(window->performEscape());
        EXPECT_TRUE(closing(*panel));
        // The background observer is dropped as soon as closing begins, not when the panel is
        // removed.
        EXPECT_EQ(backgroundObservers(), 0u);

        // While it fades out, taps and Escape reach what lies beneath.
        tap(*beneath);
        EXPECT_EQ(recorder->senders.size(), ++tapsBeneath);
        EXPECT_FALSE(window->performEscape()) << "nothing beneath takes Escape here";

        // The buttons sink and fade; the first one's end takes the panel out.
        advance(0.1);
        // Halfway through, the first button lies between its final place and 50 points below it,
        // and it is not yet transparent.
        auto first = button(*panel, ShareTypeWeixinSession);
        EXPECT_GT(first->presentationCenter().y, first->finalCenter().y);
        EXPECT_LT(first->presentationCenter().y, first->finalCenter().y + 50);
        EXPECT_GT(first->presentationAlpha(), 0);
        // The panel stays in the window until just under 0.2 seconds and is gone by 0.201, when
        // the first button's closing animation ends.
        advance(0.099);
        EXPECT_EQ(panel->superview(), window);
        advance(0.002);
        EXPECT_EQ(panel->superview(), nullptr);
        EXPECT_TRUE(window->isUserInteractionEnabled());
        // The extra 0.3 seconds lets the remaining animations settle before the next case.
        advance(0.3);
    }
}

TEST_F(ExpressionShareViewTest, GoingToTheBackgroundClosesThePanelOnce) {
    auto panel = open(sticker("2.png"));
    // Entering the background closes the panel at once and unregisters it, so a later notification
    // cannot reach it again.
    application.enterBackground();
    EXPECT_TRUE(closing(*panel));
    EXPECT_EQ(backgroundObservers(), 0u);
    advance(0.2);
    EXPECT_EQ(panel->superview(), nullptr);
}

TEST_F(ExpressionShareViewTest, TheHostGetsItsInputBackHoweverTheAppearanceEnds) {
    enum class End { Dismissed, Escape, Background, TakenOutAndGone };
    for (End end : {End::Dismissed, End::Escape, End::Background, End::TakenOutAndGone}) {
        // Each ending is taken 0.1 seconds into the appearance, while the window still has input
        // turned off.
        auto panel = show(sticker("2.png"));
        advance(0.1);
        ASSERT_FALSE(window->isUserInteractionEnabled());
        switch (end) {
        case End::Dismissed:
            panel->dismiss();
            break;
        case End::Escape:
            EXPECT_TRUE(window->performEscape());
            break;
        case End::Background:
            application.enterBackground();
            EXPECT_TRUE(window->isUserInteractionEnabled()); // at once
            break;
        case End::TakenOutAndGone:
            panel->removeFromSuperview();
            break;
        }
        // Only a weak pointer remains, so from here the panel lives only as long as other owners
        // hold it.
        std::weak_ptr<ExpressionShareView> weak = panel;
        panel.reset();
        // advance(0) runs pending work without moving the clock, and input must already be back
        // for every ending.
        advance(0);
        EXPECT_TRUE(window->isUserInteractionEnabled()) << int(end);
        // A panel that began closing while its buttons faded in stays closed to touches.
        if (auto shown = weak.lock()) {
            EXPECT_TRUE(closing(*shown)) << int(end);
        }
        advance(0.3);
        // The panel must be freed within 0.3 seconds in every case.
        EXPECT_TRUE(weak.expired()) << int(end);
        // Returning to the foreground resets the application state for the next case.
        application.enterForeground();
    }
}

TEST_F(ExpressionShareViewTest, NothingDanglesWhenAPanelGoesBeforeTheNotification) {
    std::size_t before = backgroundObservers();
    // Made and never shown.
    auto made = ExpressionShareView::initWithFrame(window->bounds());
    // Construction alone registers the background observer, and destroying an unshown panel
    // removes it.
    EXPECT_EQ(backgroundObservers(), before + 1);
    made.reset();
    EXPECT_EQ(backgroundObservers(), before);

    // Shown in a host that is gone while the panel appears.
    auto host = std::make_shared<ui::View>(window->bounds());
    window->addSubview(host);
    std::weak_ptr<ExpressionShareView> shown = show(sticker("1.gif"), host);
    advance(0.1);
    // Removing and releasing the host 0.1 seconds into the appearance must still free the panel
    // within 0.3 seconds.
    host->removeFromSuperview();
    host.reset();
    advance(0.3);
    EXPECT_TRUE(shown.expired());
    application.enterBackground(); // reaches no panel
    EXPECT_EQ(backgroundObservers(), before);
}

TEST_F(ExpressionShareViewTest, AMissingChatAppClosesThePanelAndNamesTheAppInAnAlert) {
    struct Case {
        ShareType type;
        const char* title;
    };
    // The alert title names the missing app, and the cases cover both chat buttons.
    const Case cases[] = {{ShareTypeWeixinSession, "您还没有安装微信，安装后才能把表情发给微信好友"},
                          {ShareTypeQQ, "您还没有安装QQ，安装后才能把表情发给QQ好友"}};
    for (auto& c : cases) {
        auto panel = open(sticker("2.png"));
        tap(*button(*panel, c.type));
        // The chat button closes the panel before the alert shows.
        EXPECT_TRUE(closing(*panel));
        auto alert = std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
        ASSERT_TRUE(alert) << c.type;
        EXPECT_EQ(alert->title(), c.title);
        EXPECT_EQ(alert->message(), std::nullopt);
        EXPECT_EQ(alert->preferredStyle(), ui::AlertControllerStyle::Alert);
        ASSERT_EQ(alert->actions().size(), 1u);
        EXPECT_EQ(alert->actions()[0]->title(), "我知道了");

        // The panel leaves the window while the alert is up, and the alert's single action
        // dismisses it.
        advance(0.3);
        EXPECT_EQ(panel->superview(), nullptr);
        EXPECT_TRUE(testing_support::tapAlertAction(*alert, "我知道了"));
        advance(0.3);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    // Nothing went out and nothing was recorded.
    EXPECT_TRUE(wechat::Peer::outbox().empty());
    EXPECT_TRUE(qq::Peer::outbox().empty());
    // No recent-list file is written, since nothing was shared.
    EXPECT_FALSE(core::FileManager::fileExists(home / "Documents/recent.plist"));
}
