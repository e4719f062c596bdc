/*
 * Starts an app: turns the first process argument into launch options, gives the shared
 * application a delegate and a window on the storyboard's initial scene, launches, then runs the
 * main loop until a termination signal stops it.
 */
#include "platform/ui/ApplicationMain.h"

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/URL.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TerminationSignalWatcher.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

bool startApplication(const std::shared_ptr<Storyboard>& storyboard,
                      const ApplicationDelegateFactory& makeDelegate,
                      const Application::LaunchOptions& launchOptions) {
    // The first screen's labels need the fonts; their set-up runs meanwhile.
    TextLayout::prepareFonts();
    Application& application = Application::sharedApplication();
    // An empty factory leaves the application with a null delegate and, below, with no window.
    auto delegate = makeDelegate ? makeDelegate() : nullptr;
    application.setDelegate(delegate);
    if (delegate && storyboard) {
        if (auto root = storyboard->instantiateInitialViewController()) {
            auto window = std::make_shared<Window>();
            window->setRootViewController(root);
            delegate->setWindow(window);
        }
    }
    return application.finishLaunching(launchOptions);
}

Application::LaunchOptions launchOptionsFromArguments(int argc, const char* const* argv) {
    if (argc < 2 || !argv || !argv[1])
        return std::nullopt;
    if (argc > 2)
        core::log("launch: only the first argument is read; %d more left out", argc - 2);
    auto url = core::URL::withString(argv[1]);
    // A string the URL parser rejects, or a relative reference with an empty scheme, gives no
    // options rather than a bad entry.
    if (!url || url->scheme().empty()) {
        core::log("launch: the argument is not an absolute URL; launching without it");
        return std::nullopt;
    }
    return core::Value::Dictionary{{ApplicationLaunchOptionsURLKey, url->absoluteString()}};
}

int applicationMain(int argc, char** argv, const std::shared_ptr<Storyboard>& storyboard,
                    const ApplicationDelegateFactory& makeDelegate) {
    core::RunLoop& loop = core::RunLoop::main();
    // Set up before anything else, so that a signal during the launch ends the run as well.
    TerminationSignalWatcher signals([&loop](int) {
        // The watcher's callback only posts; the termination and the stop run later inside
        // loop.run(), between its other tasks.
        loop.post([&loop] {
            Application::sharedApplication().terminate();
            loop.stop();
        });
    });
    // The launch callback's answer is not used here; the loop runs whatever it was.
    startApplication(storyboard, makeDelegate, launchOptionsFromArguments(argc, argv));
    loop.run();
    // Work still queued is dropped here, while everything it refers to still exists.
    Animator::main().reset();
    loop.reset();
    return 0;
}

} // namespace ui
