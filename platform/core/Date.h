#pragma once

namespace core {

// A point in time as seconds since 1970-01-01 UTC.
struct Date {
    double secondsSince1970 = 0;

    // Property lists count from 2001-01-01.
    static constexpr double referenceDateOffset = 978307200.0;

    bool operator==(const Date&) const = default;
};

} // namespace core
