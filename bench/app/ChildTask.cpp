/*
 * Keeps a registry of named tasks and runs one when the program is started with --child=NAME. It
 * also starts such a run from the parent side. The parent spawns /proc/self/exe with its stdout on
 * a pipe, the child prints each figure as key=value, and the parent parses those lines back into a
 * map.
 */
#include "bench/app/ChildTask.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace app_bench {

namespace {

// A function-local static, so tasks registering during static initialisation find the map built,
// whatever the order of translation units.
std::map<std::string, ChildTask>& tasks() {
    static std::map<std::string, ChildTask> registered;
    return registered;
}

constexpr const char* childFlag = "--child=";

} // namespace

bool registerChildTask(const std::string& name, ChildTask task) {
    tasks()[name] = std::move(task);
    return true;
}

std::optional<int> runChildTaskIfAsked(int argc, char** argv) {
    if (argc < 2 || std::strncmp(argv[1], childFlag, std::strlen(childFlag)) != 0)
        return std::nullopt;
    // The task name is whatever follows "--child=" in the first argument; the remaining arguments
    // go to the task.
    auto it = tasks().find(argv[1] + std::strlen(childFlag));
    if (it == tasks().end()) {
        std::fprintf(stderr, "no child task %s\n", argv[1]);
        // Status 2 marks an unknown name; runInChild treats any nonzero status as failure.
        return 2;
    }
    Figures figures = it->second(std::vector<std::string>(argv + 2, argv + argc));
    for (const auto& [key, value] : figures)
        std::printf("%s=%.9g\n", key.c_str(), value);
    return 0;
}

std::optional<Figures> runInChild(const std::string& name, const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    std::vector<std::string> words{"/proc/self/exe", childFlag + name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout becomes the pipe's write end and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its copy of the write end so that read sees end-of-file once the child
    // exits.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A crash or a nonzero exit discards whatever was printed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    Figures figures;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        auto equals = line.find('=');
        // Lines without '=' are skipped, and a repeated key keeps its last value.
        if (equals != std::string::npos)
            figures[line.substr(0, equals)] = std::strtod(line.c_str() + equals + 1, nullptr);
    }
    return figures;
}

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

} // namespace app_bench

namespace app_bench {

double minorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt);
}

} // namespace app_bench
