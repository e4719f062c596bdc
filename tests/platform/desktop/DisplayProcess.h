#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace desktop_testing {

// A child process with its console (standard output and error) on a pipe, for the tests that run
// programs against a real display server. Time limits only keep a fault from hanging a test.
class ChildProcess {
public:
    // environment: variables set on top of this process's own.
    ChildProcess(std::vector<std::string> argv, std::vector<std::string> environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    const std::string& output() const { return m_output; }
    // Reads the console until the text shows; false when the console closes or the time is up.
    bool waitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Reads whatever comes within the time.
    void readFor(std::chrono::milliseconds time);
    // The wait status once it has ended; none if it is still running at the limit.
    std::optional<int> waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(30));

private:
    bool readSome(std::chrono::steady_clock::time_point deadline);

    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_output;
};

// Runs a program to its end: its exit status (-1 when it did not end in time or could not start)
// and its standard output. Standard error goes to this process's own; with captureOutput off
// standard output goes to /dev/null (for programs that leave a child behind holding it).
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult runCommand(const std::vector<std::string>& argv, bool captureOutput = true,
                         std::chrono::milliseconds limit = std::chrono::seconds(30));

// What a window manager sends when the user closes the window: WM_DELETE_WINDOW. Answers
// whether it could be sent.
bool closeWindow(const std::string& windowID);

// A flick with the first button, in window points: down at the start, `moves` moves of one step
// each `interval` milliseconds apart, and up with the last. The display server itself spaces the
// events (XTest's delays), so the test's own scheduling on a busy machine cannot put a pause in
// the hand's movement; a starved server can, and so the answer is the times (server milliseconds)
// it stamped on the press, the moves and the release, empty when nothing was sent.
std::vector<unsigned long> flick(const std::string& windowID, int x, int y, int stepX, int stepY, int moves,
                                 int interval);

// Gives each character of the text that no key of the display's keyboard has a key of its own
// (an unused keycode), as a keyboard layout with those characters would. xdotool then types them
// on those keys; otherwise it remaps one spare key per character as it goes, and an app that reads
// the keymap after the next remapping sees the wrong character. Call it while a client (the app)
// holds the display: Xvfb resets its keymap when its last client leaves. Answers whether every
// character has a key.
bool addKeysFor(const std::string& text);

} // namespace desktop_testing
