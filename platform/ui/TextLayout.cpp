/*
 * Measures text with pango on the main thread. One shared, unhinted measuring context serves every
 * layout. Each TextLayout builds its own PangoLayout from a font description, the text cut at its
 * first invalid UTF-8 byte, and its wrap, line and ellipsis settings. Sizes and caret offsets are
 * read back from that layout and divided by PANGO_SCALE into points. caretStops needs no layout:
 * it splits a raw string at pango's cursor positions.
 */
#include "platform/ui/TextLayout.h"

#include "platform/core/Check.h"
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <cairo.h>
#include <limits>
#include <pango/pangocairo.h>
#include <string>

namespace ui {

namespace {

// One measuring context, for the main thread (the interface runs there alone). At exit it lets go
// of the context and of the thread's default font map, so nothing of ours keeps fonts loaded.
PangoContext* measuringContext() {
    // Built on the first call and destroyed at exit; prepareFonts calls in early so the default
    // font map and this context exist before the first layout.
    static struct Holder {
        PangoContext* context;
        Holder() {
            context = pango_font_map_create_context(pango_cairo_font_map_get_default());
            cairo_font_options_t* options = cairo_font_options_create();
            // With hinting off for metrics and outlines, advances are not snapped to whole pixels,
            // so a measured width does not depend on the pixel grid.
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
            // The context keeps its own copy of the options, which is why they can be destroyed
            // right after.
            pango_cairo_context_set_font_options(context, options);
            cairo_font_options_destroy(options);
        }
        ~Holder() {
            g_object_unref(context);
            pango_cairo_font_map_set_default(nullptr);
        }
    } holder;
    return holder.context;
}

// Natural and Left both fall through to PANGO_ALIGN_LEFT, as does any value outside the switch.
PangoAlignment pangoAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    case TextAlignment::Natural:
    case TextAlignment::Left:
        break;
    }
    return PANGO_ALIGN_LEFT;
}

} // namespace

void TextLayout::prepareFonts() {
    // The shared context has no lock, so every measuring call must stay on the main thread.
    CORE_CHECK(core::RunLoop::isMainThread(), "text is measured on the main thread only");
    measuringContext();
}

TextLayout::TextLayout(std::string_view text, const Font& font, std::optional<double> width, int maximumLines,
                       TextAlignment alignment) {
    CORE_CHECK(core::RunLoop::isMainThread(), "text is measured on the main thread only");
    // Each layout is a new object over the one shared context, and it is held until the destructor
    // unrefs it.
    m_layout = pango_layout_new(measuringContext());
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.family().c_str());
    pango_font_description_set_weight(description, font.weight() == Font::Weight::Bold ? PANGO_WEIGHT_BOLD
                                                                                       : PANGO_WEIGHT_NORMAL);
    // Absolute size is in pango units, so a 12-point font becomes 12 × 1024 = 12288.
    pango_font_description_set_absolute_size(description, font.pointSize() * PANGO_SCALE);
    pango_layout_set_font_description(m_layout, description);
    // The layout copies the description, so it can be freed here.
    pango_font_description_free(description);

    // pango wants valid UTF-8; invalid bytes would make it refuse the whole text.
    std::string valid(text);
    const char* end = nullptr;
    // On failure, end marks the first bad byte and the text is cut there: for "ab\xFFcd" only "ab"
    // is laid out. With an explicit length, a NUL byte also counts as invalid and cuts the text.
    if (!g_utf8_validate(valid.data(), static_cast<gssize>(valid.size()), &end))
        valid.resize(static_cast<std::size_t>(end - valid.data()));
    pango_layout_set_text(m_layout, valid.data(), static_cast<int>(valid.size()));
    pango_layout_set_alignment(m_layout, pangoAlignment(alignment));

    // A one-line layout ignores line feeds (single paragraph mode). With a width, it is ellipsized
    // below.
    if (maximumLines == 1) {
        pango_layout_set_single_paragraph_mode(m_layout, TRUE);
    } else {
        // Wraps at word boundaries, and inside a word that is wider than the line by itself. A
        // maximumLines of 0 or below adds no line limit.
        pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
        if (maximumLines > 1) {
            // A negative height is a line count for pango: -3 allows at most three lines per
            // paragraph, then ellipsizes at the end.
            pango_layout_set_height(m_layout, -maximumLines);
            pango_layout_set_ellipsize(m_layout, PANGO_ELLIPSIZE_END);
        }
    }
    // Pango counts in 1/1024 points in an int: a width beyond that (an unbounded one, say) wraps
    // nothing, and is left out rather than converted.
    if (width && *width > 0 && *width * PANGO_SCALE < static_cast<double>(std::numeric_limits<int>::max())) {
        pango_layout_set_width(m_layout, static_cast<int>(*width * PANGO_SCALE));
        // An ellipsis needs a width to cut at, so single-line ellipsizing is only set here.
        if (maximumLines == 1)
            pango_layout_set_ellipsize(m_layout, PANGO_ELLIPSIZE_END);
    }
}

