/*
 * Checks the easing curves and the spring timing as functions of progress that start at 0 and end
 * at 1. The curves must hit fixed reference points, clamp inputs outside 0..1 and never turn back.
 * Springs must overshoot when lightly damped and settle before the end. Degenerate spring
 * arguments must still give finite values.
 */
#include "platform/ui/SpringTiming.h"
#include "platform/ui/TimingFunction.h"

#include <cmath>
#include <gtest/gtest.h>

using ui::AnimationCurve;
using ui::SpringTiming;
using ui::TimingFunction;

TEST(TimingTest, CurvesRunFromZeroToOneWithTheirCharacteristicShapes) {
    struct Case {
        AnimationCurve curve;
        double atQuarter;
        double atHalf;
    };
    // Reference values of the standard cubic Bézier curves.
    const Case cases[] = {
        {AnimationCurve::Linear, 0.25, 0.5},
        {AnimationCurve::EaseInOut, 0.129, 0.5},
        {AnimationCurve::EaseIn, 0.093, 0.315},
        {AnimationCurve::EaseOut, 0.378, 0.685},
    };
    for (const Case& c : cases) {
        // The enum is cast so that the trace can print it as a number.
        SCOPED_TRACE(static_cast<int>(c.curve));
        TimingFunction f = TimingFunction::forCurve(c.curve);
        EXPECT_EQ(f.valueAt(0), 0);
        EXPECT_EQ(f.valueAt(1), 1);
        // Inputs outside 0..1 clamp to the end values.
        EXPECT_EQ(f.valueAt(-3), 0);
        EXPECT_EQ(f.valueAt(7), 1);
        EXPECT_NEAR(f.valueAt(0.25), c.atQuarter, 2e-3);
        EXPECT_NEAR(f.valueAt(0.5), c.atHalf, 2e-3);
        double previous = 0;
        for (int i = 1; i <= 100; ++i) {
            double v = f.valueAt(i / 100.0);
            // Each sample may fall below the previous one only by rounding, so the curve never
            // turns back.
            EXPECT_GE(v, previous - 1e-9);
            previous = v;
        }
    }
}

TEST(TimingTest, SpringsStartAtRestOnTheOldValueAndEndExactlyOnTheNewOne) {
    for (double damping : {0.01, 0.3, 0.6, 1.0, 2.0}) {
        SCOPED_TRACE(damping);
        // Even the lightest damping, 0.01, must end exactly on 1 at t = 1.
        SpringTiming spring(0.5, damping, 0.01);
        EXPECT_EQ(spring.valueAt(0), 0);
        EXPECT_EQ(spring.valueAt(1), 1);
        EXPECT_NEAR(spring.valueAt(0.999), 1, 0.01); // settled before the end: no visible jump
    }
    // Damping 0.6 with no starting velocity must rise more than 5% past 1 somewhere strictly
    // inside the run.
    SpringTiming bouncy(0.5, 0.6, 0);
    double highest = 0;
    for (int i = 1; i < 100; ++i)
        highest = std::max(highest, bouncy.valueAt(i / 100.0));
    EXPECT_GT(highest, 1.05);
}

TEST(TimingTest, InitialVelocityMovesASpringFasterAtFirst) {
    SpringTiming still(1, 1, 0);
    SpringTiming pushed(1, 1, 10);
    EXPECT_GT(pushed.valueAt(0.02), still.valueAt(0.02));
}

TEST(TimingTest, NonsenseSpringParametersStillGiveFiniteValuesEndingOnTarget) {
    // Zero and negative damping, a zero first argument, and NaN arguments.
    for (SpringTiming spring : {SpringTiming(0.5, 0, 0), SpringTiming(0.5, -1, 0), SpringTiming(0, 0.5, 1),
                                SpringTiming(0.5, std::nan(""), std::nan(""))}) {
        for (double t : {0.1, 0.5, 0.9}) {
            EXPECT_TRUE(std::isfinite(spring.valueAt(t)));
        }
        EXPECT_EQ(spring.valueAt(1), 1);
    }
}
