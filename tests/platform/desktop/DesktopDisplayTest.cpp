// The desktop backend against a real display server (Xvfb) and real clients: xdotool moves the
// pointer and presses keys, xclip reads and takes the clipboard, ImageMagick's import takes
// screenshots. Run by CTest through run-with-display.sh (Xvfb and a session bus of its own).

#include "platform/core/FileManager.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Image.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/TempDir.h"
#include "tests/platform/desktop/DisplayProcess.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using desktop_testing::closeWindow;
using testing_support::ChildProcess;
using testing_support::runCommand;
using namespace std::chrono_literals;

namespace {

const std::string testApp = DESKTOP_TEST_APP;
const std::string stickersApp = STICKERS_BINARY;
const std::string resources = STICKERS_RESOURCES_DIR;
const std::string stickerGif = resources + "/表情包/美食/13.gif";
const std::string stickerPng = resources + "/表情包/美食/14.png";

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// The visible top-level window with exactly this title.
std::string findWindow(const std::string& title) {
    auto found =
        runCommand({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "$"}, true, 20s);
    std::istringstream lines(found.output);
    std::string id;
    lines >> id;
    return id;
}

Geometry windowGeometry(const std::string& id) {
    auto shell = runCommand({"xdotool", "getwindowgeometry", "--shell", id});
    Geometry g;
    std::istringstream lines(shell.output);
    for (std::string line; std::getline(lines, line);) {
        auto value = [&](const char* name) { return std::atoi(line.c_str() + std::strlen(name) + 1); };
        if (line.rfind("X=", 0) == 0)
            g.x = value("X");
        else if (line.rfind("Y=", 0) == 0)
            g.y = value("Y");
        else if (line.rfind("WIDTH=", 0) == 0)
            g.width = value("WIDTH");
        else if (line.rfind("HEIGHT=", 0) == 0)
            g.height = value("HEIGHT");
    }
    return g;
}

// The pointer's move and the press reach the server in order; --sync would wait in vain for a
// pointer that is already there.
void click(const std::string& window, int x, int y) {
    runCommand(
        {"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
}

std::shared_ptr<gfx::Image> screenshot(const std::string& window) {
    auto shot = runCommand({"import", "-window", window, "png:-"});
    return gfx::Image::withData(core::Data(shot.output.data(), shot.output.size()));
}

// A drag with the first button from one point to another, in steps, as a hand would.
void drag(const std::string& window, int fromX, int fromY, int toX, int toY) {
    std::vector<std::string> command{
        "xdotool",   "mousemove", "--window", window, std::to_string(fromX), std::to_string(fromY),
        "mousedown", "1"};
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        for (const char* word : {"mousemove", "--window"})
            command.push_back(word);
        command.push_back(window);
        command.push_back(std::to_string(fromX + (toX - fromX) * i / steps));
        command.push_back(std::to_string(fromY + (toY - fromY) * i / steps));
        command.push_back("sleep");
        command.push_back("0.02");
    }
    command.push_back("mouseup");
    command.push_back("1");
    runCommand(command);
}

// 0xRRGGBB of an opaque pixel.
unsigned rgb(const gfx::Image& image, int x, int y) {
    return image.pixelAt(x, y) & 0xffffffu;
}

// A screenshot once the window has been drawn: the app says where its views are before its first
// frame reaches the screen. Black (nothing drawn yet) at the point is waited out for a while.
std::shared_ptr<gfx::Image> drawnScreenshot(const std::string& window, int x, int y) {
    std::shared_ptr<gfx::Image> image;
    for (int attempt = 0; attempt < 100; ++attempt) {
        image = screenshot(window);
        if (image && x < image->pixelWidth() && y < image->pixelHeight() && rgb(*image, x, y) != 0)
            break;
        std::this_thread::sleep_for(100ms);
    }
    return image;
}

std::string fileText(const std::string& path) {
    auto bytes = core::FileManager::readFile(path);
    return bytes ? std::string(bytes->view()) : std::string();
}

// CPU ticks (user + system) the process has used.
long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::atol(field.c_str());
        if (i == 15)
            system = std::atol(field.c_str());
    }
    return user + system;
}

