#pragma once

#include <optional>
#include <string>
#include <string_view>

// The app's online switches, read from the online parameters. Never instantiated.
class UpgradeConfig {
public:
    UpgradeConfig() = delete;

    // True only for the exact text "1" of "ONLINE_CONFIG_SCORE_ALERT".
    static bool isDisplayShowScoreAlert();
    // The parameter as it is stored, or none.
    static std::optional<std::string> getCustomeOnlineConfig(std::string_view key);
};
