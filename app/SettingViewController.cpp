/*
 * Drives the two-row settings table from a fixed table of icon names and string keys. Each row
 * sits in its own section, so each gets a 15-point header and a 0.5-point footer. Cells are filled
 * through tags 1, 2 and 3, the same tags SettingViewCell lays out. A selection dispatches on the
 * section number, and highlight changes are passed to the cell so that it can recolour itself.
 */
#include "app/SettingViewController.h"

#include "app/AlertGuideManager.h"
#include "platform/core/Bundle.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"

#include <array>
#include <string>

namespace {

struct Row {
    const char* icon;
    const char* title; // the string table's key
};

// The order is binding: section 0 is rating and section 1 is feedback, matching the switch in
// tableView_didSelectRowAtIndexPath.
const std::array<Row, 2> rows{{
    {"setting_img_star", "给我们评分"},
    {"setting_img_feedback", "意见反馈"},
}};

} // namespace

SettingViewController::SettingViewController() = default;

SettingViewController::~SettingViewController() = default;

void SettingViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (auto table = tableView())
        table->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
}

std::size_t SettingViewController::numberOfSectionsInTableView(ui::TableView&) {
    return rows.size();
}

std::size_t SettingViewController::tableView_numberOfRowsInSection(ui::TableView&, std::size_t) {
    return 1;
}

std::optional<double> SettingViewController::tableView_heightForHeaderInSection(ui::TableView&, std::size_t) {
    return 15.0;
}

std::optional<double> SettingViewController::tableView_heightForFooterInSection(ui::TableView&, std::size_t) {
    return 0.5;
}

std::shared_ptr<ui::TableViewCell>
SettingViewController::tableView_cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(cellIdentifier, indexPath);
    // A missing tagged view, or a view at tag 2 or 3 of another class, is skipped, and that part
    // of the dequeued cell is left as it was.
    auto container = cell->contentView()->viewWithTag(1);
    auto icon = std::dynamic_pointer_cast<ui::ImageView>(container ? container->viewWithTag(2) : nullptr);
    auto label = std::dynamic_pointer_cast<ui::Label>(container ? container->viewWithTag(3) : nullptr);
    // A section past the table's end gets no icon or title set.
    if (indexPath.section < rows.size()) {
        const Row& row = rows[indexPath.section];
        if (icon)
            icon->setImage(gfx::Image::named(row.icon, ui::Screen::main().scale()));
        if (label)
            label->setText(core::Bundle::main().localizedString(row.title, ""));
    }
    // Both backgrounds are cleared so that only the container's own colour shows.
    cell->setBackgroundColor(gfx::Color::clear());
    cell->contentView()->setBackgroundColor(gfx::Color::clear());
    return cell;
}

void SettingViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                              ui::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
    switch (indexPath.section) {
    case 0:
        AlertGuideManager::sharedInstance()->openScorePage();
        break;
    case 1: {
        auto board = storyboard();
        auto navigation = navigationController();
        // Without a storyboard or a navigation controller, or when the identifier yields no
        // controller, the tap only deselects the row.
        if (!board || !navigation)
            break;
        if (auto feedback = board->instantiateViewControllerWithIdentifier("FeedBackViewController"))
            navigation->pushViewController_animated(feedback, true);
        break;
    }
    default:
        break;
    }
}

void SettingViewController::tableView_didHighlightRowAtIndexPath(ui::TableView& tableView,
                                                                 ui::IndexPath indexPath) {
    // The call goes through the cell's virtual setHighlighted, which SettingViewCell overrides to
    // recolour its container.
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath))
        cell->setHighlighted(true);
}

void SettingViewController::tableView_didUnhighlightRowAtIndexPath(ui::TableView& tableView,
                                                                   ui::IndexPath indexPath) {
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath))
        cell->setHighlighted(false);
}

void SettingViewController::onBackButtonClicked(ui::BarButtonItem&) {
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
