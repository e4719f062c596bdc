/*
 * Exercises observer registration and delivery on the shared default NotificationCenter. Observers
 * match a name and optionally a sender pointer, and they can be removed by token or by receiver. A
 * removal made during a post takes effect for the rest of that delivery. Observers tied to a
 * shared_ptr receiver stop once the receiver dies. Each test removes what it adds, so the names it
 * used have no observers left.
 */
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

using core::Notification;
using core::NotificationCenter;

TEST(NotificationCenterTest, DeliversByNameAndSender) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    int sender = 0, other = 0;
    std::vector<std::string> seen;
    // A null sender matches posts from any sender, while &sender matches only posts carrying that
    // address.
    auto any = center.addObserver(
        "N", nullptr, [&](const Notification& n) { seen.push_back("any:" + *n.userInfo.asString()); });
    auto only = center.addObserver(
        "N", &sender, [&](const Notification& n) { seen.push_back("only:" + *n.userInfo.asString()); });
    center.post("N", &sender, "1");
    center.post("N", &other, "2");
    center.post("M", &sender, "3");
    // Delivery follows registration order. The post from other reaches only the any observer, and
    // name M reaches none.
    EXPECT_EQ(seen, (std::vector<std::string>{"any:1", "only:1", "any:2"}));
    center.removeObserver(any);
    center.removeObserver(only);
    EXPECT_EQ(center.observerCount("N"), 0u);
}

TEST(NotificationCenterTest, RemovalDuringDeliveryIsHonoured) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    int calls = 0;
    // Declared before the first observer so that its lambda can capture it by reference. It is
    // assigned before any post.
    NotificationCenter::Token second = 0;
    NotificationCenter::Token first = center.addObserver("R", nullptr, [&](const Notification&) {
        ++calls;
        // first is already assigned when the handler runs, even though the lambda captured it
        // before addObserver returned.
        center.removeObserver(first); // removing itself while running
        center.removeObserver(second);
    });
    second = center.addObserver("R", nullptr, [&](const Notification&) { calls += 100; });
    center.post("R");
    center.post("R");
    // The count is exactly 1 because second was removed before its turn in the first post, and the
    // second post finds nothing left.
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, AReceiverDropsAllItsObservationsAtOnce) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    int receiver = 0, other = 0, sender = 0;
    std::vector<std::string> seen;
    // This overload ties each observer to an owner pointer, so removeObserver(&receiver) can drop
    // all of them together.
    center.addObserver(&receiver, "A", nullptr, [&](const Notification&) { seen.push_back("receiver A"); });
    center.addObserver(&receiver, "B", &sender, [&](const Notification&) { seen.push_back("receiver B"); });
    center.addObserver(&other, "A", nullptr, [&](const Notification&) { seen.push_back("other A"); });
    auto plain = center.addObserver("A", nullptr, [&](const Notification&) { seen.push_back("plain A"); });

    center.removeObserver(&receiver);
    center.post("A");
    center.post("B", &sender);
    EXPECT_EQ(seen, (std::vector<std::string>{"other A", "plain A"}));

    // Dropping from inside a delivery stops the rest of that receiver's observers at once.
    seen.clear();
    center.addObserver(&receiver, "C", nullptr, [&](const Notification&) {
        seen.push_back("first");
        center.removeObserver(&receiver);
    });
    center.addObserver(&receiver, "C", nullptr, [&](const Notification&) { seen.push_back("second"); });
    center.post("C");
    center.post("C");
    // "second" never runs because the first handler removed its receiver during the same delivery.
    EXPECT_EQ(seen, std::vector<std::string>{"first"});

    center.removeObserver(&other);
    center.removeObserver(plain);
    EXPECT_EQ(center.observerCount("A") + center.observerCount("B") + center.observerCount("C"), 0u);
}

TEST(NotificationCenterTest, AnObserverTiedToAReceiverDiesWithIt) {
    struct Receiver {
        std::vector<std::string> heard;
    };
    NotificationCenter& center = NotificationCenter::defaultCenter();
    auto receiver = std::make_shared<Receiver>();
    std::weak_ptr<Receiver> weak = receiver;
    int calls = 0;
    // The handler gets the live receiver as a reference. The center must not keep it alive: after
    // the reset below, no handler runs and the count drops to 0.
    center.addObserver(receiver, "T", nullptr, [&calls](Receiver& self, const Notification& n) {
        ++calls;
        self.heard.push_back(*n.userInfo.asString());
    });
    center.post("T", nullptr, "1");
    EXPECT_EQ(receiver->heard, std::vector<std::string>{"1"});
    EXPECT_EQ(center.observerCount("T"), 1u);

    // The receiver forgets to remove itself: once it is gone nothing runs (ASan would report a
    // handler reaching freed memory).
    receiver.reset();
    center.post("T", nullptr, "2");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount("T"), 0u);

    // A receiver that lets go of itself inside its handler lives until the handler returns.
    auto holder = std::make_shared<std::shared_ptr<Receiver>>(std::make_shared<Receiver>());
    // holder owns the Receiver. Resetting it inside the handler must still leave self valid for
    // the push_back that follows.
    center.addObserver(*holder, "U", nullptr, [holder](Receiver& self, const Notification&) {
        holder->reset();
        self.heard.push_back("still here");
    });
    center.post("U");
    center.post("U");
    EXPECT_EQ(center.observerCount("U"), 0u);
}

TEST(NotificationCenterTest, ATiedObserverIsDroppedWithItsReceiversOtherObservers) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    auto receiver = std::make_shared<int>(0);
    center.addObserver(receiver, "V", nullptr, [](int& count, const Notification&) { ++count; });
    center.addObserver(receiver.get(), "W", nullptr, [&](const Notification&) { ++*receiver; });
    center.post("V");
    center.post("W");
    // Removing by raw pointer also drops the tied observer on V, so each name fired once and the
    // count is 2.
    center.removeObserver(receiver.get());
    center.post("V");
    center.post("W");
    EXPECT_EQ(*receiver, 2);
}
