/*
 * Registers the settings scene, the cell prototype its table uses, and the feedback scene. Each
 * scene's factory makes a new controller with a title and a back button, and gives it a view
 * loader that builds the view later. The settings loader lays a table under the status bar and the
 * navigation bar. The controller is the table's data source and its delegate, and it is handed the
 * table. Cells get tagged subviews instead of fields, so a cell's parts are found by tag.
 */
#include "app/FeedBackViewController.h"
#include "app/MainStoryboard.h"
#include "app/SettingViewCell.h"
#include "app/SettingViewController.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

#include <algorithm>

namespace {

// The screens' content starts below the status bar and the navigation bar.
constexpr double contentTop = 20 + ui::NavigationBar::height;
// Applied once to the whole table through setRowHeight, so every row has this height.
constexpr double settingRowHeight = 50;

// Visible behind the table, because the table's own background is clear.
const gfx::Color pageColor = gfx::Color::rgb255(236, 237, 229);
// The container's colour until its first highlight: the same as after one.
const gfx::Color rowColor = gfx::Color::rgb255(249, 250, 236);
const gfx::Color rowTitleColor = gfx::Color::rgb255(68, 68, 68);

// Makes a new cell on each call and passes the reuse identifier through. The icon and the title
// sit inside the container, and the container sits in the cell's content view.
std::shared_ptr<ui::TableViewCell> makeSettingCell(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<SettingViewCell>(reuseIdentifier);
    auto container = std::make_shared<ui::View>();
    container->setTag(SettingViewCell::containerTag);
    container->setBackgroundColor(rowColor);
    auto icon = std::make_shared<ui::ImageView>();
    icon->setTag(SettingViewCell::iconTag);
    icon->setContentMode(ui::ContentMode::ScaleAspectFit);
    container->addSubview(icon);
    auto title = std::make_shared<ui::Label>();
    title->setTag(SettingViewCell::titleTag);
    title->setFont(ui::Font::systemFont(16));
    title->setTextColor(rowTitleColor);
    container->addSubview(title);
    cell->contentView()->addSubview(container);
    return cell;
}

} // namespace

void registerSettingsScenes(ui::Storyboard& storyboard) {
    storyboard.registerScene("SettingViewController", [](ui::Storyboard&) {
        auto settings = std::make_shared<SettingViewController>();
        settings->setTitle("设置");
        settings->navigationItem()->setLeftBarButtonItem(makeBackButtonItem(settings));
        settings->setViewLoader([](ui::ViewController& owner) {
            auto& screen = static_cast<SettingViewController&>(owner);
            // The table takes shared pointers, so the controller must be owned by a shared_ptr;
            // make_shared in the factory ensures that.
            auto self = std::static_pointer_cast<SettingViewController>(screen.shared_from_this());
            gfx::Rect bounds = ui::Screen::main().bounds();
            auto view = std::make_shared<ui::View>(bounds);
            view->setBackgroundColor(pageColor);
            // The table fills the width below the bars, and its height is clamped at zero. For
            // example, a 568-point screen with a 44-point bar gives contentTop 64 and a table 504
            // points high.
            auto table = std::make_shared<ui::TableView>(
                gfx::Rect{0, contentTop, bounds.width(), std::max(0.0, bounds.height() - contentTop)});
            table->setBackgroundColor(gfx::Color::clear());
            table->setRowHeight(settingRowHeight);
            table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
            table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
            view->addSubview(table);
            // Kept by the controller, which uses it as the table it serves.
            screen.setTableView(table);
            return view;
        });
        return settings;
    });
    // Tied to the settings scene under the controller's cell identifier; makeSettingCell builds
    // each cell.
    storyboard.registerCellPrototype("SettingViewController", SettingViewController::cellIdentifier,
                                     &makeSettingCell);

    storyboard.registerScene("FeedBackViewController", [](ui::Storyboard&) {
        auto host = std::make_shared<FeedBackViewController>();
        host->setTitle("意见反馈");
        host->navigationItem()->setLeftBarButtonItem(makeBackButtonItem(host));
        // The feedback screen gets only a plain white, full-screen view; the controller passed in
        // is not used.
        host->setViewLoader([](ui::ViewController&) {
            auto view = std::make_shared<ui::View>(ui::Screen::main().bounds());
            view->setBackgroundColor(gfx::Color::whiteColor());
            return view;
        });
        return host;
    });
}
