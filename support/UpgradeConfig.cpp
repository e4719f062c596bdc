/*
 * Reads online switches through the proxy. Comparing the optional with "1" gives false when the
 * parameter is absent.
 */
#include "support/UpgradeConfig.h"

#include "support/TovoUmengProxy.h"

bool UpgradeConfig::isDisplayShowScoreAlert() {
    return TovoUmengProxy::sharedInstance()->getConfigValueWithKey("ONLINE_CONFIG_SCORE_ALERT") == "1";
}

std::optional<std::string> UpgradeConfig::getCustomeOnlineConfig(std::string_view key) {
    return TovoUmengProxy::sharedInstance()->getConfigValueWithKey(key);
}
