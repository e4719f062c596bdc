/*
 * Builds and maintains the navigation controller's view: a content view with the bar under the
 * status bar and a left-edge back-swipe recogniser. It keeps the top screen's view filling that
 * content view beneath the bar. loadView creates the parts, and viewDidLoad and each appearance
 * put the current top in place without moves. Popped screens are released once they are neither
 * shown nor moving. When the controller appears, will-show and did-show go to the delegate once
 * per newly shown screen, tracked through m_reportedShown, and then any move queued meanwhile
 * starts.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

namespace {

// The navigation bar sits below the status bar.
constexpr double statusBarHeight = 20;

} // namespace

// The navigation controller's view: it keeps the bar across the top and the shown screen's view
// filling it whenever its size changes.
class NavigationController::ContentView : public View {
public:
    // Holds the controller weakly, so the view never keeps it alive; once the controller is gone,
    // layout only lays out the subviews.
    ContentView(gfx::Rect frame, std::weak_ptr<ViewController> owner)
        : View(frame), m_owner(std::move(owner)) {}

    void layoutSubviews() override {
        View::layoutSubviews();
        // m_owner is the NavigationController that made this view in loadView, so the cast names
        // its real type.
        if (auto owner = std::static_pointer_cast<NavigationController>(m_owner.lock()))
            owner->layoutContent();
    }

private:
    std::weak_ptr<ViewController> m_owner;
};

// The back-swipe recogniser: a left-edge pan that begins only when there is a screen to go back to.
class NavigationController::PopGestureRecognizer : public ScreenEdgePanGestureRecognizer {
public:
    explicit PopGestureRecognizer(std::weak_ptr<ViewController> owner) : m_owner(std::move(owner)) {}

protected:
    // The touch point plays no part; a controller that has gone lets no swipe begin.
    bool canBeginGesture(gfx::Point) const override {
        auto owner = std::static_pointer_cast<NavigationController>(m_owner.lock());
        return owner && owner->canBeginInteractivePop();
    }

private:
    std::weak_ptr<ViewController> m_owner;
};

NavigationController::NavigationController() = default;

// A null root leaves the stack empty and adds no child. The stack is filled before
// addChildViewController so that isOnStack already sees the root.
NavigationController::NavigationController(std::shared_ptr<ViewController> rootViewController) {
    if (!rootViewController)
        return;
    m_stack.push_back(rootViewController);
    addChildViewController(rootViewController);
    rootViewController->didMoveToParentViewController(this);
}

NavigationController::~NavigationController() = default;

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return m_stack.empty() ? nullptr : m_stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController())
        return presented;
    return topViewController();
}

// The bar is made in loadView, so asking for it loads the view first; otherwise it would be null.
std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    loadViewIfNeeded();
    return m_navigationBar;
}

std::shared_ptr<GestureRecognizer> NavigationController::interactivePopGestureRecognizer() {
    loadViewIfNeeded();
    return m_popGestureRecognizer;
}

// Status-bar visibility follows the top screen, or nothing when the stack is empty.
std::shared_ptr<ViewController> NavigationController::childViewControllerForStatusBarHidden() const {
    return topViewController();
}

bool NavigationController::isOnScreen() const {
    return appearanceState() == AppearanceState::Appeared;
}

// Compares by address, so only the very same object counts, not an equal one.
bool NavigationController::isOnStack(const ViewController& controller) const {
    return std::any_of(m_stack.begin(), m_stack.end(), [&](const auto& c) { return c.get() == &controller; });
}

// Before the view exists, the main screen's bounds stand in for it.
gfx::Rect NavigationController::contentFrame() {
    const auto& content = view();
    return content ? content->bounds() : Screen::main().bounds();
}

// The bar spans the full width at y = statusBarHeight: on a 375-point-wide screen its frame is {0,
// 20, 375, NavigationBar::height}.
void NavigationController::loadView() {
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    gfx::Rect bounds = Screen::main().bounds();
    auto content = std::make_shared<ContentView>(bounds, self);
    m_navigationBar =
        std::make_shared<NavigationBar>(gfx::Rect{0, statusBarHeight, bounds.width(), NavigationBar::height});
    content->addSubview(m_navigationBar);
    m_popGestureRecognizer = std::make_shared<PopGestureRecognizer>(self);
    m_popGestureRecognizer->addTarget(self, &NavigationController::handlePopGesture);
    content->addGestureRecognizer(m_popGestureRecognizer);
    setView(content);
}

void NavigationController::viewDidLoad() {
    ViewController::viewDidLoad();
    installTopView();
}

// While a transition runs, the shown view's frame is left untouched, and a view taken out of the
// content view is never resized here.
void NavigationController::layoutContent() {
    const auto& content = view();
    gfx::Rect bounds = content->bounds();
    m_navigationBar->setFrame({0, statusBarHeight, bounds.width(), NavigationBar::height});
    if (!m_transition && m_shown && m_shown->isViewLoaded() && m_shown->view()->superview() == content)
        m_shown->view()->setFrame(bounds);
}

// Without a loaded view there is nowhere to install; viewDidLoad calls this again later.
void NavigationController::installTopView() {
    if (!isViewLoaded())
        return;
    const auto& content = view();
    auto top = topViewController();
    // Only a view still inside this content view is taken out, so a view another parent has
    // adopted is left alone.
    if (m_shown && m_shown != top && m_shown->isViewLoaded() && m_shown->view()->superview() == content)
        m_shown->view()->removeFromSuperview();
    m_shown = top;
    if (top) {
        const auto& topView = top->view();
        topView->setFrame(content->bounds());
        if (topView->superview() != content)
            content->insertSubviewBelow(topView, *m_navigationBar);
    }
    m_navigationBar->showItem(top ? top->navigationItem() : nullptr);
    releaseLeftScreens();
}

// The list is filtered first and the release calls run afterwards, so m_leaving is already
// consistent when removeFromParentViewController runs.
void NavigationController::releaseLeftScreens() {
    std::vector<std::shared_ptr<ViewController>> released;
    std::erase_if(m_leaving, [&](const std::shared_ptr<ViewController>& controller) {
        bool moving = m_transition && (controller == m_transition->from || controller == m_transition->to);
        // A popped screen that was pushed again is back on the stack and stays a child.
        if (controller == m_shown || moving || isOnStack(*controller))
            return false;
        released.push_back(controller);
        return true;
    });
    for (auto& controller : released) {
        if (controller->isViewLoaded() && controller->view()->superview() == view())
            controller->view()->removeFromSuperview();
        controller->removeFromParentViewController();
    }
}

// Only appearing matters: the top is installed at once so that it appears together with the
// controller.
void NavigationController::appearanceTransitionWillBegin(AppearanceTransition transition, bool animated) {
    if (transition != AppearanceTransition::Appear)
        return;
    installTopView();
    // m_reportedShown is weak, so a screen not yet reported (such as the root on its first
    // showing, when lock() gives null) gets will-show exactly once.
    if (m_shown && m_reportedShown.lock() != m_shown) {
        if (auto delegate = this->delegate())
            delegate->navigationController_willShowViewController_animated(*this, *m_shown, animated);
    }
}

void NavigationController::appearanceTransitionDidEnd(AppearanceTransition transition, bool animated) {
    if (transition != AppearanceTransition::Appear)
        return;
    if (m_shown && m_reportedShown.lock() != m_shown) {
        // m_reportedShown is set before the delegate runs, so a call made from the delegate does
        // not report the same screen twice.
        auto shown = m_shown;
        m_reportedShown = shown;
        if (auto delegate = this->delegate())
            delegate->navigationController_didShowViewController_animated(*this, *shown, animated);
    }
    // Pushes made while this controller was coming on screen.
    showTopIfNeeded(m_pendingAnimated);
}

} // namespace ui
