#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

// Targets and their actions, as controls and gesture recognisers keep them. A target is held
// weakly (it usually owns the sender); an action whose target is gone is skipped. An action may
// name a more specific sender type than Sender; it runs only when the sender is of that type.
template <class Sender> class TargetActionList {
public:
    // The events an entry answers, as a bit mask chosen by the sender.
    using Events = unsigned;

    template <class T, class S>
    void add(const std::shared_ptr<T>& target, void (T::*action)(S&), Events events) {
        if (!target || !action)
            return;
        std::weak_ptr<T> weak = target;
        m_entries.push_back({target.get(), events, [weak, action](Sender& sender) {
                                 auto strong = weak.lock();
                                 auto* specific = dynamic_cast<S*>(&sender);
                                 if (strong && specific)
                                     ((*strong).*action)(*specific);
                             }});
    }

    template <class T> void add(const std::shared_ptr<T>& target, void (T::*action)(), Events events) {
        if (!target || !action)
            return;
        std::weak_ptr<T> weak = target;
        m_entries.push_back({target.get(), events, [weak, action](Sender&) {
                                 if (auto strong = weak.lock())
                                     ((*strong).*action)();
                             }});
    }

    // Removes the target's entries for those events (all of them with ~0u).
    void remove(const void* target, Events events) {
        for (auto& entry : m_entries) {
            if (entry.target == target)
                entry.events &= ~events;
        }
        std::erase_if(m_entries, [](const Entry& entry) { return entry.events == 0; });
    }

    bool contains(const void* target, Events events) const {
        for (auto& entry : m_entries) {
            if (entry.target == target && (entry.events & events) != 0)
                return true;
        }
        return false;
    }

    bool empty() const { return m_entries.empty(); }

    // Runs, in the order added, the actions of every entry that answers any of the events. The
    // entries are taken before the first runs, so actions may add or remove targets.
    void send(Sender& sender, Events events) const {
        std::vector<std::function<void(Sender&)>> actions;
        for (auto& entry : m_entries) {
            if ((entry.events & events) != 0)
                actions.push_back(entry.action);
        }
        for (auto& action : actions)
            action(sender);
    }

private:
    struct Entry {
        const void* target;
        Events events;
        std::function<void(Sender&)> action;
    };
    std::vector<Entry> m_entries;
};

} // namespace ui
