#pragma once

#include "platform/core/NotificationCenter.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace core {

// A cache of objects in memory, by string key, that lets go of what it holds by itself: the least
// recently used entries go first whenever the count limit or the total cost limit is passed (0 is
// no limit), and everything goes when the system warns that memory runs short
// (MemoryWarningNotification). Reading an entry counts as using it. An object whose cost alone
// passes the cost limit is not kept.
//
// Entries hold std::shared_ptr to anything; an entry reads back only as the type it was stored
// as (a read as another type finds nothing).
//
// Safe to use from any thread; the warning arrives on the main thread, so make caches there.
class MemoryCache {
public:
    MemoryCache();
    virtual ~MemoryCache();
    MemoryCache(const MemoryCache&) = delete;
    MemoryCache& operator=(const MemoryCache&) = delete;

    template <class T> std::shared_ptr<T> objectForKey(const std::string& key) {
        auto found = find(key);
        if (!found || found->second != std::type_index(typeid(T)))
            return nullptr;
        return std::static_pointer_cast<T>(found->first);
    }
    // Without a cost (0). A null object removes the entry.
    template <class T> void setObject_forKey(std::shared_ptr<T> object, const std::string& key) {
        setObject_forKey_cost(std::move(object), key, 0);
    }
    template <class T>
    void setObject_forKey_cost(std::shared_ptr<T> object, const std::string& key, std::size_t cost) {
        if (!object) {
            removeObjectForKey(key);
            return;
        }
        store(key, std::shared_ptr<void>(std::move(object)), std::type_index(typeid(T)), cost);
    }
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();

    std::size_t countLimit() const;
    void setCountLimit(std::size_t limit);
    std::size_t totalCostLimit() const;
    void setTotalCostLimit(std::size_t limit);

    std::size_t count() const;
    std::size_t totalCost() const;

private:
    struct Entry {
        std::string key;
        std::shared_ptr<void> object;
        std::type_index type;
        std::size_t cost;
    };
    using Entries = std::list<Entry>; // most recently used first

    std::optional<std::pair<std::shared_ptr<void>, std::type_index>> find(const std::string& key);
    void store(const std::string& key, std::shared_ptr<void> object, std::type_index type, std::size_t cost);
    // Moves the least recently used entries past a limit out into `evicted` (let go of after the
    // lock, so that an object's destructor may use the cache).
    void evict(Entries& evicted);
    void unlink(Entries::iterator entry, Entries& into);
    std::size_t locked(const std::size_t& field) const;
    // Sets a limit and lets go of what no longer fits.
    void setLimit(std::size_t& limit, std::size_t value);

    mutable std::mutex m_mutex;
    Entries m_entries;
    std::unordered_map<std::string, Entries::iterator> m_index;
    std::size_t m_totalCost = 0;
    std::size_t m_countLimit = 0;
    std::size_t m_totalCostLimit = 0;
    NotificationCenter::Token m_memoryWarning = 0;
};

} // namespace core
