#pragma once

#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/TempDir.h"
#include "testsupport/ReadWithDeadline.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline const std::string runningLine = "stickers: running; Ctrl-C to quit";
// What the support library says once the launch's online-parameters request has ended: on a
// first launch without a server, nothing is stored.
inline const std::string onlineConfigLine = "online config has fininshed and note = (null)";
inline const std::string launchConsole = runningLine + "\n" + onlineConfigLine + "\n";

// The built app as a child process with a home of its own (and a bundle, when given), headless
// whatever display this process has.
class RunningApp : public ChildProcess {
public:
    // extra: NAME=value entries that replace the inherited ones of those names.
    explicit RunningApp(const std::string& home, std::vector<std::string> arguments = {},
                        const std::string& bundle = {}, std::vector<std::string> extra = {})
        : ChildProcess(commandLine(std::move(arguments)), environment(home, bundle, std::move(extra)),
                       {"STICKERS_BUNDLE", "DISPLAY", "WAYLAND_DISPLAY"}) {}

private:
    static std::vector<std::string> commandLine(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), STICKERS_BINARY);
        return arguments;
    }

    static std::vector<std::string> environment(const std::string& home, const std::string& bundle,
                                                std::vector<std::string> extra) {
        std::vector<std::string> entries{"STICKERS_HOME=" + home};
        if (!bundle.empty())
            entries.push_back("STICKERS_BUNDLE=" + bundle);
        entries.insert(entries.end(), extra.begin(), extra.end());
        return entries;
    }
};

// Fills the folder with links to the shipped bundle's entries, but for those named: a test
// writes its own in their place.
inline void linkShippedBundle(const TempDir& bundle, const std::set<std::string>& leftOut = {}) {
    for (auto& entry : std::filesystem::directory_iterator(STICKERS_RESOURCES_DIR)) {
        if (!leftOut.count(entry.path().filename().string()))
            std::filesystem::create_symlink(entry.path(), bundle / entry.path().filename().string());
    }
}

} // namespace testing_support
