#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

using core::Notification;
using core::NotificationCenter;

TEST(NotificationCenterTest, DeliversByNameAndSender) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    int sender = 0, other = 0;
    std::vector<std::string> seen;
    auto any = center.addObserver(
        "N", nullptr, [&](const Notification& n) { seen.push_back("any:" + *n.userInfo.asString()); });
    auto only = center.addObserver(
        "N", &sender, [&](const Notification& n) { seen.push_back("only:" + *n.userInfo.asString()); });
    center.post("N", &sender, "1");
    center.post("N", &other, "2");
    center.post("M", &sender, "3");
    EXPECT_EQ(seen, (std::vector<std::string>{"any:1", "only:1", "any:2"}));
    center.removeObserver(any);
    center.removeObserver(only);
    EXPECT_EQ(center.observerCount("N"), 0u);
}

TEST(NotificationCenterTest, RemovalDuringDeliveryIsHonoured) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    int calls = 0;
    NotificationCenter::Token second = 0;
    NotificationCenter::Token first = center.addObserver("R", nullptr, [&](const Notification&) {
        ++calls;
        center.removeObserver(first); // removing itself while running
        center.removeObserver(second);
    });
    second = center.addObserver("R", nullptr, [&](const Notification&) { calls += 100; });
    center.post("R");
    center.post("R");
    EXPECT_EQ(calls, 1);
}
