// Writes a generated bundle with many packs, for the catalogue benchmarks.
//
//   make_large_catalogue <bundle folder> [packs=10000] [--folders]

#include "tools/LargeCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <bundle folder> [packs] [--folders]\n", argv[0]);
        return 2;
    }
    int packs = argc > 2 && std::strcmp(argv[2], "--folders") != 0 ? std::atoi(argv[2]) : 10000;
    bool folders = std::strcmp(argv[argc - 1], "--folders") == 0;
    tools::writeLargeCatalogue(argv[1], packs, folders);
    return 0;
}
