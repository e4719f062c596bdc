/*
 * Checks the shared main screen: its 375 by 667 point default at scale 2, that it keeps its last
 * usable scale when given zero, a negative or NaN, and rounding of lengths up to whole pixels.
 */
#include "platform/ui/Screen.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(ScreenTest, DefaultsToAPhoneAndKeepsOnlyUsableScales) {
    ui::Screen& screen = ui::Screen::main();
    screen.resetForTesting();
    EXPECT_EQ(screen.bounds(), (gfx::Rect{0, 0, 375, 667}));
    EXPECT_EQ(screen.scale(), 2);

    screen.setBounds({0, 0, 414, 736});
    screen.setScale(3);
    for (double nonsense : {0.0, -2.0, std::nan("")})
        screen.setScale(nonsense);
    EXPECT_EQ(screen.bounds().width(), 414);
    EXPECT_EQ(screen.scale(), 3);
    screen.resetForTesting();
    EXPECT_EQ(screen.scale(), 2);
}

TEST(ScreenTest, LengthsRoundUpToWholePixelsBarRoundingError) {
    ui::Screen& screen = ui::Screen::main();
    struct Case {
        double scale, points, rounded;
    };
    // Lengths round up to the next multiple of 1/scale: at scale 2, 10.2 becomes 10.5, while 10.5
    // plus 1e-12 stays at 10.5 rather than jumping to 11.
    const Case cases[] = {
        {2, 10.2, 10.5}, {2, 10.5, 10.5}, {2, 10.5 + 1e-12, 10.5}, {3, 0.1, 1.0 / 3}, {1, 0, 0},
    };
    for (const auto& c : cases) {
        screen.setScale(c.scale);
        EXPECT_DOUBLE_EQ(screen.ceilToPixel(c.points), c.rounded) << c.scale << " " << c.points;
    }
    screen.resetForTesting();
}
