#include "app/ExpressionDataManager.h"

#include "platform/core/Bundle.h"
#include "platform/core/FileManager.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedInstance.h"
#include "platform/core/Strings.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <thread>

namespace {

constexpr const char* packsFolderName = "表情包";
constexpr const char* packListName = "info.plist";
// A 100,000-pack list is about 6 MB.
constexpr std::size_t packListLimit = std::size_t{32} << 20;

// A name from the list, quoted for the console with what could garble it escaped.
std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

const char* whyUnread(core::FileManager::ReadFailure failure) {
    using Failure = core::FileManager::ReadFailure;
    switch (failure) {
    case Failure::Missing:
        return "cannot be opened";
    case Failure::NotAFile:
        return "is not a regular file";
    case Failure::OverLimit:
        return "is larger than the pack list's limit";
    case Failure::None:
    case Failure::Unreadable:
        break;
    }
    return "cannot be read";
}

// The pack list read and made into records, with what the console is to hear of it. Touches
// nothing shared, so that a worker can make it.
struct PackListReading {
    ExpressionDataManager::PackList packs;
    std::vector<std::string> lines;
};

PackListReading recordsFromBytes(const core::Data& bytes, const std::string& folder,
                                 const std::string& path) {
    PackListReading reading;
    auto names = core::PropertyList::parseArrayStringField(bytes, "name");
    if (!names) {
        reading.lines.push_back("packs: " + path + " is not a property list of an array; no packs");
        return reading;
    }
    reading.packs.reserve(names->size());
    std::size_t refused = 0;
    std::string firstRefused;
    for (std::size_t i = 0; i < names->size(); ++i) {
        auto& name = (*names)[i];
        // The list names folders inside the packs folder; anything else (a path that climbs out
        // or nests, an element of another shape) is skipped.
        if (!name || !core::Path::isPlainComponent(*name)) {
            if (refused++ == 0)
                firstRefused = core::Log::format("entry %zu %s", {i, name ? quoted(*name) : "(no name)"});
            continue;
        }
        auto info = std::make_shared<LocalExpressionInfo>();
        info->setFolderPath(core::Path::appendingComponent(folder, *name));
        info->setName(std::move(*name));
        info->setIndex(static_cast<std::int32_t>(i));
        reading.packs.push_back(std::move(info));
    }
    // One line for the list, however many of its entries are left out.
    if (refused > 0)
        reading.lines.push_back(
            core::Log::format("packs: %s: entries that name no pack folder left out: %zu (the first: %s)",
                              {path, refused, firstRefused}));
    return reading;
}

PackListReading unread(const std::string& path, core::FileManager::ReadFailure failure) {
    PackListReading reading;
    reading.lines.push_back("packs: " + path + " " + whyUnread(failure) + "; no packs");
    return reading;
}

void install(PackListReading reading, ExpressionDataManager::PackList& packs) {
    for (auto& line : reading.lines)
        core::Log::write(line);
    packs = std::move(reading.packs);
}

} // namespace

std::shared_ptr<ExpressionDataManager> ExpressionDataManager::sharedInstance() {
    return core::SharedInstance<ExpressionDataManager>::get();
}

void ExpressionDataManager::resetForTesting() {
    core::SharedInstance<ExpressionDataManager>::resetForTesting();
}

ExpressionDataManager::ExpressionDataManager()
    : m_installedExps(std::make_shared<PackList>()), m_recentExps(std::make_shared<RecentList>()),
      m_expFolderPath(core::Bundle::main().pathForResource(packsFolderName)) {
    p_installDefaultExpression();
    p_loadRecentExpressions();
}

void ExpressionDataManager::p_installDefaultExpression() {
    if (!m_expFolderPath) {
        core::log("packs: the bundle %s has no %s folder; no packs", core::Bundle::main().resourcePath(),
                  packsFolderName);
        return;
    }
    std::string path = core::Path::appendingComponent(*m_expFolderPath, packListName);
    // The size is looked at before anything is read: a list that parses within a few frames is
    // read here, as the screens expect; a longer one on a worker, so that the main loop keeps
    // turning (and the app can end at any moment of its launch) while it parses.
    auto file = core::FileManager::read(path, inlinePackListBytes);
    if (file.failure != core::FileManager::ReadFailure::OverLimit) {
        install(file.data ? recordsFromBytes(*file.data, *m_expFolderPath, path) : unread(path, file.failure),
                *m_installedExps);
        return;
    }
    auto readWhole = [folder = *m_expFolderPath, path] {
        auto whole = core::FileManager::read(path, packListLimit);
        return whole.data ? recordsFromBytes(*whole.data, folder, path) : unread(path, whole.failure);
    };
    std::weak_ptr<PackList> target = m_installedExps;
    try {
        std::thread([readWhole, target] {
            core::RunLoop::main().post([reading = readWhole(), target]() mutable {
                auto packs = target.lock();
                if (!packs)
                    return;
                install(std::move(reading), *packs);
                core::NotificationCenter::defaultCenter().post(packsDidLoadNotification, packs.get());
            });
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: read it here, late rather than never.
        install(readWhole(), *m_installedExps);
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
