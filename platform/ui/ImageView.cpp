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
}

void ImageView::setImage(std::shared_ptr<gfx::Image> image) {
    if (m_animatedImage) {
        stopPlayback();
        m_animatedImage.reset();
        m_currentFrame.reset();
    }
    m_image = std::move(image);
}

std::shared_ptr<gfx::Image> ImageView::displayedImage() const {
    if (m_animatedImage)
        return m_currentFrame;
    if (m_highlighted && m_highlightedImage)
        return m_highlightedImage;
    return m_image;
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const {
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
    updatePlayback();
}

} // namespace ui
