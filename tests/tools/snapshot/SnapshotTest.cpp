/*
 * Tests the snapshot tool: SnapshotScript turns text lines into typed steps or into an error
 * naming the line, and SnapshotSession runs each step against a real window, storyboard and output
 * folder. Taps go through hit testing, drags drive gestures, and captures are written as PNG files
 * that the tests decode and sample.
 */
#include "platform/core/FileManager.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ActionRecorder.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/PixelReader.h"
#include "tools/snapshot/SnapshotScript.h"
#include "tools/snapshot/SnapshotSession.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Kind = SnapshotStep::Kind;

TEST(SnapshotScriptTest, ReadsEachStepAndRefusesWhatIsNoneWithItsPlace) {
    std::string error;
    // A comment and a blank line yield no step, so twelve lines give ten; the label passed in is
    // what each error starts with.
    auto steps = SnapshotScript::parse(
        {"# a comment", "", "tap 10,20.5", "tap #send", "drag 0,0 100,50 0.5", "drag 0,0 100,50", "wait 1.5",
         "background", "foreground", "open https://example.com/a?b=c", "show Settings", "capture launch-1.x"},
        "script line", error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 10u);
    EXPECT_EQ((*steps)[0].kind, Kind::TapPoint);
    EXPECT_EQ((*steps)[0].from, (gfx::Point{10, 20.5}));
    // A leading # names a view by accessibility identifier, and the step keeps the name without
    // it.
    EXPECT_EQ((*steps)[1].kind, Kind::TapView);
    EXPECT_EQ((*steps)[1].text, "send");
    EXPECT_EQ((*steps)[2].kind, Kind::Drag);
    EXPECT_EQ((*steps)[2].to, (gfx::Point{100, 50}));
    EXPECT_EQ((*steps)[2].seconds, 0.5);
    // A drag given no duration takes 0.3 seconds.
    EXPECT_EQ((*steps)[3].seconds, 0.3);
    EXPECT_EQ((*steps)[4].seconds, 1.5);
    EXPECT_EQ((*steps)[7].text, "https://example.com/a?b=c");
    EXPECT_EQ((*steps)[9].text, "launch-1.x");

    // A capture name names a file in the output folder and nothing else.
    for (const char* bad :
         {"tap 10", "tap", "tap 1,2 3,4", "wait -1", "wait soon", "wait nan", "drag 1,2",
          "capture ../outside", "capture a/b", "capture .hidden", "capture", "fly 1,2", "background now"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SnapshotScript::parse({"wait 1", bad}, "step", error));
        // rfind from position 0 is a starts-with test: the error carries the label and the failing
        // step's one-based line, here 2.
        EXPECT_EQ(error.rfind("step 2: ", 0), 0u) << error;
    }
}

// A window whose root navigates, with a button (identifier "press") on its first screen and a
// storyboard that has one more screen.
class SnapshotSessionTest : public testing_support::ApplicationTestEnvironment {
protected:
    SnapshotSessionTest() {
        auto first = std::make_shared<ui::ViewController>();
        first->view()->setBackgroundColor(gfx::Color::whiteColor());
        // The button's frame is 100,200 with size 80 by 40 and it is red, so the point 140,220
        // falls inside it in captures.
        button->setAccessibilityIdentifier("press");
        button->setBackgroundColor(gfx::Color::rgba(1, 0, 0));
        // Only a touch released inside the button calls the recorder.
        button->addTarget(recorder, &testing_support::ActionRecorder::controlAction,
                          ui::ControlEvents::TouchUpInside);
        first->view()->addSubview(button);
        navigation = std::make_shared<ui::NavigationController>(first);
        window = showInWindow(navigation);
        // The Blue scene's factory makes a new screen whose view is blue.
        storyboard->registerScene("Blue", [](ui::Storyboard&) {
            auto screen = std::make_shared<ui::ViewController>();
            screen->view()->setBackgroundColor(gfx::Color::rgba(0, 0, 1));
            return screen;
        });
        // The session is made last, once the window is visible and the scene is registered.
        session = std::make_unique<SnapshotSession>(window, storyboard, output.path());
    }

    bool run(const std::string& line) {
        std::string error;
        auto step = SnapshotScript::parseStep(line, error);
        EXPECT_TRUE(step) << error;
        // Cleared before each step, so any message comes from this step only.
        lastError.clear();
        return step && session->run(*step, lastError);
    }

