#pragma once

#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

// A button whose background colour and layer border colour follow its state, taken from colours
// registered per state. Only the single states are looked up (normal 0, highlighted 1, disabled 2,
// selected 4), disabled first, then selected, then highlighted; a state without a colour leaves
// the colour shown before, with no fallback to the normal state's.
class UIColorButton : public ui::Button {
public:
    // Key: a control state's number.
    using ColorDict = std::map<std::uint64_t, gfx::Color>;

    using Button::Button;

    // Creates the dictionary on first use; an absent colour keeps the one stored for the state.
    // Refreshes in every case.
    void setColor_forState(std::optional<gfx::Color> color, ui::ControlState state);
    void setBorderColor_forState(std::optional<gfx::Color> color, ui::ControlState state);

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void setEnabled(bool enabled) override;

    void p_refreshBackgroundColor();

    // None until the first colour of its kind is set.
    const std::shared_ptr<ColorDict>& colorDicts() const { return m_colorDicts; }
    void setColorDicts(std::shared_ptr<ColorDict> dicts) { m_colorDicts = std::move(dicts); }
    const std::shared_ptr<ColorDict>& borderColorDicts() const { return m_borderColorDicts; }
    void setBorderColorDicts(std::shared_ptr<ColorDict> dicts) { m_borderColorDicts = std::move(dicts); }

private:
    static void store(std::shared_ptr<ColorDict>& dicts, std::optional<gfx::Color> color,
                      ui::ControlState state);

    std::shared_ptr<ColorDict> m_colorDicts;
    std::shared_ptr<ColorDict> m_borderColorDicts;
};
