#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/TouchDispatcher.h"

#include <memory>

namespace ui {
class View;
}

namespace testing_support {

// A finger for tests: touches go through the same dispatcher a window uses (hit testing, gesture
// recognisers, responders), at points in the root view's coordinates or at a view's centre.
class TouchDriver {
public:
    // The root of the tree the view is in (the view itself when it has no superview).
    explicit TouchDriver(const ui::View& anyViewInTree);

    void down(gfx::Point point);
    void move(gfx::Point point);
    void up(gfx::Point point);
    // Lifts the finger where it is.
    void up();
    void cancel();
    void tap(gfx::Point point);

    // At the view's centre.
    void down(const ui::View& view);
    void tap(const ui::View& view);
    // Somewhere far right of the view, well beyond a control's tracking margin (or back onto it).
    void dragOutside(const ui::View& view);
    void dragInside(const ui::View& view);

    static gfx::Point centerInRoot(const ui::View& view);

private:
    std::shared_ptr<ui::View> m_root;
    ui::TouchDispatcher m_dispatcher;
    gfx::Point m_location;
};

// One tap at the view's centre, through its tree.
void tap(const ui::View& view);
// One tap at a point of the root view of the given view's tree.
void tapAt(const ui::View& anyViewInTree, gfx::Point point);

} // namespace testing_support
