#include "platform/core/MemoryCache.h"

#include "platform/core/MemoryWarning.h"
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using core::MemoryCache;

namespace {

struct Picture {
    std::string name;
};

std::shared_ptr<Picture> picture(std::string name) {
    return std::make_shared<Picture>(Picture{std::move(name)});
}

// The keys the cache still holds, of those asked about; asking counts as using them.
std::vector<std::string> held(MemoryCache& cache, std::initializer_list<std::string> keys) {
    std::vector<std::string> found;
    for (auto& key : keys) {
        if (auto object = cache.objectForKey<Picture>(key)) {
            EXPECT_EQ(object->name, key);
            found.push_back(key);
        }
    }
    return found;
}

} // namespace

TEST(MemoryCacheTest, PastTheCountLimitTheLeastRecentlyUsedEntriesGo) {
    MemoryCache cache;
    cache.setCountLimit(3);
    for (const char* key : {"a", "b", "c"})
        cache.setObject_forKey(picture(key), key);
    ASSERT_NE(cache.objectForKey<Picture>("a"), nullptr); // a is used again: b is now the oldest
    cache.setObject_forKey(picture("d"), "d");
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_EQ(held(cache, {"a", "b", "c", "d"}), (std::vector<std::string>{"a", "c", "d"}));

    // Storing under a key again replaces the entry and makes it the newest.
    cache.setObject_forKey(picture("a"), "a");
    cache.setCountLimit(1);
    EXPECT_EQ(held(cache, {"a", "c", "d"}), (std::vector<std::string>{"a"}));

    // 0 is no limit.
    cache.setCountLimit(0);
    for (int i = 0; i < 100; ++i)
        cache.setObject_forKey(picture(std::to_string(i)), std::to_string(i));
    EXPECT_EQ(cache.count(), 101u);
}

TEST(MemoryCacheTest, PastTheCostLimitTheLeastRecentlyUsedEntriesGo) {
    MemoryCache cache;
    cache.setTotalCostLimit(100);
    cache.setObject_forKey_cost(picture("a"), "a", 40);
    cache.setObject_forKey_cost(picture("b"), "b", 40);
    cache.setObject_forKey(picture("free"), "free"); // no cost
    cache.setObject_forKey_cost(picture("c"), "c", 30);
    EXPECT_EQ(held(cache, {"a", "b", "c", "free"}), (std::vector<std::string>{"b", "c", "free"}));
    EXPECT_EQ(cache.totalCost(), 70u);

    // A new cost for a key counts instead of the old one.
    cache.setObject_forKey_cost(picture("b"), "b", 10);
    EXPECT_EQ(cache.totalCost(), 40u);
    // Something that alone costs more than the limit is not kept.
    cache.setObject_forKey_cost(picture("huge"), "huge", 101);
    EXPECT_EQ(held(cache, {"huge"}), std::vector<std::string>{});
    EXPECT_EQ(cache.totalCost(), 0u);
    EXPECT_EQ(cache.count(), 0u);

    // The count limit and the cost limit both hold.
    cache.setCountLimit(2);
    cache.setObject_forKey_cost(picture("x"), "x", 1);
    cache.setObject_forKey_cost(picture("y"), "y", 1);
    cache.setObject_forKey_cost(picture("z"), "z", 1);
    EXPECT_EQ(held(cache, {"x", "y", "z"}), (std::vector<std::string>{"y", "z"}));
}

TEST(MemoryCacheTest, AnEntryReadsBackOnlyAsWhatItWasAndCanBeRemoved) {
    MemoryCache cache;
    cache.setObject_forKey(std::make_shared<int>(7), "number");
    cache.setObject_forKey(picture("p"), "p");
    EXPECT_EQ(*cache.objectForKey<int>("number"), 7);
    EXPECT_EQ(cache.objectForKey<Picture>("number"), nullptr);
    EXPECT_EQ(cache.objectForKey<int>("missing"), nullptr);

    cache.removeObjectForKey("number");
    cache.removeObjectForKey("missing");
    EXPECT_EQ(cache.objectForKey<int>("number"), nullptr);
    cache.setObject_forKey(std::shared_ptr<Picture>(), "p"); // none: the entry goes
    EXPECT_EQ(cache.count(), 0u);

    // The cache holds its objects as long as they are in it, and no longer.
    auto kept = picture("kept");
    std::weak_ptr<Picture> watch = kept;
    cache.setObject_forKey(std::move(kept), "kept");
    EXPECT_FALSE(watch.expired());
    cache.removeAllObjects();
    EXPECT_TRUE(watch.expired());
}

TEST(MemoryCacheTest, AMemoryWarningEmptiesEveryLiveCache) {
    auto& center = core::NotificationCenter::defaultCenter();
    std::size_t observersBefore = center.observerCount(core::MemoryWarningNotification);
    {
        MemoryCache first, second;
        first.setObject_forKey(picture("a"), "a");
        second.setObject_forKey_cost(picture("b"), "b", 5);
        center.post(core::MemoryWarningNotification);
        EXPECT_EQ(first.count(), 0u);
        EXPECT_EQ(second.count(), 0u);
        EXPECT_EQ(second.totalCost(), 0u);
        // Still usable afterwards.
        first.setObject_forKey(picture("c"), "c");
        EXPECT_EQ(held(first, {"c"}), std::vector<std::string>{"c"});
    }
    // Caches that are gone no longer listen.
    EXPECT_EQ(center.observerCount(core::MemoryWarningNotification), observersBefore);
    center.post(core::MemoryWarningNotification);
}
