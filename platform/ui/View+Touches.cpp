#include "platform/ui/Animator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

namespace {

// Views fainter than this are treated as invisible and let touches through, as on the phone.
constexpr double minimumTouchableAlpha = 0.01;

} // namespace

std::shared_ptr<View> View::hitTest(gfx::Point point) {
    if (m_hidden || !m_userInteractionEnabled || m_alpha < minimumTouchableAlpha)
        return nullptr;
    if (Animator::main().blocksUserInteraction(*this))
        return nullptr;
    if (!pointInside(point))
        return nullptr;
    auto subviews = m_subviews;
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (!(*it)->m_transform.isInvertible())
            continue; // collapsed to nothing on screen
        if (auto hit = (*it)->hitTest((*it)->fromSuperview(point)))
            return hit;
    }
    return weak_from_this().lock();
}

bool View::pointInside(gfx::Point point) const {
    return m_bounds.contains(point);
}

std::shared_ptr<Responder> View::nextResponder() const {
    if (auto controller = m_viewController.lock())
        return controller;
    return superview();
}

bool View::gestureRecognizerShouldBegin(const GestureRecognizer&) const {
    return true;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer || recognizer->view().get() == this)
        return;
    if (auto previous = recognizer->view())
        previous->removeGestureRecognizer(*recognizer);
    recognizer->m_view = weak_from_this();
    m_gestureRecognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer) {
    auto it = std::find_if(m_gestureRecognizers.begin(), m_gestureRecognizers.end(),
                           [&](auto& r) { return r.get() == &recognizer; });
    if (it == m_gestureRecognizers.end())
        return;
    auto removed = *it;
    m_gestureRecognizers.erase(it);
    removed->m_view.reset();
}

} // namespace ui
