#include "app/AppDelegate.h"
#include "app/MainStoryboard.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/DesktopMain.h"
#include "platform/ui/ApplicationMain.h"

#include <cstring>
#include <memory>
#include <vector>

// fontconfig loads its configuration once per process and keeps it until exit; in a sanitizer
// build LeakSanitizer would report that as our leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

int main(int argc, char* argv[]) {
    // --headless keeps the app off the desktop even where there is a display; it is not one of
    // the arguments the app reads.
    std::vector<char*> arguments;
    bool headless = false;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--headless") == 0)
            headless = true;
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    // Said on the main loop's first turn, once the launch is over, so whoever started the app
    // sees that it runs.
    core::RunLoop::main().post([] { core::log("stickers: running; Ctrl-C to quit"); });
    auto makeDelegate = [] { return std::make_shared<AppDelegate>(); };
    if (!headless && desktop::openDisplay())
        return desktop::applicationMain(count, arguments.data(), makeMainStoryboard(), makeDelegate,
                                        {"io.github.stickers.Stickers", "Stickers"});
    return ui::applicationMain(count, arguments.data(), makeMainStoryboard(), makeDelegate);
}
