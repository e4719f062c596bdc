#include "fuzz/FuzzTargets.h"
#include "platform/core/FileManager.h"
#include "platform/core/Path.h"
#include "testsupport/ResidentPeak.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace fuzzing {

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

} // namespace fuzzing

namespace {

// Every input kept in fuzz/regressions/<target>/ (each once crashed, aborted or cost far more than
// its size) goes through its target's entry point again: a crash or a sanitizer report fails the
// test, and so does an input that costs more memory than any small file may.
class FuzzRegressions : public testing::TestWithParam<fuzzing::Target> {};

TEST_P(FuzzRegressions, KeptInputsPassThroughTheirTarget) {
    std::string folder = core::Path::appendingComponent(FUZZ_REGRESSIONS_DIR, std::string(GetParam().name));
    auto names = core::FileManager::contentsOfDirectory(folder);
    std::sort(names.begin(), names.end());
    for (auto& name : names) {
        SCOPED_TRACE(name);
        auto bytes = core::FileManager::readFile(core::Path::appendingComponent(folder, name));
        ASSERT_TRUE(bytes);
        testing_support::ResidentPeak peak;
        GetParam().entry(bytes->bytes(), bytes->size());
        if (auto growth = peak.growthBytes()) {
            EXPECT_LT(*growth, std::size_t{64} << 20) << bytes->size() << " bytes";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, testing::ValuesIn(fuzzing::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
