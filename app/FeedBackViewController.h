#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

class NavigationBarContent;

namespace ui {
class Control;
}

// The feedback host (scene "FeedBackViewController"): embeds the support library's feedback
// conversation as a child screen filling its view. A new conversation screen is made each time
// a host loads its view, and lives as long as the host.
class FeedBackViewController : public ui::ViewController {
public:
    FeedBackViewController();
    ~FeedBackViewController() override;

    // Also makes the title and back button shown in the navigation bar, from the screen's title.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Pops the navigation stack, animated.
    void onBackButtonClicked(ui::Control& sender);

    const std::shared_ptr<NavigationBarContent>& barContent() const { return m_barContent; }

private:
    std::shared_ptr<NavigationBarContent> m_barContent;
};
