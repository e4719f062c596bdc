#pragma once

#include "app/ExpressionDataManager.h"
#include "app/StickerGridLayout.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The recent screen (scene "RecentExpressionViewController"): the stickers most recently shared
// or copied, newest first, in a grid of "ExpressionPreviewCell" cells, or an empty-state view
// with two labels when there are none. Each time it is about to appear it takes the catalogue's
// recent list again and reloads the grid (hidden or not).
//
// The grid shows the list as it was at that reload until the next one: a share made from this
// screen's own panel moves the sticker to the head of the live list at once, but the cells set up
// and the taps made in between still go by the order the grid was loaded with, so that a tap on
// a cell opens the sticker that cell shows.
class RecentExpressionViewController : public ui::ViewController,
                                       public ui::CollectionViewDataSource,
                                       public StickerGridLayout {
public:
    // 60 x 60 cells, 20 points above the first row and below the last.
    RecentExpressionViewController() : StickerGridLayout(60, 20) {}

    static constexpr const char* cellIdentifier = "ExpressionPreviewCell";

    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::size_t collectionView_numberOfItemsInSection(ui::CollectionView& collectionView,
                                                      std::size_t section) override;
    std::shared_ptr<ui::CollectionViewCell>
    collectionView_cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                          ui::IndexPath indexPath) override;
    void collectionView_didSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                 ui::IndexPath indexPath) override;

    // The share panel over the prompt manager's window with the sticker. Nothing opens without
    // a path or before the manager has a window.
    void p_showShareView(const std::optional<std::string>& path);

    // The scene's outlets, not owned.
    std::shared_ptr<ui::View> noContentView() const { return m_noContentView.lock(); }
    void setNoContentView(const std::shared_ptr<ui::View>& view) { m_noContentView = view; }
    std::shared_ptr<ui::CollectionView> collectionView() const { return m_collectionView.lock(); }
    void setCollectionView(const std::shared_ptr<ui::CollectionView>& view) { m_collectionView = view; }
    std::shared_ptr<ui::Label> tipLabel1() const { return m_tipLabel1.lock(); }
    void setTipLabel1(const std::shared_ptr<ui::Label>& label) { m_tipLabel1 = label; }
    std::shared_ptr<ui::Label> tipLabel2() const { return m_tipLabel2.lock(); }
    void setTipLabel2(const std::shared_ptr<ui::Label>& label) { m_tipLabel2 = label; }
    // The catalogue's own live recent list, not owned.
    std::shared_ptr<ExpressionDataManager::RecentList> recentExps() const { return m_recentExps.lock(); }
    void setRecentExps(const std::shared_ptr<ExpressionDataManager::RecentList>& list) {
        m_recentExps = list;
    }

private:
    // The sticker's absolute path at a row of the grid as last loaded; none past its end.
    std::optional<std::string> shownPathAt(ui::IndexPath indexPath) const;

    std::weak_ptr<ui::View> m_noContentView;
    std::weak_ptr<ui::CollectionView> m_collectionView;
    std::weak_ptr<ui::Label> m_tipLabel1;
    std::weak_ptr<ui::Label> m_tipLabel2;
    std::weak_ptr<ExpressionDataManager::RecentList> m_recentExps;
    // The list's entries at the last reload.
    std::vector<std::string> m_shownExps;
};
