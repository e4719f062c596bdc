#pragma once

#include "platform/core/RunLoop.h"
#include "platform/gfx/AnimatedImage.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ScaledRendition.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace ui {

// A view showing an image: a still one, or an animated GIF that it plays.
//
// A still image and an animated one exclude each other: setting one (even to none) drops the
// other, so a view cleared with setImage(nullptr) shows nothing. The view shows its highlighted
// image instead of the still image while it is highlighted and has one.
//
// Playback runs on run loop timers, one per frame after that frame's delay, and only while the
// view can be seen: in a window, not hidden, and its content not wholly out of sight (outside the
// window, under a hidden or transparent view, or under opaque views; see Occlusion). Leaving the
// window, hiding or being covered stops it at the frame shown, and coming back resumes from there.
// After the image's loop count of loops (0: for ever) it stops on the last frame. A frame that
// does not decode is skipped; the previous one stays. Image views take no touches unless told to.
//
// While it can be seen the view counts as showing its animated image
// (gfx::AnimatedImage::beginShowing); leaving the window, hiding, being covered, dropping the
// image or going away ends that, so an image no view shows lets go of its decoded frames. While it
// has an animated image in a window it keeps the window's occlusion passes coming.
class ImageView : public View {
public:
    explicit ImageView(gfx::Rect frame = {});
    // Sized to the image.
    explicit ImageView(std::shared_ptr<gfx::Image> image);
    ~ImageView() override;

    std::shared_ptr<gfx::Image> image() const { return m_image; }
    void setImage(std::shared_ptr<gfx::Image> image);
    std::shared_ptr<gfx::Image> highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(std::shared_ptr<gfx::Image> image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    std::shared_ptr<gfx::AnimatedImage> animatedImage() const { return m_animatedImage; }
    void setAnimatedImage(std::shared_ptr<gfx::AnimatedImage> image);
    std::size_t currentFrameIndex() const { return m_frameIndex; }
    bool isAnimating() const;

    // What is on screen now: the current frame, the highlighted image or the image.
    std::shared_ptr<gfx::Image> displayedImage() const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void setHidden(bool hidden) override;
    void didMoveToWindow() override;

    // Where the displayed image goes in the rect (the view's bounds) under the content mode: the
    // whole rect, fitted or filled keeping its shape, or at its own size against a side or corner
    // (centred along the other side). None without an image.
    std::optional<gfx::Rect> imageRect(gfx::Rect rect) const;
    // The image as its content mode places it, spilling over the bounds where it is larger (the
    // view clips it only when it clips to its bounds).
    void draw(GraphicsContext& context, gfx::Rect rect) const override;
    gfx::Rect drawingBounds() const override;

protected:
    void contentCoverageDidChange() override;

private:
    // In a window, not hidden and not covered.
    bool isSeen() const;
    // Watches the window's occlusion while it has an animated image there.
    void updateOcclusionWatch();
    // Reports what the image covered before a change and what it covers after.
    void changeDisplayed(const std::function<void()>& change);
    void updatePlayback();
    // Begins or ends showing the animated image as the view's state says.
    void updateShowing();
    void scheduleNextFrame();
    void showNextFrame();
    void stopPlayback();

    std::shared_ptr<gfx::Image> m_image;
    std::shared_ptr<gfx::Image> m_highlightedImage;
    bool m_highlighted = false;

    std::shared_ptr<gfx::AnimatedImage> m_animatedImage;
    std::shared_ptr<gfx::Image> m_currentFrame;
    std::size_t m_frameIndex = 0;
    std::size_t m_loopsCompleted = 0;
    // What is displayed, kept at the size it is drawn; let go when the view leaves the window.
    mutable gfx::ScaledRendition m_rendition;
    bool m_playedOut = false;
    std::optional<core::RunLoop::TimerId> m_frameTimer;
    // The animated image this view has told that it shows it, if any.
    std::shared_ptr<gfx::AnimatedImage> m_shownImage;
    std::shared_ptr<void> m_occlusionWatch;
    std::weak_ptr<View> m_watchedWindow;
};

} // namespace ui
