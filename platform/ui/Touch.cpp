/*
 * Keeps one touch's locations in root-view coordinates and converts them into a given view through
 * the root's convertPointToView. TouchDispatcher writes its phase, view and locations.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

#include <utility>

namespace ui {

Touch::Touch(std::weak_ptr<View> root, gfx::Point location, double timestamp)
    : m_root(std::move(root)), m_location(location), m_previousLocation(location), m_timestamp(timestamp) {}

gfx::Point Touch::convert(gfx::Point location, const View* view) const {
    // With the root gone or no view named, the stored root coordinates come back unchanged.
    auto root = m_root.lock();
    if (!root || !view)
        return location;
    return root->convertPointToView(location, view);
}

gfx::Point Touch::locationInView(const View* view) const {
    return convert(m_location, view);
}

gfx::Point Touch::previousLocationInView(const View* view) const {
    return convert(m_previousLocation, view);
}

} // namespace ui
