#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace core {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(std::string name, const void* sender,
                                                          Handler handler) {
    Token token = m_next++;
    m_entries.push_back(
        {token, std::move(name), sender, std::make_shared<Observer>(Observer{std::move(handler)})});
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.token == token; });
    if (it == m_entries.end())
        return;
    it->observer->active = false;
    m_entries.erase(it);
}

void NotificationCenter::post(const std::string& name, const void* sender, Value userInfo) {
    post(Notification{name, sender, std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    // Deliver to the observers registered now; handlers may add or remove observers meanwhile.
    std::vector<std::shared_ptr<Observer>> targets;
    for (auto& e : m_entries) {
        if (e.name == notification.name && (!e.sender || e.sender == notification.object))
            targets.push_back(e.observer);
    }
    for (auto& observer : targets) {
        if (observer->active && observer->handler)
            observer->handler(notification);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; }));
}

} // namespace core
