#include "platform/ui/ScrollView.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/TouchDriver.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using gfx::Point;
using gfx::Rect;
using testing_support::TouchDriver;
using ui::ScrollView;
using Lines = std::vector<std::string>;

namespace {

constexpr double frame = ScrollView::frameInterval;

// The phone's deceleration: the velocity falls by the rate every millisecond, so content released
// at velocity v comes to rest v / lambda further on.
const double lambda = -1000 * std::log(ScrollView::decelerationRate);

double rubberBand(double pulled, double size) {
    return (1 - 1 / (pulled * ScrollView::rubberBandCoefficient / size + 1)) * size;
}

// The delegate's notices in order; a run of scrolls shows as one "scroll".
class Recorder : public ui::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView& scrollView) override {
        ++scrolls;
        offsets.push_back(scrollView.contentOffset());
        if (events.empty() || events.back() != "scroll")
            events.push_back("scroll");
    }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging_willDecelerate(ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "didEndDragging decelerating" : "didEndDragging");
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override {
        events.push_back("didEndScrollingAnimation");
    }

    Lines events;
    std::vector<Point> offsets;
    int scrolls = 0;
};

} // namespace

class ScrollViewTest : public testing_support::UITestEnvironment {
protected:
    ScrollViewTest() {
        scroll->setContentSize({320, 2000});
        scroll->setDelegate(recorder);
        window->addSubview(scroll);
    }

    // A finger that comes down at `from` and moves by `step` every frame for `frames` frames, the
    // clock moving on a frame before each move; it stays down.
    void drag(Point from, Point step, int frames) {
        finger.down(from);
        for (int i = 1; i <= frames; ++i) {
            advance(frame);
            finger.move({from.x + step.x * i, from.y + step.y * i});
        }
    }

    // Runs the clock a frame at a time until the content rests, answering the offsets it went
    // through.
    std::vector<Point> settle() {
        std::vector<Point> seen;
        for (int i = 0; i < 600 && scroll->isDecelerating(); ++i) {
            advance(frame);
            seen.push_back(scroll->contentOffset());
        }
        return seen;
    }

    std::shared_ptr<testing_support::TestWindow> window = testing_support::TestWindow::make();
    std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 480});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    TouchDriver finger{*window};
};

TEST_F(ScrollViewTest, AFlungDragCoastsSlowingDownAsThePhoneDoesAndComesToRest) {
    // 10 points a frame is 600 points a second; once the pan begins (past its hysteresis) the
    // content catches up with the finger and stays under it.
    drag({160, 400}, {0, -10}, 12);
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 120}));
    EXPECT_EQ(scroll->bounds().origin, scroll->contentOffset());
    finger.up();
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_TRUE(scroll->isDecelerating());

    // Where the content is at any moment depends on the elapsed time alone; each tenth of a second
    // it covers less way than in the one before.
    std::vector<double> samples{120};
    int scrollsBefore = recorder->scrolls;
    for (int i = 1; i <= 10; ++i) {
        advance(0.1);
        double elapsed = 0.1 * i;
        samples.push_back(scroll->contentOffset().y);
        EXPECT_NEAR(samples.back(), 120 + 600 / lambda * (1 - std::exp(-lambda * elapsed)), 1e-6) << elapsed;
        if (i >= 2) {
            EXPECT_LT(samples[i] - samples[i - 1], samples[i - 1] - samples[i - 2]) << elapsed;
        }
    }
    EXPECT_GE(recorder->scrolls - scrollsBefore, 59); // the delegate hears every frame
    settle();
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_NEAR(scroll->contentOffset().y, 120 + 600 / lambda, 0.25);
    EXPECT_EQ(scroll->contentOffset().x, 0);
    EXPECT_EQ(recorder->events, (Lines{"willBeginDragging", "scroll", "didEndDragging decelerating", "scroll",
                                       "didEndDecelerating"}));

    // A finger that stops before lifting leaves the content where it is.
    recorder->events.clear();
    drag({160, 400}, {0, 10}, 5);
    advance(0.5);
    finger.up();
    EXPECT_EQ(recorder->events, (Lines{"willBeginDragging", "scroll", "didEndDragging"}));
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, ContentPulledBeyondAnEdgeResistsAndBouncesBack) {
    struct Pull {
        const char* name;
        gfx::EdgeInsets inset;
        double start;
        double step;
        double edge;
    };
    const Pull pulls[] = {
        {"top", {}, 0, 10, 0},
        {"bottom", {}, 1520, -10, 1520},
        {"top under an inset", {64, 0, 0, 0}, -64, 10, -64},
        {"bottom above an inset", {0, 0, 50, 0}, 1570, -10, 1570},
    };
    for (const auto& pull : pulls) {
        scroll->setContentInset(pull.inset);
        scroll->setContentOffset({0, pull.start});
        recorder->events.clear();
        drag({160, 240}, {0, pull.step}, 12); // 120 points beyond the edge
        double beyond = std::abs(scroll->contentOffset().y - pull.edge);
        EXPECT_NEAR(beyond, rubberBand(120, 480), 1e-9) << pull.name;
        advance(0.2); // the finger holds still, then lets go
        finger.up();
        EXPECT_TRUE(scroll->isDecelerating()) << pull.name;
        settle();
        EXPECT_EQ(scroll->contentOffset().y, pull.edge) << pull.name;
        EXPECT_EQ(recorder->events, (Lines{"willBeginDragging", "scroll", "didEndDragging decelerating",
                                           "scroll", "didEndDecelerating"}))
            << pull.name;
    }
}

