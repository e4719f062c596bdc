#pragma once

#include "platform/services/ads/Request.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ads {

// The ad server's side, for tests: how long a load takes and whether it fails, and what was
// asked of it. Main thread only.
class Peer {
public:
    struct LoadRequest {
        std::string adUnitID;
        Request request;
        bool operator==(const LoadRequest&) const = default;
    };

    static constexpr double defaultLoadDelay = 1.0;
    static constexpr std::size_t recordLimit = 100;

    // Back to the start: loads take defaultLoadDelay and succeed; nothing asked or shown.
    static void resetForTesting();

    // Seconds from a load request to its outcome (a negative delay counts as 0).
    static void setLoadDelay(double seconds);
    // While set, every load ends in failure.
    static void setLoadsFail(bool fail);

    // The loads asked for, oldest first (the latest recordLimit).
    static const std::vector<LoadRequest>& loadRequests();
    static int presentationCount();
};

} // namespace ads
