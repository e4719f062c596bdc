/*
 * Serves one sticker pack's files from its folder. expInfos lists and sorts the folder lazily, and
 * every index-based reader goes through entryAt, so an index outside the list gives nothing
 * instead of reaching into it. previewIndex picks the first GIF once and keeps the result. File
 * bytes are read afresh through StickerFile at each call.
 */
#include "app/LocalExpressionInfo.h"

#include "app/StickerFile.h"
#include "platform/core/Bundle.h"
#include "platform/core/FileManager.h"
#include "platform/core/Path.h"
#include "platform/core/Strings.h"

#include <algorithm>

std::vector<std::string>& LocalExpressionInfo::expInfos() {
    // An empty list is listed again: a pack whose folder is missing is retried at every use.
    if (m_expInfos.empty()) {
        m_expInfos = core::FileManager::contentsOfDirectory(m_folderPath);
        // Numeric-aware order puts "2.gif" before "10.gif", where a plain string sort would put
        // "10.gif" first.
        std::sort(m_expInfos.begin(), m_expInfos.end(), [](const std::string& a, const std::string& b) {
            return core::Strings::compareNumeric(a, b) < 0;
        });
    }
    return m_expInfos;
}

std::int32_t LocalExpressionInfo::previewIndex() {
    if (m_previewIndex != -2)
        return m_previewIndex;
    // Set before scanning, so a pack that lists no files keeps -1, and later calls return it
    // without listing the folder again.
    m_previewIndex = -1;
    auto& files = expInfos();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (isGifName(files[i])) {
            m_previewIndex = static_cast<std::int32_t>(i);
            break;
        }
    }
    // A pack with files but no GIF previews its first file, index 0.
    if (m_previewIndex == -1 && !files.empty())
        m_previewIndex = 0;
    return m_previewIndex;
}

std::string LocalExpressionInfo::name() const {
    return core::Bundle::main().localizedString(m_name, "");
}

bool LocalExpressionInfo::isGifName(const std::string& fileName) {
    // The whole name is lowercased first, so "A.GIF" gives the extension "gif".
    return core::Path::extension(core::Strings::lowercase(fileName)) == "gif";
}

const std::string* LocalExpressionInfo::entryAt(std::int32_t index) {
    auto& files = expInfos();
    // Callers pass indexes below count; anything else answers nothing rather than reading past
    // the list.
    if (index < 0 || static_cast<std::size_t>(index) >= files.size())
        return nullptr;
    return &files[static_cast<std::size_t>(index)];
}

std::optional<core::Data> LocalExpressionInfo::imageDataAtIndex(std::int32_t index) {
    auto* entry = entryAt(index);
    if (!entry)
        return std::nullopt;
    return StickerFile::read(core::Path::appendingComponent(m_folderPath, *entry));
}

bool LocalExpressionInfo::isGifAtIndex(std::int32_t index) {
    auto* entry = entryAt(index);
    return entry && isGifName(*entry);
}

std::optional<std::string> LocalExpressionInfo::imagePathAtIndex(std::int32_t index) {
    auto* entry = entryAt(index);
    if (!entry)
        return std::nullopt;
    return core::Path::appendingComponent(m_folderPath, *entry);
}
