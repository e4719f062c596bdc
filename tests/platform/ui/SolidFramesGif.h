#pragma once

#include "platform/core/Data.h"

#include <vector>

namespace testing_support {

// A 4 x 4 GIF of solid frames: frame i is red, green or blue
// (i % 3), with the given delays; loops 0 repeats for ever, a negative count writes no loop record.
core::Data solidFramesGif(const std::vector<int>& delaysCentiseconds, int loops);

} // namespace testing_support
