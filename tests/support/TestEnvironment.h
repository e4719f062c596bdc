#pragma once

#include "platform/core/VirtualClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// The usual fixture: a temporary main bundle and home directory, a virtual clock on the main run
// loop and a captured console. Everything is put back when the test ends.
class TestEnvironment : public ::testing::Test {
protected:
    TestEnvironment();
    ~TestEnvironment() override;

    // Moves the virtual clock forward, running what falls due.
    void advance(double seconds);

    TempDir bundle;
    TempDir home;
    std::shared_ptr<core::VirtualClock> clock;
    LogCapture log;
};

} // namespace testing_support
