#pragma once

#include "platform/core/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core {

struct Notification {
    std::string name;
    const void* object = nullptr; // the sender, compared by identity
    Value userInfo;
};

// The default notification centre: observers by name and optional sender, called synchronously
// on the posting (main) thread, in the order they were added.
class NotificationCenter {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // A null sender observes the name from every sender.
    Token addObserver(std::string name, const void* sender, Handler handler);
    // An observer removed while a notification is being delivered is not called after removal.
    void removeObserver(Token token);
    void post(const std::string& name, const void* sender = nullptr, Value userInfo = {});
    void post(const Notification& notification);

    std::size_t observerCount(const std::string& name) const;

private:
    // Shared with deliveries in progress, so that removing an observer from inside its own
    // handler neither destroys the running handler nor lets a later delivery reach it.
    struct Observer {
        Handler handler;
        bool active = true;
    };
    struct Entry {
        Token token;
        std::string name;
        const void* sender;
        std::shared_ptr<Observer> observer;
    };
    std::vector<Entry> m_entries;
    Token m_next = 1;
};

} // namespace core
