/*
 * Checks a generator's arguments against its usage names and either prints the usage or hands the
 * arguments, without the program name, to generate, turning its answer into an exit status.
 */
#include "tools/CommandLine.h"

#include <cstdio>

namespace tools {

int runGenerator(int argc, char** argv, std::initializer_list<const char*> names,
                 const std::function<bool(const std::vector<std::string>& arguments)>& generate) {
    // An option ("--help") is never a folder to write into.
    bool option = false;
    // Any argument starting with '-', even a lone '-', makes this a usage error.
    for (int i = 1; i < argc; ++i)
        option = option || argv[i][0] == '-';
    if (argc != int(names.size()) + 1 || option) {
        std::string usage = std::string("usage: ") + (argc > 0 ? argv[0] : "generator");
        for (const char* name : names)
            usage += std::string(" ") + name;
        std::fprintf(stderr, "%s\n", usage.c_str());
        return 2;
    }
    return generate(std::vector<std::string>(argv + 1, argv + argc)) ? 0 : 1;
}

} // namespace tools