    testing_support::PixelReader captured(const std::string& name) {
        auto bytes = core::FileManager::readFile(output / (name + ".png"));
        // PNGs are decoded at scale 2, and a missing file gives a reader over a null image.
        return testing_support::PixelReader(bytes ? gfx::Image::withData(*bytes, 2) : nullptr);
    }

    std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>(gfx::Rect{100, 200, 80, 40});
    std::shared_ptr<testing_support::ActionRecorder> recorder = testing_support::ActionRecorder::make();
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Storyboard> storyboard = std::make_shared<ui::Storyboard>();
    testing_support::TempDir output;
    std::unique_ptr<SnapshotSession> session;
    std::string lastError;
};

TEST_F(SnapshotSessionTest, TapsGoThroughTheWindowAndCapturesWriteWhatItShows) {
    ASSERT_TRUE(run("capture first"));
    auto first = captured("first");
    ASSERT_NE(first.image(), nullptr);
    // 375 points at scale 2 make 750 pixels.
    EXPECT_EQ(first.image()->pixelWidth(), 750);
    EXPECT_TRUE(first.shows({140, 220}, gfx::Color::rgba(1, 0, 0)));

    ASSERT_TRUE(run("tap #press"));
    // 10,500 lies outside the button, so the recorder's count stays at one.
    ASSERT_TRUE(run("tap 10,500"));
    EXPECT_EQ(recorder->senders.size(), 1u);

    ASSERT_TRUE(run("show Blue"));
    ASSERT_TRUE(run("capture pushed"));
    // The pushed blue screen now covers the button's place.
    EXPECT_TRUE(captured("pushed").shows({140, 220}, gfx::Color::rgba(0, 0, 1)));

    // A back swipe: the finger drags from the left edge over the given time.
    ASSERT_TRUE(run("drag 5,300 300,300 0.5"));
    // Lets the pop finish, so the stack is back to its first screen.
    ASSERT_TRUE(run("wait 1"));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    ASSERT_TRUE(run("capture back"));
    EXPECT_TRUE(captured("back").shows({140, 220}, gfx::Color::rgba(1, 0, 0)));
    // A still screen has nothing to draw again.
    ASSERT_TRUE(run("wait 1"));
    EXPECT_FALSE(window->needsDisplay());
}

TEST_F(SnapshotSessionTest, StepsThatCannotBeFollowedSaySo) {
    EXPECT_FALSE(run("tap #absent"));
    EXPECT_EQ(lastError, "no view shows the accessibility identifier \"absent\"");
    // A hidden button can no longer be tapped by its identifier.
    button->setHidden(true);
    EXPECT_FALSE(run("tap #press"));
    EXPECT_FALSE(run("show Nowhere"));
    EXPECT_EQ(lastError, "the storyboard has no scene \"Nowhere\"");

    // A session aimed at a folder that does not exist fails at capture, not at construction.
    SnapshotSession nowhere(window, storyboard, output / "missing-folder");
    std::string error;
    // The step parses; the failure comes from writing the file.
    EXPECT_FALSE(nowhere.run(*SnapshotScript::parseStep("capture x", error), error));
    EXPECT_NE(error.find("could not write"), std::string::npos);
}

TEST_F(SnapshotSessionTest, TheAppGoesToTheBackgroundAndBackAndIsHandedURLs) {
    // Records the URLs handed to the app.
    struct Delegate : ui::ApplicationDelegate {
        std::optional<bool> application_openURL_options(ui::Application&, const core::URL& url,
                                                        const core::Value::Dictionary&) override {
            urls.push_back(url.absoluteString());
            return true;
        }
        std::vector<std::string> urls;
    };
    auto delegate = std::make_shared<Delegate>();
    // The fixture resets the shared application, so this delegate lasts only for this test.
    ui::Application::sharedApplication().setDelegate(delegate);

    ASSERT_TRUE(run("background"));
    EXPECT_EQ(ui::Application::sharedApplication().applicationState(), ui::ApplicationState::Background);
    ASSERT_TRUE(run("foreground"));
    EXPECT_EQ(ui::Application::sharedApplication().applicationState(), ui::ApplicationState::Active);
    ASSERT_TRUE(run("open wx1234://platformId=wechat"));
    // The URL reaches the delegate unchanged, as its absolute string.
    EXPECT_EQ(delegate->urls, std::vector<std::string>{"wx1234://platformId=wechat"});
    // A string that is not a URL is refused, with its text quoted in the error.
    EXPECT_FALSE(run("open not-a-url"));
    EXPECT_EQ(lastError, "not a URL: \"not-a-url\"");
}
