#include "app/ExpressionDataManager.h"

#include "platform/core/Bundle.h"
#include "platform/core/FileManager.h"
#include "platform/core/Log.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Strings.h"

#include <algorithm>

namespace {

constexpr const char* packsFolderName = "表情包";
constexpr const char* packListName = "info.plist";

} // namespace

std::shared_ptr<ExpressionDataManager> ExpressionDataManager::sharedInstance() {
    static std::shared_ptr<ExpressionDataManager> instance = std::make_shared<ExpressionDataManager>();
    return instance;
}

ExpressionDataManager::ExpressionDataManager()
    : m_installedExps(std::make_shared<PackList>()), m_recentExps(std::make_shared<RecentList>()),
      m_expFolderPath(core::Bundle::main().pathForResource(packsFolderName)) {
    p_installDefaultExpression();
    p_loadRecentExpressions();
}

void ExpressionDataManager::p_installDefaultExpression() {
    if (!m_expFolderPath)
        return;
    auto names = core::PropertyList::readArrayStringField(
        core::Path::appendingComponent(*m_expFolderPath, packListName), "name");
    if (!names)
        return;
    m_installedExps->reserve(names->size());
    for (std::size_t i = 0; i < names->size(); ++i) {
        auto& name = (*names)[i];
        // The list names folders inside the packs folder; anything else (a path that climbs out
        // or nests, an element of another shape) is skipped.
        if (!name || !core::Path::isPlainComponent(*name))
            continue;
        auto info = std::make_shared<LocalExpressionInfo>();
        info->setFolderPath(core::Path::appendingComponent(*m_expFolderPath, *name));
        info->setName(std::move(*name));
        info->setIndex(static_cast<std::int32_t>(i));
        m_installedExps->push_back(std::move(info));
    }
}

void ExpressionDataManager::p_generateExpInfoList() {
    bool written = false;
    if (m_expFolderPath) {
        std::string path = core::Path::appendingComponent(*m_expFolderPath, packListName);
        if (core::FileManager::fileExists(path))
            return;
        // Names percent-escaped in GB 18030 compare as their bytes, which puts common Chinese
        // names in pinyin order, ahead of names that begin with a digit or a letter.
        struct Keyed {
            std::string key;
            std::string name;
        };
        std::vector<Keyed> entries;
        for (auto& name : core::FileManager::contentsOfDirectory(*m_expFolderPath))
            entries.push_back({core::Strings::percentEscaped(name, "GB18030").value_or(""), name});
        std::stable_sort(entries.begin(), entries.end(), [](const Keyed& a, const Keyed& b) {
            return core::Strings::compare(a.key, b.key) < 0;
        });
        core::Value::Array list;
        for (auto& entry : entries) {
            if (entry.name == packListName || entry.name == ".DS_STORE")
                continue;
            list.push_back(core::Value::Dictionary{{"name", entry.name}});
        }
        written = core::PropertyList::writeFile(path, core::Value(std::move(list)));
    }
    core::log("write %@", written ? "success" : "failed");
}

void ExpressionDataManager::clearCache() {
    for (auto& info : *m_installedExps)
        info->clearCache();
}
