#include "tests/support/ui/ApplicationTestEnvironment.h"

#include "platform/ui/Application.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace testing_support {

ApplicationTestEnvironment::ApplicationTestEnvironment() {
    ui::Application::sharedApplication().reset();
    ui::Pasteboard::generalPasteboard().clear();
}

ApplicationTestEnvironment::~ApplicationTestEnvironment() {
    // Before the base class resets the animator and the run loop: screens may hold timers.
    ui::Application::sharedApplication().reset();
    ui::Pasteboard::generalPasteboard().clear();
}

std::shared_ptr<ui::Window>
ApplicationTestEnvironment::showInWindow(const std::shared_ptr<ui::ViewController>& root) {
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    return window;
}

} // namespace testing_support
