/*
 * Keeps type-erased objects by key in least-recently-used order, bounded by an optional count and
 * an optional total cost. A list holds the entries with the most recently used at the front, and a
 * map from key to list position finds them; splicing keeps those positions valid. Every change
 * happens under one mutex. Removed entries move into a local list that is destroyed after the lock
 * is released, so the objects' destructors run outside the lock. A memory warning empties the
 * cache.
 */
#include "platform/core/MemoryCache.h"

#include "platform/core/MemoryWarning.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace core {

MemoryCache::MemoryCache() {
    m_memoryWarning = NotificationCenter::defaultCenter().addObserver(
        MemoryWarningNotification, nullptr, [this](const Notification&) { removeAllObjects(); });
}

MemoryCache::~MemoryCache() {
    NotificationCenter::defaultCenter().removeObserver(m_memoryWarning);
}

std::optional<std::pair<std::shared_ptr<void>, std::type_index>> MemoryCache::find(const std::string& key) {
    std::lock_guard lock(m_mutex);
    auto it = m_index.find(key);
    if (it == m_index.end())
        return std::nullopt;
    // A hit moves the entry to the front, which makes it the last to be evicted.
    m_entries.splice(m_entries.begin(), m_entries, it->second);
    return std::make_pair(it->second->object, it->second->type);
}

void MemoryCache::store(const std::string& key, std::shared_ptr<void> object, std::type_index type,
                        std::size_t cost) {
    Entries gone;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_index.find(key); it != m_index.end())
            unlink(it->second, gone);
        m_entries.push_front({key, std::move(object), type, cost});
        m_index.emplace(key, m_entries.begin());
        // Saturating: a cost that does not fit is as good as "more than any limit".
        m_totalCost = cost > std::numeric_limits<std::size_t>::max() - m_totalCost
                          ? std::numeric_limits<std::size_t>::max()
                          : m_totalCost + cost;
        // Entries leave from the back until both limits hold; a limit of 0 means no limit. A
        // single entry that costs more than the limit is itself removed.
        evict(gone);
    }
}

void MemoryCache::unlink(Entries::iterator entry, Entries& into) {
    m_index.erase(entry->key);
    // The min keeps the total from wrapping below zero once it has saturated.
    m_totalCost -= std::min(entry->cost, m_totalCost);
    into.splice(into.end(), m_entries, entry);
}

void MemoryCache::evict(Entries& evicted) {
    while (!m_entries.empty() && ((m_countLimit > 0 && m_entries.size() > m_countLimit) ||
                                  (m_totalCostLimit > 0 && m_totalCost > m_totalCostLimit)))
        unlink(std::prev(m_entries.end()), evicted);
}

void MemoryCache::removeObjectForKey(const std::string& key) {
    Entries gone;
    std::lock_guard lock(m_mutex);
    if (auto it = m_index.find(key); it != m_index.end())
        unlink(it->second, gone);
}

void MemoryCache::removeAllObjects() {
    Entries gone;
    {
        std::lock_guard lock(m_mutex);
        gone.swap(m_entries);
        m_index.clear();
        m_totalCost = 0;
    }
}

// The field is taken by reference so that it is read while the lock is held.
std::size_t MemoryCache::locked(const std::size_t& field) const {
    std::lock_guard lock(m_mutex);
    return field;
}

void MemoryCache::setLimit(std::size_t& limit, std::size_t value) {
    Entries gone;
    std::lock_guard lock(m_mutex);
    limit = value;
    evict(gone);
}

std::size_t MemoryCache::countLimit() const {
    return locked(m_countLimit);
}

void MemoryCache::setCountLimit(std::size_t limit) {
    setLimit(m_countLimit, limit);
}

std::size_t MemoryCache::totalCostLimit() const {
    return locked(m_totalCostLimit);
}

void MemoryCache::setTotalCostLimit(std::size_t limit) {
    setLimit(m_totalCostLimit, limit);
}

std::size_t MemoryCache::count() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

std::size_t MemoryCache::totalCost() const {
    return locked(m_totalCost);
}

} // namespace core
