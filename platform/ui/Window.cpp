/*
 * A top-level view that holds the root controller, installing its view at the bottom of the window
 * once the window is visible. makeKeyAndVisible registers the window with the application and
 * installs the root view only the first time. Escape goes to the front-most visible view first,
 * depth first, and the first view or controller that takes it ends the search. The touch
 * dispatcher and renderer are made on first use, and the renderer's display requests are run in
 * the Display phase of the main run loop.
 */
#include "platform/ui/Window.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/ViewController.h"

namespace ui {

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(gfx::Rect frame) : View(frame) {}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    // Setting the current controller again does nothing.
    if (controller == m_rootViewController)
        return;
    auto old = std::move(m_rootViewController);
    m_rootViewController = std::move(controller);
    // Before the window is visible, the controller is only stored, and makeKeyAndVisible installs
    // its view later.
    if (!m_visible)
        return;
    // The old view is taken out only if it was loaded and sits directly in this window, so an
    // unloaded view is not built just to be removed.
    if (old && old->isViewLoaded() && old->view()->superview().get() == this)
        old->view()->removeFromSuperview();
    installRootView();
    Application::sharedApplication().updateStatusBarAppearance();
}

void Window::installRootView() {
    if (!m_rootViewController)
        return;
    const auto& view = m_rootViewController->view();
    view->setFrame(bounds());
    // Beneath whatever else the window holds.
    insertSubview(view, 0);
}

void Window::makeKeyAndVisible() {
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    Application::sharedApplication().makeKeyWindow(self);
    // The window becomes key on every call, but the root view is installed only once.
    if (m_visible)
        return;
    m_visible = true;
    installRootView();
    Application::sharedApplication().updateStatusBarAppearance();
}

bool Window::isKeyWindow() const {
    return Application::sharedApplication().keyWindow().get() == this;
}

TouchDispatcher& Window::touchDispatcher() {
    if (!m_touchDispatcher)
        m_touchDispatcher = std::make_unique<TouchDispatcher>(weak_from_this());
    return *m_touchDispatcher;
}

void Window::setFirstResponder(std::weak_ptr<View> responder) {
    m_firstResponder = std::move(responder);
    // The handler hears every change, including one to the same responder.
    if (m_firstResponderHandler)
        m_firstResponderHandler();
}

namespace {

// Views fainter than this are not on top of anything, as for touches.
constexpr double minimumVisibleAlpha = 0.01;

bool offerEscape(View& view) {
    // A hidden or nearly transparent view is skipped together with everything inside it.
    if (view.isHidden() || view.alpha() < minimumVisibleAlpha)
        return false;
    // A copy: whoever takes Escape may change the tree.
    auto subviews = view.subviews();
    // The last subview is drawn on top, so it is offered Escape first.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (offerEscape(**it))
            return true;
    }
    // The view is asked only after its subviews, and its controller last, so a presented
    // controller stops the search at its own view.
    if (view.accessibilityPerformEscape())
        return true;
    auto controller = view.viewController();
    return controller && controller->accessibilityPerformEscape();
}

} // namespace

bool Window::performEscape() {
    auto self = shared_from_this();
    // A copy, for the same reason as in offerEscape. The window itself is never offered Escape.
    auto subviews = this->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (offerEscape(**it))
            return true;
    }
    return false;
}

Renderer& Window::renderer() {
    if (!m_renderer) {
        m_renderer = std::make_unique<Renderer>(shared_from_this());
        // Drawn in the Display phase of the turn in which something changed, after its layout.
        std::weak_ptr<View> weak = weak_from_this();
        // The closure holds the window weakly, so a queued request does nothing once the window is
        // gone.
        m_renderer->setDisplayRequest([weak] {
            core::RunLoop::main().runInPhase(core::TurnPhase::Display, [weak] {
                if (auto window = std::static_pointer_cast<Window>(weak.lock()))
                    window->displayIfNeeded();
            });
        });
    }
    return *m_renderer;
}

bool Window::needsDisplay() const {
    // A window whose renderer has not been made yet has never been drawn, so it counts as needing
    // display.
    return !m_renderer || m_renderer->needsDisplay();
}

bool Window::displayIfNeeded() {
    auto self = shared_from_this();
    // Layout runs before drawing, and the first call here makes the renderer.
    layoutIfNeeded();
    return renderer().displayIfNeeded();
}

} // namespace ui
