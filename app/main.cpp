#include "app/AppDelegate.h"
#include "app/MainStoryboard.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ApplicationMain.h"

#include <memory>

int main(int argc, char* argv[]) {
    // Said on the main loop's first turn, once the launch is over, so whoever started the app
    // sees that it runs.
    core::RunLoop::main().post([] { core::log("stickers: running; Ctrl-C to quit"); });
    return ui::applicationMain(argc, argv, makeMainStoryboard(),
                               [] { return std::make_shared<AppDelegate>(); });
}
