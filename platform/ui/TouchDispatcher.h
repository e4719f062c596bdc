#pragma once

#include "platform/gfx/Geometry.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class Touch;
class View;

// Turns one finger's down, moves and up on a root view (the window) into touches: hit tests
// where the finger came down, lets the gesture recognisers of the hit view and its ancestors see
// the touch first, and delivers it to the hit view (and up the responder chain) unless a
// recogniser cancelled it there. Locations are in the root view's coordinates. A touch that comes
// down outside the window's first responder makes it resign (a field stops editing).
class TouchDispatcher {
public:
    explicit TouchDispatcher(std::weak_ptr<View> root);
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // A touch already down is cancelled first.
    void touchDown(gfx::Point location, double timestamp);
    void touchMoved(gfx::Point location, double timestamp);
    void touchUp(gfx::Point location, double timestamp);
    void touchCancelled(double timestamp);
    bool isTracking() const { return m_touch != nullptr; }

private:
    bool recognised() const;
    void deliverToRecognizers(void (GestureRecognizer::*phase)(const Touch&));
    void cancelInView();
    void finish();

    std::weak_ptr<View> m_root;
    std::unique_ptr<Touch> m_touch;
    std::shared_ptr<View> m_view;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;
    bool m_cancelledInView = false;
};

} // namespace ui
