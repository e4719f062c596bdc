/*
 * Captures log output for tests. Construction swaps in a sink that appends each line to a
 * mutex-guarded list and keeps the previous sink in one file-scope variable. Destruction restores
 * that sink. lines(), contains() and clear() read or reset the list under the same lock.
 */
#include "tests/support/LogCapture.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace testing_support {

namespace {
core::Log::Sink previousSink;
}

LogCapture::LogCapture() {
    previousSink = core::Log::setSink([this](const std::string& line) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    core::Log::setSink(std::move(previousSink));
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

bool LogCapture::contains(const std::string& line) const {
    std::lock_guard lock(m_mutex);
    return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
}

void LogCapture::clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

} // namespace testing_support
