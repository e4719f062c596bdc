#include "app/AppDelegate.h"
#include "app/MainStoryboard.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/DesktopMain.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/Window.h"

#include <cstdlib>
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

namespace {

// With STICKERS_TRACE_LAUNCH set, the app says when its launch reaches a user, for timing it from
// outside: "stickers: first frame" once the first frame is ready (the end of the first turn after
// which the key window is laid out, and drawn where something draws it: a desktop window), and
// "stickers: URL received" whenever a URL reaches the app delegate. Nothing is watched without it.
void traceFirstFrame(bool drawn) {
    static core::RunLoop::ObserverId observer = 0;
    observer = core::RunLoop::main().addTurnObserver(core::TurnPhase::Display, [drawn] {
        auto window = ui::Application::sharedApplication().keyWindow();
        if (!window || !window->isVisible() || (drawn && window->needsDisplay()))
            return;
        core::log("stickers: first frame");
        core::RunLoop::main().removeTurnObserver(observer);
    });
}

class LaunchTracingDelegate : public AppDelegate {
public:
    std::optional<bool> application_openURL_options(ui::Application& application, const core::URL& url,
                                                    const core::Value::Dictionary& options) override {
        core::log("stickers: URL received");
        return AppDelegate::application_openURL_options(application, url, options);
    }
};

} // namespace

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

    const desktop::DesktopAppInfo info{"io.github.stickers.Stickers", "Stickers"};
    // A later instance hands its URL to the running one before anything of the app or of GTK
    // is set up.
    if (!headless && desktop::handOverToRunningInstance(count, arguments.data(), info))
        return 0;

    // Said on the main loop's first turn, once the launch is over, so whoever started the app
    // sees that it runs.
    core::RunLoop::main().post([] { core::log("stickers: running; Ctrl-C to quit"); });
    bool desktop = !headless && desktop::openDisplay();
    const char* trace = std::getenv("STICKERS_TRACE_LAUNCH");
    bool tracing = trace && *trace;
    if (tracing)
        traceFirstFrame(desktop);
    ui::ApplicationDelegateFactory makeDelegate = [tracing]() -> std::shared_ptr<ui::ApplicationDelegate> {
        if (tracing)
            return std::make_shared<LaunchTracingDelegate>();
        return std::make_shared<AppDelegate>();
    };
    if (desktop)
        return desktop::applicationMain(count, arguments.data(), makeMainStoryboard(), makeDelegate, info);
    return ui::applicationMain(count, arguments.data(), makeMainStoryboard(), makeDelegate);
}