TextLayout::~TextLayout() {
    g_object_unref(m_layout);
}

// Uses the logical extents, which give the space the lines take rather than their ink.
gfx::Size TextLayout::size() const {
    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE,
            static_cast<double>(logical.height) / PANGO_SCALE};
}

// index is a byte offset. It is clamped to the laid-out text's length, so any index past the end
// puts the caret after the last character. Only the strong cursor's x is used.
double TextLayout::caretOffset(std::size_t index) const {
    const char* text = pango_layout_get_text(m_layout);
    std::size_t length = std::char_traits<char>::length(text);
    PangoRectangle strong;
    pango_layout_get_cursor_pos(m_layout, static_cast<int>(std::min(index, length)), &strong, nullptr);
    return static_cast<double>(strong.x) / PANGO_SCALE;
}

// For "e" with a combining accent (3 bytes) then "x", the stops are 0, 3, 4. No stop falls between
// the letter and its accent. For empty text the result is just 0.
std::vector<std::size_t> TextLayout::caretStops(std::string_view text) {
    std::vector<std::size_t> stops{0};
    const char* end = nullptr;
    // The result is not needed: end marks the valid prefix either way, and covers the whole text
    // when all of it is valid.
    g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end);
    auto valid = static_cast<std::size_t>(end - text.data());
    if (valid > 0) {
        glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(valid));
        // Pango wants one attribute per character plus one for the end position.
        std::vector<PangoLogAttr> attributes(static_cast<std::size_t>(characters) + 1);
        pango_get_log_attrs(text.data(), static_cast<int>(valid), -1, pango_language_get_default(),
                            attributes.data(), static_cast<int>(attributes.size()));
        const char* at = text.data();
        // Attribute i describes the position before character i, so stepping one character per
        // index gives that position's byte offset. Index 0 is the 0 already stored.
        for (std::size_t i = 1; i < attributes.size(); ++i) {
            at = g_utf8_next_char(at);
            if (attributes[i].is_cursor_position)
                stops.push_back(static_cast<std::size_t>(at - text.data()));
        }
    }
    // Each byte past the valid prefix becomes a stop of its own. The back() check drops a repeat
    // of the end stop already pushed. Starting at 1 keeps a second 0 out, so "\xFF\xFE" gives 0,
    // 1, 2.
    for (std::size_t i = std::max<std::size_t>(valid, 1); i <= text.size(); ++i) {
        if (stops.back() != i)
            stops.push_back(i);
    }
    return stops;
}

int TextLayout::lineCount() const {
    return pango_layout_get_line_count(m_layout);
}

int TextLayout::unknownGlyphCount() const {
    return pango_layout_get_unknown_glyphs_count(m_layout);
}

} // namespace ui