// Where a line "<prefix>x,y,w,h" says a square is: its centre.
std::pair<int, int> centreFrom(const std::string& output, const std::string& prefix) {
    auto at = output.find(prefix);
    if (at == std::string::npos)
        return {-1, -1};
    int x = 0, y = 0, w = 0, h = 0;
    std::sscanf(output.c_str() + at + prefix.size(), "%d,%d,%d,%d", &x, &y, &w, &h);
    return {x + w / 2, y + h / 2};
}

// Waits for the window's pixel at the point to pass the test; false when it has not after a while.
bool waitForPixel(const std::string& window, int x, int y, const std::function<bool(unsigned)>& passes) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto image = screenshot(window);
        if (image && x < image->pixelWidth() && y < image->pixelHeight() && passes(rgb(*image, x, y)))
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

bool waitForColour(const std::string& window, int x, int y, unsigned colour) {
    return waitForPixel(window, x, y, [&](unsigned shown) { return shown == colour; });
}

// Waits until the test passes; false when it has not after a while.
bool waitUntil(const std::function<bool()>& passes) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (passes())
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Whether the feedback conversation kept in the home holds a message with exactly this text.
bool conversationHolds(const std::string& home, const std::string& text) {
    auto conversation = core::PropertyList::readArray(home + "/Library/Feedback/conversation.plist");
    if (!conversation)
        return false;
    for (const auto& entry : *conversation) {
        const core::Value* content = entry.find("content");
        if (content && content->asString() && *content->asString() == text)
            return true;
    }
    return false;
}

// The app's colours on the 375 x 667 window: the bars' lime, the guide's dark olive, the settings
// rows' cream and the feedback conversation's white.
const unsigned lime = 0xd7f94eu, guideOlive = 0x34362cu, cream = 0xf9faecu, white = 0xffffffu;

} // namespace

class DesktopDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run through run-with-display.sh (xvfb-run)";
    }

    static unsigned long largestGap(const std::vector<unsigned long>& times) {
        unsigned long gap = 0;
        for (std::size_t i = 1; i < times.size(); ++i)
            gap = std::max(gap, times[i] - times[i - 1]);
        return gap;
    }

    // Until the list says it rests (or was let go still), after what it said before `seen`.
    static void waitForRest(ChildProcess& app, std::size_t seen) {
        for (int wait = 0; wait < 100; ++wait) {
            std::string said = app.output().substr(seen);
            if (said.find("list rests at ") != std::string::npos || said.find(" still") != std::string::npos)
                return;
            app.readFor(100ms);
        }
    }

    // The test app, launched with the arguments, once its window shows its squares.
    std::unique_ptr<ChildProcess> launchTestApp(std::vector<std::string> arguments = {},
                                                std::vector<std::string> environment = {}) {
        arguments.insert(arguments.begin(), testApp);
        environment.push_back("STICKERS_HOME=" + home.path());
        environment.push_back("DESKTOP_TEST_GIF=" + stickerGif);
        environment.push_back("DESKTOP_TEST_PNG=" + stickerPng);
        auto app = std::make_unique<ChildProcess>(arguments, environment);
        EXPECT_TRUE(app->waitFor("paste square at")) << app->output();
        window = findWindow("Desktop Test");
        EXPECT_FALSE(window.empty());
        return app;
    }

    void expectClosesCleanly(ChildProcess& app, const std::string& id) {
        ASSERT_TRUE(closeWindow(id));
        auto status = app.waitForExit();
        ASSERT_TRUE(status.has_value()) << "still running after the window closed";
        EXPECT_TRUE(WIFEXITED(*status)) << app.output();
        EXPECT_EQ(WEXITSTATUS(*status), 0) << app.output();
    }

    // The stickers app, past its first-run guide, once its main screen shows.
    std::unique_ptr<ChildProcess> launchStickers() {
        home.mkdir("Library/Preferences");
        EXPECT_TRUE(
            core::PropertyList::writeFile(home / "Library/Preferences/defaults.plist",
                                          core::Value(core::Value::Dictionary{{"isUserGuideShown", true}})));
        auto app = std::make_unique<ChildProcess>(std::vector<std::string>{stickersApp},
                                                  std::vector<std::string>{"STICKERS_HOME=" + home.path()});
        EXPECT_TRUE(app->waitFor("stickers: running; Ctrl-C to quit\n")) << app->output();
        window = findWindow("Stickers");
        EXPECT_FALSE(window.empty());
        EXPECT_TRUE(waitForColour(window, 4, 10, lime)) << "the main screen's bar";
        return app;
    }

    // From the main screen: the settings button, the feedback row, then a click in the input
    // field, which starts editing (its caret shows at the field's left edge). The window has the
    // keyboard.
    void openFeedbackAndClickItsField() {
        click(window, 344, 42);
        ASSERT_TRUE(waitForColour(window, 187, 170, cream)) << "the settings screen";
        click(window, 187, 170);
        ASSERT_TRUE(waitForColour(window, 187, 300, white)) << "the feedback screen";
        runCommand({"xdotool", "windowfocus", "--sync", window});
        click(window, 150, 645);
        ASSERT_TRUE(waitForPixel(window, 9, 645, [](unsigned shown) {
            return (shown & 0xffu) > 0xc0u && (shown >> 16) < 0x40u;
        })) << "the caret";
    }

    // Whether a row shows in the conversation (anything but the table's white in its upper part).
    bool conversationShowsARow() {
        auto image = screenshot(window);
        if (!image)
            return false;
        for (int y = 70; y < 200; y += 2)
            for (int x = 0; x < 375; x += 2)
                if (rgb(*image, x, y) != white)
                    return true;
        return false;
    }

    testing_support::TempDir home;
    std::string window;
};

