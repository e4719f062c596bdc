/*
 * Synthesises touches for tests: a driver finds the root of a view tree and feeds down, move, up
 * and cancel events to a dispatcher built on that root, stamping each with the main run loop's
 * current time.
 */
#include "tests/support/ui/TouchDriver.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace testing_support {

namespace {

std::shared_ptr<ui::View> rootOf(const ui::View& view) {
    // The view must be owned by a shared_ptr; otherwise the lock yields null and the root is null.
    auto v = std::const_pointer_cast<ui::View>(view.weak_from_this().lock());
    while (v && v->superview())
        v = v->superview();
    return v;
}

double now() {
    return core::RunLoop::main().now();
}

} // namespace

TouchDriver::TouchDriver(const ui::View& anyViewInTree)
    : m_root(rootOf(anyViewInTree)), m_dispatcher(m_root) {}

gfx::Point TouchDriver::centerInRoot(const ui::View& view) {
    gfx::Rect bounds = view.bounds();
    return view.convertPointToView(bounds.center(), nullptr);
}

void TouchDriver::down(gfx::Point point) {
    // The last point is kept so that up() lifts the finger where it last went down or moved.
    m_location = point;
    m_dispatcher.touchDown(point, now());
}

void TouchDriver::move(gfx::Point point) {
    m_location = point;
    m_dispatcher.touchMoved(point, now());
}

void TouchDriver::up(gfx::Point point) {
    m_location = point;
    m_dispatcher.touchUp(point, now());
}

void TouchDriver::up() {
    up(m_location);
}

void TouchDriver::cancel() {
    m_dispatcher.touchCancelled(now());
}

void TouchDriver::tap(gfx::Point point) {
    down(point);
    up(point);
}

void TouchDriver::down(const ui::View& view) {
    down(centerInRoot(view));
}

void TouchDriver::tap(const ui::View& view) {
    tap(centerInRoot(view));
}

void TouchDriver::dragOutside(const ui::View& view) {
    gfx::Rect frame = view.convertRectToView(view.bounds(), nullptr);
    // The touch lands 200 points past the right edge at mid-height; a view spanning x 100 to 180
    // puts it at x 380.
    move({frame.maxX() + 200, frame.midY()});
}

void TouchDriver::dragInside(const ui::View& view) {
    move(centerInRoot(view));
}

void tap(const ui::View& view) {
    TouchDriver(view).tap(view);
}

void tapAt(const ui::View& anyViewInTree, gfx::Point point) {
    TouchDriver(anyViewInTree).tap(point);
}

} // namespace testing_support
