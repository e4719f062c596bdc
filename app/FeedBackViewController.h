#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {
class BarButtonItem;
}

// The feedback host (scene "FeedBackViewController"): embeds the support library's feedback
// conversation as a child screen filling its view. A new conversation screen is made each time
// a host loads its view, and lives as long as the host.
class FeedBackViewController : public ui::ViewController {
public:
    FeedBackViewController();
    ~FeedBackViewController() override;

    void viewDidLoad() override;

    // Pops the navigation stack, animated.
    void onBackButtonClicked(ui::BarButtonItem& sender);
};
