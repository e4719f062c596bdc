/*
 * Checks that each UpgradeEvent call stores exactly one event in the started statistics client,
 * named as expected and tagged with the app key and channel given at start.
 */
#include "support/UpgradeEvent.h"

#include "tests/support/SupportFixture.h"

#include <functional>

using UpgradeEventTest = SupportFixture;

TEST_F(UpgradeEventTest, EachEventOperationRecordsItsEventOnce) {
    auto& client = statistics::StatisticsClient::shared();
    client.startWithAppKey("key", statistics::ReportPolicy::BatchAtLaunch, "Kavari");
    const std::pair<std::function<void()>, const char*> cases[] = {
        {UpgradeEvent::event_scoreAlertShow, "EVENT_SCORE_ALERT_SHOW"},
        {UpgradeEvent::event_scoreAlertOk, "EVENT_SCORE_ALERT_OK"},
        {UpgradeEvent::event_scoreAlertCancel, "EVENT_SCORE_ALERT_CANCEL"},
        {[] { UpgradeEvent::event_customeEvent("any name, 任意"); }, "any name, 任意"},
        {[] { UpgradeEvent::event_customeEvent("EVENT_SCORE_ALERT_SHOW "); }, "EVENT_SCORE_ALERT_SHOW "},
    };
    // The stored list only grows, so after each case it must hold one more event; custom names,
    // even with spaces or non-ASCII text, are stored verbatim.
    std::size_t count = 0;
    for (auto& [record, name] : cases) {
        SCOPED_TRACE(name);
        record();
        auto events = client.storedEvents();
        ASSERT_EQ(events.size(), ++count);
        EXPECT_EQ(events.back().name, name);
        EXPECT_EQ(events.back().appKey, "key");
        EXPECT_EQ(events.back().channel, "Kavari");
    }
}
