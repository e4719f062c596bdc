#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// A control with a title, a title colour, an image and a background image per state. A state
// without its own value shows the normal state's, as on the phone; the value for the exact
// combined state (say selected and highlighted) wins when there is one. The image and the title
// sit side by side, centred, in the button's image view and title label (subviews that
// subclasses may lay out differently in layoutSubviews); the background image fills the bounds.
class Button : public Control {
public:
    static constexpr double defaultFontSize = 15;

    explicit Button(gfx::Rect frame = {});

    void setTitle(std::optional<std::string> title, ControlState state);
    std::optional<std::string> titleForState(ControlState state) const;
    void setTitleColor(std::optional<gfx::Color> color, ControlState state);
    std::optional<gfx::Color> titleColorForState(ControlState state) const;
    void setImage(std::shared_ptr<gfx::Image> image, ControlState state);
    std::shared_ptr<gfx::Image> imageForState(ControlState state) const;
    void setBackgroundImage(std::shared_ptr<gfx::Image> image, ControlState state);
    std::shared_ptr<gfx::Image> backgroundImageForState(ControlState state) const;

    // The values of the current state.
    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::optional<gfx::Color> currentTitleColor() const { return titleColorForState(state()); }
    std::shared_ptr<gfx::Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<gfx::Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    const std::shared_ptr<Label>& titleLabel();
    const std::shared_ptr<ImageView>& imageView();

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    void layoutSubviews() override;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    // The current background image over the whole rect; the title and the image are subviews.
    void draw(GraphicsContext& context, gfx::Rect rect) const override;

private:
    template <class Value>
    static Value lookup(const std::map<ControlState, Value>& values, ControlState state);
    void ensureSubviews();
    // Shows the current state's title, colour and image, and asks for a layout.
    void refreshContent();
    gfx::Size titleSize() const;

    std::map<ControlState, std::string> m_titles;
    std::map<ControlState, gfx::Color> m_titleColors;
    std::map<ControlState, std::shared_ptr<gfx::Image>> m_images;
    std::map<ControlState, std::shared_ptr<gfx::Image>> m_backgroundImages;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
    bool m_subviewsAdded = false;
};

} // namespace ui
