#include "tools/CommandLine.h"

#include <cstdio>

namespace tools {

std::optional<std::vector<std::string>> arguments(int argc, char** argv,
                                                  std::initializer_list<const char*> names) {
    if (argc == int(names.size()) + 1)
        return std::vector<std::string>(argv + 1, argv + argc);
    std::string usage = std::string("usage: ") + (argc > 0 ? argv[0] : "generator");
    for (const char* name : names)
        usage += std::string(" ") + name;
    std::fprintf(stderr, "%s\n", usage.c_str());
    return std::nullopt;
}

} // namespace tools
