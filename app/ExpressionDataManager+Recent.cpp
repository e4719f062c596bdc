#include "app/ExpressionDataManager.h"
#include "platform/core/FileManager.h"
#include "platform/core/Home.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Strings.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr std::string_view packsFolderMarker = "表情包/";
// 50 short entries.
constexpr std::size_t recentListFileLimit = std::size_t{256} << 10;

} // namespace

std::string ExpressionDataManager::recentListPath() {
    return core::Path::appendingComponent(core::Home::documentsDirectory(), "recent.plist");
}

void ExpressionDataManager::submitRecentExpression(std::string_view path) {
    // The part after the last "表情包/": pack folder and file name. A path without it is kept
    // whole and fails the existence test at the next launch.
    std::string entry(path);
    if (auto at = path.rfind(packsFolderMarker); at != std::string_view::npos)
        entry = std::string(path.substr(at + packsFolderMarker.size()));

    auto& recent = *m_recentExps;
    recent.erase(std::remove(recent.begin(), recent.end(), entry), recent.end());
    recent.insert(recent.begin(), entry);
    // Once, not down to the limit: a longer list from elsewhere shrinks one entry per recording.
    if (recent.size() > recentLimit)
        recent.pop_back();

    // A list that cannot be written (a full disk) stays as recorded and goes whole with the next
    // recording.
    core::Value::Array list(recent.begin(), recent.end());
    std::string file = recentListPath();
    bool written = core::PropertyList::writeFile(file, core::Value(std::move(list)));
    m_recentListLog.noteWrite(written, file, errno);
}

std::optional<std::string> ExpressionDataManager::recentPathAtIndex(std::int32_t index) const {
    if (static_cast<std::uint32_t>(index) >= m_recentExps->size() || !m_expFolderPath)
        return std::nullopt;
    return core::Path::appendingComponent(*m_expFolderPath, (*m_recentExps)[static_cast<std::size_t>(index)]);
}

void ExpressionDataManager::p_loadRecentExpressions() {
    std::string file = recentListPath();
    auto list = core::PropertyList::readArray(file, recentListFileLimit);
    // Set aside before the next recording replaces it, so that nothing in it is lost for good.
    if (!list && core::FileManager::fileExists(file))
        m_recentListLog.setAside(file);
    if (!list || !m_expFolderPath)
        return;
    for (auto& element : *list) {
        // The file lives in the user's documents, so its entries are outside input: only
        // relative paths that stay inside the packs folder are taken.
        auto* entry = element.asString();
        if (!entry || !core::Path::isContainedRelative(*entry))
            continue;
        if (core::FileManager::fileExists(core::Path::appendingComponent(*m_expFolderPath, *entry)))
            m_recentExps->push_back(*entry);
    }
}
