/*
 * Checks how the desktop screen size is chosen. It tests parsing of WIDTHxHEIGHT text into whole
 * points. It also tests the choice between the STICKERS_SCREEN variable, the DesktopScreenSize
 * setting and the default, where a value that fails to parse falls through to the next source.
 */
#include "platform/desktop/ScreenSize.h"

#include "tests/fixtures/TestEnvironment.h"
#include "tests/fixtures/WriteSettings.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using desktop::ScreenSize;

TEST(ScreenSizeTest, ParsesWidthByHeightInWholePoints) {
    struct Case {
        const char* text;
        std::optional<gfx::Size> size;
    };
    // Accepted sizes run from 1 to 4096 on each side. A sign, an uppercase X, a fraction, a third
    // part, a leading space, an overflowing number or empty text is rejected.
    const Case cases[] = {
        {"375x667", gfx::Size{375, 667}}, {"414x736", gfx::Size{414, 736}}, {"1x4096", gfx::Size{1, 4096}},
        {"0x667", std::nullopt},          {"375x4097", std::nullopt},       {"-375x667", std::nullopt},
        {"+375x667", std::nullopt},       {"375X667", std::nullopt},        {"375x", std::nullopt},
        {"x667", std::nullopt},           {"375.5x667", std::nullopt},      {"375x667x1", std::nullopt},
        {" 375x667", std::nullopt},       {"99999999999x1", std::nullopt},  {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScreenSize::parse(c.text), c.size);
    }
}

class ScreenSizeConfigurationTest : public testing_support::TestEnvironment {
protected:
    // The variable belongs to the whole process, so it is cleared here to keep it from reaching
    // later tests.
    ~ScreenSizeConfigurationTest() override { unsetenv("STICKERS_SCREEN"); }

    // Answers whether any captured log line contains the text.
    bool logged(const std::string& text) const {
        for (const std::string& line : log.lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// The environment wins over the setting; either one that names no size is passed over with a note.
TEST_F(ScreenSizeConfigurationTest, TheEnvironmentWinsOverTheSettingAndNonsenseIsPassedOver) {
    // Clearing the variable here means the test starts from the default whatever the outer
    // environment holds.
    unsetenv("STICKERS_SCREEN");
    EXPECT_EQ(ScreenSize::configured(), ScreenSize::defaultSize);

    testing_support::writeSettings(bundle, {{"DesktopScreenSize", std::string("320x568")}});
    EXPECT_EQ(ScreenSize::configured(), (gfx::Size{320, 568}));
    setenv("STICKERS_SCREEN", "414x736", 1);
    EXPECT_EQ(ScreenSize::configured(), (gfx::Size{414, 736}));
    setenv("STICKERS_SCREEN", "huge", 1);
    // An unparsable variable falls back to the setting, not straight to the default.
    EXPECT_EQ(ScreenSize::configured(), (gfx::Size{320, 568}));
    EXPECT_TRUE(logged("STICKERS_SCREEN is not WIDTHxHEIGHT"));

    testing_support::writeSettings(bundle, {{"DesktopScreenSize", std::string("wide")}});
    // STICKERS_SCREEN still holds "huge" at this point, so with both sources unparsable the
    // default is used.
    EXPECT_EQ(ScreenSize::configured(), ScreenSize::defaultSize);
    EXPECT_TRUE(logged("DesktopScreenSize is not WIDTHxHEIGHT"));
}
