#pragma once

#include "platform/core/RunLoop.h"
#include "platform/ui/ScrollCurve.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace ui {

class PanGestureRecognizer;
class ScrollViewDelegate;

// A view that shows a part of a larger content and moves over it. Table and collection views
// are scroll views.
//
// Geometry. The content offset is the origin of the bounds, as on the phone: what the top-left
// corner shows of the content, so whatever draws a view's bounds origin shows the scrolled
// content, and the subviews (the content) are placed in content coordinates. The content reaches
// from the top-left inset before 0 to the content size plus the bottom-right inset; an axis
// scrolls only when that is longer than the bounds. The offset rests between the minimum (minus the
// top and left insets) and the maximum (the far end of the content less the bounds' size), and
// goes beyond only while a finger pulls it there or it bounces back.
//
// Dragging. The scroll view's pan recogniser takes a finger that moves more than its hysteresis
// along an axis that scrolls (a mostly sideways move on a vertical list is left to others, such as
// the back swipe); until then the touch belongs to the view under it, so a finger that comes down
// on a cell and lifts without moving is a tap on the cell, and a drag cancels the cell's touch. The
// content follows the finger (from where it came down: once the pan begins, the content catches up
// with the way it moved meanwhile), with a rubber band beyond the edges (resistance grows with the
// distance, never more than the bounds' size). When the finger lets go the content coasts with the
// finger's velocity, slowing as the phone does, bounces back from beyond an edge, or with paging
// snaps onto a whole page of the bounds' size (at most one page on from where the drag began). A
// finger that comes down on moving content stops it there and takes it over (that touch never
// reaches a cell).
//
// Time. Coasting, bouncing, snapping and animated scrolls are curves of the elapsed time
// (ScrollCurve), sampled by an observer of the run loop's Animation phase (which keeps the loop
// turning at the frame rate), and finished by a timer at their exact end; so a test that advances
// the virtual clock sees precisely where the content is at that moment, and the delegate hears
// every frame. Each step sets the model offset (the phone moves the offset itself, not an
// animation of it).
//
// Subclasses lay their content out for the new offset in contentOffsetDidChange(), which runs at
// every change before the delegate hears of it.
class ScrollView : public View {
public:
    // What is left of a coasting velocity after a millisecond (the phone's normal rate).
    static constexpr double decelerationRate = 0.998;
    static constexpr double scrollAnimationDuration = 0.3;
    // The run loop's frame interval at its default rate.
    static constexpr double frameInterval = 1.0 / core::RunLoop::defaultFrameRate;
    // The rubber band's stiffness: pulled x beyond an edge the content moves
    // (1 - 1 / (x * c / d + 1)) * d, d being the bounds' size along that axis.
    static constexpr double rubberBandCoefficient = 0.55;
    // A release slower than this (points per second) snaps back to the page the drag began on (or
    // to the nearest page, for a drag of more than half a page).
    static constexpr double pagingFlickVelocity = 250;

    explicit ScrollView(gfx::Rect frame = {});
    ~ScrollView() override;

    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_scrollDelegate.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { m_scrollDelegate = std::move(delegate); }

    gfx::Size contentSize() const { return m_contentSize; }
    void setContentSize(gfx::Size size);
    gfx::EdgeInsets contentInset() const { return m_contentInset; }
    // Keeps the offset where it is, as on the phone.
    void setContentInset(gfx::EdgeInsets inset) { m_contentInset = inset; }
    gfx::Point contentOffset() const { return bounds().origin; }
    // Any deceleration or scrolling animation stops first. A non-finite coordinate is ignored.
    void setContentOffset(gfx::Point offset);
    // Animated: the offset moves there over scrollAnimationDuration and the delegate hears
    // scrollViewDidEndScrollingAnimation on arrival.
    void setContentOffset(gfx::Point offset, bool animated);
    // Scrolls just far enough to show the rectangle (of the content), within the offsets' range.
    void scrollRectToVisible(gfx::Rect rect, bool animated);
    // A mouse wheel or touchpad: moves the offset by the delta along the axes that scroll, within
    // the offsets' range, at once. Ignored while a finger drags the content.
    void scrollByDelta(gfx::Point delta);

    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }

    bool isDragging() const { return m_dragging; }
    // Coasting, bouncing back or snapping onto a page after a drag.
    bool isDecelerating() const;

    // The offsets where the content rests (the far end never before the near one).
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;

    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer();

    void didMoveToSuperview() override;

protected:
    virtual void contentOffsetDidChange();
    gfx::Point clampedContentOffset(gfx::Point offset) const;
    // For content that changed size: an offset left beyond the new range comes back within it at
    // once (not while a finger drags).
    void keepContentOffsetInRange();

private:
    class PanRecognizer;
    enum class MotionKind { Deceleration, Animation };
    struct Motion {
        ScrollCurve x, y;
        double start = 0;
        MotionKind kind = MotionKind::Deceleration;
        core::RunLoop::TimerId endTimer = 0;
        core::RunLoop::ObserverId observer = 0;
    };

    void ensurePanGestureRecognizer();
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    // Moves the offset without touching a motion; tells the subclass and the delegate.
    void applyContentOffset(gfx::Point offset);

    // Motion.
    bool isMoving() const { return m_motion.has_value(); }
    // Answers whether anything moves; a motion of no duration puts the offset at its end at once.
    bool startMotion(ScrollCurve x, ScrollCurve y, MotionKind kind);
    void stepMotion();
    void finishMotion();
    // Cuts a motion short where it is; nobody is told.
    void stopMotion();

    // Dragging.
    void handlePan(PanGestureRecognizer& pan);
    void beginDragging();
    void drag(gfx::Point translation);
    void endDragging(gfx::Point fingerVelocity);
    // One axis after the finger let go; page: the bounds' size along it.
    ScrollCurve curveAfterDrag(double offset, double velocity, double minimum, double maximum,
                               double dragStart, double page) const;

    std::weak_ptr<ScrollViewDelegate> m_scrollDelegate;
    gfx::Size m_contentSize;
    gfx::EdgeInsets m_contentInset;
    bool m_bounces = true;
    bool m_pagingEnabled = false;

    std::shared_ptr<PanGestureRecognizer> m_pan;
    bool m_dragging = false;
    gfx::Point m_lastTranslation;
    gfx::Point m_dragStartOffset;
    std::optional<Motion> m_motion;
};

} // namespace ui
