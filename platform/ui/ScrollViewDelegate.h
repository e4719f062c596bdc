#pragma once

namespace ui {

class ScrollView;

// What a scroll view tells about its scrolling. Every notice is optional: it does nothing unless
// overridden.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    // The content offset changed, for whatever reason (a finger, a deceleration, a program).
    virtual void scrollViewDidScroll(ScrollView& scrollView);
    // A finger started to drag the content.
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView);
    // The finger let go; decelerate tells whether the content goes on moving (coasting, bouncing
    // back or snapping onto a page) until scrollViewDidEndDecelerating.
    virtual void scrollViewDidEndDragging_willDecelerate(ScrollView& scrollView, bool decelerate);
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView);
    // An animated setContentOffset or scrollRectToVisible arrived.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView);
};

} // namespace ui
