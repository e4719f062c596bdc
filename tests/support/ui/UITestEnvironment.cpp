#include "tests/support/ui/UITestEnvironment.h"

#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"

namespace testing_support {

UITestEnvironment::UITestEnvironment() {
    ui::Screen::main().reset();
    ui::Animator::main().reset();
}

UITestEnvironment::~UITestEnvironment() {
    // Before the base class resets the run loop: animations hold views and timers.
    ui::Animator::main().reset();
    ui::Screen::main().reset();
}

} // namespace testing_support

// fontconfig loads its configuration once per process (pango does it on a helper thread) and
// keeps it until exit; LeakSanitizer reports that as leaked. It is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
