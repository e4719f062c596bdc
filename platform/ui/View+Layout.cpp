#include "platform/core/Check.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// Layout that keeps asking for layout (a view that marks its superview from layoutSubviews) goes
// on in the next turn rather than hanging this one.
constexpr int maxRoundsPerPass = 16;

} // namespace

void View::setNeedsLayout() {
    CORE_CHECK(core::RunLoop::isMainThread(), "views are used on the main thread only");
    m_needsLayout = true;
    scheduleLayoutPass();
}

void View::scheduleLayoutPass() {
    View* root = this;
    while (auto parent = root->m_superview.lock()) {
        parent->m_subtreeNeedsLayout = true;
        root = parent.get();
    }
    std::weak_ptr<View> weakRoot = root->weak_from_this();
    if (weakRoot.expired())
        return; // still being made: the pass is asked for once a std::shared_ptr holds the view
    if (!root->m_layoutPass.expired())
        return; // one pass per root and turn, however many views ask
    auto pass = std::make_shared<bool>(true);
    root->m_layoutPass = pass;
    // After the turn's animations, before its drawing.
    core::RunLoop::main().runInPhase(core::TurnPhase::Layout, [weakRoot, pass]() mutable {
        auto view = weakRoot.lock();
        if (view)
            view->runLayoutPass();
        pass.reset();
        // Still marked after the rounds of this pass (layout that keeps asking), or moved under
        // another root, which has its own pass: the next turn takes it up.
        if (view && !view->superview() && (view->m_needsLayout || view->m_subtreeNeedsLayout))
            view->scheduleLayoutPass();
    });
}

void View::runLayoutPass() {
    // A root that has since been added to another tree is laid out with that tree.
    if (superview())
        return;
    for (int round = 0; round < maxRoundsPerPass && (m_needsLayout || m_subtreeNeedsLayout); ++round)
        layoutIfNeeded();
}

void View::layoutIfNeeded() {
    auto self = weak_from_this().lock();
    if (m_needsLayout) {
        m_needsLayout = false;
        layoutSubviews();
    }
    // Only where something below is marked: a pass over a large tree that asked in one place
    // stays small.
    if (!m_subtreeNeedsLayout)
        return;
    m_subtreeNeedsLayout = false;
    auto subviews = m_subviews;
    for (auto& subview : subviews)
        subview->layoutIfNeeded();
}

void View::layoutSubviews() {}

gfx::Size View::sizeThatFits(gfx::Size) const {
    return m_bounds.size;
}

void View::sizeToFit() {
    gfx::Rect current = frame();
    setFrame({current.origin, sizeThatFits(m_bounds.size)});
}

} // namespace ui
