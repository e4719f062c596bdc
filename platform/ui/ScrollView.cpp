/*
 * Derives the scroll range from content size, insets and bounds size, and moves the offset only
 * through applyContentOffset, which tells the subclass and then the delegate. A Motion pairs two
 * ScrollCurves sampled on each turn of the run loop's Animation phase and closed by a timer at the
 * longer curve's end; finishMotion lands the exact end values and tells the delegate, while
 * stopMotion drops both hooks silently, and the setters and startMotion begin with it.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

bool isFinite(gfx::Point point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// The offset along one axis that shows [low, high) of the content, moving as little as it can.
double revealing(double low, double high, double shownLow, double shownSize) {
    // With 0 shown and a size of 100: [150, 180) gives 80, [30, 60) stays at 0, [-20, 10) gives
    // -20, and [200, 350), too long to show whole, gives 200.
    if (low < shownLow || high - low > shownSize)
        return low;
    if (high > shownLow + shownSize)
        return high - shownSize;
    return shownLow;
}

} // namespace

ScrollView::ScrollView(gfx::Rect frame) : View(frame) {
    setClipsToBounds(true);
}

ScrollView::~ScrollView() {
    stopMotion();
}

void ScrollView::setContentSize(gfx::Size size) {
    auto usable = [](double length) { return std::isfinite(length) && length > 0 ? length : 0; };
    m_contentSize = {usable(size.width), usable(size.height)};
}

gfx::Point ScrollView::minimumContentOffset() const {
    return {-m_contentInset.left, -m_contentInset.top};
}

gfx::Point ScrollView::maximumContentOffset() const {
    gfx::Point minimum = minimumContentOffset();
    gfx::Size shown = bounds().size;
    // The max keeps the range from inverting: content height 1000, bottom inset 50, top inset 20
    // and bounds 600 give -20 to 450; content shorter than the bounds gives maximum = minimum, so
    // that axis does not scroll.
    return {std::max(minimum.x, m_contentSize.width + m_contentInset.right - shown.width),
            std::max(minimum.y, m_contentSize.height + m_contentInset.bottom - shown.height)};
}

gfx::Point ScrollView::clampedContentOffset(gfx::Point offset) const {
    gfx::Point minimum = minimumContentOffset(), maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

bool ScrollView::scrollsHorizontally() const {
    return maximumContentOffset().x > minimumContentOffset().x;
}

bool ScrollView::scrollsVertically() const {
    return maximumContentOffset().y > minimumContentOffset().y;
}

void ScrollView::contentOffsetDidChange() {}

void ScrollView::keepContentOffsetInRange() {
    gfx::Point clamped = clampedContentOffset(contentOffset());
    // A dragging finger may hold the offset past an edge; the end of the drag settles it.
    if (m_dragging || clamped == contentOffset())
        return;
    stopMotion();
    applyContentOffset(clamped);
}

void ScrollView::applyContentOffset(gfx::Point offset) {
    if (!isFinite(offset) || offset == contentOffset())
        return;
    auto self = weak_from_this().lock(); // the delegate may let go of the scroll view
    setBounds({offset, bounds().size});
    contentOffsetDidChange();
    if (auto delegate = this->delegate())
        delegate->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(gfx::Point offset) {
    if (!isFinite(offset))
        return;
    stopMotion();
    applyContentOffset(offset);
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    if (!isFinite(offset))
        return;
    stopMotion();
    gfx::Point from = contentOffset();
    // An axis that does not change gets a curve with no phases; if neither changes, startMotion
    // lands at once, returns false, and the delegate hears no scrollViewDidEndScrollingAnimation.
    startMotion(ScrollCurve::eased(from.x, offset.x, scrollAnimationDuration),
                ScrollCurve::eased(from.y, offset.y, scrollAnimationDuration), MotionKind::Animation);
}

void ScrollView::scrollRectToVisible(gfx::Rect rect, bool animated) {
    gfx::Rect shown = bounds();
    gfx::Point target{revealing(rect.minX(), rect.maxX(), shown.minX(), shown.width()),
                      revealing(rect.minY(), rect.maxY(), shown.minY(), shown.height())};
    target = clampedContentOffset(target);
    if (target != contentOffset())
        setContentOffset(target, animated);
}

void ScrollView::scrollByDelta(gfx::Point delta) {
    if (m_dragging || !isFinite(delta))
        return;
    gfx::Point target = contentOffset();
    if (scrollsHorizontally())
        target.x += delta.x;
    if (scrollsVertically())
        target.y += delta.y;
    setContentOffset(clampedContentOffset(target));
}

bool ScrollView::isDecelerating() const {
    return m_motion && m_motion->kind == MotionKind::Deceleration;
}

// Motion

bool ScrollView::startMotion(ScrollCurve x, ScrollCurve y, MotionKind kind) {
    stopMotion();
    double duration = std::max(x.duration(), y.duration());
    std::weak_ptr<View> weak = weak_from_this();
    // Nothing to move, or no shared_ptr owns the view for the callbacks' weak pointer: the offset
    // lands at the end now and no end message follows.
    if (duration <= 0 || weak.expired()) {
        applyContentOffset({x.endValue(), y.endValue()});
        return false;
    }
    auto& loop = core::RunLoop::main();
    Motion motion{std::move(x), std::move(y), loop.now(), kind, 0, 0};
    auto step = [weak] {
        if (auto view = weak.lock())
            static_cast<ScrollView&>(*view).stepMotion();
    };
    // The Animation phase: while it is observed the loop turns at the frame rate.
    motion.observer = loop.addTurnObserver(core::TurnPhase::Animation, step);
    // The timer, not a sampled frame, ends the motion, so the last offset is the curves' exact end
    // whatever the frame timing.
    motion.endTimer = loop.schedule(duration, [weak] {
        if (auto view = weak.lock())
            static_cast<ScrollView&>(*view).finishMotion();
    });
    m_motion = std::move(motion);
    return true;
}

void ScrollView::stepMotion() {
    if (!m_motion)
        return;
    double elapsed = core::RunLoop::main().now() - m_motion->start;
    applyContentOffset({m_motion->x.valueAt(elapsed), m_motion->y.valueAt(elapsed)});
}

void ScrollView::finishMotion() {
    if (!m_motion)
        return;
    auto self = weak_from_this().lock();
    // The motion leaves m_motion before anyone is called, so a delegate that starts a new motion
    // is not undone; the timer has fired, so only the observer needs removing.
    Motion motion = std::move(*m_motion);
    m_motion.reset();
    core::RunLoop::main().removeTurnObserver(motion.observer);
    applyContentOffset({motion.x.endValue(), motion.y.endValue()});
    auto delegate = this->delegate();
    if (!delegate)
        return;
    if (motion.kind == MotionKind::Deceleration)
        delegate->scrollViewDidEndDecelerating(*this);
    else
        delegate->scrollViewDidEndScrollingAnimation(*this);
}

void ScrollView::stopMotion() {
    if (!m_motion)
        return;
    auto& loop = core::RunLoop::main();
    loop.cancel(m_motion->endTimer);
    loop.removeTurnObserver(m_motion->observer);
    m_motion.reset();
}

} // namespace ui
