#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

namespace ads {

// The ad as the user sees it: a full-screen panel of colour with the word "广告" (advertisement)
// and a close button in the top right corner.
class InterstitialViewController : public ui::ViewController {
public:
    static constexpr const char* closeButtonIdentifier = "InterstitialCloseButton";

    explicit InterstitialViewController(std::function<void()> onClose);

    // Both load the view.
    const std::shared_ptr<ui::Button>& closeButton();
    const std::shared_ptr<ui::Label>& titleLabel();

protected:
    void loadView() override;

private:
    void onCloseButtonClicked();

    std::function<void()> m_onClose;
    std::shared_ptr<ui::Button> m_closeButton;
    std::shared_ptr<ui::Label> m_titleLabel;
};

} // namespace ads
