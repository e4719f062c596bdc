#pragma once

#include <memory>
#include <mutex>

namespace core {

// The process's one T, made with T's default constructor on first use. It is never destroyed at
// exit: its destructor would run after shared instances it may use (the notification centre)
// are gone. A test drops it with resetForTesting(), and the next use makes a fresh one from the
// bundle and home of that test; whoever still holds the old one keeps it alive. Thread-safe.
template <class T> class SharedInstance {
public:
    static std::shared_ptr<T> get() {
        Slot& slot = theSlot();
        std::lock_guard lock(slot.mutex);
        if (!slot.instance)
            slot.instance = std::make_shared<T>();
        return slot.instance;
    }

    static void resetForTesting() {
        std::shared_ptr<T> released; // destroyed after the lock is let go
        Slot& slot = theSlot();
        std::lock_guard lock(slot.mutex);
        released = std::move(slot.instance);
    }

private:
    struct Slot {
        std::mutex mutex;
        std::shared_ptr<T> instance;
    };
    static Slot& theSlot() {
        static Slot* slot = new Slot();
        return *slot;
    }
};

} // namespace core
