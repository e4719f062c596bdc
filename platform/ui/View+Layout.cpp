#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

void View::setNeedsLayout() {
    m_needsLayout = true;
    if (m_layoutPassPending)
        return;
    std::weak_ptr<View> weak = weak_from_this();
    if (weak.expired())
        return; // still being made: the pass is asked for once a std::shared_ptr holds the view
    m_layoutPassPending = true;
    // The layout pass of the next turn lays out the whole tree the view is in, top down, so a
    // superview's layoutSubviews runs before the subviews it resizes.
    core::RunLoop::main().post([weak] {
        auto view = weak.lock();
        if (!view)
            return;
        view->m_layoutPassPending = false;
        while (auto parent = view->superview())
            view = parent;
        view->layoutIfNeeded();
    });
}

void View::layoutIfNeeded() {
    auto self = weak_from_this().lock();
    if (m_needsLayout) {
        m_needsLayout = false;
        layoutSubviews();
    }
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
