#pragma once

#include <functional>

namespace core {

// The phone's asynchronous dispatch onto the main queue: the block runs on a later turn of the
// main run loop, never inside this call, even when called on the main thread. Any thread may
// call it.
void dispatchAsyncMain(std::function<void()> block);

} // namespace core
