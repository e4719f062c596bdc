#include "platform/ui/TerminationSignalWatcher.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ui {

namespace {

constexpr int watchedSignals[] = {SIGINT, SIGTERM};

// Read by the handler, so a lock-free atomic (safe in a signal handler).
std::atomic<int> signalPipe{-1};
struct sigaction previousActions[2];
bool installed[2];

void onSignal(int signal) {
    int savedErrno = errno;
    int fd = signalPipe.load();
    if (fd >= 0) {
        unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignalWatcher::TerminationSignalWatcher(Callback callback) : m_callback(std::move(callback)) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    m_readFd = fds[0];
    m_writeFd = fds[1];
    signalPipe.store(m_writeFd);
    m_thread = std::thread([this] { watch(); });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Caught once; a second signal ends the process the usual way.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (std::size_t i = 0; i < std::size(watchedSignals); ++i) {
        sigaction(watchedSignals[i], nullptr, &previousActions[i]);
        // A signal ignored by whoever started the process (a background job, nohup) stays ignored.
        installed[i] = previousActions[i].sa_handler != SIG_IGN;
        if (installed[i])
            sigaction(watchedSignals[i], &action, nullptr);
    }
    m_watching = true;
}

TerminationSignalWatcher::~TerminationSignalWatcher() {
    if (m_watching) {
        for (std::size_t i = 0; i < std::size(watchedSignals); ++i) {
            if (installed[i])
                sigaction(watchedSignals[i], &previousActions[i], nullptr);
        }
    }
    signalPipe.store(-1);
    // Closing the write end ends the watcher's read.
    if (m_writeFd >= 0)
        close(m_writeFd);
    if (m_thread.joinable())
        m_thread.join();
    if (m_readFd >= 0)
        close(m_readFd);
}

void TerminationSignalWatcher::watch() {
    while (true) {
        unsigned char byte = 0;
        ssize_t got = read(m_readFd, &byte, 1);
        if (got == 1) {
            if (m_callback)
                m_callback(byte);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return; // closed, or broken
    }
}

} // namespace ui
