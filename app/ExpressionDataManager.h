#pragma once

#include "app/LocalExpressionInfo.h"
#include "platform/core/StoreLog.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sticker catalogue: the packs listed in the packs folder's info.plist, in list order, and
// the recent list (stickers most recently shared, newest first) kept in Documents/recent.plist.
// Both lists are shared so that screens can hold the live list itself.
class ExpressionDataManager {
public:
    using PackList = std::vector<std::shared_ptr<LocalExpressionInfo>>;
    using RecentList = std::vector<std::string>;

    static constexpr std::size_t recentLimit = 50;
    // A pack list up to this size (about 16,000 packs) is read when the catalogue is made; a
    // larger one on a worker, its packs installed at once on a later turn, which then posts
    // packsDidLoadNotification with the pack list as its sender.
    static constexpr std::size_t inlinePackListBytes = std::size_t{1} << 20;
    static constexpr const char* packsDidLoadNotification = "ExpressionPacksDidLoadNotification";

    static std::shared_ptr<ExpressionDataManager> sharedInstance();
    // Lets go of the shared catalogue, so that the next use reads the bundle and home of that
    // moment (test isolation; the app keeps its catalogue for the whole run).
    static void resetForTesting();

    // Builds the catalogue from the main bundle and the recent list from the home directory. What
    // the bundle does not give (no packs folder, a pack list that does not read, entries that name
    // no pack folder) is said on the console, one line each.
    ExpressionDataManager();
    ExpressionDataManager(const ExpressionDataManager&) = delete;
    ExpressionDataManager& operator=(const ExpressionDataManager&) = delete;

    const std::shared_ptr<PackList>& installedExps() const { return m_installedExps; }
    void setInstalledExps(std::shared_ptr<PackList> packs) { m_installedExps = std::move(packs); }
    const std::shared_ptr<RecentList>& recentExps() const { return m_recentExps; }
    void setRecentExps(std::shared_ptr<RecentList> recent) { m_recentExps = std::move(recent); }
    const std::optional<std::string>& expFolderPath() const { return m_expFolderPath; }
    void setExpFolderPath(std::optional<std::string> path) { m_expFolderPath = std::move(path); }

    void p_installDefaultExpression();
    // Writes info.plist from the packs folder's entries when there is none.
    void p_generateExpInfoList();
    void clearCache();

    // Records the sticker at the given absolute path at the head of the recent list and rewrites
    // the list's file.
    void submitRecentExpression(std::string_view path);
    std::optional<std::string> recentPathAtIndex(std::int32_t index) const;
    void p_loadRecentExpressions();

    static std::string recentListPath();

private:
    std::shared_ptr<PackList> m_installedExps;
    std::shared_ptr<RecentList> m_recentExps;
    std::optional<std::string> m_expFolderPath;
    core::StoreLog m_recentListLog{"recent list",
                                   "the list is kept in memory and written at the next recording"};
};
