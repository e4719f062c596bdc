/*
 * Maps each fuzz target's name to its entry point, in one table built once and shared.
 */
#include "fuzz/FuzzTargets.h"

namespace fuzzing {

const std::vector<Target>& targets() {
    // Built on the first call only.
    static const std::vector<Target> all = {
        {"property_list", propertyList},
        {"pack_list", packList},
        {"json", json},
        {"url", url},
        {"string_table", stringTable},
        {"png", png},
        {"jpeg", jpeg},
        {"gif", gif},
        {"animated_gif", animatedGif},
        {"wb_request", wbRequest},
    };
    return all;
}

} // namespace fuzzing
