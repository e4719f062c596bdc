#pragma once

#include "platform/services/ads/Peer.h"

#include <vector>

namespace ads {

// What the ad server's side knows, shared by Interstitial and Peer (not part of the client's
// interface).
struct PeerState {
    double loadDelay = Peer::defaultLoadDelay;
    bool loadsFail = false;
    std::vector<Peer::LoadRequest> loadRequests;
    int presentations = 0;

    static PeerState& shared();
};

} // namespace ads
