#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Work measured in a process of its own, so that it starts on fresh memory as a first visit does
// (a process that has run the work before reuses its freed memory and skips the page faults): the
// benchmark program runs itself again with --child=TASK ARGS... and reads back the figures the
// task prints.
namespace app_bench {

using Figures = std::map<std::string, double>;
using ChildTask = std::function<Figures(const std::vector<std::string>& args)>;

// Registers a task under its name, at static initialisation as benchmarks register.
bool registerChildTask(const std::string& name, ChildTask task);
// First thing in main: runs the task the arguments name and prints its figures; none when the
// arguments name no task (the program goes on as a benchmark program).
std::optional<int> runChildTaskIfAsked(int argc, char** argv);
// Runs the task in a new process of this program; none when it failed.
std::optional<Figures> runInChild(const std::string& name, const std::vector<std::string>& args);

// CPU seconds this process has used, all its threads.
double processCpuSeconds();
// Page faults this process has taken that needed no disk (fresh or reclaimed memory).
double minorPageFaults();

} // namespace app_bench
