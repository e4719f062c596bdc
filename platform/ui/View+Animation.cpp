/*
 * Forwards View's animation calls to the main Animator. The short animate passes no delay and no
 * options, and the spring form adds damping and initial velocity. Disabling animation and asking
 * whether a view is animating go to the same Animator.
 */
#include "platform/ui/Animator.h"
#include "platform/ui/View.h"

#include <utility>

namespace ui {

void View::animate(double duration, const std::function<void()>& animations, AnimationCompletion completion) {
    animate(duration, 0, AnimationOptions::None, animations, std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions options,
                   const std::function<void()>& animations, AnimationCompletion completion) {
    // No spring parameters here; only animateWithSpring passes an Animator::Spring.
    Animator::main().animate({duration, delay, options, std::nullopt}, animations, std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                             AnimationOptions options, const std::function<void()>& animations,
                             AnimationCompletion completion) {
    Animator::main().animate({duration, delay, options, Animator::Spring{dampingRatio, initialVelocity}},
                             animations, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
    Animator::main().performWithoutAnimation(changes);
}

bool View::hasRunningAnimations() const {
    // Asks the Animator about this view, since a view keeps no animation state of its own.
    return Animator::main().isAnimating(*this);
}

} // namespace ui
