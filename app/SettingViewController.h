#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {
class BarButtonItem;
}

// The settings screen (scene "SettingViewController"): two rows, each in a section of its own,
// to rate the app (the App Store page through the prompt manager) and to write feedback (pushes
// the feedback host). The table's rows are made from the scene's prototype "SettingCell"; the
// screen is the table's data source and delegate, connected in the scene.
class SettingViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    static constexpr const char* cellIdentifier = "SettingCell";

    SettingViewController();
    ~SettingViewController() override;

    void viewDidLoad() override;

    std::size_t numberOfSectionsInTableView(ui::TableView& tableView) override;
    std::size_t tableView_numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView,
                                                             std::size_t section) override;
    std::optional<double> tableView_heightForFooterInSection(ui::TableView& tableView,
                                                             std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView,
                                                                       ui::IndexPath indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void tableView_didHighlightRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void tableView_didUnhighlightRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

    // Pops the navigation stack, animated.
    void onBackButtonClicked(ui::BarButtonItem& sender);

    // The scene's outlet, not owned.
    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }
    void setTableView(const std::shared_ptr<ui::TableView>& tableView) { m_tableView = tableView; }

private:
    std::weak_ptr<ui::TableView> m_tableView;
};
