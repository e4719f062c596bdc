#pragma once

#include "platform/core/Data.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The type identifier of GIF images.
inline const std::string kUTTypeGIF = "com.compuserve.gif";

// The general pasteboard: what was last copied, as bytes under a type identifier. Setting bytes
// replaces everything it held before. Where our platform differs from the phone: the contents
// live in this process only and are gone when it ends.
class Pasteboard {
public:
    static Pasteboard& generalPasteboard();

    Pasteboard(const Pasteboard&) = delete;
    Pasteboard& operator=(const Pasteboard&) = delete;

    void setData_forPasteboardType(const core::Data& data, const std::string& pasteboardType);
    // None when the pasteboard holds nothing of that type.
    std::optional<core::Data> dataForPasteboardType(std::string_view pasteboardType) const;
    std::vector<std::string> pasteboardTypes() const;

    // Empties it (test isolation).
    void clear();

private:
    Pasteboard() = default;

    mutable std::mutex m_mutex;
    std::optional<std::string> m_type;
    core::Data m_data;
};

} // namespace ui
