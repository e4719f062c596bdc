#include "platform/ui/Pasteboard.h"

namespace ui {

Pasteboard& Pasteboard::generalPasteboard() {
    static Pasteboard pasteboard;
    return pasteboard;
}

void Pasteboard::setData_forPasteboardType(const core::Data& data, const std::string& pasteboardType) {
    std::lock_guard lock(m_mutex);
    m_type = pasteboardType;
    m_data = data;
}

std::optional<core::Data> Pasteboard::dataForPasteboardType(std::string_view pasteboardType) const {
    std::lock_guard lock(m_mutex);
    if (!m_type || *m_type != pasteboardType)
        return std::nullopt;
    return m_data;
}

std::vector<std::string> Pasteboard::pasteboardTypes() const {
    std::lock_guard lock(m_mutex);
    if (!m_type)
        return {};
    return {*m_type};
}

void Pasteboard::clear() {
    std::lock_guard lock(m_mutex);
    m_type.reset();
    m_data = {};
}

} // namespace ui
