/*
 * Drives view animations with a test clock and checks how a view's model values and its
 * presentation values differ. Model values change at once, while presentation values follow the
 * animation. The tests fix when completions run: on a later turn, with false when the animation
 * was cut and true when it ended. They also cover how a new animation of the same property cuts
 * the old one, delays, springs, frame timing on the main run loop, and what leaving the window or
 * losing all owners does to running animations. The fixture records each named completion's flag
 * and clock time, to compare with start plus the duration.
 */
#include "platform/core/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/View.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

using gfx::Color;
using gfx::Point;
using gfx::Rect;
using ui::AnimationOptions;
using ui::Transform;
using ui::View;

class ViewAnimationTest : public testing_support::UITestEnvironment {
protected:
    ViewAnimationTest() { window->addSubview(view); }

    // A completion that records its finished flag and the time it ran at.
    View::AnimationCompletion record(const std::string& name) {
        // Stores the flag and the clock time under the name; a second run under the same name
        // overwrites both.
        return [this, name](bool finished) {
            finishedFlags[name] = finished;
            endTimes[name] = clock->now();
        };
    }
    // Gives nullopt until the completion has run. EXPECT_FALSE on this optional therefore means
    // "not yet run", while EXPECT_EQ with false means "ran and reported a cut".
    std::optional<bool> finished(const std::string& name) const {
        auto it = finishedFlags.find(name);
        return it == finishedFlags.end() ? std::nullopt : std::optional(it->second);
    }

    std::shared_ptr<testing_support::TestWindow> window = testing_support::TestWindow::make();
    std::shared_ptr<View> view = std::make_shared<View>(Rect{0, 0, 100, 100});
    std::map<std::string, bool> finishedFlags;
    std::map<std::string, double> endTimes;
    // Read when the fixture is built, before any test advances the clock.
    double start = clock->now();
};

TEST_F(ViewAnimationTest, AFadeChangesTheModelAtOnceAndEndsExactlyAtItsDuration) {
    View::animate(
        0.3, [&] { view->setAlpha(0); }, record("fade"));
    // The model takes the new value inside animate, while the presentation still starts from 1.
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->presentationAlpha(), 1);
    EXPECT_TRUE(view->hasRunningAnimations());

    advance(0.15);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-6); // half way along the symmetric ease-in-out
    // 0.15 + 0.149 = 0.299 s, just short of the 0.3 s duration.
    advance(0.149);
    EXPECT_FALSE(finished("fade"));
    EXPECT_GT(view->presentationAlpha(), 0);

    advance(0.002);
    EXPECT_EQ(finished("fade"), true);
    // The completion must see the clock at exactly start + 0.3, not at the 0.301 the advance
    // reached.
    EXPECT_DOUBLE_EQ(endTimes["fade"], start + 0.3);
    EXPECT_EQ(view->presentationAlpha(), 0);
    EXPECT_FALSE(view->hasRunningAnimations());
}

TEST_F(ViewAnimationTest, WhileSomethingAnimatesTheLoopTicksEveryFrameAndWhenNothingDoesItSleeps) {
    auto& loop = core::RunLoop::main();
    // Before any animation, the loop has no timer pending.
    EXPECT_EQ(loop.nextTimerDue(), std::nullopt);
    // What a renderer drawing in the Display phase sees, turn by turn.
    std::vector<double> shown;
    loop.addTurnObserver(core::TurnPhase::Display, [&] {
        if (shown.empty() || shown.back() != view->presentationAlpha())
            shown.push_back(view->presentationAlpha());
    });
    View::animate(0.5, 0, AnimationOptions::CurveLinear, [&] { view->setAlpha(0); });
    EXPECT_TRUE(loop.isTickingFrames());

    // One advance over the whole fade: every frame of it is drawn, at 60 per second.
    advance(0.5);
    // 0.5 s at 60 frames per second is 30 intervals and so 31 distinct values. On the linear
    // curve, frame n shows 1 − n/30; frame 15, for example, shows 0.5.
    ASSERT_EQ(shown.size(), 31u); // the start, 29 frames in between, the end
    for (std::size_t frame = 0; frame < shown.size(); ++frame)
        EXPECT_NEAR(shown[frame], 1 - frame / 30.0, 1e-9) << "frame " << frame;

    // Nothing animates: no frame tick, no timer of any kind.
    EXPECT_FALSE(loop.isTickingFrames());
    EXPECT_EQ(loop.nextTimerDue(), std::nullopt);
    advance(1);
    // With nothing animating, a further second adds no drawn value.
    EXPECT_EQ(shown.size(), 31u);
}

