/*
 * Turns property changes made inside animation blocks into timed animations, held in a map keyed
 * by view and property. animate pushes a context onto a stack, and its group counts the block's
 * pending animations. propertyWillChange reads the innermost context, records a Running entry and
 * schedules a run loop timer at its end. finish (from that timer) or cut removes the entry and
 * lowers the group's count; groupEnded runs the completion once the block has closed and nothing
 * is pending. While any entry exists, a turn observer calls tick, which sets every presentation
 * value for the current time.
 */
#include "platform/ui/Animator.h"

#include "platform/core/Check.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

Animator& Animator::main() {
    // Made on first call and bound to the main run loop for the rest of the process.
    static Animator animator(core::RunLoop::main());
    return animator;
}

Animator::Animator(core::RunLoop& loop) : m_loop(loop) {}

Animator::~Animator() {
    reset();
}

void Animator::animate(const Parameters& parameters, const std::function<void()>& changes,
                       Completion completion) {
    CORE_CHECK(core::RunLoop::isMainThread(), "animations run on the main thread only");
    // Shared with every Running of the block, so the group outlives this call and lives until its
    // last animation ends.
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    // Nested blocks stack their contexts, and only the innermost one governs propertyWillChange.
    m_contexts.push_back({parameters, group});
    if (changes)
        changes();
    m_contexts.pop_back();
    // Until closed is set, pending reaching zero inside the block does not end the group, for
    // example when a property changed twice cuts the block's own first animation.
    group->closed = true;
    // Nothing animated, for example duration 0: the completion is posted and runs on the next turn
    // with finished true.
    if (group->pending == 0)
        groupEnded(group, true);
}

void Animator::performWithoutAnimation(const std::function<void()>& changes) {
    // A null group makes propertyWillChange return at once, hiding any enclosing block's context.
    m_contexts.push_back({Parameters{}, nullptr});
    if (changes)
        changes();
    m_contexts.pop_back();
}

void Animator::propertyWillChange(View& view, AnimatableProperty property, const AnimationValue& from,
                                  const AnimationValue& to) {
    if (m_contexts.empty() || !m_contexts.back().group)
        return;
    const Context& context = m_contexts.back();
    const Parameters& p = context.parameters;
    // Negative values count as 0; with both at 0 the change shows at once and no animation starts.
    double duration = p.duration > 0 ? p.duration : 0;
    double delay = p.delay > 0 ? p.delay : 0;
    if (duration == 0 && delay == 0)
        return;
    // The locked pointer is what Running holds to keep the view alive until the animation ends.
    auto held = view.weak_from_this().lock();
    if (!held)
        return; // a view outside std::shared_ptr cannot be kept alive, so it does not animate

    double now = m_loop.now();
    Key key{&view, property};
    AnimationValue start = from;
    auto existing = m_running.find(key);
    if (existing != m_running.end()) {
        // Without the option, the new animation starts from the old model value even if the screen
        // showed something else.
        if (hasAny(p.options, AnimationOptions::BeginFromCurrentState))
            start = valueAt(existing->second, now);
        // Passing this block's group means replacing its own animation does not mark the group
        // unfinished.
        cut(existing, context.group);
    }

    Timing timing = p.spring
                        ? Timing(SpringTiming(duration, p.spring->dampingRatio, p.spring->initialVelocity))
                        : Timing(TimingFunction::forCurve(curveOf(p.options)));
    Running running{.serial = m_nextSerial++,
                    .view = std::move(held),
                    .from = start,
                    .to = to,
                    .start = now + delay,
                    .duration = duration,
                    .timing = timing,
                    .allowsUserInteraction = hasAny(p.options, AnimationOptions::AllowUserInteraction),
                    .group = context.group,
                    .timer = 0};
    std::uint64_t serial = running.serial;
    // The timer fires after delay plus duration, for example 0.2 + 0.3 = 0.5 s from now. The
    // serial lets finish ignore a timer whose key now holds a newer animation.
    running.timer = m_loop.schedule(delay + duration, [this, key, serial] { finish(key, serial); });
    ++context.group->pending;
    // Shown at once, so during the delay the view keeps the start value rather than jumping to the
    // new model value.
    view.setPresentationValue(property, start);
    m_running.emplace(key, std::move(running));
    updateObserver();
}

