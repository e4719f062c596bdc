#pragma once

#include <string_view>

// The app's statistics events, one occurrence per call. Never instantiated.
class UpgradeEvent {
public:
    UpgradeEvent() = delete;

    static void event_scoreAlertShow();
    static void event_scoreAlertCancel();
    static void event_scoreAlertOk();
    static void event_customeEvent(std::string_view name);
};