TEST_F(ViewAnimationTest, TheFrameRateIsTheLoops) {
    auto& loop = core::RunLoop::main();
    loop.setFrameRate(120); // a desktop monitor's
    std::vector<double> drawnAt;
    loop.addTurnObserver(core::TurnPhase::Display, [&] { drawnAt.push_back(loop.now()); });
    View::animate(0.5, 0, AnimationOptions::CurveLinear, [&] { view->setAlpha(0); });
    advance(0.25);
    // 0.25 s at 120 per second is 30 intervals, so 31 draws. Halfway through the 0.5 s linear
    // fade, alpha is 0.5.
    ASSERT_EQ(drawnAt.size(), 31u); // the first turn and one per 1/120 s
    EXPECT_NEAR(drawnAt[1] - drawnAt[0], 1 / 120.0, 1e-9);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-9);
}

TEST_F(ViewAnimationTest, AdvancingByTheDurationInOneStepEndsTheAnimation) {
    View::animate(
        0.3, [&] { view->setAlpha(0); }, record("fade"));
    advance(0.3);
    EXPECT_EQ(finished("fade"), true);
}

TEST_F(ViewAnimationTest, ANewAnimationOfTheSamePropertyCutsTheOldOneWhileOthersRunOn) {
    View::animate(
        0.5, [&] { view->setAlpha(0); }, record("fade out"));
    View::animate(
        0.5,
        [&] {
            view->setCenter({200, 200});
        },
        record("move"));
    advance(0.1);
    // After 0.1 s of both animations, this fade-in cuts only the alpha animation.
    View::animate(
        0.3, [&] { view->setAlpha(1); }, record("fade in"));
    EXPECT_FALSE(finished("fade out")); // never inside the call that cut it

    // The cut completion runs on the next turn with false, stamped with the time of the cut.
    advance(0);
    EXPECT_EQ(finished("fade out"), false);
    EXPECT_DOUBLE_EQ(endTimes["fade out"], start + 0.1);
    EXPECT_EQ(view->presentationAlpha(), 0); // the new one starts from the previous model value
    EXPECT_FALSE(finished("move"));

    // 0.1 + 0.3 = 0.4 s: the fade-in is done but the 0.5 s move is not, and 0.11 more passes its
    // end.
    advance(0.3);
    EXPECT_EQ(finished("fade in"), true);
    EXPECT_FALSE(finished("move"));
    advance(0.11);
    EXPECT_EQ(finished("move"), true);
    EXPECT_EQ(view->presentationCenter(), (Point{200, 200}));
}

TEST_F(ViewAnimationTest, BeginFromCurrentStateStartsWhereTheCutAnimationWas) {
    const AnimationOptions linear = AnimationOptions::CurveLinear;
    View::animate(1, 0, linear, [&] { view->setAlpha(0); });
    advance(0.25);
    EXPECT_NEAR(view->presentationAlpha(), 0.75, 1e-9);

    // Without BeginFromCurrentState the new fade would start from the model value 0. With it, the
    // fade starts from the shown 0.75, so halfway through its 1 s it shows 0.75 + 0.5 × 0.25 =
    // 0.875.
    View::animate(1, 0, linear | AnimationOptions::BeginFromCurrentState, [&] { view->setAlpha(1); });
    EXPECT_NEAR(view->presentationAlpha(), 0.75, 1e-9);
    advance(0.5);
    EXPECT_NEAR(view->presentationAlpha(), 0.875, 1e-9);
}

TEST_F(ViewAnimationTest, ABlockCompletesOnceAllItsAnimationsEndedAndReportsAnyCut) {
    View::animate(
        0.5,
        [&] {
            view->setAlpha(0.5);
            view->setCenter({10, 10});
        },
        record("both"));
    advance(0.1);
    // This cuts only the centre half of the block.
    View::animate(0.1, [&] { view->setCenter({20, 20}); });
    advance(0.2);
    EXPECT_FALSE(finished("both")); // the alpha half still runs
    // 0.1 + 0.2 + 0.21 = 0.51 s passes the alpha's end. The block then reports false because its
    // centre half was cut, timed at the alpha's end.
    advance(0.21);
    EXPECT_EQ(finished("both"), false);
    EXPECT_NEAR(endTimes["both"], start + 0.5, 1e-9);
}

