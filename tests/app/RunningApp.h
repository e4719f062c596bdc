#pragma once

#include "tests/fixtures/TempDir.h"
#include "testsupport/ReadWithDeadline.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testing_support {

inline const std::string runningLine = "stickers: running; Ctrl-C to quit";
// What the support library says once the launch's online-parameters request has ended: on a
// first launch without a server, nothing is stored.
inline const std::string onlineConfigLine = "online config has fininshed and note = (null)";
inline const std::string launchConsole = runningLine + "\n" + onlineConfigLine + "\n";

// The built app as a child process with a home of its own (and a bundle, when given), its console
// (standard output and error) on a pipe. The time limits only keep a fault from hanging the test.
class RunningApp {
public:
    // extra: NAME=value entries that replace the inherited ones of those names.
    explicit RunningApp(const std::string& home, std::vector<std::string> arguments = {},
                        const std::string& bundle = {}, const std::vector<std::string>& extra = {}) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);

        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            std::string_view variable(*entry);
            // No display either: these runs are the headless app's.
            bool left = variable.rfind("STICKERS_HOME=", 0) == 0 ||
                        variable.rfind("STICKERS_BUNDLE=", 0) == 0 || variable.rfind("DISPLAY=", 0) == 0 ||
                        variable.rfind("WAYLAND_DISPLAY=", 0) == 0;
            for (const auto& replacing : extra)
                left = left || variable.rfind(replacing.substr(0, replacing.find('=') + 1), 0) == 0;
            if (!left)
                environment.emplace_back(*entry);
        }
        environment.push_back("STICKERS_HOME=" + home);
        if (!bundle.empty())
            environment.push_back("STICKERS_BUNDLE=" + bundle);
        environment.insert(environment.end(), extra.begin(), extra.end());
        std::vector<char*> envp;
        for (auto& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = STICKERS_BINARY;
        std::vector<char*> argv{program.data()};
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_fd = fds[0];
    }

    ~RunningApp() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0)
            close(m_fd);
    }

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    const std::string& output() const { return m_output; }

    // Reads the console until the text shows or the console closes.
    bool waitFor(const std::string& text, std::chrono::seconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_output.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= deadline || !readSome(deadline))
                return false;
        }
        return true;
    }

    // Sends the signal and waits for the exit; the wait status, or none when it does not end.
    std::optional<int> stop(int signal, std::chrono::seconds limit) {
        this->signal(signal);
        return wait(limit);
    }

    void signal(int signal) { kill(m_pid, signal); }

    // Waits for the exit, reading the console meanwhile; the wait status, or none when it does
    // not end in time.
    std::optional<int> wait(std::chrono::seconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (readSome(deadline)) {
        } // the console closes as the process ends
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

private:
    // Answers false once the console has closed or the time is up.
    bool readSome(std::chrono::steady_clock::time_point deadline) {
        return readAvailable(m_fd, m_output, deadline);
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_output;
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
