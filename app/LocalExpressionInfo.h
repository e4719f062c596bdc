#pragma once

#include "platform/core/Data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One sticker pack: a folder of sticker files inside the packs folder. The folder is listed only
// when its stickers are first needed, and listed again whenever the list is empty.
class LocalExpressionInfo {
public:
    LocalExpressionInfo() = default;
    LocalExpressionInfo(const LocalExpressionInfo&) = delete;
    LocalExpressionInfo& operator=(const LocalExpressionInfo&) = delete;

    std::int32_t index() const { return m_index; }
    void setIndex(std::int32_t index) { m_index = index; }

    // -2 until computed, -1 for a pack without files, else the first GIF's position (or 0).
    std::int32_t previewIndex();
    void setPreviewIndex(std::int32_t previewIndex) { m_previewIndex = previewIndex; }

    // The sticker file names in numeric-aware order; the record's own list.
    std::vector<std::string>& expInfos();
    void setExpInfos(std::vector<std::string> expInfos) { m_expInfos = std::move(expInfos); }
    std::uint64_t count() { return expInfos().size(); }

    // The display name from the string table, or the folder name when it has none.
    std::string name() const;
    void setName(std::string folderName) { m_name = std::move(folderName); }
    const std::string& folderName() const { return m_name; }

    const std::string& folderPath() const { return m_folderPath; }
    void setFolderPath(std::string folderPath) { m_folderPath = std::move(folderPath); }

    // Read from disk at every call; none for a pack without files or a file refused (see
    // StickerFile).
    std::optional<core::Data> imageDataAtIndex(std::int32_t index);
    bool isGifAtIndex(std::int32_t index);
    std::optional<std::string> imagePathAtIndex(std::int32_t index);

    // Forgets the file list so that its next use lists the folder again.
    void clearCache() { m_expInfos.clear(); }

    static bool isGifName(const std::string& fileName);

private:
    const std::string* entryAt(std::int32_t index);

    std::int32_t m_index = 0;
    std::int32_t m_previewIndex = -2;
    std::vector<std::string> m_expInfos;
    std::string m_name;
    std::string m_folderPath;
};