TEST_F(ViewAnimationTest, ChangingAPropertyTwiceInOneBlockIsNoInterruption) {
    View::animate(
        0.2,
        [&] {
            view->setAlpha(0.2);
            view->setAlpha(0.4);
        },
        record("twice"));
    advance(0.2);
    EXPECT_EQ(finished("twice"), true);
    EXPECT_EQ(view->presentationAlpha(), 0.4);
}

TEST_F(ViewAnimationTest, ADelayedAnimationShowsTheOldValueUntilItStarts) {
    // Duration 0.2 after a 0.3 delay, so it runs from 0.3 s to 0.5 s.
    View::animate(
        0.2, 0.3, AnimationOptions::CurveLinear, [&] { view->setAlpha(0); }, record("late"));
    advance(0.29);
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->presentationAlpha(), 1);
    advance(0.11);
    // At 0.29 + 0.11 = 0.4 s the 0.2 s run is half done; 0.101 more reaches 0.501 s.
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-6);
    advance(0.101);
    EXPECT_EQ(finished("late"), true);
}

TEST_F(ViewAnimationTest, ZeroDurationAndEmptyBlocksCompleteOnTheNextTurnAsFinished) {
    View::animate(
        0, [&] { view->setAlpha(0.3); }, record("instant"));
    View::animate(
        0.4, [] {}, record("empty"));
    // With zero duration, the change applies to model and presentation together, and the empty
    // block creates no animation. Still, both completions wait for the next turn.
    EXPECT_EQ(view->alpha(), 0.3);
    EXPECT_EQ(view->presentationAlpha(), 0.3);
    EXPECT_FALSE(view->hasRunningAnimations());
    EXPECT_FALSE(finished("instant"));
    EXPECT_FALSE(finished("empty"));
    advance(0);
    EXPECT_EQ(finished("instant"), true);
    EXPECT_EQ(finished("empty"), true);
}

TEST_F(ViewAnimationTest, ChangesWithoutAnimationApplyAtOnceEvenInsideABlock) {
    View::animate(0.3, [&] {
        view->setAlpha(0.5);
        // Inside the block, this change bypasses animation, so only alpha is animated.
        View::performWithoutAnimation([&] { view->setCenter({5, 5}); });
    });
    EXPECT_TRUE(ui::Animator::main().isAnimating(*view, ui::AnimatableProperty::Alpha));
    EXPECT_FALSE(ui::Animator::main().isAnimating(*view, ui::AnimatableProperty::Center));
    EXPECT_EQ(view->presentationCenter(), (Point{5, 5}));
}

TEST_F(ViewAnimationTest, SpringsOvershootWhenUnderdampedAndSettleOnTheModelValue) {
    struct Case {
        double damping;
        bool overshoots;
    };
    for (Case c : {Case{0.6, true}, Case{1.0, false}, Case{3.0, false}}) {
        SCOPED_TRACE(c.damping);
        // Reset without animation; each case relies on the previous spring having finished.
        view->setCenter({0, 0});
        std::optional<bool> done;
        View::animateWithSpring(
            0.5, 0, c.damping, 0.01, AnimationOptions::CurveEaseOut,
            [&] {
                view->setCenter({0, 100});
            },
            [&](bool f) { done = f; });
        double highest = 0;
        // 49 steps of 0.01 reach 0.49 s, still inside the 0.5 s duration; the final 0.011 passes
        // the end.
        for (int i = 0; i < 49; ++i) {
            advance(0.01);
            highest = std::max(highest, view->presentationCenter().y);
        }
        // Only the underdamped spring rises more than half a point past 100, and every case must
        // be above 95 by 0.49 s.
        EXPECT_EQ(highest > 100.5, c.overshoots) << highest;
        EXPECT_GT(highest, 95);
        EXPECT_FALSE(done);
        advance(0.011);
        EXPECT_EQ(done, true);
        EXPECT_EQ(view->presentationCenter(), (Point{0, 100}));
    }
}

