#include "platform/ui/ApplicationMain.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TerminationSignalWatcher.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

bool startApplication(const std::shared_ptr<Storyboard>& storyboard,
                      const ApplicationDelegateFactory& makeDelegate,
                      const Application::LaunchOptions& launchOptions) {
    Application& application = Application::sharedApplication();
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

int applicationMain(int, char**, const std::shared_ptr<Storyboard>& storyboard,
                    const ApplicationDelegateFactory& makeDelegate) {
    core::RunLoop& loop = core::RunLoop::main();
    // Set up before anything else, so that a signal during the launch ends the run as well.
    TerminationSignalWatcher signals([&loop](int) {
        loop.post([&loop] {
            Application::sharedApplication().terminate();
            loop.stop();
        });
    });
    startApplication(storyboard, makeDelegate);
    loop.run();
    // Work still queued is dropped here, while everything it refers to still exists.
    Animator::main().reset();
    loop.reset();
    return 0;
}

} // namespace ui
