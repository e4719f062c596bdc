/*
 * Keeps the still, highlighted and animated images consistent with one another, and re-evaluates
 * playback whenever visibility can change through hiding or moving between windows.
 */
#include "platform/ui/ImageView.h"

namespace ui {

ImageView::ImageView(gfx::Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(std::shared_ptr<gfx::Image> image)
    : ImageView(gfx::Rect{{0, 0}, image ? image->size() : gfx::Size{}}) {
    m_image = std::move(image);
}

ImageView::~ImageView() {
    stopPlayback();
    // Ends showing here so the image is not left counted as shown by a view that is gone.
    if (m_shownImage)
        m_shownImage->endShowing();
}

void ImageView::setImage(std::shared_ptr<gfx::Image> image) {
    // Setting the same still image is a no-op only when no animated image is present; otherwise
    // even the same image clears the animation.
    if (!m_animatedImage && image == m_image)
        return;
    changeDisplayed([&] {
        if (m_animatedImage) {
            stopPlayback();
            m_animatedImage.reset();
            m_currentFrame.reset();
        }
        m_image = std::move(image);
    });
    // Playback is already stopped here; with the animated image gone, updateShowing ends showing
    // the dropped image.
    updateShowing();
}

void ImageView::setHighlightedImage(std::shared_ptr<gfx::Image> image) {
    if (image == m_highlightedImage)
        return;
    changeDisplayed([&] { m_highlightedImage = std::move(image); });
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    changeDisplayed([&] { m_highlighted = highlighted; });
}

std::shared_ptr<gfx::Image> ImageView::displayedImage() const {
    // A playing animation takes precedence over the highlight.
    if (m_animatedImage)
        return m_currentFrame;
    if (m_highlighted && m_highlightedImage)
        return m_highlightedImage;
    return m_image;
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const {
    // The animated image's own size applies even before any frame has decoded.
    if (m_animatedImage)
        return m_animatedImage->size();
    if (auto shown = displayedImage())
        return shown->size();
    return {0, 0};
}

void ImageView::setHidden(bool hidden) {
    View::setHidden(hidden);
    updatePlayback();
}

void ImageView::didMoveToWindow() {
    View::didMoveToWindow();
    if (!window())
        m_rendition.clear();
    updatePlayback();
}

} // namespace ui
