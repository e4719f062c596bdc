#pragma once

#include "platform/gfx/Color.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

class UIColorButton;
namespace ui {
class Button;
}

// The first-run guide (scene "UserGuideViewController"): full-screen pages that show what the
// app does, laid out by the scene, with one start button that this class styles and answers. A
// tap on it records in the standard user defaults that the guide has been shown, fades the guide
// out over 0.35 s, removes its view and tells whoever set the dismissal callback.
class UserGuideViewController : public ui::ViewController {
public:
    static constexpr const char* shownKey = "isUserGuideShown";
    static constexpr double fadeDuration = 0.35;

    // Called with false when the dismissal starts and with true once the view has been removed.
    using WillDismissBlock = std::function<void(bool finished)>;

    // Whether the stored flag says the guide was dismissed once; false when there is none.
    static bool isUserGuideShown();
    // The start button's colour (alpha 1 normal, 0.5 highlighted).
    static gfx::Color startButtonColor();
    // Its corner radius on a screen of that width: 55/414 of the width, halved.
    static double startButtonCornerRadius(double screenWidth);

    // Styles the start button.
    void viewDidLoad() override;
    // The dismissal; the sender is not read.
    void onStartExperience(ui::Button& sender);

    const WillDismissBlock& willDismissBlock() const { return m_willDismissBlock; }
    void setWillDismissBlock(WillDismissBlock block) { m_willDismissBlock = std::move(block); }
    // The scene's outlet, not owned.
    std::shared_ptr<UIColorButton> startButton() const { return m_startButton.lock(); }
    void setStartButton(const std::shared_ptr<UIColorButton>& button) { m_startButton = button; }

private:
    WillDismissBlock m_willDismissBlock;
    std::weak_ptr<UIColorButton> m_startButton;
};
