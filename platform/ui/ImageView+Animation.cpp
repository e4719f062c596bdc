/*
 * Plays an animated image frame by frame on main run loop timers, starting and stopping as the
 * view's visibility changes. updatePlayback is the one place that decides: it first brings the
 * showing state and occlusion watch up to date, then either cancels the timer or schedules one
 * when none is pending. Each timer calls showNextFrame, which advances the index, counts loops and
 * schedules the next timer, so playback keeps to one pending timer.
 */
#include "platform/ui/ImageView.h"
#include "platform/ui/Occlusion.h"

namespace ui {

namespace {

// The browsers' rule for GIF frame delays: anything under 20 ms plays as 100 ms. The decoder
// applies it too; this keeps a player from spinning on an image that reports a zero delay.
double playableDelay(double delay) {
    // The negated comparison also catches NaN. Examples: 0.01 gives 0.1, 0.02 stays 0.02, and a
    // negative delay gives 0.1.
    return delay >= 0.02 ? delay : 0.1;
}

} // namespace

void ImageView::setAnimatedImage(std::shared_ptr<gfx::AnimatedImage> image) {
    // Stopping before the swap keeps a timer set for the old image from advancing the new one's
    // frame index.
    stopPlayback();
    changeDisplayed([&] {
        m_image.reset();
        m_animatedImage = std::move(image);
        m_frameIndex = 0;
        m_loopsCompleted = 0;
        m_playedOut = false;
        // The poster comes first, then frame 0; with neither, nothing is displayed until a later
        // frame decodes.
        m_currentFrame = m_animatedImage ? m_animatedImage->posterImage() : nullptr;
        if (!m_currentFrame && m_animatedImage && m_animatedImage->frameCount() > 0)
            m_currentFrame = m_animatedImage->imageAtIndex(0);
    });
    updatePlayback();
}

bool ImageView::isAnimating() const {
    // Counts only while the run loop still holds the timer, not merely while an id is kept.
    return m_frameTimer && core::RunLoop::main().isScheduled(*m_frameTimer);
}

bool ImageView::isSeen() const {
    return !isHidden() && !isContentCovered() && window();
}

void ImageView::contentCoverageDidChange() {
    updatePlayback();
}

void ImageView::updateOcclusionWatch() {
    // Only an animated image in a window is watched; a still image or no window drops the watch.
    auto shownIn = m_animatedImage ? window() : nullptr;
    // The same window as before keeps the existing watch instead of making a new one on every
    // pass.
    if (shownIn == m_watchedWindow.lock())
        return;
    m_occlusionWatch = shownIn ? Occlusion::watch(*shownIn) : nullptr;
    m_watchedWindow = shownIn;
}

void ImageView::updateShowing() {
    updateOcclusionWatch();
    auto shown = m_animatedImage && isSeen() ? m_animatedImage : nullptr;
    if (shown == m_shownImage)
        return;
    // Begin before ending, so that an image passed from one state to the next is never let go of.
    if (shown)
        shown->beginShowing();
    if (m_shownImage)
        m_shownImage->endShowing();
    m_shownImage = std::move(shown);
}

void ImageView::updatePlayback() {
    updateShowing();
    // A single-frame image never schedules a timer, and a played-out one stays stopped even when
    // it is seen again, because only setAnimatedImage clears m_playedOut.
    bool shouldPlay = m_animatedImage && m_animatedImage->frameCount() > 1 && !m_playedOut && isSeen();
    if (!shouldPlay)
        stopPlayback();
    else if (!isAnimating())
        scheduleNextFrame();
}

void ImageView::scheduleNextFrame() {
    std::weak_ptr<View> weak = weak_from_this();
    // No timer is set for a view that no shared_ptr owns, and the weak capture lets a timer that
    // outlives the view do nothing.
    if (weak.expired())
        return;
    // The delay of the frame now on screen, which is how long that frame stays up.
    double delay = playableDelay(m_animatedImage->delayAtIndex(m_frameIndex));
    m_frameTimer = core::RunLoop::main().schedule(delay, [weak] {
        if (auto view = std::static_pointer_cast<ImageView>(weak.lock()))
            view->showNextFrame();
    });
}

void ImageView::showNextFrame() {
    m_frameTimer.reset();
    if (!m_animatedImage)
        return;
    std::size_t count = m_animatedImage->frameCount();
    std::size_t next = m_frameIndex + 1;
    // Example with 3 frames and a loop count of 2: the first wrap sets loops to 1 and restarts at
    // 0; the second sets it to 2, and playback stops with the index left at 2.
    if (next >= count) {
        ++m_loopsCompleted;
        std::size_t loops = m_animatedImage->loopCount();
        if (loops != 0 && m_loopsCompleted >= loops) {
            m_playedOut = true; // stays on the last frame
            return;
        }
        next = 0;
    }
    m_frameIndex = next;
    // If a frame fails to decode, the index still advances, but the previous picture stays and no
    // redraw is asked for.
    if (auto frame = m_animatedImage->imageAtIndex(next)) {
        m_currentFrame = std::move(frame);
        setNeedsDisplay();
    }
    scheduleNextFrame();
}

void ImageView::stopPlayback() {
    if (m_frameTimer)
        core::RunLoop::main().cancel(*m_frameTimer);
    m_frameTimer.reset();
}

} // namespace ui
