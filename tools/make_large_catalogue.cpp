// Writes a generated bundle with many packs, for the catalogue and launch benchmarks; with sticker
// files, every pack's folder holds one of them in turn.
//
//   make_large_catalogue <bundle folder> [packs=10000] [sticker file...]

#include "tools/LargeCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // An option ("--help") is never a folder to write into.
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s <bundle folder> [packs] [sticker file...]\n", argv[0]);
        return 2;
    }
    int packs = argc > 2 ? std::atoi(argv[2]) : 10000;
    if (packs < 0) {
        std::fprintf(stderr, "%s: the pack count is a whole number\n", argv[0]);
        return 2;
    }
    std::vector<std::string> stickers(argv + (argc > 3 ? 3 : argc), argv + argc);
    tools::writeLargeCatalogue(argv[1], packs, stickers);
    return 0;
}