AnimationValue Animator::valueAt(const Running& running, double now) const {
    double elapsed = now - running.start;
    if (elapsed < 0)
        return running.from; // still in its delay: the old value shows
    // Example: start 1.0, duration 0.5, now 1.3 gives fraction 0.6 for the curve or spring. Past
    // the end, fraction is capped at 1; a zero duration gives 1 at once.
    double fraction = running.duration > 0 ? std::min(elapsed / running.duration, 1.0) : 1.0;
    double progress =
        std::visit([fraction](const auto& timing) { return timing.valueAt(fraction); }, running.timing);
    return interpolate(running.from, running.to, progress);
}

void Animator::tick() {
    double now = m_loop.now();
    for (auto& [key, running] : m_running)
        running.view->setPresentationValue(key.second, valueAt(running, now));
}

void Animator::finish(Key key, std::uint64_t serial) {
    auto it = m_running.find(key);
    if (it == m_running.end() || it->second.serial != serial)
        return;
    // Moved out and erased before the completion runs, so a completion may start a new animation
    // on the same key.
    Running running = std::move(it->second);
    m_running.erase(it);
    updateObserver();
    // The completion runs inline: finish is only reached from a timer, already on a later turn.
    running.view->setPresentationValue(key.second, std::nullopt);
    --running.group->pending;
    if (running.group->closed && running.group->pending == 0)
        groupEnded(running.group, false);
    // `running` keeps the view alive through its completion.
}

void Animator::cut(std::map<Key, Running>::iterator it, const std::shared_ptr<Group>& replacedBy) {
    AnimatableProperty property = it->first.second;
    Running running = std::move(it->second);
    m_running.erase(it);
    // The cancelled timer would also be ignored by finish's serial check.
    m_loop.cancel(running.timer);
    running.view->setPresentationValue(property, std::nullopt);
    // A block that changes one property twice replaces its own animation; that is no interruption.
    if (running.group != replacedBy)
        running.group->finished = false;
    --running.group->pending;
    if (running.group->closed && running.group->pending == 0)
        groupEnded(running.group, true);
    updateObserver();
}

void Animator::groupEnded(const std::shared_ptr<Group>& group, bool deferred) {
    if (!group->completion)
        return;
    // Moved out, so a group's completion runs at most once.
    Completion completion = std::move(group->completion);
    bool finished = group->finished;
    if (deferred)
        m_loop.post([completion = std::move(completion), finished] { completion(finished); });
    else
        completion(finished);
}

bool Animator::isAnimating(const View& view) const {
    // Keys sort by view pointer first, so the first entry at or after (view, Center) belongs to
    // this view if the view has any entry there.
    auto it = m_running.lower_bound({&view, AnimatableProperty::Center});
    return it != m_running.end() && it->first.first == &view;
}

bool Animator::isAnimating(const View& view, AnimatableProperty property) const {
    return m_running.count({&view, property}) != 0;
}

bool Animator::blocksUserInteraction(const View& view) const {
    for (auto it = m_running.lower_bound({&view, AnimatableProperty::Center});
         it != m_running.end() && it->first.first == &view; ++it) {
        if (!it->second.allowsUserInteraction)
            return true;
    }
    return false;
}

void Animator::cancelAnimations(View& view) {
    // Keys are gathered first because cut erases map entries while iterating would still need
    // them.
    std::vector<Key> keys;
    for (auto& [key, running] : m_running) {
        if (running.view->isDescendantOfView(view))
            keys.push_back(key);
    }
    for (const Key& key : keys) {
        auto it = m_running.find(key);
        if (it != m_running.end())
            cut(it, nullptr);
    }
}

void Animator::updateObserver() {
    if (m_running.empty() && m_observer) {
        m_loop.removeTurnObserver(*m_observer);
        m_observer.reset();
    } else if (!m_running.empty() && !m_observer) {
        m_observer = m_loop.addTurnObserver(core::TurnPhase::Animation, [this] { tick(); });
    }
}

// No completion runs, and the groups are dropped with their entries.
void Animator::reset() {
    for (auto& [key, running] : m_running) {
        m_loop.cancel(running.timer);
        running.view->setPresentationValue(key.second, std::nullopt);
    }
    m_running.clear();
    m_contexts.clear();
    if (m_observer)
        m_loop.removeTurnObserver(*m_observer);
    m_observer.reset();
}

} // namespace ui
