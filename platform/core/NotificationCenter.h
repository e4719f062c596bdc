#pragma once

#include "platform/core/Value.h"

#include <concepts>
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
//
// An observer is registered on its own (and removed by its token), on behalf of a receiver (the
// phone's addObserver with self: removeObserver(receiver) drops every one of the receiver's
// observers at once, as a receiver does when it goes), or tied to a receiver's life (the handler
// gets the receiver and never runs once the receiver is gone, so no block runs on a dangling
// pointer even when the receiver forgets to remove itself).
class NotificationCenter {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // A null sender observes the name from every sender.
    Token addObserver(std::string name, const void* sender, Handler handler);
    Token addObserver(const void* receiver, std::string name, const void* sender, Handler handler);
    // The receiver is held weakly; handler(receiver, notification) runs only while it lives, and
    // the receiver stays alive until the handler returns. removeObserver(receiver.get()) drops it.
    template <class Receiver, class Function>
    requires std::invocable<Function&, Receiver&, const Notification&>
        Token addObserver(const std::shared_ptr<Receiver>& receiver, std::string name, const void* sender,
                          Function handler) {
        std::weak_ptr<Receiver> weak = receiver;
        return add(receiver.get(), std::weak_ptr<const void>(receiver), true, std::move(name), sender,
                   [weak, handler = std::move(handler)](const Notification& notification) mutable {
                       if (auto alive = weak.lock())
                           handler(*alive, notification);
                   });
    }

    // An observer removed while a notification is being delivered is not called after removal.
    void removeObserver(Token token);
    // Stops every observation registered on behalf of the receiver, whatever its name or sender.
    void removeObserver(const void* receiver);
    void post(const std::string& name, const void* sender = nullptr, Value userInfo = {});
    void post(const Notification& notification);

    // Observers of the name whose receiver (if tied to one) still lives.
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
        const void* receiver;
        // Set for observers tied to a receiver's life.
        bool tied;
        std::weak_ptr<const void> life;
        std::shared_ptr<Observer> observer;

        bool isDead() const { return tied && life.expired(); }
    };

    Token add(const void* receiver, std::weak_ptr<const void> life, bool tied, std::string name,
              const void* sender, Handler handler);
    void removeIf(const std::function<bool(const Entry&)>& condition);

    std::vector<Entry> m_entries;
    Token m_next = 1;
};

} // namespace core
