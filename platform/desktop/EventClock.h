#pragma once

#include <cstdint>
#include <optional>

namespace desktop {

// Turns the times the desktop stamps on its input events (milliseconds of the display server's or
// compositor's own clock, 32 bits that wrap) into times of the main run loop's clock, so that a
// touch carries the moment the pointer moved, however late its event is handled: a flick's
// velocity is what the hand did, not when the app got round to it.
//
// Usually the event clock is the run loop's own (the monotonic clock, wrapped to 32 bits of
// milliseconds), which the first event shows: its time then is the event's, exactly. Otherwise the
// two clocks tick at the same rate from different origins; no event arrives before it happened, so
// the offset between them is the smallest gap seen between an event's own time and its arrival, and
// a queued event handled late keeps its own time. Times never go backwards and never pass the
// arrival; an event clock that jumps (a new display server) starts the reckoning afresh.
class EventClock {
public:
    // An event stamped with no time (0) is taken at its arrival.
    double loopTime(std::uint32_t eventMilliseconds, double arrival);

private:
    // The event clock, unwrapped, in seconds.
    std::optional<double> m_eventSeconds;
    std::uint32_t m_lastMilliseconds = 0;
    double m_offset = 0;
    double m_last = 0;
};

} // namespace desktop
