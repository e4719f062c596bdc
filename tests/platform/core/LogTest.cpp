/*
 * Checks Log::format, which fills printf-like directives from a vector of Values, and that a
 * LogCapture collects lines only while in scope. %@ prints a Value, and a dictionary prints as an
 * indented block. A missing argument prints <null>, %% is a literal percent, and a lone trailing %
 * is kept.
 */
#include "platform/core/Log.h"

#include "tests/fixtures/LogCapture.h"

#include <gtest/gtest.h>

using core::Log;
using core::Value;

TEST(LogTest, FormatsThePlatformsDirectives) {
    struct {
        const char* format;
        std::vector<Value> args;
        const char* expected;
    } cases[] = {
        {"write %@", {"success"}, "write success"},
        {" ------- %s --------", {"tencentDidLogout"}, " ------- tencentDidLogout --------"},
        {"code %d, size %lu KB, %%", {-3, 30}, "code -3, size 30 KB, %"},
        {"note = %@", {Value(Value::Dictionary{{"a", 1}})}, "note = {\n    a = 1;\n}"},
        {"missing %@", {}, "missing <null>"},
        {"trailing %", {}, "trailing %"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Log::format(c.format, c.args), c.expected) << c.format;
}

// setSink returns the sink it replaced. The capture must hand the outer sink back when it is
// destroyed, and the test restores the original sink last.
TEST(LogTest, CaptureSeesLinesAndRestoresThePreviousSink) {
    std::vector<std::string> outer;
    auto previous = Log::setSink([&](const std::string& line) { outer.push_back(line); });
    {
        testing_support::LogCapture capture;
        core::log("write %@", "failed");
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"write failed"});
    }
    core::log("after");
    EXPECT_EQ(outer, std::vector<std::string>{"after"});
    Log::setSink(previous);
}