TEST_F(ViewAnimationTest, FrameColourAndTransformInterpolate) {
    // With no background colour, the colour animation starts from alpha 0, so it reads 0.4 halfway
    // to 0.8.
    view->setBackgroundColor(std::nullopt);
    View::animate(1, 0, AnimationOptions::CurveLinear, [&] {
        view->setFrame({100, 100, 200, 50});
        view->setBackgroundColor(Color::black().withAlpha(0.8));
        view->setTransform(Transform::scale(3, 3));
    });
    advance(0.5);
    // Halfway from 100 × 100 to 200 × 50, the bounds are 150 × 75. The centre moves from (50, 50)
    // to (200, 125), reaching (125, 87.5).
    gfx::Rect bounds = view->presentationBounds();
    EXPECT_NEAR(bounds.width(), 150, 1e-9);
    EXPECT_NEAR(bounds.height(), 75, 1e-9);
    EXPECT_NEAR(view->presentationCenter().x, 125, 1e-9); // (50 + 200) / 2
    EXPECT_NEAR(view->presentationCenter().y, 87.5, 1e-9);
    EXPECT_NEAR(view->presentationBackgroundColor()->alpha, 0.4, 1e-9);
    // The scale goes from 1 to 3, so it is 2 halfway.
    EXPECT_NEAR(view->presentationTransform().a, 2, 1e-9);
    Rect shown = view->presentationFrame(); // 150 x 75 scaled by 2 around (125, 87.5)
    // A 300 × 150 rect centred on (125, 87.5) has its origin at (125 − 150, 87.5 − 75) = (−25,
    // 12.5).
    EXPECT_NEAR(shown.x(), -25, 1e-9);
    EXPECT_NEAR(shown.y(), 12.5, 1e-9);
    EXPECT_NEAR(shown.width(), 300, 1e-9);
    EXPECT_EQ(view->frame().size, (gfx::Size{600, 150})); // the model: 200 x 50 scaled by 3
    advance(0.5);
    EXPECT_EQ(view->presentationBackgroundColor(), Color::black().withAlpha(0.8));
}

TEST_F(ViewAnimationTest, LeavingTheWindowCutsTheSubtreesAnimationsShort) {
    auto child = std::make_shared<View>();
    view->addSubview(child);
    View::animate(
        0.5, [&] { child->setAlpha(0); }, record("child"));
    auto elsewhere = std::make_shared<View>();
    window->addSubview(elsewhere);
    elsewhere->addSubview(view); // still in the window: keeps running
    advance(0.1);
    EXPECT_FALSE(finished("child"));

    // Leaving the window snaps the child's presentation to its model value, and its animation is
    // reported cut on the next turn.
    view->removeFromSuperview();
    EXPECT_EQ(child->presentationAlpha(), 0);
    advance(0);
    EXPECT_EQ(finished("child"), false);

    // Off screen, animations run as usual.
    View::animate(
        0.2, [&] { child->setAlpha(1); }, record("offscreen"));
    advance(0.2);
    EXPECT_EQ(finished("offscreen"), true);
}

TEST_F(ViewAnimationTest, ARunningAnimationKeepsItsViewAliveUntilItEnds) {
    std::weak_ptr<View> weak;
    {
        auto lonely = std::make_shared<View>();
        weak = lonely;
        // The animation keeps the view alive past the end of this scope, and the completion checks
        // that it is still alive when it runs.
        View::animate(
            0.3, [&] { lonely->setAlpha(0); }, [weak](bool) { EXPECT_FALSE(weak.expired()); });
    }
    advance(0.2);
    EXPECT_FALSE(weak.expired());
    advance(0.11);
    // Once the animation has ended at 0.3 s and its completion has run, nothing holds the view.
    EXPECT_TRUE(weak.expired());
}

TEST_F(ViewAnimationTest, CompletionsMayStartTheNextAnimation) {
    View::animate(
        0.2, [&] { view->setAlpha(0); },
        [&](bool) {
            // Delay 0.1 and duration 0.2, starting from the first fade's end at 0.2 s, so the
            // second ends at 0.5 s.
            View::animate(
                0.2, 0.1, AnimationOptions::None, [&] { view->setAlpha(1); }, record("second"));
        });
    advance(0.49);
    EXPECT_FALSE(finished("second"));
    advance(0.011);
    EXPECT_EQ(finished("second"), true);
    EXPECT_NEAR(endTimes["second"], start + 0.5, 1e-9);
}
