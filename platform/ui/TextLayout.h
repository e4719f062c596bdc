#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAlignment.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

using PangoLayout = struct _PangoLayout;

namespace ui {

// A paragraph of text laid out by pango: the one place where text is measured, so that whoever
// draws a label later (pango_cairo_show_layout on pangoLayout()) draws exactly what was measured.
// Sizes are in points; metrics are unhinted so they do not depend on the pixel grid.
class TextLayout {
public:
    // width: wrap at that many points (none: lines break only at line feeds). maximumLines: 0 for
    // no limit; 1 keeps everything on one line; more ellipsises what does not fit.
    TextLayout(std::string_view text, const Font& font, std::optional<double> width, int maximumLines,
               TextAlignment alignment);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    gfx::Size size() const;
    int lineCount() const;
    // Characters for which the font had no glyph (drawn as boxes).
    int unknownGlyphCount() const;
    // Where a caret before the byte at index stands, from the layout's left edge, in points.
    double caretOffset(std::size_t index) const;
    PangoLayout* pangoLayout() const { return m_layout; }

    // Where a caret may stand in the text: byte offsets between whole characters as a reader
    // sees them (an emoji sequence or a letter with its accents is one), from 0 to the size. A
    // byte that is not UTF-8 is a character of its own.
    static std::vector<std::size_t> caretStops(std::string_view text);

    // Starts the font set-up (fontconfig reads its configuration on a thread of its own), so
    // that it runs while the caller does other work rather than when the first text is measured.
    static void prepareFonts();

private:
    PangoLayout* m_layout = nullptr;
};

} // namespace ui
