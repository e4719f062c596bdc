/*
 * Holds the general pasteboard's items in memory behind one mutex, with a change counter and an
 * optional handler that is told of each set. Every write goes through setItems. It drops repeated
 * types within an item and items left empty, then swaps the contents and bumps the counter under
 * the lock, and calls the handler outside the lock. Reads by type look only at the first item. A
 * fixed table maps the three image type identifiers to MIME types in both directions.
 */
#include "platform/ui/Pasteboard.h"

#include "platform/core/Strings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ui {

namespace {

// pasteboardType points at one of the header's identifier strings.
struct TypePair {
    const std::string* pasteboardType;
    std::string_view mimeType;
};

// Built on the first call; both lookups scan it in this order.
const std::array<TypePair, 3>& typePairs() {
    static const std::array<TypePair, 3> pairs = {{
        {&kUTTypeGIF, "image/gif"},
        {&kUTTypePNG, "image/png"},
        {&kUTTypeJPEG, "image/jpeg"},
    }};
    return pairs;
}

// The first representation of each type wins and order is kept: [png A, jpeg B, png C] becomes
// [png A, jpeg B].
PasteboardItem withoutRepeatedTypes(PasteboardItem item) {
    PasteboardItem kept;
    for (auto& representation : item) {
        bool repeated = std::any_of(kept.begin(), kept.end(),
                                    [&](const auto& earlier) { return earlier.type == representation.type; });
        if (!repeated)
            kept.push_back(std::move(representation));
    }
    return kept;
}

} // namespace

Pasteboard& Pasteboard::generalPasteboard() {
    static Pasteboard pasteboard;
    return pasteboard;
}

void Pasteboard::setData_forPasteboardType(const core::Data& data, const std::string& pasteboardType) {
    // One item holding one representation, replacing everything held before.
    setItems({{{pasteboardType, data}}});
}

void Pasteboard::setItems(std::vector<PasteboardItem> items) {
    std::vector<PasteboardItem> kept;
    for (auto& item : items) {
        auto cleaned = withoutRepeatedTypes(std::move(item));
        // An item is empty here only if it arrived with no representations.
        if (!cleaned.empty())
            kept.push_back(std::move(cleaned));
    }
    ChangeHandler handler;
    std::uint64_t count = 0;
    {
        std::lock_guard lock(m_mutex);
        // Copied rather than moved, so kept can still be passed to the handler after the lock is
        // released.
        m_items = kept;
        // Bumped on every set, even one with identical contents; it is read under the lock so the
        // handler gets the count of this change.
        count = ++m_changeCount;
        // The handler is copied under the lock, so a concurrent setChangeHandler cannot swap the
        // one about to be called.
        handler = m_changeHandler;
    }
    // Outside the lock: the handler may read the pasteboard.
    if (handler)
        handler(kept, count);
}

std::optional<core::Data> Pasteboard::dataForPasteboardType(std::string_view pasteboardType) const {
    std::lock_guard lock(m_mutex);
    if (m_items.empty())
        return std::nullopt;
    // Only the first item is searched; types held only by later items are not found.
    for (auto& representation : m_items.front())
        if (representation.type == pasteboardType)
            return representation.data;
    return std::nullopt;
}

std::vector<std::string> Pasteboard::pasteboardTypes() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> types;
    if (!m_items.empty())
        for (auto& representation : m_items.front())
            types.push_back(representation.type);
    return types;
}

std::vector<PasteboardItem> Pasteboard::items() const {
    std::lock_guard lock(m_mutex);
    return m_items;
}

std::size_t Pasteboard::numberOfItems() const {
    std::lock_guard lock(m_mutex);
    return m_items.size();
}

std::uint64_t Pasteboard::changeCount() const {
    std::lock_guard lock(m_mutex);
    return m_changeCount;
}

void Pasteboard::setChangeHandler(ChangeHandler handler) {
    std::lock_guard lock(m_mutex);
    m_changeHandler = std::move(handler);
}

std::optional<std::string> Pasteboard::mimeTypeForPasteboardType(std::string_view pasteboardType) {
    for (auto& pair : typePairs())
        if (*pair.pasteboardType == pasteboardType)
            return std::string(pair.mimeType);
    return std::nullopt;
}

std::optional<std::string> Pasteboard::pasteboardTypeForMimeType(std::string_view mimeType) {
    // MIME types compare without regard to case.
    std::string lowered = core::Strings::lowercase(mimeType);
    for (auto& pair : typePairs())
        if (pair.mimeType == lowered)
            return *pair.pasteboardType;
    return std::nullopt;
}

void Pasteboard::clear() {
    std::lock_guard lock(m_mutex);
    m_items.clear();
    // Neither bumps the change count nor calls the handler.
    m_changeHandler = nullptr;
}

} // namespace ui
