/*
 * Checks a PageControl's page clamping, its tap stepping with ValueChanged events, and its dot
 * colours in a rendered image.
 */
#include "platform/ui/PageControl.h"

#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TouchDriver.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <gtest/gtest.h>

class PageControlTest : public testing_support::UITestEnvironment {
protected:
    // Target for ValueChanged events, counting how many were sent.
    struct Recorder {
        int changes = 0;
        void changed() { ++changes; }
    };
};

// The page is clamped when set and again when the count drops: 9 of 4 pages → 3, then 2 pages → 1,
// and no pages → 0.
TEST_F(PageControlTest, TheCurrentPageStaysWithinTheCount) {
    ui::PageControl control;
    control.setNumberOfPages(4);
    control.setCurrentPage(9);
    EXPECT_EQ(control.currentPage(), 3u);
    control.setNumberOfPages(2);
    EXPECT_EQ(control.currentPage(), 1u);
    control.setNumberOfPages(0);
    EXPECT_EQ(control.currentPage(), 0u);
}

// On the 200-point control a tap at x 150 steps forward and at x 20 steps back; a tap at either
// end changes nothing and sends no event, so the count stays.
TEST_F(PageControlTest, ATapMovesOnePageTowardsItsSideAndStopsAtTheEnds) {
    auto control = std::make_shared<ui::PageControl>(gfx::Rect{0, 0, 200, 20});
    control->setNumberOfPages(3);
    auto recorder = std::make_shared<Recorder>();
    control->addTarget(recorder, &Recorder::changed, ui::ControlEvents::ValueChanged);
    struct Step {
        double x;
        std::size_t page;
        int changes;
    };
    for (const Step& step : {Step{150, 1, 1}, Step{150, 2, 2}, Step{150, 2, 2}, Step{20, 1, 3},
                             Step{20, 0, 4}, Step{20, 0, 4}}) {
        testing_support::tapAt(*control, {step.x, 10});
        EXPECT_EQ(control->currentPage(), step.page) << step.x;
        EXPECT_EQ(recorder->changes, step.changes);
    }
}

TEST_F(PageControlTest, TheCurrentDotHasItsOwnColour) {
    auto root = std::make_shared<ui::View>(gfx::Rect{0, 0, 100, 20});
    auto control = std::make_shared<ui::PageControl>(gfx::Rect{0, 0, 100, 20});
    root->addSubview(control);
    control->setNumberOfPages(3);
    control->setCurrentPage(2);
    control->setPageIndicatorTintColor(gfx::Color::rgb255(0, 0, 255));
    control->setCurrentPageIndicatorTintColor(gfx::Color::rgb255(255, 0, 0));
    // Renders the root holding the control, then reads pixels at the centres of the first and the
    // current dot.
    auto pixels = testing_support::render(root);
    EXPECT_TRUE(pixels.shows(control->dotFrame(0).center(), gfx::Color::rgb255(0, 0, 255)));
    EXPECT_TRUE(pixels.shows(control->dotFrame(2).center(), gfx::Color::rgb255(255, 0, 0)));
    EXPECT_TRUE(pixels.shows({2, 10}, gfx::Color::black()));
}
