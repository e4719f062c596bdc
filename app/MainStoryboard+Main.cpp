#include "app/MainStoryboard.h"
#include "app/MainViewController.h"
#include "platform/core/Bundle.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

// The status bar and the navigation bar lie over the top of the screen.
constexpr double barsHeight = 20 + ui::NavigationBar::height;
// The title view's width in the scene; a Chinese first language narrows it in code.
constexpr double titleViewWidth = 160;
constexpr double titleViewHeight = 30;
constexpr double settingButtonSize = 44;

const gfx::Color pageColor = gfx::Color::rgb255(236, 237, 229);
// The bar's colour, the app's lime: under whatever image a screen gives the bar (the main screen
// gives it an empty one), so the bar never shows the screen beneath it.
const gfx::Color barColor = gfx::Color::rgb255(215, 249, 78);
// The bar's buttons (the pushed screens' back button) in the olive of the current tab's title:
// the platform's blue is hard to read on the lime.
const gfx::Color barButtonColor = gfx::Color::rgb255(120, 110, 68);

// The main screen's view: the container fills what the bars leave.
class MainScreenView : public ui::View {
public:
    using View::View;

    void setContainer(std::shared_ptr<ui::View> container) {
        m_container = std::move(container);
        addSubview(m_container);
    }

    void layoutSubviews() override {
        gfx::Rect area = bounds();
        double top = std::min(barsHeight, area.height());
        m_container->setFrame({0, top, area.width(), area.height() - top});
    }

private:
    std::shared_ptr<ui::View> m_container;
};

// The title view: the two tab buttons side by side, each half of its width.
class TabTitleView : public ui::View {
public:
    using View::View;

    void layoutSubviews() override {
        gfx::Rect area = bounds();
        const auto& buttons = subviews();
        double half = area.width() / 2;
        for (std::size_t i = 0; i < buttons.size() && i < 2; ++i)
            buttons[i]->setFrame({half * static_cast<double>(i), 0, half, area.height()});
    }
};

std::shared_ptr<ui::Button> makeTabButton(const char* titleKey, const char* identifier) {
    auto button = std::make_shared<ui::Button>();
    button->setTitle(core::Bundle::main().localizedString(titleKey, ""), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->setAccessibilityIdentifier(identifier);
    return button;
}

} // namespace

void registerMainScenes(ui::Storyboard& storyboard) {
    storyboard.registerScene("MainViewController", [](ui::Storyboard&) {
        auto main = std::make_shared<MainViewController>();

        // The bar's part of the scene: the title view with the tabs, the settings button.
        auto titleView = std::make_shared<TabTitleView>(gfx::Rect{0, 0, titleViewWidth, titleViewHeight});
        auto library = makeTabButton("表情库", "libraryTab");
        auto recent = makeTabButton("最近使用", "recentTab");
        library->addTarget(main, &MainViewController::onLibraryButtonClicked,
                           ui::ControlEvents::TouchUpInside);
        recent->addTarget(main, &MainViewController::onRecentButtonClicked, ui::ControlEvents::TouchUpInside);
        titleView->addSubview(library);
        titleView->addSubview(recent);
        main->navigationItem()->setTitleView(titleView);

        auto setting = std::make_shared<ui::Button>(gfx::Rect{0, 0, settingButtonSize, settingButtonSize});
        setting->setImage(gfx::Image::named("main_img_setting", ui::Screen::main().scale()),
                          ui::ControlState::Normal);
        setting->setImage(gfx::Image::named("main_img_setting_press", ui::Screen::main().scale()),
                          ui::ControlState::Highlighted);
        setting->setAccessibilityIdentifier("settings");
        setting->addTarget(main, &MainViewController::onSettingButtonClicked,
                           ui::ControlEvents::TouchUpInside);
        main->navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(setting));

        main->setTitleView(titleView);
        main->setLibraryButton(library);
        main->setRecentButton(recent);

        main->setViewLoader([](ui::ViewController& owner) {
            auto& screen = static_cast<MainViewController&>(owner);
            if (auto navigation = screen.navigationController()) {
                navigation->navigationBar()->setBarTintColor(barColor);
                navigation->navigationBar()->setTintColor(barButtonColor);
            }
            auto view = std::make_shared<MainScreenView>(ui::Screen::main().bounds());
            view->setBackgroundColor(pageColor);
            auto container = std::make_shared<ui::View>();
            container->setBackgroundColor(pageColor);
            container->setAccessibilityIdentifier("tabContainer");
            view->setContainer(container);
            view->layoutIfNeeded();
            screen.setContainerView(container);
            return view;
        });
        return main;
    });
}
