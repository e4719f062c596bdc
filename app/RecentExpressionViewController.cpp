/*
 * Backs the recent-stickers grid with a snapshot of the catalogue's recent list. viewWillAppear
 * takes the live list, copies its entries into m_shownExps and reloads. Row counts, cell set-up
 * and taps all read that copy, turning a row into an absolute path through shownPathAt, so a cell
 * and a tap on it name the same sticker until the next appearance. A tap hands that path to the
 * share panel over the prompt manager's window.
 */
#include "app/RecentExpressionViewController.h"

#include "app/AlertGuideManager.h"
#include "app/ExpressionPreviewCell.h"
#include "app/ExpressionShareView.h"
#include "app/LocalExpressionInfo.h"
#include "app/StickerFile.h"
#include "app/StickerGridLayout.h"
#include "platform/core/Path.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

void RecentExpressionViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    auto list = ExpressionDataManager::sharedInstance()->recentExps();
    setRecentExps(list);
    // A missing list counts as empty, so the placeholder shows and the grid hides instead of
    // reading through null.
    m_shownExps = list ? *list : ExpressionDataManager::RecentList();
    bool empty = m_shownExps.empty();
    if (auto placeholder = noContentView())
        placeholder->setHidden(!empty);
    if (auto grid = collectionView()) {
        grid->setHidden(empty);
        grid->reloadData();
    }
}

void RecentExpressionViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
}

std::optional<std::string> RecentExpressionViewController::shownPathAt(ui::IndexPath indexPath) const {
    const auto& folder = ExpressionDataManager::sharedInstance()->expFolderPath();
    // No path is given for a row past the snapshot's end or while the catalogue has no folder.
    // Callers then set up a cell without bytes or pass no path to the panel.
    if (indexPath.row >= m_shownExps.size() || !folder)
        return std::nullopt;
    return core::Path::appendingComponent(*folder, m_shownExps[indexPath.row]);
}

std::size_t RecentExpressionViewController::collectionView_numberOfItemsInSection(ui::CollectionView&,
                                                                                  std::size_t) {
    return m_shownExps.size();
}

std::shared_ptr<ui::CollectionViewCell>
RecentExpressionViewController::collectionView_cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                      ui::IndexPath indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(cellIdentifier, indexPath);
    auto sticker = std::dynamic_pointer_cast<ExpressionPreviewCell>(cell);
    if (!sticker)
        return cell;
    auto path = shownPathAt(indexPath);
    bool isGif = path && LocalExpressionInfo::isGifName(*path);
    // Read from disk at every set-up.
    std::optional<core::Data> bytes = path ? StickerFile::read(*path) : std::nullopt;
    // Without a path the cell gets no bytes, isGif false and an empty path string.
    sticker->setImageData_isGif(bytes, isGif, path.value_or(""));
    return cell;
}

void RecentExpressionViewController::collectionView_didSelectItemAtIndexPath(
    ui::CollectionView& collectionView, ui::IndexPath indexPath) {
    collectionView.deselectItemAtIndexPath_animated(indexPath, true);
    p_showShareView(shownPathAt(indexPath));
}

void RecentExpressionViewController::p_showShareView(const std::optional<std::string>& path) {
    ExpressionShareView::showInWindow(AlertGuideManager::sharedInstance()->window(), path);
}
