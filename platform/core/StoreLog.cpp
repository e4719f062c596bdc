/*
 * Turns a store's disk failures into console lines. m_failing is set by a failed write and cleared
 * by the next successful one; only the first failure of such a run logs.
 */
#include "platform/core/StoreLog.h"

#include "platform/core/FileManager.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>

namespace core {

StoreLog::StoreLog(std::string name, std::string meanwhile)
    : m_name(std::move(name)), m_meanwhile(std::move(meanwhile)) {}

std::optional<std::string> StoreLog::setAside(const std::string& path) {
    // strerror(errno) below reports why setting aside failed.
    auto aside = FileManager::setAside(path);
    if (aside)
        log("%s: %s does not read; it is kept as %s and a fresh one is started", m_name, path, *aside);
    else
        log("%s: %s does not read and cannot be set aside (%s); a fresh one replaces it", m_name, path,
            std::string(std::strerror(errno)));
    return aside;
}

bool StoreLog::noteWrite(bool ok, const std::string& path, int error) {
    if (ok) {
        noteWritten();
        return true;
    }
    // It also stays quiet when the home was already reported unwritable, yet m_failing is still
    // set, so isFailing() reports it.
    if (!m_failing && !Home::isReportedUnwritable())
        log("%s: cannot write %s (%s); %s", m_name, path, std::string(std::strerror(error)), m_meanwhile);
    m_failing = true;
    return false;
}

} // namespace core
