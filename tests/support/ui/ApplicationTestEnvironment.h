#pragma once

#include "tests/support/ui/UITestEnvironment.h"

#include <memory>

namespace ui {
class ViewController;
class Window;
} // namespace ui

namespace testing_support {

// The interface fixture plus a fresh shared application (no delegate, no windows, default status
// bar) and an empty general pasteboard, before and after each test.
class ApplicationTestEnvironment : public UITestEnvironment {
protected:
    ApplicationTestEnvironment();
    ~ApplicationTestEnvironment() override;

    // A window the size of the screen with that root, made key and visible (the root appears).
    std::shared_ptr<ui::Window> showInWindow(const std::shared_ptr<ui::ViewController>& root);
};

} // namespace testing_support
