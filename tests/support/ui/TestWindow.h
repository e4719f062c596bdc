#pragma once

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <memory>

namespace testing_support {

// A root view that counts as a window, so that views added to it are on screen.
class TestWindow : public ui::View {
public:
    using View::View;
    bool isWindow() const override { return true; }

    // A window as large as the main screen.
    static std::shared_ptr<TestWindow> make() {
        return std::make_shared<TestWindow>(ui::Screen::main().bounds());
    }
};

} // namespace testing_support
