/*
 * Peer's static test controls all read or write one function-local PeerState, which Interstitial
 * also reads, so a change takes effect on the next load.
 */
#include "platform/services/ads/Peer.h"

#include "platform/services/ads/PeerState.h"

namespace ads {

PeerState& PeerState::shared() {
    static PeerState state;
    return state;
}

void Peer::resetForTesting() {
    PeerState::shared() = PeerState();
}

void Peer::setLoadDelay(double seconds) {
    // For example, -2 becomes 0.
    PeerState::shared().loadDelay = seconds > 0 ? seconds : 0;
}

void Peer::setLoadsFail(bool fail) {
    PeerState::shared().loadsFail = fail;
}

const std::vector<Peer::LoadRequest>& Peer::loadRequests() {
    return PeerState::shared().loadRequests;
}

int Peer::presentationCount() {
    return PeerState::shared().presentations;
}

} // namespace ads
