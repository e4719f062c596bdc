#pragma once

#include "platform/core/RunLoop.h"
#include "platform/ui/AnimatableProperty.h"
#include "platform/ui/AnimationOptions.h"
#include "platform/ui/SpringTiming.h"
#include "platform/ui/TimingFunction.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace ui {

class View;

// The animation engine of the interface.
//
// An animation block (animate) runs its changes at once: every view setter changes its model
// value immediately and tells the animator first (propertyWillChange). While a block is open the
// animator turns each such change into a running animation of that view's property: from the
// old model value (or, with BeginFromCurrentState, from what is shown now) to the new one, over
// the block's duration after its delay, along its curve or its spring. One property of one view
// runs at most one animation: a new one cuts the running one short.
//
// Time comes from the run loop's clock only. Each animation gets a run loop timer at its exact
// end; that timer finishes it: the presentation value goes back to the model value and, once
// every animation of its block has ended, the block's completion runs with finished = true if
// none of them was cut short. Between start and end the animator is the run loop's frame tick: it
// observes the Animation phase of every turn and sets each view's presentation value for "now",
// and while it observes, the loop turns at the display's frame rate, so a renderer drawing in the
// Display phase sees every frame. With nothing running it lets go of the phase and the loop
// schedules nothing for it. So a test that advances a virtual clock by 0.3 s sees a 0.3 s
// animation end exactly then, one of 0.5 s 60% through its curve, and every frame on the way.
//
// Cut short means: replaced by a newer animation of the same property, or its view left the
// window. Those completions (finished = false) run on the next turn, never inside the call that
// cut them, so that code reacting to them does not run in the middle of someone else's change. A
// block that animated nothing (duration 0, or no animatable change) completes on the next turn
// with finished = true.
//
// A running animation holds its view (std::shared_ptr) until it ends, so a view that its owner
// lets go of keeps animating and its completion still finds it.
//
// Where this differs from the phone: animations run whether or not their view is in a window.
class Animator {
public:
    using Completion = std::function<void(bool finished)>;

    struct Spring {
        double dampingRatio = 1;
        // In distances per second: 1 covers the whole change in one second.
        double initialVelocity = 0;
    };

    struct Parameters {
        double duration = 0;
        double delay = 0;
        AnimationOptions options = AnimationOptions::None;
        std::optional<Spring> spring;
    };

    // The animator of the main run loop, which every view uses.
    static Animator& main();

    explicit Animator(core::RunLoop& loop);
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    void animate(const Parameters& parameters, const std::function<void()>& changes,
                 Completion completion = {});
    // Changes made inside apply at once even within an enclosing animation block.
    void performWithoutAnimation(const std::function<void()>& changes);

    // Called by a view setter before the model value changes from `from` to `to`.
    void propertyWillChange(View& view, AnimatableProperty property, const AnimationValue& from,
                            const AnimationValue& to);

    bool isAnimating(const View& view) const;
    bool isAnimating(const View& view, AnimatableProperty property) const;
    // Whether the view runs an animation whose block did not allow user interaction.
    bool blocksUserInteraction(const View& view) const;
    std::size_t runningCount() const { return m_running.size(); }

    // Cuts short every animation of the view and of the views inside it.
    void cancelAnimations(View& view);

    // Forgets every animation without running a completion (test isolation; the run loop's
    // reset() drops the animator's timers and observer).
    void reset();

private:
    using Key = std::pair<const View*, AnimatableProperty>;
    using Timing = std::variant<TimingFunction, SpringTiming>;

    struct Group {
        Completion completion;
        std::size_t pending = 0;
        bool finished = true;
        bool closed = false;
    };

    struct Running {
        std::uint64_t serial = 0;
        std::shared_ptr<View> view;
        AnimationValue from;
        AnimationValue to;
        double start = 0;
        double duration = 0;
        Timing timing = TimingFunction::forCurve(AnimationCurve::Linear);
        bool allowsUserInteraction = false;
        std::shared_ptr<Group> group;
        core::RunLoop::TimerId timer = 0;
    };

    struct Context {
        Parameters parameters;
        std::shared_ptr<Group> group; // none: animation switched off
    };

    AnimationValue valueAt(const Running& running, double now) const;
    void tick();
    void finish(Key key, std::uint64_t serial);
    // Removes the animation; the group completes (on the next turn) when it was the last.
    void cut(std::map<Key, Running>::iterator it, const std::shared_ptr<Group>& replacedBy);
    void groupEnded(const std::shared_ptr<Group>& group, bool deferred);
    void updateObserver();

    core::RunLoop& m_loop;
    std::map<Key, Running> m_running;
    std::vector<Context> m_contexts;
    std::optional<core::RunLoop::ObserverId> m_observer;
    std::uint64_t m_nextSerial = 1;
};

} // namespace ui
