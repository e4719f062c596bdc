#pragma once

#include "platform/core/Data.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Type identifiers of the pasteboard.
inline const std::string kUTTypeGIF = "com.compuserve.gif";
inline const std::string kUTTypePNG = "public.png";
inline const std::string kUTTypeJPEG = "public.jpeg";

// One form of an item: bytes under a type identifier.
struct PasteboardRepresentation {
    std::string type;
    core::Data data;

    bool operator==(const PasteboardRepresentation&) const = default;
};

// One thing on the pasteboard, in one or more forms, the preferred one first.
using PasteboardItem = std::vector<PasteboardRepresentation>;

// The general pasteboard: the items last copied. Setting items (or bytes, one item of one form)
// replaces everything it held before; reading by type looks at the first item, as the phone
// does. Thread-safe.
//
// Where our platform differs from the phone: the contents live in this process; a desktop
// backend that mirrors them to the system's clipboard listens through the change handler and
// maps type identifiers to MIME types.
class Pasteboard {
public:
    // Told after every change, on the thread that made it, with the new contents and change
    // count.
    using ChangeHandler =
        std::function<void(const std::vector<PasteboardItem>& items, std::uint64_t changeCount)>;

    static Pasteboard& generalPasteboard();

    Pasteboard(const Pasteboard&) = delete;
    Pasteboard& operator=(const Pasteboard&) = delete;

    void setData_forPasteboardType(const core::Data& data, const std::string& pasteboardType);
    // None when the first item holds nothing of that type.
    std::optional<core::Data> dataForPasteboardType(std::string_view pasteboardType) const;
    // The types of the first item, in its order.
    std::vector<std::string> pasteboardTypes() const;

    // Items without a representation are left out; a representation of a type the item already
    // holds is ignored.
    void setItems(std::vector<PasteboardItem> items);
    std::vector<PasteboardItem> items() const;
    std::size_t numberOfItems() const;
    // Grows by one with every change of the contents.
    std::uint64_t changeCount() const;
    void setChangeHandler(ChangeHandler handler);

    // "image/gif", "image/png", "image/jpeg" for the image types; none for others.
    static std::optional<std::string> mimeTypeForPasteboardType(std::string_view pasteboardType);
    static std::optional<std::string> pasteboardTypeForMimeType(std::string_view mimeType);

    // Empties it and drops the change handler (test isolation).
    void clear();

private:
    Pasteboard() = default;

    mutable std::mutex m_mutex;
    std::vector<PasteboardItem> m_items;
    std::uint64_t m_changeCount = 0;
    ChangeHandler m_changeHandler;
};

} // namespace ui
