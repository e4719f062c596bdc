// snapshot: runs the app headless on the virtual clock, follows a short script of steps and writes
// the window as PNG files. See SnapshotScript.h for the steps and usage() for the options.

#include "app/AppDelegate.h"
#include "app/MainStoryboard.h"
#include "platform/core/Home.h"
#include "platform/core/RunLoop.h"
#include "platform/core/VirtualClock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "support/OrrinAppSupport.h"
#include "tools/snapshot/SnapshotScript.h"
#include "tools/snapshot/SnapshotSession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Printed on --help and after an unknown option; the defaults it names are the ones Options and
// main apply.
void usage() {
    std::fprintf(
        stderr, "usage: snapshot [options] [step ...]\n"
                "  --size WxH      screen size in points (default 375x667; also 320x568, 414x736, ...)\n"
                "  --scale S       pixels per point (default 3 for screens 414 points wide or more, else 2)\n"
                "  --out DIR       folder for the PNG files (default ./snapshots)\n"
                "  --home DIR      the app's home directory (default a temporary one, removed at the end)\n"
                "  --script FILE   steps from a file, one per line, before those on the command line\n"
                "steps: tap X,Y | tap #IDENTIFIER | drag X,Y X,Y [SECONDS] | wait SECONDS |\n"
                "       background | foreground | open URL | show SCENE | capture NAME\n"
                "example: snapshot --size 320x568 'capture launch' 'tap 30,40' 'wait 0.5' 'capture after'\n");
}

// Holds what the command line asked for. An unset scale is later picked from the width, and an
// unset home means main makes a temporary folder and removes it at the end.
struct Options {
    gfx::Size size{375, 667};
    std::optional<double> scale;
    std::string out = "snapshots";
    std::optional<std::string> home;
    std::vector<SnapshotStep> steps;
};

std::optional<gfx::Size> parseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The trailing %c counts any text after the height as a fourth conversion: "375x667" gives 3
    // and passes, "375x667pt" gives 4 and fails, and "375*667" fails on the separator. Each side
    // must be 1 to 4096.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w <= 0 || h <= 0 ||
        w > 4096 || h > 4096)
        return std::nullopt;
    return gfx::Size{double(w), double(h)};
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    std::vector<std::string> scriptLines, stepArguments;
    std::string scriptName;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // An option takes its value only when another argument follows; otherwise "--size" as the
        // last argument falls to the unknown-option branch.
        bool hasValue = i + 1 < argc;
        if (argument == "--help" || argument == "-h") {
            usage();
            // Help ends the process at once, before any later arguments are read.
            std::exit(0);
        } else if (argument == "--size" && hasValue) {
            auto size = parseSize(argv[++i]);
            if (!size) {
                std::fprintf(stderr, "snapshot: --size wants WIDTHxHEIGHT in points, e.g. 375x667\n");
                return std::nullopt;
            }
            options.size = *size;
        } else if (argument == "--scale" && hasValue) {
            char* end = nullptr;
            double scale = std::strtod(argv[++i], &end);
            // Trailing text leaves *end non-zero, and the negated range test also refuses NaN: "2"
            // passes, while "2x", "0.5" and "nan" do not.
            if (!end || *end || !(scale >= 1 && scale <= 4)) {
                std::fprintf(stderr, "snapshot: --scale wants a number from 1 to 4\n");
                return std::nullopt;
            }
            options.scale = scale;
        } else if (argument == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (argument == "--home" && hasValue) {
            options.home = argv[++i];
        } else if (argument == "--script" && hasValue) {
            scriptName = argv[++i];
            std::ifstream in(scriptName);
            if (!in) {
                std::fprintf(stderr, "snapshot: cannot read %s\n", scriptName.c_str());
                return std::nullopt;
            }
            // Keeps every line of the file, blank and comment lines included, so parse can number
            // lines as they stand in the file.
            for (std::string line; std::getline(in, line);)
                scriptLines.push_back(line);
        } else if (argument.rfind("--", 0) == 0) {
            std::fprintf(stderr, "snapshot: unknown option %s\n", argument.c_str());
            usage();
            return std::nullopt;
        } else {
            // Each argument that does not start with -- is one whole step, so a step with
            // arguments needs quoting, as in the usage example.
            stepArguments.push_back(argument);
        }
    }
    std::string error;
    auto fromFile = SnapshotScript::parse(scriptLines, scriptName + " line", error);
    // The arguments are parsed only if the file parsed, so error holds the first failure. File
    // steps then run before command-line steps.
    auto fromArguments = fromFile ? SnapshotScript::parse(stepArguments, "step", error) : std::nullopt;
    if (!fromArguments) {
        std::fprintf(stderr, "snapshot: %s\n", error.c_str());
        return std::nullopt;
    }
    options.steps = std::move(*fromFile);
    options.steps.insert(options.steps.end(), fromArguments->begin(), fromArguments->end());
    return options;
}

