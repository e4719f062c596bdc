/*
 * Keeps per-state background and border colours in maps keyed by the state's integer value. It
 * reapplies them after every colour change and every highlighted, selected or enabled change,
 * picking the state by priority: disabled, then selected, then highlighted, else normal.
 */
#include "app/UIColorButton.h"

void UIColorButton::store(std::shared_ptr<ColorDict>& dicts, std::optional<gfx::Color> color,
                          ui::ControlState state) {
    // The map is created even when the colour is none, and a none colour leaves any stored entry
    // in place.
    if (!dicts)
        dicts = std::make_shared<ColorDict>();
    if (color)
        (*dicts)[static_cast<std::uint64_t>(state)] = *color;
}

void UIColorButton::setColor_forState(std::optional<gfx::Color> color, ui::ControlState state) {
    store(m_colorDicts, color, state);
    p_refreshBackgroundColor();
}

void UIColorButton::setBorderColor_forState(std::optional<gfx::Color> color, ui::ControlState state) {
    store(m_borderColorDicts, color, state);
    p_refreshBackgroundColor();
}

void UIColorButton::setHighlighted(bool highlighted) {
    Button::setHighlighted(highlighted);
    p_refreshBackgroundColor();
}

void UIColorButton::setSelected(bool selected) {
    Button::setSelected(selected);
    p_refreshBackgroundColor();
}

void UIColorButton::setEnabled(bool enabled) {
    Button::setEnabled(enabled);
    p_refreshBackgroundColor();
}

void UIColorButton::p_refreshBackgroundColor() {
    ui::ControlState key = ui::ControlState::Normal;
    if (!isEnabled())
        key = ui::ControlState::Disabled;
    else if (isSelected())
        key = ui::ControlState::Selected;
    else if (isHighlighted())
        key = ui::ControlState::Highlighted;

    auto find = [key](const std::shared_ptr<ColorDict>& dicts) -> std::optional<gfx::Color> {
        if (!dicts)
            return std::nullopt;
        auto it = dicts->find(static_cast<std::uint64_t>(key));
        return it == dicts->end() ? std::nullopt : std::optional(it->second);
    };
    // A state with no stored colour changes nothing, so the previous colour stays. For example, a
    // highlighted button with only a normal colour keeps showing that normal colour.
    if (auto color = find(m_colorDicts))
        setBackgroundColor(*color);
    if (auto border = find(m_borderColorDicts))
        layer().setBorderColor(*border);
}
