/*
 * Points the main bundle and home directory at fresh temporary folders and drives the main run
 * loop from a virtual clock.
 */
#include "tests/support/TestEnvironment.h"

#include "platform/core/Bundle.h"
#include "platform/core/Home.h"
#include "platform/core/RunLoop.h"

namespace testing_support {

TestEnvironment::TestEnvironment() : clock(std::make_shared<core::VirtualClock>()) {
    core::Bundle::main().setResourcePath(bundle.path());
    core::Home::setDirectory(home.path());
    core::RunLoop::main().reset();
    core::RunLoop::main().setClock(clock);
}

TestEnvironment::~TestEnvironment() {
    // This body runs before the member folders are removed, so nothing left on the loop outlives
    // them.
    core::RunLoop::main().reset();
}

void TestEnvironment::advance(double seconds) {
    core::RunLoop::main().advance(seconds);
}

} // namespace testing_support
