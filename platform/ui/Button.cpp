/*
 * Keeps a per-state map for the title, title colour, image and background image, and resolves a
 * state by its exact entry, else the Normal entry, else an empty value. Every setter and every
 * state change calls refreshContent, which pushes the resolved values into the title label and
 * image view and asks for a layout; layoutSubviews then centres the image and the title side by
 * side. The subviews are added lazily by ensureSubviews, the first time it runs once a shared_ptr
 * holds the button.
 */
#include "platform/ui/Button.h"

#include "platform/ui/GraphicsContext.h"

#include <algorithm>

namespace ui {

Button::Button(gfx::Rect frame)
    : Control(frame), m_titleLabel(std::make_shared<Label>()), m_imageView(std::make_shared<ImageView>()) {
    m_titleLabel->setFont(Font::systemFont(defaultFontSize));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    // Set directly in the map, so titleColorForState answers white for every state until a colour
    // is set or Normal's is removed.
    m_titleColors[ControlState::Normal] = gfx::Color::whiteColor();
    // No shared_ptr holds the button yet, so ensureSubviews adds nothing here; the label and image
    // view still receive their content.
    refreshContent();
}

template <class Value> Value Button::lookup(const std::map<ControlState, Value>& values, ControlState state) {
    if (auto it = values.find(state); it != values.end())
        return it->second;
    if (auto it = values.find(ControlState::Normal); it != values.end())
        return it->second;
    return Value{};
}

namespace {

template <class Value>
void store(std::map<ControlState, Value>& values, std::optional<Value> value, ControlState state) {
    // An empty optional removes the state's entry, so that state falls back to Normal's value
    // again.
    if (value)
        values[state] = std::move(*value);
    else
        values.erase(state);
}

} // namespace

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    store(m_titles, std::move(title), state);
    refreshContent();
}

std::optional<std::string> Button::titleForState(ControlState state) const {
    // Answers none only when neither the state nor Normal has a title; lookup alone would give an
    // empty string instead.
    if (m_titles.count(state) || m_titles.count(ControlState::Normal))
        return lookup(m_titles, state);
    return std::nullopt;
}

void Button::setTitleColor(std::optional<gfx::Color> color, ControlState state) {
    store(m_titleColors, color, state);
    refreshContent();
}

std::optional<gfx::Color> Button::titleColorForState(ControlState state) const {
    if (m_titleColors.count(state) || m_titleColors.count(ControlState::Normal))
        return lookup(m_titleColors, state);
    return std::nullopt;
}

void Button::setImage(std::shared_ptr<gfx::Image> image, ControlState state) {
    // A null image erases the entry rather than storing null, so the state shows Normal's image.
    store(m_images, image ? std::optional(std::move(image)) : std::nullopt, state);
    refreshContent();
}

std::shared_ptr<gfx::Image> Button::imageForState(ControlState state) const {
    return lookup(m_images, state);
}

void Button::setBackgroundImage(std::shared_ptr<gfx::Image> image, ControlState state) {
    store(m_backgroundImages, image ? std::optional(std::move(image)) : std::nullopt, state);
    setNeedsDisplay();
}

std::shared_ptr<gfx::Image> Button::backgroundImageForState(ControlState state) const {
    return lookup(m_backgroundImages, state);
}

void Button::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    refreshContent();
}

void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    refreshContent();
}

void Button::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    refreshContent();
}

void Button::ensureSubviews() {
    // A view takes subviews only once a std::shared_ptr holds it, which is after construction.
    if (!m_subviewsAdded && !weak_from_this().expired()) {
        m_subviewsAdded = true;
        addSubview(m_imageView);
        addSubview(m_titleLabel);
    }
}

const std::shared_ptr<Label>& Button::titleLabel() {
    ensureSubviews();
    return m_titleLabel;
}

const std::shared_ptr<ImageView>& Button::imageView() {
    ensureSubviews();
    return m_imageView;
}

void Button::refreshContent() {
    ensureSubviews();
    m_titleLabel->setText(currentTitle().value_or(""));
    m_titleLabel->setTextColor(currentTitleColor().value_or(gfx::Color::whiteColor()));
    m_imageView->setImage(currentImage());
    // The background image may change with the state.
    if (!m_backgroundImages.empty())
        setNeedsDisplay();
    setNeedsLayout();
}

gfx::Size Button::titleSize() const {
    return m_titleLabel->sizeThatFits({0, 0});
}

void Button::layoutSubviews() {
    ensureSubviews();
    gfx::Rect area = bounds();
    auto image = currentImage();
    gfx::Size imageSize = image ? image->size() : gfx::Size{};
    gfx::Size title = titleSize();
    // With bounds 100 wide, an image 24 wide and a title 90 wide, the title is cut to 76 and left
    // is minX; with a title 40 wide, left is minX + (100 - 24 - 40) / 2 = minX + 18.
    title.width = std::min(title.width, std::max(0.0, area.width() - imageSize.width));
    double left = area.minX() + (area.width() - imageSize.width - title.width) / 2;
    m_imageView->setFrame({left, area.midY() - imageSize.height / 2, imageSize.width, imageSize.height});
    m_titleLabel->setFrame(
        {left + imageSize.width, area.midY() - title.height / 2, title.width, title.height});
}

gfx::Size Button::sizeThatFits(gfx::Size) const {
    auto image = currentImage();
    gfx::Size imageSize = image ? image->size() : gfx::Size{};
    gfx::Size title = titleSize();
    // The width is the sum of both widths and the height the taller of the two; the size passed in
    // is not used.
    return {imageSize.width + title.width, std::max(imageSize.height, title.height)};
}

void Button::draw(GraphicsContext& context, gfx::Rect rect) const {
    // Draws nothing when neither the state nor Normal has a background image.
    if (auto background = currentBackgroundImage())
        context.drawImage(*background, rect);
}

} // namespace ui