// The window is the phone's screen in points, or the size STICKERS_SCREEN names; closing it runs
// the app's termination and ends the process with status 0.
TEST_F(DesktopDisplayTest, TheWindowIsTheScreenSizeAndClosingItEndsTheAppCleanly) {
    struct Case {
        const char* screen;
        int width, height;
    };
    for (const Case& c : {Case{nullptr, 375, 667}, Case{"320x568", 320, 568}}) {
        SCOPED_TRACE(c.screen ? c.screen : "default");
        std::vector<std::string> environment;
        if (c.screen)
            environment.push_back(std::string("STICKERS_SCREEN=") + c.screen);
        auto app = launchTestApp({}, environment);
        Geometry g = windowGeometry(window);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        expectClosesCleanly(*app, window);
        EXPECT_NE(app->output().find("will terminate"), std::string::npos) << app->output();
    }
}

// A click is a tap: the copy square puts the sticker on the pasteboard, which is the desktop's
// clipboard, offering each representation under its MIME type, byte for byte.
TEST_F(DesktopDisplayTest, AClickIsATapAndTheCopiedStickerPastesIntoOtherPrograms) {
    auto app = launchTestApp();
    auto [x, y] = centreFrom(app->output(), "copy square at ");
    click(window, x, y);
    ASSERT_TRUE(app->waitFor("copied")) << app->output();

    auto targets = runCommand({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"});
    EXPECT_EQ(targets.status, 0);
    EXPECT_NE(targets.output.find("image/gif"), std::string::npos) << targets.output;
    EXPECT_NE(targets.output.find("image/png"), std::string::npos) << targets.output;
    EXPECT_EQ(targets.output.find("image/jpeg"), std::string::npos) << targets.output;
    auto gif = runCommand({"xclip", "-selection", "clipboard", "-t", "image/gif", "-o"});
    EXPECT_TRUE(gif.output == fileText(stickerGif)) << gif.output.size() << " bytes";
    auto png = runCommand({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"});
    EXPECT_TRUE(png.output == fileText(stickerPng)) << png.output.size() << " bytes";
    expectClosesCleanly(*app, window);
}

// When another program takes the clipboard the pasteboard reads what it offers in image types, and
// offers nothing when it offers none.
TEST_F(DesktopDisplayTest, WhatAnotherProgramCopiesIsOnThePasteboard) {
    auto app = launchTestApp();
    auto [x, y] = centreFrom(app->output(), "paste square at ");
    std::string size = std::to_string(fileText(stickerPng).size());

    runCommand({"xclip", "-selection", "clipboard", "-t", "image/png", "-i", stickerPng}, false);
    std::string expected = "pasteboard holds public.png:" + size;
    for (int attempt = 0; attempt < 50 && app->output().find(expected) == std::string::npos; ++attempt) {
        click(window, x, y);
        app->readFor(100ms);
    }
    EXPECT_NE(app->output().find(expected), std::string::npos) << app->output();

    runCommand({"xclip", "-selection", "clipboard", "-t", "text/plain", "-i", "/dev/null"}, false);
    for (int attempt = 0; attempt < 50 && app->output().find("pasteboard holds nothing") == std::string::npos;
         ++attempt) {
        click(window, x, y);
        app->readFor(100ms);
    }
    EXPECT_NE(app->output().find("pasteboard holds nothing"), std::string::npos) << app->output();
    expectClosesCleanly(*app, window);
}

// The screenshot shows what the renderer draws: the navigation bar's light grey at the top, the
// white screen, the red and blue squares where the app placed them.
TEST_F(DesktopDisplayTest, TheWindowShowsWhatTheRendererDraws) {
    auto app = launchTestApp();
    auto copy = centreFrom(app->output(), "copy square at ");
    auto paste = centreFrom(app->output(), "paste square at ");
    auto image = drawnScreenshot(window, 4, 10);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->pixelWidth(), 375);
    EXPECT_EQ(rgb(*image, copy.first, copy.second), 0xff0000u);
    EXPECT_EQ(rgb(*image, paste.first, paste.second), 0x0000ffu);
    EXPECT_EQ(rgb(*image, 187, 600), 0xffffffu);
    EXPECT_EQ(rgb(*image, 4, 10), 0xf8f8f8u) << "the navigation bar";
    expectClosesCleanly(*app, window);
}

// A person writes to the developer: ASCII and Chinese typed through the keyboard (the Chinese
// characters arrive as their keysyms, which the input method commits) go into the feedback input,
// and Return sends them: the conversation keeps the text and its row shows.
TEST_F(DesktopDisplayTest, TextTypedIntoTheFeedbackInputIsSentWithReturn) {
    const std::string text = "Hello 你好，世界";
    auto app = launchStickers();
    ASSERT_TRUE(desktop_testing::addKeysFor(text));
    openFeedbackAndClickItsField();
    runCommand({"xdotool", "type", "--delay", "30", text});
    runCommand({"xdotool", "key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return conversationHolds(home.path(), text); }))
        << fileText(home / "Library/Feedback/conversation.plist") << app->output();
    EXPECT_TRUE(waitUntil([&] { return conversationShowsARow(); })) << "the outgoing row";
    expectClosesCleanly(*app, window);
}

// Text another program copied pastes into the feedback input with Ctrl+V.
TEST_F(DesktopDisplayTest, CtrlVPastesTheClipboardsTextIntoTheFeedbackInput) {
    auto app = launchStickers();
    const std::string text = "粘贴 paste";
    runCommand({"xclip", "-selection", "clipboard", "-i", home.write("clip.txt", text)}, false);
    openFeedbackAndClickItsField();
    runCommand({"xdotool", "key", "ctrl+v"});
    // The paste arrives when the clipboard's owner has answered; Return once it shows.
    ASSERT_TRUE(waitForPixel(window, 30, 645, [](unsigned shown) { return shown != white; }))
        << "the pasted text";
    runCommand({"xdotool", "key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return conversationHolds(home.path(), text); })) << app->output();
    expectClosesCleanly(*app, window);
}

// Escape closes the share panel as a tap on its veil does, and leaves the pack screen under it.
TEST_F(DesktopDisplayTest, EscapeClosesTheSharePanelAndThePackScreenStays) {
    auto app = launchStickers();
    click(window, 57, 120); // the first pack
    ASSERT_TRUE(waitForColour(window, 120, 42, lime)) << "the pack screen's bar";
    click(window, 57, 114); // its first sticker
    ASSERT_TRUE(waitForPixel(window, 187, 600, [](unsigned shown) { return (shown & 0xffu) < 0x60u; }))
        << "the panel's veil";
    runCommand({"xdotool", "windowfocus", "--sync", window});
    runCommand({"xdotool", "key", "Escape"});
    ASSERT_TRUE(waitForPixel(window, 187, 600, [](unsigned shown) { return (shown & 0xffu) > 0xc0u; }))
        << "the veil has gone: " << app->output();
    // The pack screen's back button ("返回", olive on the bar) is still there.
    auto image = screenshot(window);
    ASSERT_NE(image, nullptr);
    bool backButton = false;
    for (int y = 34; y < 52 && !backButton; ++y)
        for (int x = 8; x < 52 && !backButton; ++x)
            backButton = (rgb(*image, x, y) >> 16) < 0xa0u; // olive, where the bar is lime
    EXPECT_TRUE(backButton) << "the pack screen stays";
    expectClosesCleanly(*app, window);
}

// Escape goes back one screen: the pushed screen is popped and the navigation's first one shows.
TEST_F(DesktopDisplayTest, EscapeGoesBackOneScreen) {
    auto app = launchTestApp();
    runCommand({"xdotool", "windowfocus", "--sync", window});
    runCommand({"xdotool", "key", "Escape"});
    EXPECT_TRUE(app->waitFor("squares screen left")) << app->output();
    expectClosesCleanly(*app, window);
}

// A second instance with a URL hands it to the running one (as a chat app returning) and exits 0;
// the URL a first instance is launched with reaches it once.
TEST_F(DesktopDisplayTest, ASecondInstanceHandsItsURLToTheRunningOne) {
    auto app = launchTestApp({"desktoptest://launch?code=1"});
    ASSERT_TRUE(app->waitFor("opened desktoptest://launch?code=1")) << app->output();

    ChildProcess second({testApp, "desktoptest://back?code=2&state=x"}, {"STICKERS_HOME=" + home.path()});
    auto status = second.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << second.output();
    EXPECT_TRUE(app->waitFor("opened desktoptest://back?code=2&state=x")) << app->output();
    app->readFor(300ms);
    auto output = app->output();
    EXPECT_EQ(output.find("opened desktoptest://launch"), output.rfind("opened desktoptest://launch"))
        << "the launch URL once";
    expectClosesCleanly(*app, window);
}

// A flick is a flick however the app's turns fall: three alike, each let go while the pointer still
// moves, all coast on after the release and come to rest further along, and so they do when the app
// is busy and handles their events late, in a bunch.
TEST_F(DesktopDisplayTest, ThreeOfThreeFlicksCoast) {
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy" : "idle");
        std::vector<std::string> environment;
        if (busy)
            environment.push_back("DESKTOP_TEST_BUSY=1");
        auto app = launchTestApp({}, environment);
        ASSERT_TRUE(app->waitFor("list at ")) << app->output();
        auto [x, y] = centreFrom(app->output(), "list at ");
        // The window on the screen, the list drawn in it.
        ASSERT_NE(drawnScreenshot(window, x, y), nullptr);
        for (int flick = 1; flick <= 3; ++flick) {
            SCOPED_TRACE(flick);
            std::size_t seen = app->output().size();
            // Eight moves of 20 points 10 ms apart, the button let go with the last. A display
            // server starved by the machine may itself stamp a pause into the hand's movement, and
            // a hand that paused does not flick: such a flick is made again.
            std::vector<unsigned long> stamped;
            for (int attempt = 0; attempt < 3 && (stamped.empty() || largestGap(stamped) > 50); ++attempt) {
                if (attempt > 0)
                    waitForRest(*app, seen);
                seen = app->output().size();
                stamped = desktop_testing::flick(window, x, y + 100, 0, -20, 8, 10);
            }
            ASSERT_FALSE(stamped.empty());
            waitForRest(*app, seen);
            std::string said = app->output().substr(seen);
            std::string times;
            for (unsigned long time : stamped)
                times += " " + std::to_string(time - stamped.front());
            SCOPED_TRACE("the server's times of the moves and the release (ms):" + times);
            auto released = said.find("list released at "), rests = said.find("list rests at ");
            ASSERT_TRUE(released != std::string::npos && rests != std::string::npos) << said;
            int from = 0, to = 0;
            char moving[8] = {};
            ASSERT_EQ(std::sscanf(said.c_str() + released, "list released at %d %7s", &from, moving), 2)
                << said;
            ASSERT_EQ(std::sscanf(said.c_str() + rests, "list rests at %d", &to), 1) << said;
            EXPECT_STREQ(moving, "moving") << said;
            EXPECT_GT(to - from, 100) << "coasted on after the release: " << said;
        }
        expectClosesCleanly(*app, window);
    }
}

// The app's URL schemes, registered with the desktop as README says (the .desktop file with its
// lower-case schemes, in a data folder of the test's own, and `gio mime`), reach the running app
// through `gio open`, each URL as it was written.
TEST_F(DesktopDisplayTest, GioOpenHandsEachSchemeOfTheBundleToTheRunningApp) {
    auto app = launchTestApp();
    testing_support::TempDir xdg;
    std::string entry = fileText(resources + "/io.github.stickers.Stickers.desktop");
    auto exec = entry.find("Exec=");
    ASSERT_NE(exec, std::string::npos);
    entry.replace(exec, entry.find('\n', exec) - exec, "Exec=" + testApp + " %u");
    xdg.write("data/applications/io.github.stickers.Stickers.desktop", entry);
    std::vector<std::string> environment{"XDG_DATA_HOME=" + xdg / "data",
                                         "XDG_CONFIG_HOME=" + xdg / "config"};

    auto info = core::PropertyList::readDictionary(resources + "/Info.plist");
    ASSERT_TRUE(info.has_value());
    std::vector<std::string> schemes;
    for (const auto& type : *info->at("CFBundleURLTypes").asArray())
        for (const auto& scheme : *type.find("CFBundleURLSchemes")->asArray())
            schemes.push_back(*scheme.asString());
    ASSERT_EQ(schemes.size(), 3u);
    for (const std::string& scheme : schemes) {
        ChildProcess mime({"gio", "mime", "x-scheme-handler/" + core::Strings::lowercase(scheme),
                           "io.github.stickers.Stickers.desktop"},
                          environment);
        ASSERT_TRUE(mime.waitForExit().has_value()) << mime.output();
    }
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        SCOPED_TRACE(schemes[i]);
        std::string url = schemes[i] + "://back?code=" + std::to_string(i);
        ChildProcess open({"gio", "open", url}, environment);
        auto status = open.waitForExit();
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << open.output();
        EXPECT_TRUE(app->waitFor("opened " + url)) << app->output();
    }
    expectClosesCleanly(*app, window);
}

// The app's own later instance hands its URL over through the session bus before it sets up
// anything of GTK: it does so even where its display cannot be opened, and exits 0.
TEST_F(DesktopDisplayTest, ALaterStickersHandsItsURLOverWithoutOpeningTheDisplay) {
    ChildProcess app({stickersApp}, {"STICKERS_HOME=" + home.path(), "STICKERS_TRACE_LAUNCH=1"});
    ASSERT_TRUE(app.waitFor("stickers: first frame\n")) << app.output();
    std::string id = findWindow("Stickers");
    ASSERT_FALSE(id.empty());

    ChildProcess second({stickersApp, "wx4f8a2c6e1b3d5079://response?code=0"},
                        {"STICKERS_HOME=" + home.path(), "DISPLAY=:4242"});
    auto status = second.waitForExit();
    ASSERT_TRUE(status.has_value()) << "the later instance did not end: " << second.output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << second.output();
    EXPECT_EQ(second.output(), "");
    EXPECT_TRUE(app.waitFor("stickers: URL received\n")) << app.output();
    expectClosesCleanly(app, id);
}

// With nothing moving, the app sleeps: no frames, no timers, no CPU.
TEST_F(DesktopDisplayTest, AnIdleWindowTakesNoCPU) {
    auto app = launchTestApp();
    std::this_thread::sleep_for(1s);
    long before = cpuTicks(app->pid());
    std::this_thread::sleep_for(1s);
    long after = cpuTicks(app->pid());
    EXPECT_LE(after - before, 1) << "ticks of CPU in a second of idling";
    expectClosesCleanly(*app, window);
}

// The app itself: its window opens at the phone's size showing the first-run guide over its main
// screen, and ends with status 0 when closed, with nothing amiss on its console. (It does not idle:
// the library tab under the guide plays its animated stickers.)
TEST_F(DesktopDisplayTest, TheStickersAppOpensItsWindowAndClosesCleanly) {
    ChildProcess app({stickersApp}, {"STICKERS_HOME=" + home.path()});
    ASSERT_TRUE(app.waitFor("stickers: running; Ctrl-C to quit\n")) << app.output();
    std::string id = findWindow("Stickers");
    ASSERT_FALSE(id.empty());
    Geometry g = windowGeometry(id);
    EXPECT_EQ(g.width, 375);
    EXPECT_EQ(g.height, 667);
    // A dock ties it to its launcher by its class, and shows its icon.
    auto windowClass = runCommand({"xprop", "-id", id, "WM_CLASS"});
    EXPECT_NE(windowClass.output.find("\"io.github.stickers.Stickers\", \"io.github.stickers.Stickers\""),
              std::string::npos)
        << windowClass.output;
    auto icon = runCommand({"xprop", "-id", id, "_NET_WM_ICON"});
    EXPECT_NE(icon.output.find("Icon ("), std::string::npos) << icon.output.substr(0, 200);
    auto image = drawnScreenshot(id, 4, 10);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(rgb(*image, 4, 10), guideOlive) << "the guide, over the navigation bar";
    expectClosesCleanly(app, id);
    // What the app says is its own: no sanitizer report, no GTK warning, no note of the backend.
    for (const char* trouble : {"Sanitizer", "runtime error", "-WARNING", "-CRITICAL", "desktop:"})
        EXPECT_EQ(app.output().find(trouble), std::string::npos) << app.output();
}

// A new user's first minutes, with the pointer: the guide is swiped through and started, the
// first pack opens, its first sticker opens the share panel, and "复制" puts the sticker on the
// desktop's clipboard, where another program reads it byte for byte. Positions come from the
// screens' layout on the 375 x 667 window.
TEST_F(DesktopDisplayTest, ANewUserSwipesThroughTheGuideOpensAPackAndCopiesASticker) {
    ChildProcess app({stickersApp}, {"STICKERS_HOME=" + home.path()});
    ASSERT_TRUE(app.waitFor("stickers: running; Ctrl-C to quit\n")) << app.output();
    std::string id = findWindow("Stickers");
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(waitForColour(id, 4, 10, guideOlive)) << "the guide over the bar";

    // Each swipe shows the next page: its dot turns lime. A swipe lost on a busy machine is
    // swiped again.
    const int dotY = 626, firstDotX = 163, dotSpacing = 16;
    for (int page = 1; page < 4; ++page) {
        bool turned = false;
        for (int attempt = 0; attempt < 3 && !turned; ++attempt) {
            drag(id, 300, 400, 60, 400);
            turned = waitForColour(id, firstDotX + page * dotSpacing, dotY, lime);
        }
        ASSERT_TRUE(turned) << "page " << page << ": " << app.output();
    }
    // The start button at rest on the last page: lime at both ends.
    ASSERT_TRUE(waitForPixel(id, 95, 552, [&](unsigned shown) { return shown == lime; }) &&
                waitForColour(id, 280, 552, lime));
    click(id, 187, 552);
    ASSERT_TRUE(waitForColour(id, 4, 10, lime)) << "the guide has gone: " << app.output();

    click(id, 57, 120); // the first pack of the library tab: 开心笑脸
    // The pack screen's bar: its title where the library tab's button was.
    ASSERT_TRUE(waitForColour(id, 120, 42, lime)) << app.output();
    click(id, 57, 114); // its first sticker
    // The panel's veil darkens the screen; then its buttons come in.
    ASSERT_TRUE(waitForPixel(id, 187, 600, [](unsigned shown) { return (shown & 0xffu) < 0x60u; }))
        << app.output();
    // 复制 at rest: no longer the veil, and the same in three screenshots in a row.
    unsigned last = 0;
    int same = 0;
    ASSERT_TRUE(waitUntil([&] {
        auto image = screenshot(id);
        if (!image || image->pixelWidth() <= 298 || image->pixelHeight() <= 600)
            return false;
        unsigned shown = rgb(*image, 298, 338);
        same = shown == last && shown != rgb(*image, 187, 600) ? same + 1 : 0;
        last = shown;
        return same >= 2;
    })) << app.output();
    click(id, 298, 338); // 复制

    std::string sticker = fileText(resources + "/表情包/笑脸/1.gif");
    ASSERT_FALSE(sticker.empty());
    std::string pasted;
    for (int attempt = 0; attempt < 50 && pasted != sticker; ++attempt) {
        std::this_thread::sleep_for(100ms);
        pasted = runCommand({"xclip", "-selection", "clipboard", "-t", "image/gif", "-o"}).output;
    }
    EXPECT_TRUE(pasted == sticker) << pasted.size() << " bytes on the clipboard; " << app.output();
    expectClosesCleanly(app, id);
}
