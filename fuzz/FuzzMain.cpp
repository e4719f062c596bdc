// libFuzzer's entry for one target, chosen when the program is built (FUZZ_ENTRY).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::FUZZ_ENTRY(data, size);
}
