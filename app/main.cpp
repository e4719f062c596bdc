#include "app/AppDelegate.h"
#include "app/MainStoryboard.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ApplicationMain.h"

#include <memory>

// fontconfig loads its configuration once per process and keeps it until exit; in a sanitizer
// build LeakSanitizer would report that as our leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

int main(int argc, char* argv[]) {
    // Said on the main loop's first turn, once the launch is over, so whoever started the app
    // sees that it runs.
    core::RunLoop::main().post([] { core::log("stickers: running; Ctrl-C to quit"); });
    return ui::applicationMain(argc, argv, makeMainStoryboard(),
                               [] { return std::make_shared<AppDelegate>(); });
}
