#pragma once

#include <functional>
#include <thread>

namespace ui {

// Turns SIGINT and SIGTERM into a call on a thread of its own, where the callee may do anything
// (post to the main run loop, say). The signal handler only writes a byte to a pipe, which is
// all a handler may safely do; each signal is caught once, then it gets its default action back,
// so a second Ctrl-C still ends a process that hangs. A signal that was ignored when the watcher
// came (a background job's Ctrl-C) is left ignored. One watcher at a time; the previous handlers
// come back when it goes.
class TerminationSignalWatcher {
public:
    using Callback = std::function<void(int signal)>;

    explicit TerminationSignalWatcher(Callback callback);
    ~TerminationSignalWatcher();
    TerminationSignalWatcher(const TerminationSignalWatcher&) = delete;
    TerminationSignalWatcher& operator=(const TerminationSignalWatcher&) = delete;

    // False when the pipe or the handlers could not be set up (signals then keep their defaults).
    bool isWatching() const { return m_watching; }

private:
    void watch();

    Callback m_callback;
    int m_readFd = -1;
    int m_writeFd = -1;
    bool m_watching = false;
    std::thread m_thread;
};

} // namespace ui
