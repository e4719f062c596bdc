#include "platform/desktop/EventClock.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using desktop::EventClock;

// Each case is a run of events (their own milliseconds, and when they reached the app on the run
// loop's clock) and the times the touches get. Stamps near 500 s against arrivals near 7 s come from
// a clock of their own.
TEST(EventClockTest, EventsKeepTheirOwnTimesOnTheRunLoopsClock) {
    struct Event {
        std::uint32_t milliseconds;
        double arrival;
        double time;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
    };
    const Case cases[] = {
        {"handled as they come", {{501000, 7.002, 7.002}, {501016, 7.018, 7.018}, {501033, 7.035, 7.035}}},
        {"queued while the app was busy, handled in one turn",
         {{501000, 7.002, 7.002}, {501010, 7.3, 7.012}, {501020, 7.3, 7.022}, {501030, 7.3, 7.032}}},
        {"one that came sooner than the first sets the offset",
         {{501000, 7.010, 7.010}, {501010, 7.011, 7.011}, {501020, 7.050, 7.021}}},
        {"across the 32-bit wrap", {{4294967290u, 7.0, 7.0}, {4, 7.010, 7.010}, {14, 7.020, 7.020}}},
        {"no time on the event: its arrival", {{501000, 7.0, 7.0}, {0, 7.5, 7.5}, {501010, 7.6, 7.5}}},
        {"a little out of order never goes back",
         {{501000, 7.0, 7.0}, {501020, 7.02, 7.02}, {501010, 7.03, 7.02}}},
        {"the run loop's own clock: a first event that waited keeps its time",
         {{8703343, 8703.775, 8703.343}, {8703353, 8703.776, 8703.353}, {8703430, 8703.777, 8703.430}}},
        {"the run loop's own clock, wrapped", {{5000, 4294967.296 * 2 + 5.3, 4294967.296 * 2 + 5.0}}},
        {"a clock that jumped (a new display server) starts afresh",
         {{900000, 7.0, 7.0}, {5, 7.1, 7.1}, {15, 7.11, 7.11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventClock clock;
        for (const Event& event : c.events)
            EXPECT_NEAR(clock.loopTime(event.milliseconds, event.arrival), event.time, 1e-9)
                << event.milliseconds;
    }
}
