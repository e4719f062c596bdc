/*
 * Builds a 140 by 37 rounded, translucent black label holding the copy message. The label starts
 * riseDrop points below its resting spot with zero alpha, then springs up while fading in. The
 * timeline is a 0.5 s rise, a 1.3 s stay and a 0.2 s fade-out, so the label leaves 2.0 s after the
 * call, matching toastLifetime.
 */
#include "app/ShareManager.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Label.h"

namespace {

constexpr double riseDuration = 0.5;
constexpr double fadeDuration = 0.2;
constexpr double stayDuration = 1.3;
constexpr double riseDrop = 50;

} // namespace

void ShareManager::showCopyToast(const std::shared_ptr<ui::View>& view) {
    if (!view)
        return;
    auto label = std::make_shared<ui::Label>(gfx::Rect{0, 0, 140, 37});
    label->setText(core::Bundle::main().localizedString("stick copy success"));
    label->setTextColor(gfx::Color::whiteColor());
    label->layer().setCornerRadius(5);
    label->setClipsToBounds(true);
    label->setBackgroundColor(gfx::Color::white(0, 0.6));
    label->setTextAlignment(ui::TextAlignment::Center);
    view->addSubview(label);

    gfx::Rect area = view->bounds();
    gfx::Point resting{area.midX(), area.height() - toastBottomOffset};
    // Runs without animation so the start position and zero alpha take effect at once, instead of
    // being animated from the label's initial frame.
    ui::View::performWithoutAnimation([&] {
        label->setCenter({resting.x, resting.y + riseDrop});
        label->setAlpha(0);
    });

    // Whatever cuts the rise or the fade-out short, the toast still fades out and leaves: a cut
    // rise would otherwise leave it on the window for good.
    ui::View::animateWithSpring(
        riseDuration, 0, 0.6, 0.01, ui::AnimationOptions::CurveEaseOut, [&] { label->setCenter(resting); },
        [label](bool) {
            ui::View::animate(
                fadeDuration, stayDuration, ui::AnimationOptions::CurveEaseOut, [&] { label->setAlpha(0); },
                [label](bool) { label->removeFromSuperview(); });
        });
    // Runs alongside the rise and lasts 0.2 s, so the toast is fully opaque 0.3 s before the rise
    // ends.
    ui::View::animate(fadeDuration, 0, ui::AnimationOptions::CurveEaseOut, [&] { label->setAlpha(1); });
}