// The app's storyboard, plus the feedback screen, which no screen of the app opens yet.
std::shared_ptr<ui::Storyboard> storyboard() {
    auto storyboard = makeMainStoryboard();
    // A show step naming this identifier builds the screen through this factory.
    storyboard->registerScene("FeedbackFromUmengViewController", [](ui::Storyboard&) {
        return OrrinAppSupport::getFeedbackViewController_withTitle(false, "意见反馈");
    });
    return storyboard;
}

} // namespace

int main(int argc, char** argv) {
    auto options = parseOptions(argc, argv);
    if (!options)
        return 2;

    std::error_code ec;
    // An existing folder is not an error; only a failure to make it is.
    std::filesystem::create_directories(options->out, ec);
    if (ec) {
        std::fprintf(stderr, "snapshot: cannot make %s: %s\n", options->out.c_str(), ec.message().c_str());
        return 1;
    }
    std::string temporaryHome;
    if (!options->home) {
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "snapshot-home-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer in place, so pattern then holds the folder it
        // made.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "snapshot: cannot make a temporary home\n");
            return 1;
        }
        temporaryHome = pattern;
    }
    // The home directory is set before the app starts, so everything the app stores lands there.
    core::Home::setDirectory(options->home.value_or(temporaryHome));

    ui::Screen::main().setBounds({{0, 0}, options->size});
    // Without --scale, screens 414 points wide or more get 3, so 375x667 renders at 2 and 414x736
    // at 3.
    ui::Screen::main().setScale(options->scale.value_or(options->size.width >= 414 ? 3 : 2));
    core::RunLoop& loop = core::RunLoop::main();
    // The virtual clock is installed before the app starts, so timers and animations run only on
    // the time the steps advance.
    loop.setClock(std::make_shared<core::VirtualClock>());

    auto scenes = storyboard();
    ui::startApplication(scenes, [] { return std::make_shared<AppDelegate>(); });
    // Runs the launch work queued by startApplication, so the key window exists before it is
    // looked up.
    loop.advance(0);

    int status = 0;
    auto window = ui::Application::sharedApplication().keyWindow();
    if (!window) {
        std::fprintf(stderr, "snapshot: the app shows no window\n");
        status = 1;
    } else {
        SnapshotSession session(window, scenes, options->out);
        for (const SnapshotStep& step : options->steps) {
            std::string error;
            if (!session.run(step, error)) {
                std::fprintf(stderr, "snapshot: %s\n", error.c_str());
                status = 1;
                // The first failing step stops the run, and no later step is followed, captures
                // included.
                break;
            }
            if (step.kind == SnapshotStep::Kind::Capture)
                std::printf("%s/%s.png\n", options->out.c_str(), step.text.c_str());
        }
    }

    // Teardown also runs after a failed step or a missing window, so the temporary home is removed
    // either way.
    ui::Application::sharedApplication().terminate();
    // Work still queued is dropped here, while everything it refers to still exists.
    ui::Animator::main().reset();
    loop.reset();
    ui::Application::sharedApplication().resetForTesting();
    if (!temporaryHome.empty())
        std::filesystem::remove_all(temporaryHome, ec);
    return status;
}

// fontconfig loads its configuration once per process and keeps it until exit; in the sanitizer
// build LeakSanitizer would report that as ours. The tool draws text, so it meets it.
extern "C" const char* __lsan_default_suppressions() {
    // Names the fontconfig library so that leaks inside it are not reported.
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    // Keeps the list of matched suppressions out of the leak report.
    return "print_suppressions=0";
}
