/*
 * Registration funnels through add, which first drops entries whose tied receiver has expired,
 * then appends an entry with a fresh token and a shared Observer. Removal goes through removeIf,
 * which marks that shared Observer inactive before erasing the entry. post copies the matching
 * observers first and then calls only those still active, so handlers may add or remove observers
 * while a delivery is running.
 */
#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace core {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::add(const void* receiver, std::weak_ptr<const void> life,
                                                  bool tied, std::string name, const void* sender,
                                                  Handler handler) {
    // Observers whose receiver has gone are dropped here, so they do not pile up.
    removeIf([](const Entry& e) { return e.isDead(); });
    // Tokens count up from 1, so 0 never names an observer and can serve as a "none" value.
    Token token = m_next++;
    m_entries.push_back({token, std::move(name), sender, receiver, tied, std::move(life),
                         std::make_shared<Observer>(Observer{std::move(handler)})});
    return token;
}

NotificationCenter::Token NotificationCenter::addObserver(std::string name, const void* sender,
                                                          Handler handler) {
    // With no receiver, removeObserver(receiver) never matches this entry, so only its token
    // removes it.
    return add(nullptr, {}, false, std::move(name), sender, std::move(handler));
}

NotificationCenter::Token NotificationCenter::addObserver(const void* receiver, std::string name,
                                                          const void* sender, Handler handler) {
    return add(receiver, {}, false, std::move(name), sender, std::move(handler));
}

void NotificationCenter::removeIf(const std::function<bool(const Entry&)>& condition) {
    std::erase_if(m_entries, [&](const Entry& e) {
        if (!condition(e))
            return false;
        // A delivery in progress holds its own shared_ptr to the Observer, so erasing the entry
        // alone would not stop that call; clearing active does.
        e.observer->active = false;
        return true;
    });
}

void NotificationCenter::removeObserver(Token token) {
    removeIf([token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeObserver(const void* receiver) {
    // A null receiver would otherwise match every observer added without one.
    if (!receiver)
        return;
    removeIf([receiver](const Entry& e) { return e.receiver == receiver; });
}

void NotificationCenter::post(const std::string& name, const void* sender, Value userInfo) {
    post(Notification{name, sender, std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    // Deliver to the observers registered now; handlers may add or remove observers meanwhile.
    std::vector<std::shared_ptr<Observer>> targets;
    for (auto& e : m_entries) {
        // A null sender on the entry accepts any sender; entries whose tied receiver is gone are
        // skipped.
        if (e.name == notification.name && (!e.sender || e.sender == notification.object) && !e.isDead())
            targets.push_back(e.observer);
    }
    for (auto& observer : targets) {
        if (observer->active && observer->handler)
            observer->handler(notification);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(
        m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name && !e.isDead(); }));
}

} // namespace core