TEST_F(ScrollViewTest, AFlingIntoAnEdgeOvershootsAndComesBackUnlessBouncesAreOff) {
    for (bool bounces : {true, false}) {
        scroll->setBounces(bounces);
        scroll->setContentOffset({0, 1300});
        drag({160, 400}, {0, -20}, 8); // 1,200 points a second towards the bottom (maximum 1520)
        finger.up();
        auto seen = settle();
        double furthest = 0;
        for (auto& offset : seen)
            furthest = std::max(furthest, offset.y);
        EXPECT_EQ(scroll->contentOffset().y, 1520) << bounces;
        if (bounces) {
            EXPECT_GT(furthest, 1530);
        } else {
            EXPECT_EQ(furthest, 1520);
        }
    }

    // Without bounces a finger cannot pull the content past the edge either.
    scroll->setContentOffset({0, 0});
    drag({160, 200}, {0, 10}, 10);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    finger.up();
}

TEST_F(ScrollViewTest, PagingSnapsOntoWholePagesOfTheBoundsSize) {
    // Five pages side by side.
    scroll->setContentSize({1600, 480});
    scroll->setPagingEnabled(true);
    struct Case {
        const char* name;
        double from;
        double stepPerFrame;
        int frames;
        double holdBeforeLifting;
        double page;
    };
    const Case cases[] = {
        {"a slow short drag goes back", 320, -10, 10, 0.2, 320},
        {"a slow drag past half a page goes on", 320, -20, 12, 0.2, 640},
        {"a flick goes one page on", 320, -15, 4, 0, 640},
        {"a flick back goes one page back", 640, 15, 4, 0, 320},
        {"a long fast flick goes no further than one page", 0, -30, 12, 0, 320},
        {"the last page stays", 1280, -15, 4, 0, 1280},
        {"the first page stays", 0, 15, 4, 0, 0},
    };
    for (const auto& c : cases) {
        scroll->setContentOffset({c.from, 0});
        recorder->events.clear();
        drag({200, 240}, {c.stepPerFrame, 0}, c.frames);
        advance(c.holdBeforeLifting);
        finger.up();
        settle();
        EXPECT_EQ(scroll->contentOffset(), (Point{c.page, 0})) << c.name;
        EXPECT_EQ(recorder->events.back(), "didEndDecelerating") << c.name;
        EXPECT_FALSE(scroll->isDecelerating()) << c.name;
    }
}

TEST_F(ScrollViewTest, AProgrammaticScrollMovesOverTheAnimationTimeOrAtOnce) {
    scroll->setContentOffset({0, 600}, true);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_FALSE(scroll->isDecelerating());
    advance(ScrollView::scrollAnimationDuration / 2);
    EXPECT_NEAR(scroll->contentOffset().y, 300, 1e-3); // half way along the ease-in-out curve
    advance(ScrollView::scrollAnimationDuration / 2);
    EXPECT_EQ(scroll->contentOffset().y, 600);
    EXPECT_EQ(recorder->events, (Lines{"scroll", "didEndScrollingAnimation"}));
    EXPECT_GE(recorder->scrolls, 17);

    // Unanimated, a new offset cuts a running animation short: no end notice comes.
    recorder->events.clear();
    scroll->setContentOffset({0, 0}, true);
    advance(0.1);
    scroll->setContentOffset({0, 50});
    advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 50);
    EXPECT_EQ(recorder->events, (Lines{"scroll"}));

    // Nothing to do, nothing told; a non-finite offset is ignored.
    recorder->events.clear();
    scroll->setContentOffset({0, 50}, true);
    scroll->setContentOffset({0, NAN});
    scroll->setContentOffset({INFINITY, 0}, true);
    advance(1);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(scroll->contentOffset().y, 50);
}

