/*
 * Edits a text field's UTF-8 text in response to keyboard and input-method calls. Incoming text is
 * flattened by oneLine. Deleting and caret moves step between TextLayout::caretStops, so they
 * never split a character. Every entry point does nothing unless the field is editing, and
 * deletion, caret moves and return are also ignored while a composition is marked.
 */
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <glib.h>

namespace ui {

namespace {

bool isLineBreakOrTab(gunichar c) {
    return c == '\n' || c == '\r' || c == '\t' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

bool isControl(gunichar c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// The text as one line: a line break (CR LF counting as one) or a tab becomes a space; other
// control characters and bytes that are not UTF-8 are left out.
std::string oneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        gunichar c = g_utf8_get_char_validated(text.data() + i, static_cast<gssize>(text.size() - i));
        // GLib returns (gunichar)-1 for an invalid sequence and -2 for an incomplete one; a single
        // byte is skipped and decoding retries at the next.
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            ++i;
            continue;
        }
        std::size_t length = static_cast<std::size_t>(g_utf8_next_char(text.data() + i) - (text.data() + i));
        // CR LF is consumed together, so it yields one space rather than two.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++length;
        if (isLineBreakOrTab(c))
            line += ' ';
        else if (!isControl(c))
            line.append(text.substr(i, length));
        i += length;
    }
    return line;
}

} // namespace

void TextField::setCaret(std::size_t index) {
    // The index is clamped to the text's length, and an unchanged caret skips the redraw.
    index = std::min(index, m_text.size());
    if (index == m_caret)
        return;
    m_caret = index;
    setNeedsDisplay();
}

void TextField::insertText(std::string_view text) {
    if (!isEditing())
        return;
    std::string line = oneLine(text);
    // Committing clears the composition; if the cleaned text is empty, a redraw is still needed to
    // remove a composition that was on screen.
    bool composing = isComposing();
    m_markedText.clear();
    if (line.empty()) {
        if (composing)
            setNeedsDisplay();
        return;
    }
    m_text.insert(m_caret, line);
    m_caret += line.size();
    setNeedsDisplay();
}

void TextField::setMarkedText(std::string_view text, std::size_t caret) {
    if (!isEditing())
        return;
    std::string line = oneLine(text);
    // A caret inside what was cleaned out has nowhere to stand: it goes to the end.
    std::size_t at = line == text ? std::min(caret, line.size()) : line.size();
    auto stops = TextLayout::caretStops(line);
    // The caret snaps down to the last stop at or before it, so it never stands inside a
    // character.
    at = *std::prev(std::upper_bound(stops.begin(), stops.end(), at));
    if (line == m_markedText && at == m_markedCaret)
        return;
    m_markedText = std::move(line);
    m_markedCaret = at;
    setNeedsDisplay();
}

// While an input method composes, the keys are its own: the text stays as it is.
void TextField::deleteBackward() {
    if (!isEditing() || isComposing() || m_caret == 0)
        return;
    auto stops = TextLayout::caretStops(m_text);
    // lower_bound finds the first stop not below the caret and prev steps back one, so exactly one
    // whole character is removed.
    std::size_t from = *std::prev(std::lower_bound(stops.begin(), stops.end(), m_caret));
    m_text.erase(from, m_caret - from);
    m_caret = from;
    setNeedsDisplay();
}

void TextField::deleteForward() {
    if (!isEditing() || isComposing() || m_caret >= m_text.size())
        return;
    auto stops = TextLayout::caretStops(m_text);
    // The first stop past the caret marks where the deleted character ends; the caret itself stays
    // where it was.
    std::size_t to = *std::upper_bound(stops.begin(), stops.end(), m_caret);
    m_text.erase(m_caret, to - m_caret);
    setNeedsDisplay();
}

void TextField::moveCaret(CaretMove move) {
    if (!isEditing() || isComposing())
        return;
    switch (move) {
    case CaretMove::ToStart:
        setCaret(0);
        return;
    case CaretMove::ToEnd:
        setCaret(m_text.size());
        return;
    case CaretMove::Backward:
    case CaretMove::Forward:
        break;
    }
    auto stops = TextLayout::caretStops(m_text);
    if (move == CaretMove::Backward && m_caret > 0)
        setCaret(*std::prev(std::lower_bound(stops.begin(), stops.end(), m_caret)));
    else if (move == CaretMove::Forward && m_caret < m_text.size())
        setCaret(*std::upper_bound(stops.begin(), stops.end(), m_caret));
}

void TextField::insertReturn() {
    if (!isEditing() || isComposing())
        return;
    // Keeps the field alive for the whole delegate call.
    auto self = shared_from_this();
    if (auto delegate = this->delegate())
        delegate->textFieldShouldReturn(*this);
}

gfx::Rect TextField::caretRectInWindow() const {
    // Computes the editing geometry against the field's own bounds, then converts the caret bar to
    // window coordinates.
    return convertRectToView(caretRect(editingLook(bounds()), bounds()), nullptr);
}

} // namespace ui
