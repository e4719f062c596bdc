/*
 * Builds the app's storyboard. The navigation shell is the initial scene, and each group of
 * screens registers its own scenes.
 */
#include "app/MainStoryboard.h"

#include "app/NavigaitonController.h"

std::shared_ptr<ui::Storyboard> makeMainStoryboard() {
    auto storyboard = std::make_shared<ui::Storyboard>();

    // The window's root: the navigation shell on the main screen.
    storyboard->registerScene("NavigaitonController", [](ui::Storyboard& board) {
        // Runs only when the initial scene is instantiated, so the main scene may be registered
        // after this line.
        auto root = board.instantiateViewControllerWithIdentifier("MainViewController");
        return std::make_shared<NavigaitonController>(root);
    });
    storyboard->setInitialScene("NavigaitonController");

    registerMainScenes(*storyboard);
    registerGuideScenes(*storyboard);
    registerSettingsScenes(*storyboard);
    registerGridScenes(*storyboard);

    return storyboard;
}
