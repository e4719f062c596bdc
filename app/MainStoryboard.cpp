#include "app/MainStoryboard.h"

#include "app/NavigaitonController.h"

std::shared_ptr<ui::Storyboard> makeMainStoryboard() {
    auto storyboard = std::make_shared<ui::Storyboard>();

    // The window's root: the navigation shell. The main screen is not part of the app yet, so
    // the shell starts on an empty screen in its place.
    storyboard->registerScene("NavigaitonController", [](ui::Storyboard&) {
        auto root = std::make_shared<ui::ViewController>();
        return std::make_shared<NavigaitonController>(root);
    });
    storyboard->setInitialScene("NavigaitonController");

    registerSettingsScenes(*storyboard);
    registerGridScenes(*storyboard);

    return storyboard;
}
