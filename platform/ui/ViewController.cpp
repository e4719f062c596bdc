/*
 * Implements the controller's view loading, title and navigation item, parent and child links,
 * ancestor walks, status bar defaults and responder link. Parent links are raw pointers that the
 * parent clears in its destructor, and the view holds a weak back link that setView and the
 * destructor keep current. view() loads lazily through loadView, which by default uses the
 * storyboard loader. addChildViewController and removeFromParentViewController keep m_children and
 * m_parent in step and call the will and did parent hooks.
 */
#include "platform/ui/ViewController.h"

#include "platform/core/Check.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // Children may outlive this controller, so their parent pointers are cleared rather than left
    // dangling.
    for (auto& child : m_children)
        child->m_parent = nullptr;
    if (m_view)
        m_view->setViewController({});
}

// Loading happens once: after it, m_view is set and viewDidLoad is not called again.
const std::shared_ptr<View>& ViewController::view() {
    // A view asked for while it is being made (from inside loadView) is not there yet.
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        loadView();
        // Used when there is no loader, or when loadView sets no view: a plain view the size of
        // the main screen.
        if (!m_view)
            setView(std::make_shared<View>(Screen::main().bounds()));
        m_loadingView = false;
        // Runs after the flag is cleared, so view() inside viewDidLoad returns the new view.
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView() {
    if (m_viewLoader)
        setView(m_viewLoader(*this));
}

void ViewController::setView(std::shared_ptr<View> view) {
    // The old view's back link is cleared so it no longer names this controller.
    if (m_view)
        m_view->setViewController({});
    m_view = std::move(view);
    if (m_view)
        m_view->setViewController(weak_from_this());
}

void ViewController::viewDidLoad() {}

void ViewController::setTitle(std::optional<std::string> title) {
    m_title = std::move(title);
    // The navigation item follows the title only once it exists. Until then, navigationItem()
    // seeds it with the current title.
    if (m_navigationItem)
        m_navigationItem->setTitle(m_title);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!m_navigationItem)
        m_navigationItem = std::make_shared<NavigationItem>(m_title);
    return m_navigationItem;
}

bool ViewController::isAncestorOrSelf(const ViewController& controller) const {
    // Walks up from the argument. For a root A with child B and grandchild C,
    // A.isAncestorOrSelf(C) is true and C.isAncestorOrSelf(A) is false.
    for (const ViewController* c = &controller; c; c = c->m_parent) {
        if (c == this)
            return true;
    }
    return false;
}

std::shared_ptr<ViewController> ViewController::outermostAncestor() {
    auto outermost = shared_from_this();
    // Unlike outermost(), this stops at a parent that no shared_ptr holds yet, because
    // parentViewController then returns null.
    while (auto parent = outermost->parentViewController())
        outermost = parent;
    return outermost;
}

std::shared_ptr<ViewController> ViewController::parentViewController() const {
    // Returns null while the parent is still being constructed, since weak_from_this is empty
    // until a shared_ptr owns it.
    return m_parent ? m_parent->weak_from_this().lock() : nullptr;
}

// `child` is a copy of its own: the caller's reference may be an element of the children of the
// parent it leaves.
void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    CORE_CHECK(core::RunLoop::isMainThread(), "view controllers are used on the main thread only");
    if (!child || child->m_parent == this)
        return;
    if (!CORE_CHECK(!child->isAncestorOrSelf(*this),
                    "a view controller cannot become a child of itself or of one of its descendants"))
        return;
    // A presented screen belongs to the one presenting it: as a child it would have two owners.
    if (!CORE_CHECK(!child->m_presenting.lock(), "a presented view controller cannot become a child"))
        return;
    // Leaving the old parent calls didMoveToParentViewController with null before the new parent's
    // will-move.
    if (child->m_parent)
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
    ViewController* parent = m_parent;
    if (!parent)
        return;
    // The parent may hold the last reference.
    auto self = weak_from_this().lock();
    // Erases by identity, and self keeps this controller alive through
    // didMoveToParentViewController.
    std::erase_if(parent->m_children, [this](const auto& c) { return c.get() == this; });
    m_parent = nullptr;
    didMoveToParentViewController(nullptr);
}

void ViewController::willMoveToParentViewController(ViewController*) {}

void ViewController::didMoveToParentViewController(ViewController*) {}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // Uses the reference-counted walk, so the search stops at a parent not yet owned by a
    // shared_ptr.
    for (auto c = parentViewController(); c; c = c->parentViewController()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(c))
            return navigation;
    }
    return nullptr;
}

bool ViewController::prefersStatusBarHidden() const {
    return false;
}

StatusBarStyle ViewController::preferredStatusBarStyle() const {
    return StatusBarStyle::Default;
}

std::shared_ptr<ViewController> ViewController::childViewControllerForStatusBarHidden() const {
    return nullptr;
}

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    // The application decides from the whole screen stack, so this controller only asks it to look
    // again.
    Application::sharedApplication().updateStatusBarAppearance();
}

void ViewController::didReceiveMemoryWarning() {}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    // With no view loaded, the chain ends at this controller.
    return m_view ? m_view->superview() : nullptr;
}

} // namespace ui
