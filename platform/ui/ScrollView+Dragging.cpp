#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// How far content pulled `distance` beyond an edge shows beyond it.
double band(double distance, double size) {
    if (size <= 0)
        return 0;
    return (1 - 1 / (distance * ScrollView::rubberBandCoefficient / size + 1)) * size;
}

// How far the content must be pulled to show `shown` beyond an edge (the inverse of band).
double unband(double shown, double size) {
    if (size <= 0)
        return 0;
    shown = std::min(shown, size * 0.999);
    return size / ScrollView::rubberBandCoefficient * shown / (size - shown);
}

} // namespace

// The scroll view's own pan: it takes only moves along an axis that scrolls, and takes a finger
// that comes down on moving content at once.
class ScrollView::PanRecognizer : public PanGestureRecognizer {
public:
    void touchesBegan(const Touch& touch) override {
        PanGestureRecognizer::touchesBegan(touch);
        if (auto scrollView = owner(); scrollView && scrollView->isMoving())
            setState(State::Began);
    }

protected:
    bool canBeginGesture(gfx::Point translation) const override {
        auto scrollView = owner();
        if (!scrollView)
            return false;
        bool horizontal = scrollView->scrollsHorizontally(), vertical = scrollView->scrollsVertically();
        if (std::abs(translation.x) > std::abs(translation.y))
            return horizontal;
        if (std::abs(translation.y) > std::abs(translation.x))
            return vertical;
        return horizontal || vertical;
    }

private:
    std::shared_ptr<ScrollView> owner() const { return std::dynamic_pointer_cast<ScrollView>(view()); }
};

void ScrollView::ensurePanGestureRecognizer() {
    if (m_pan)
        return;
    // A view takes recognisers only once a std::shared_ptr holds it, which is after construction.
    auto self = std::static_pointer_cast<ScrollView>(weak_from_this().lock());
    if (!self)
        return;
    m_pan = std::make_shared<PanRecognizer>();
    m_pan->addTarget(self, &ScrollView::handlePan);
    addGestureRecognizer(m_pan);
}

const std::shared_ptr<PanGestureRecognizer>& ScrollView::panGestureRecognizer() {
    ensurePanGestureRecognizer();
    return m_pan;
}

void ScrollView::didMoveToSuperview() {
    View::didMoveToSuperview();
    ensurePanGestureRecognizer();
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    auto self = weak_from_this().lock();
    // The finger in the superview's coordinates: the scroll view's own move with its content.
    auto parent = superview();
    const View* space = parent.get();
    switch (pan.state()) {
    case PanGestureRecognizer::State::Began:
        // The content catches up with the finger at once, the way it moved before the pan began
        // (its hysteresis) included, so that what was under the finger stays under it.
        beginDragging();
        drag(pan.translationInView(space));
        break;
    case PanGestureRecognizer::State::Changed:
        drag(pan.translationInView(space));
        break;
    case PanGestureRecognizer::State::Ended:
        drag(pan.translationInView(space));
        endDragging(pan.velocityInView(space));
        break;
    case PanGestureRecognizer::State::Cancelled:
        endDragging({});
        break;
    default:
        break;
    }
}

void ScrollView::beginDragging() {
    stopMotion();
    m_dragging = true;
    m_lastTranslation = {};
    m_dragStartOffset = contentOffset();
    if (auto delegate = this->delegate())
        delegate->scrollViewWillBeginDragging(*this);
}

void ScrollView::drag(gfx::Point translation) {
    if (!m_dragging)
        return;
    // The finger wins over whatever a program started meanwhile.
    stopMotion();
    gfx::Point moved{translation.x - m_lastTranslation.x, translation.y - m_lastTranslation.y};
    m_lastTranslation = translation;
    gfx::Point minimum = minimumContentOffset(), maximum = maximumContentOffset();
    gfx::Point offset = contentOffset();
    // The content moves against the finger: dragging down shows what is above.
    auto pulled = [this](double current, double by, double low, double high, double size) {
        if (!m_bounces)
            return std::clamp(current + by, low, high);
        double raw = current;
        if (current < low)
            raw = low - unband(low - current, size);
        else if (current > high)
            raw = high + unband(current - high, size);
        raw += by;
        if (raw < low)
            return low - band(low - raw, size);
        if (raw > high)
            return high + band(raw - high, size);
        return raw;
    };
    if (scrollsHorizontally())
        offset.x = pulled(offset.x, -moved.x, minimum.x, maximum.x, bounds().width());
    if (scrollsVertically())
        offset.y = pulled(offset.y, -moved.y, minimum.y, maximum.y, bounds().height());
    applyContentOffset(offset);
}

ScrollCurve ScrollView::curveAfterDrag(double offset, double velocity, double minimum, double maximum,
                                       double dragStart, double page) const {
    if (m_pagingEnabled && page > 0) {
        double startPage = std::round(dragStart / page);
        double position = offset / page;
        double target = std::abs(velocity) >= pagingFlickVelocity
                            ? (velocity > 0 ? std::ceil(position) : std::floor(position))
                            : std::round(position);
        target = std::clamp(target, startPage - 1, startPage + 1);
        return ScrollCurve::settle(offset, velocity, std::clamp(target * page, minimum, maximum));
    }
    if (offset < minimum)
        return ScrollCurve::settle(offset, velocity, minimum);
    if (offset > maximum)
        return ScrollCurve::settle(offset, velocity, maximum);
    return ScrollCurve::coast(offset, velocity, decelerationRate, minimum, maximum,
                              m_bounces ? ScrollCurve::Edges::Bounce : ScrollCurve::Edges::Stop);
}

void ScrollView::endDragging(gfx::Point fingerVelocity) {
    if (!m_dragging)
        return;
    auto self = weak_from_this().lock();
    m_dragging = false;
    gfx::Point offset = contentOffset();
    gfx::Point minimum = minimumContentOffset(), maximum = maximumContentOffset();
    // The content moves against the finger.
    double velocityX = -fingerVelocity.x, velocityY = -fingerVelocity.y;
    ScrollCurve x = scrollsHorizontally() ? curveAfterDrag(offset.x, velocityX, minimum.x, maximum.x,
                                                           m_dragStartOffset.x, bounds().width())
                                          : ScrollCurve::still(offset.x);
    ScrollCurve y = scrollsVertically() ? curveAfterDrag(offset.y, velocityY, minimum.y, maximum.y,
                                                         m_dragStartOffset.y, bounds().height())
                                        : ScrollCurve::still(offset.y);
    bool decelerates = startMotion(std::move(x), std::move(y), MotionKind::Deceleration);
    if (auto delegate = this->delegate())
        delegate->scrollViewDidEndDragging_willDecelerate(*this, decelerates);
}

} // namespace ui
