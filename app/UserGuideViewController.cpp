/*
 * Reads and writes the guide's shown flag in the standard user defaults and styles the start
 * button once the view loads. On a tap it fades the view out, detaches controller and view, and
 * only then calls the dismissal callback the second time.
 */
#include "app/UserGuideViewController.h"

#include "app/UIColorButton.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

bool UserGuideViewController::isUserGuideShown() {
    return core::UserDefaults::standard().boolForKey(shownKey);
}

gfx::Color UserGuideViewController::startButtonColor() {
    return gfx::Color::rgb255(215, 249, 78);
}

double UserGuideViewController::startButtonCornerRadius(double screenWidth) {
    // For example, a 414-point screen gives 414 * 55 / 414 * 0.5 = 27.5, and a 375-point screen
    // gives about 24.9.
    return screenWidth * 55.0 / 414.0 * 0.5;
}

void UserGuideViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto button = startButton();
    if (!button)
        return;
    button->layer().setCornerRadius(startButtonCornerRadius(ui::Screen::main().bounds().width()));
    button->setColor_forState(startButtonColor(), ui::ControlState::Normal);
    button->setColor_forState(startButtonColor().withAlpha(0.5), ui::ControlState::Highlighted);
}

void UserGuideViewController::onStartExperience(ui::Button&) {
    if (m_willDismissBlock)
        m_willDismissBlock(false);
    // The flag is written before the fade starts, so it is stored even if the completion never
    // runs.
    core::UserDefaults::standard().setObject(shownKey, core::Value(true));
    // The view takes no touches while it fades (no allow-user-interaction option), so a second
    // tap cannot start a second dismissal.
    auto self = std::static_pointer_cast<UserGuideViewController>(shared_from_this());
    auto guideView = view();
    ui::View::animate(
        fadeDuration, 0, ui::AnimationOptions::CurveEaseOut, [guideView] { guideView->setAlpha(0); },
        [self](bool) {
            self->removeFromParentViewController();
            // Checking isViewLoaded first means view() is only touched when a view exists.
            if (self->isViewLoaded())
                self->view()->removeFromSuperview();
            if (self->m_willDismissBlock)
                self->m_willDismissBlock(true);
        });
}
