/*
 * Checks that gfx::FrameBudget::configuredBytes turns the FrameBudgetMegabytes setting into bytes.
 * A whole number gives that many MiB and zero gives none; a missing setting gives the default
 * without complaint. A negative, oversized, text or fractional setting gives the default and logs
 * one fixed complaint. Each case writes fresh settings and clears the log before reading, so no
 * case sees another's state.
 */
#include "platform/gfx/FrameBudget.h"

#include "tests/fixtures/TestEnvironment.h"
#include "tests/fixtures/WriteSettings.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class FrameBudgetSetting : public testing_support::TestEnvironment {};

TEST_F(FrameBudgetSetting, IsWholeMegabytesOrElseTheDefaultSaidSo) {
    constexpr std::size_t MiB = std::size_t{1} << 20;
    constexpr std::size_t fallback = gfx::FrameBudget::kDefaultMegabytes * MiB;
    struct Case {
        const char* name;
        std::optional<core::Value> setting;
        std::size_t bytes;
        bool logged;
    };
    const Case cases[] = {
        {"absent", std::nullopt, fallback, false},
        {"eight", core::Value(std::int64_t(8)), 8 * MiB, false},
        {"none", core::Value(std::int64_t(0)), 0, false}, // one frame per image
        {"negative", core::Value(std::int64_t(-1)), fallback, true},
        {"beyond reason", core::Value(std::int64_t(1) << 40), fallback, true},
        {"text", core::Value(std::string("64")), fallback, true},
        {"fraction", core::Value(12.5), fallback, true},
    };
    // Every rejected case expects this exact text, so changing the wording or the stated fallback
    // of 32 breaks all of them.
    const std::string complaint =
        "frames: the setting FrameBudgetMegabytes is not a whole number of megabytes from 0 to 4096; 32 used";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Value::Dictionary settings;
        if (c.setting)
            settings["FrameBudgetMegabytes"] = *c.setting;
        testing_support::writeSettings(bundle, settings);
        // Without this, a complaint logged by an earlier case would make a later quiet case look
        // logged.
        log.clear();
        // For example, "eight" gives 8 * 1,048,576 = 8,388,608 bytes.
        EXPECT_EQ(gfx::FrameBudget::configuredBytes(), c.bytes);
        EXPECT_EQ(log.contains(complaint), c.logged);
    }
}

} // namespace
