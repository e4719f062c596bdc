#include "platform/desktop/WindowInput.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

#include <cmath>

namespace desktop {

namespace {

// Deepest first: a navigation controller inside the top screen of another is the one on top.
std::shared_ptr<ui::NavigationController> poppable(const std::shared_ptr<ui::ViewController>& controller,
                                                   int depth) {
    // View controller trees are shallow; the bound only guards against a broken one.
    if (!controller || depth > 64)
        return nullptr;
    const auto& children = controller->childViewControllers();
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller);
    if (navigation) {
        if (auto inner = poppable(navigation->topViewController(), depth + 1))
            return inner;
        return navigation->viewControllers().size() > 1 ? navigation : nullptr;
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto found = poppable(*it, depth + 1))
            return found;
    }
    return nullptr;
}

double wheelStep(double extent) {
    return extent > 0 ? std::pow(extent, 2.0 / 3.0) : 0;
}

} // namespace

WindowInput::WindowInput(std::weak_ptr<ui::Window> window) : m_window(std::move(window)) {}

void WindowInput::press(gfx::Point location, double time) {
    if (auto window = m_window.lock())
        window->touchDispatcher().touchDown(location, time);
}

void WindowInput::drag(gfx::Point location, double time) {
    if (auto window = m_window.lock(); window && window->touchDispatcher().isTracking())
        window->touchDispatcher().touchMoved(location, time);
}

void WindowInput::release(gfx::Point location, double time) {
    if (auto window = m_window.lock(); window && window->touchDispatcher().isTracking())
        window->touchDispatcher().touchUp(location, time);
}

void WindowInput::cancel(double time) {
    if (auto window = m_window.lock(); window && window->touchDispatcher().isTracking())
        window->touchDispatcher().touchCancelled(time);
}

bool WindowInput::scroll(gfx::Point location, gfx::Point delta, ScrollUnit unit) {
    auto window = m_window.lock();
    if (!window || !std::isfinite(delta.x) || !std::isfinite(delta.y) || (delta.x == 0 && delta.y == 0))
        return false;
    for (auto view = window->hitTest(location); view; view = view->superview()) {
        auto* scrollView = dynamic_cast<ui::ScrollView*>(view.get());
        if (!scrollView)
            continue;
        gfx::Point step = delta;
        if (unit == ScrollUnit::WheelNotches) {
            gfx::Size extent = scrollView->bounds().size;
            step = {delta.x * wheelStep(extent.width), delta.y * wheelStep(extent.height)};
        }
        gfx::Point before = scrollView->contentOffset();
        scrollView->scrollByDelta(step);
        if (scrollView->contentOffset() != before)
            return true;
    }
    return false;
}

bool WindowInput::goBack() {
    auto window = m_window.lock();
    if (!window)
        return false;
    auto navigation = topNavigationController(*window);
    if (!navigation)
        return false;
    return navigation->popViewControllerAnimated(true) != nullptr;
}

std::shared_ptr<ui::NavigationController> WindowInput::topNavigationController(const ui::Window& window) {
    auto controller = window.rootViewController();
    // The front-most presentation: a screen presented over the others takes the keyboard.
    for (int depth = 0; controller && depth < 64; ++depth) {
        auto presented = controller->presentedViewController();
        if (!presented || presented == controller)
            break;
        controller = presented;
    }
    return poppable(controller, 0);
}

} // namespace desktop
