#pragma once

#include <cstddef>
#include <vector>

namespace core {

// Appends to a record that keeps only its latest entries (what a stand-in was handed, what the
// app asked to open): a process that runs for days must not grow without bound.
template <class T> void appendKeepingLast(std::vector<T>& record, T entry, std::size_t limit) {
    record.push_back(std::move(entry));
    if (record.size() > limit)
        record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(record.size() - limit));
}

} // namespace core
