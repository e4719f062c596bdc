#include "platform/core/Random.h"
#include "tests/app/WholeAppFixture.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

// A seeded monkey: taps, drags, waits, and sends the app to the background and back at random
// over every screen, checking after each step what must always hold. Nothing is drawn: the model
// is what is checked, and drawing would only slow it down.
class MonkeyTest : public WholeAppFixture {
protected:
    static constexpr int steps = 20000;

    // What must hold after every step; empty when it does.
    std::string brokenInvariant() {
        // A closing panel takes no input and leaves once its fade-out is under way; a tap that
        // falls through it meanwhile may open the next one.
        int open = 0;
        for (auto& panel : panelsInWindow())
            open += panel->isUserInteractionEnabled() ? 1 : 0;
        if (open > 1)
            return "more than one open share panel in the window";
        const auto& stack = shell->viewControllers();
        if (stack.empty() || stack.front() != main)
            return "the main screen is not the root";
        std::set<const ui::ViewController*> seen;
        for (auto& screen : stack) {
            if (!seen.insert(screen.get()).second)
                return "a screen is twice on the stack";
            if (screen->parentViewController().get() != shell.get())
                return "a screen on the stack is not the shell's child";
        }
        if (shell->topViewController() != stack.back())
            return "the top screen is not the last on the stack";
        std::string recentFile = home / "Documents/recent.plist";
        if (core::FileManager::fileExists(recentFile)) {
            auto list = core::PropertyList::readFile(recentFile);
            if (!list || !list->asArray())
                return "recent.plist is not a readable list";
            if (list->asArray()->size() > 50)
                return "recent.plist holds more than 50 entries";
        }
        return {};
    }
};

TEST_F(MonkeyTest, RandomUseNeverBreaksTheApp) {
    core::Random::seed(20240611);
    setAdSwitch("1"); // ads come up now and then, and get closed by a tap in their corner
    launch();
    std::mt19937 random(424242);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    gfx::Rect screen = ui::Screen::main().bounds();
    auto anywhere = [&] { return gfx::Point{uniform(0, screen.width()), uniform(0, screen.height())}; };

    bool background = false;
    for (int step = 0; step < steps; ++step) {
        int action = std::uniform_int_distribution<int>(0, 99)(random);
        if (background) {
            // Away for a while, then back.
            advance(uniform(0, 3));
            application().enterForeground();
            background = false;
        } else if (action < 55) {
            tapAt(anywhere());
        } else if (action < 62) {
            // The bar's buttons and the tabs, so the monkey gets around.
            tapAt({uniform(0, screen.width()), uniform(20, 64)});
        } else if (action < 80) {
            gfx::Point from = anywhere();
            drag(from, {from.x + uniform(-300, 300), from.y + uniform(-300, 300)},
                 std::uniform_int_distribution<int>(1, 12)(random));
        } else if (action < 97) {
            advance(uniform(0, 1.5));
        } else {
            application().enterBackground();
            background = true;
        }
        advance(0.02);
        std::string broken = brokenInvariant();
        ASSERT_TRUE(broken.empty()) << "step " << step << ": " << broken;
    }
}
