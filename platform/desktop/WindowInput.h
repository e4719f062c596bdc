#pragma once

#include "platform/gfx/Geometry.h"

#include <memory>

namespace ui {
class NavigationController;
class Window;
} // namespace ui

namespace desktop {

// What a desktop's pointer, touchscreen and keyboard mean to a window of the app, in the
// window's points, free of any toolkit. The desktop window calls it on the main run loop's turns.
//
// - A press, drag and release (the primary button, or a finger on a touchscreen) is a finger on
//   the phone: one touch through the window's touch dispatcher, so a drag scrolls a grid as a
//   finger would, with its deceleration, and a press and release in place is a tap. Each comes with
//   the time of its event on the run loop's clock (see EventClock), which the touch carries.
// - A wheel or touchpad scroll moves the innermost scroll view under the pointer that can still
//   move that way (an inner one at its end hands the scroll to the one around it), at once, with
//   no deceleration. A wheel's notches step by the scroll view's visible extent to the power 2/3,
//   as GTK's own scrolled windows do; a touchpad's deltas are points.
// - Escape goes back one screen: the top navigation controller (in the front-most presentation)
//   with more than one screen pops, animated.
class WindowInput {
public:
    enum class ScrollUnit { WheelNotches, Points };

    explicit WindowInput(std::weak_ptr<ui::Window> window);
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    void press(gfx::Point location, double time);
    void drag(gfx::Point location, double time);
    void release(gfx::Point location, double time);
    void cancel(double time);

    // Answers whether a scroll view moved.
    bool scroll(gfx::Point location, gfx::Point delta, ScrollUnit unit);
    // Answers whether a screen was popped.
    bool goBack();

    // The navigation controller Escape would pop; none when no screen can go back.
    static std::shared_ptr<ui::NavigationController> topNavigationController(const ui::Window& window);

private:
    std::weak_ptr<ui::Window> m_window;
};

} // namespace desktop
