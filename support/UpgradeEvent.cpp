/*
 * Each call records one statistics event on the shared client: one of three fixed score-prompt
 * names, or a name the caller passes.
 */
#include "support/UpgradeEvent.h"

#include "platform/services/statistics/StatisticsClient.h"

void UpgradeEvent::event_scoreAlertShow() {
    statistics::StatisticsClient::shared().event("EVENT_SCORE_ALERT_SHOW");
}

void UpgradeEvent::event_scoreAlertCancel() {
    statistics::StatisticsClient::shared().event("EVENT_SCORE_ALERT_CANCEL");
}

void UpgradeEvent::event_scoreAlertOk() {
    statistics::StatisticsClient::shared().event("EVENT_SCORE_ALERT_OK");
}

void UpgradeEvent::event_customeEvent(std::string_view name) {
    statistics::StatisticsClient::shared().event(name);
}
