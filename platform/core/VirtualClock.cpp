/*
 * Keeps the virtual time in an atomic double, so any thread may read or set it.
 */
#include "platform/core/VirtualClock.h"

namespace core {

double VirtualClock::now() const {
    return m_now.load();
}

void VirtualClock::set(double seconds) {
    m_now.store(seconds);
}

} // namespace core
