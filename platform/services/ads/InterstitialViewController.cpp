/*
 * Builds the ad's screen lazily. loadView creates the title label and close button and hands both
 * to an AdView root, which lays them out. A tap on the button runs the onClose callback given at
 * construction. The public accessors force the view to load first, so the members they return
 * exist.
 */
#include "platform/services/ads/InterstitialViewController.h"

#include "platform/ui/Screen.h"

namespace ads {

namespace {

// The close button is 44 square, inset 12 from the right edge and 12 below the status bar's 20.
constexpr double closeButtonSize = 44;
constexpr double closeButtonMargin = 12;
// The close button stays clear of the status bar.
constexpr double statusBarHeight = 20;

// The screen's root view: the title fills it, centred, and the close button keeps to the top
// right corner whatever size the presentation gives it.
class AdView : public ui::View {
public:
    // Only stores the subviews; make attaches them.
    AdView(gfx::Rect frame, std::shared_ptr<ui::Label> title, std::shared_ptr<ui::Button> close)
        : View(frame), m_title(std::move(title)), m_close(std::move(close)) {}

    // A view takes subviews once a std::shared_ptr holds it, so not in its constructor.
    static std::shared_ptr<AdView> make(gfx::Rect frame, std::shared_ptr<ui::Label> title,
                                        std::shared_ptr<ui::Button> close) {
        // Created through make_shared so that addSubview is called on a view already owned by a
        // shared_ptr.
        auto view = std::make_shared<AdView>(frame, std::move(title), std::move(close));
        view->addSubview(view->m_title);
        view->addSubview(view->m_close);
        return view;
    }
    // For example, with bounds 320 wide, the title takes the whole bounds and the close button
    // goes to x = 320 - 44 - 12 = 264, y = 20 + 12 = 32, at 44 by 44.
    void layoutSubviews() override {
        gfx::Rect b = bounds();
        m_title->setFrame(b);
        m_close->setFrame({b.maxX() - closeButtonSize - closeButtonMargin,
                           statusBarHeight + closeButtonMargin, closeButtonSize, closeButtonSize});
    }

private:
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::Button> m_close;
};

} // namespace

InterstitialViewController::InterstitialViewController(std::function<void()> onClose)
    : m_onClose(std::move(onClose)) {}

// loadViewIfNeeded runs loadView on first use, so the returned member is set.
const std::shared_ptr<ui::Button>& InterstitialViewController::closeButton() {
    loadViewIfNeeded();
    return m_closeButton;
}

const std::shared_ptr<ui::Label>& InterstitialViewController::titleLabel() {
    loadViewIfNeeded();
    return m_titleLabel;
}

// Subviews are made before the root view that holds them.
void InterstitialViewController::loadView() {
    m_titleLabel = std::make_shared<ui::Label>();
    m_titleLabel->setText("广告");
    m_titleLabel->setFont(ui::Font::systemFont(36));
    m_titleLabel->setTextColor(gfx::Color::whiteColor());
    m_titleLabel->setTextAlignment(ui::TextAlignment::Center);

    m_closeButton = std::make_shared<ui::Button>();
    m_closeButton->setTitle("×", ui::ControlState::Normal);
    m_closeButton->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    // When pressed, the title turns half-transparent white.
    m_closeButton->setTitleColor(gfx::Color::white(1, 0.5), ui::ControlState::Highlighted);
    m_closeButton->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    // The identifier lets UI tests find the button.
    m_closeButton->setAccessibilityIdentifier(closeButtonIdentifier);
    // shared_from_this answers the base type, hence the cast. It requires the controller to be
    // owned by a shared_ptr, as Interstitial's make_shared provides.
    m_closeButton->addTarget(std::static_pointer_cast<InterstitialViewController>(shared_from_this()),
                             &InterstitialViewController::onCloseButtonClicked,
                             ui::ControlEvents::TouchUpInside);

    // The root view starts at the main screen's size. layoutSubviews re-places the children
    // whenever the presentation resizes it.
    auto view = AdView::make(ui::Screen::main().bounds(), m_titleLabel, m_closeButton);
    view->setBackgroundColor(gfx::Color::rgb255(38, 70, 140));
    setView(view);
}

// Without a callback, a tap does nothing.
void InterstitialViewController::onCloseButtonClicked() {
    if (m_onClose)
        m_onClose();
}

} // namespace ads
