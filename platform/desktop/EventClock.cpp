#include "platform/desktop/EventClock.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

// An event that seems to have happened this long before it arrived means the event clock jumped,
// not that the app was that late.
constexpr double jump = 10;
// A first event that seems to have waited longer than this is taken to come from another clock.
constexpr double sharedWait = 5;
// The event clock's period: 2^32 milliseconds.
constexpr double wrap = 4294967.296;

// The time of the event if its clock is the run loop's own, wrapped to 32 bits of milliseconds:
// the time of that reading closest to the arrival.
double onSharedClock(std::uint32_t eventMilliseconds, double arrival) {
    double reading = eventMilliseconds / 1000.0;
    return reading + std::round((arrival - reading) / wrap) * wrap;
}

} // namespace

double EventClock::loopTime(std::uint32_t eventMilliseconds, double arrival) {
    if (eventMilliseconds == 0)
        return m_last = std::max(m_last, arrival);
    if (!m_eventSeconds) {
        // X servers and Wayland compositors on Linux stamp events with the monotonic clock, which is
        // the run loop's: then even a first event that waited keeps its own time.
        double shared = onSharedClock(eventMilliseconds, arrival);
        bool isShared = shared <= arrival && arrival - shared < sharedWait;
        m_eventSeconds = isShared ? shared : 0;
        m_offset = isShared ? 0 : arrival;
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
