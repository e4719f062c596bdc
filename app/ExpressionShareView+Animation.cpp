/*
 * Runs the share panel's entrance and exit. Showing lays the buttons out in a row, switches off
 * the host's input until the veil has darkened, fades in the preview, and springs each button up
 * from 50 points below with a 0.03 s stagger; the first button's fade-in turns the panel's own
 * touches on. Dismissing stops observing the background notification, marks the panel closing and
 * reverses these steps, with the button fade-outs taking the panel off its host. m_closing and the
 * shared HostInput carry state between the two paths, and button completions reach the panel only
 * through a weak pointer.
 */
#include "app/ExpressionShareView.h"
#include "platform/core/NotificationCenter.h"

namespace {

constexpr double buttonRiseDuration = 0.5;
constexpr double fadeDuration = 0.2;
constexpr double springDamping = 0.6;
constexpr double springVelocity = 0.01;

gfx::Color veil(double alpha) {
    return gfx::Color::white(0, alpha);
}

gfx::Point lowered(gfx::Point point) {
    return {point.x, point.y + ExpressionShareView::buttonDrop};
}

} // namespace

void ExpressionShareView::p_showWithAnimation() {
    double width = frame().width();
    gfx::Point middle = bounds().center();
    // Three 70-point buttons with equal gaps between them and at both edges, 15 points below the
    // middle.
    double spacing = (width - 210) * 0.25 + 70;
    // Example on a 320-point screen: spacing = (320 - 210) / 4 + 70 = 97.5, so centres lie at
    // middle.x - 97.5, middle.x and middle.x + 97.5, leaving 27.5 points between buttons and at
    // each edge. The offset i - 1 puts index 0 on the left.
    for (std::size_t i = 0; i < m_shareButtons.size(); ++i) {
        double offset = static_cast<double>(i) - 1;
        m_shareButtons[i]->setFinalCenter({middle.x + offset * spacing, middle.y + 15});
    }

    // The host is recorded before the veil animates, so that the veil's completion or the
    // background notification can give its input back.
    if (auto host = superview()) {
        host->setUserInteractionEnabled(false);
        m_hostInput->host = host;
    }
    // initWithFrame set the veil to 0.8 alpha; clearing it first makes the veil fade in from
    // transparent.
    setBackgroundColor(veil(0));

    // Finished or cut short, the appearance gives the host its input back.
    View::animate(
        appearDuration, [&] { setBackgroundColor(veil(0.8)); },
        [hostInput = m_hostInput](bool) { hostInput->restore(); });
    if (m_imageView)
        View::animate(fadeDuration, [&] { m_imageView->setAlpha(1); });

    std::weak_ptr<ExpressionShareView> weak =
        std::static_pointer_cast<ExpressionShareView>(shared_from_this());
    for (std::size_t i = 0; i < m_shareButtons.size(); ++i) {
        auto& button = m_shareButtons[i];
        double delay = static_cast<double>(i) * buttonDelayStep;
        // Placed 50 points low and transparent without animation, so the spring and the fade start
        // from there instead of animating the jump.
        View::performWithoutAnimation([&] {
            button->setCenter(lowered(button->finalCenter()));
            button->setAlpha(0);
        });
        View::animateWithSpring(buttonRiseDuration, delay, springDamping, springVelocity,
                                ui::AnimationOptions::CurveEaseOut,
                                [&] { button->setCenter(button->finalCenter()); });
        ui::View::AnimationCompletion fadedIn;
        // Only the first button, with no delay, turns touches back on, so the panel takes taps 0.2
        // s after it appears, before the other buttons finish.
        if (i == 0) {
            fadedIn = [weak](bool) {
                // A panel that began closing meanwhile stays closed to touches.
                if (auto self = weak.lock(); self && !self->m_closing)
                    self->setUserInteractionEnabled(true);
            };
        }
        View::animate(
            fadeDuration, delay, ui::AnimationOptions::CurveEaseOut, [&] { button->setAlpha(1); },
            std::move(fadedIn));
    }
}

void ExpressionShareView::dismiss(DismissCompletion block) {
    // Observation ends at the first dismissal, so a later background notification does not dismiss
    // again; m_closing also stops the first fade-in from re-enabling touches.
    core::NotificationCenter::defaultCenter().removeObserver(this);
    m_closing = true;
    setUserInteractionEnabled(false);

    View::animate(
        appearDuration, [&] { setBackgroundColor(veil(0)); },
        [block = std::move(block)](bool finished) {
            if (block)
                block(finished);
        });
    if (m_imageView)
        View::animate(fadeDuration, [&] { m_imageView->setAlpha(0); });

    std::weak_ptr<ExpressionShareView> weak =
        std::static_pointer_cast<ExpressionShareView>(shared_from_this());
    for (std::size_t i = 0; i < m_shareButtons.size(); ++i) {
        auto& button = m_shareButtons[i];
        // Each button sinks 50 points below its laid-out place, wherever its spring has got to.
        gfx::Point restingCenter = button->finalCenter();
        // Every button's completion tries to remove the panel; the first, with no delay, takes it
        // out after 0.2 s, before the veil's 0.3 s fade-out ends.
        View::animate(
            fadeDuration, static_cast<double>(i) * buttonDelayStep, ui::AnimationOptions::CurveEaseOut,
            [&] {
                button->setCenter(lowered(restingCenter));
                button->setAlpha(0);
            },
            [weak](bool) {
                // The first to run takes the panel out; the others find it gone.
                if (auto self = weak.lock())
                    self->removeFromSuperview();
            });
    }
}
