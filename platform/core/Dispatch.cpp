/*
 * Posts a block to the main run loop, dropping an empty one.
 */
#include "platform/core/Dispatch.h"

#include "platform/core/RunLoop.h"

namespace core {

void dispatchAsyncMain(std::function<void()> block) {
    if (block)
        RunLoop::main().post(std::move(block));
}

} // namespace core
