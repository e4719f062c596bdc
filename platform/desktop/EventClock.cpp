#include "platform/desktop/EventClock.h"

#include <algorithm>

namespace desktop {

namespace {

// An event that seems to have happened this long before it arrived means the event clock jumped,
// not that the app was that late.
constexpr double jump = 10;

} // namespace

double EventClock::loopTime(std::uint32_t eventMilliseconds, double arrival) {
    if (eventMilliseconds == 0)
        return m_last = std::max(m_last, arrival);
    if (!m_eventSeconds) {
        m_eventSeconds = 0;
        m_offset = arrival;
    } else {
        // The step as a signed 32-bit difference: across a wrap, and a little backwards.
        *m_eventSeconds += static_cast<std::int32_t>(eventMilliseconds - m_lastMilliseconds) / 1000.0;
    }
    m_lastMilliseconds = eventMilliseconds;
    double time = *m_eventSeconds + m_offset;
    if (time > arrival) {
        // Sooner after its time than any event before: the offset was smaller than thought.
        m_offset = arrival - *m_eventSeconds;
        time = arrival;
    } else if (arrival - time > jump) {
        m_eventSeconds = 0;
        m_offset = arrival;
        time = arrival;
    }
    return m_last = std::clamp(time, m_last, std::max(m_last, arrival));
}

} // namespace desktop
