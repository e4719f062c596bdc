#pragma once

#include "platform/gfx/Geometry.h"

#include <memory>

namespace ui {

class View;

// One finger on the screen, from touching down to lifting (or being cancelled). Its location is
// kept in the coordinates of the root view it was delivered in (the window) and converted on
// request.
class Touch {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    Touch(std::weak_ptr<View> root, gfx::Point location, double timestamp);
    Touch(const Touch&) = delete;
    Touch& operator=(const Touch&) = delete;

    Phase phase() const { return m_phase; }
    double timestamp() const { return m_timestamp; }
    // The view hit when the touch began; none when it hit nothing.
    std::shared_ptr<View> view() const { return m_view.lock(); }
    // In the view's coordinates; a null view means the root's.
    gfx::Point locationInView(const View* view) const;
    gfx::Point previousLocationInView(const View* view) const;

private:
    friend class TouchDispatcher;
    gfx::Point convert(gfx::Point location, const View* view) const;

    std::weak_ptr<View> m_root;
    std::weak_ptr<View> m_view;
    Phase m_phase = Phase::Began;
    gfx::Point m_location;
    gfx::Point m_previousLocation;
    double m_timestamp;
};

} // namespace ui
