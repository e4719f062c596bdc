#pragma once

namespace ui {
class View;
}

// The tilt (parallax) effect of a view.
namespace UIView_MotionEffect {

// Adds one group that moves the view's centre up to 15 points each way as the device tilts;
// every call adds another group.
void applyDefaultMotionEffects(ui::View& view);
// Removes every motion effect of the view, whoever added it.
void removeDefaultMotionEffects(ui::View& view);

} // namespace UIView_MotionEffect