TEST_F(ScrollViewTest, ScrollingARectIntoViewMovesAsLittleAsItCanWithinTheContent) {
    struct Case {
        double from;
        Rect rect;
        double expected;
    };
    const Case cases[] = {
        {0, {0, 600, 320, 100}, 700 - 480}, // below: its bottom at the bottom
        {1000, {0, 600, 320, 100}, 600},    // above: its top at the top
        {500, {0, 600, 320, 100}, 500},     // in view: stays
        {0, {0, 100, 320, 900}, 100},       // taller than the bounds: its top
        {0, {0, 1900, 320, 400}, 1520},     // past the end: the last offset
        {1000, {0, -300, 320, 100}, 0},     // before the start: the first offset
    };
    for (const auto& c : cases) {
        scroll->setContentOffset({0, c.from});
        scroll->scrollRectToVisible(c.rect, false);
        EXPECT_EQ(scroll->contentOffset().y, c.expected) << c.rect.y() << " from " << c.from;
    }
    scroll->setContentOffset({0, 0});
    recorder->events.clear();
    scroll->scrollRectToVisible({0, 1000, 10, 10}, true);
    advance(ScrollView::scrollAnimationDuration);
    EXPECT_EQ(scroll->contentOffset().y, 1010 - 480);
    EXPECT_EQ(recorder->events, (Lines{"scroll", "didEndScrollingAnimation"}));
}

TEST_F(ScrollViewTest, AFingerOnMovingContentStopsItThere) {
    drag({160, 400}, {0, -20}, 8);
    finger.up();
    advance(0.2);
    double caught = scroll->contentOffset().y;
    recorder->events.clear();
    finger.down({160, 300});
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_TRUE(scroll->isDragging());
    advance(1);
    EXPECT_EQ(scroll->contentOffset().y, caught);
    finger.up();
    EXPECT_EQ(recorder->events, (Lines{"willBeginDragging", "didEndDragging"}));
}

TEST_F(ScrollViewTest, ASidewaysMoveOnAVerticalListIsLeftToTheBackSwipe) {
    auto edgePan = std::make_shared<ui::ScreenEdgePanGestureRecognizer>();
    window->addGestureRecognizer(edgePan);
    finger.down({5, 200});
    advance(frame);
    finger.move({25, 203});
    EXPECT_EQ(scroll->panGestureRecognizer()->state(), ui::GestureRecognizer::State::Failed);
    EXPECT_EQ(edgePan->state(), ui::GestureRecognizer::State::Began);
    finger.move({60, 260});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    finger.up();

    // A list that fits its bounds does not scroll at all.
    scroll->setContentSize({320, 480});
    drag({160, 400}, {0, -10}, 10);
    EXPECT_FALSE(scroll->isDragging());
    finger.up();
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(ScrollViewTest, AWheelMovesTheContentByItsDeltaWithinTheContent) {
    struct Case {
        double from;
        Point delta;
        double expected;
    };
    const Case cases[] = {
        {100, {0, 40}, 140},   {100, {0, -40}, 60}, {10, {0, -40}, 0}, // not before the start
        {1500, {0, 40}, 1520},                                         // not past the end
        {100, {50, 40}, 140},                                          // the list does not scroll sideways
        {100, {0, NAN}, 100},
    };
    for (const auto& c : cases) {
        scroll->setContentOffset({0, c.from});
        scroll->scrollByDelta(c.delta);
        EXPECT_EQ(scroll->contentOffset(), (Point{0, c.expected})) << c.from << " by " << c.delta.y;
    }

    // A finger that holds the content wins over the wheel.
    drag({160, 400}, {0, -10}, 5);
    double held = scroll->contentOffset().y;
    scroll->scrollByDelta({0, 100});
    EXPECT_EQ(scroll->contentOffset().y, held);
    finger.up();
}
