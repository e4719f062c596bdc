#pragma once

#include "tests/support/TestEnvironment.h"

namespace testing_support {

// The usual fixture plus a clean interface: the default screen (375 x 667 points at scale 2) and
// no animation left over from an earlier test.
class UITestEnvironment : public TestEnvironment {
protected:
    UITestEnvironment();
    ~UITestEnvironment() override;
};

} // namespace testing_support
