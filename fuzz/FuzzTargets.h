#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The parsers of outside input, each behind one entry point of libFuzzer's shape. The fuzzer
// programs (scripts/fuzz) call one of them per input; the regression test feeds every file of
// fuzz/regressions/<name>/ through the same functions in the ordinary test build.
namespace fuzzing {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

int propertyList(const std::uint8_t* data, std::size_t size);
int packList(const std::uint8_t* data, std::size_t size);
int json(const std::uint8_t* data, std::size_t size);
int url(const std::uint8_t* data, std::size_t size);
int stringTable(const std::uint8_t* data, std::size_t size);
int png(const std::uint8_t* data, std::size_t size);
int jpeg(const std::uint8_t* data, std::size_t size);
int gif(const std::uint8_t* data, std::size_t size);
int animatedGif(const std::uint8_t* data, std::size_t size);
int wbRequest(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name; // as in scripts/fuzz and fuzz/regressions/<name>
    Entry entry;
};

const std::vector<Target>& targets();

} // namespace fuzzing
