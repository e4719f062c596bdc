/*
 * Shows the installed packs in a grid and opens a pack's preview when one is selected. viewDidLoad
 * takes the catalogue's shared pack list itself. A long list is later installed into that same
 * vector, so the grid only needs reloading, and the observer keyed to that list as sender does the
 * reload. Cells and selection both go through packAt, which refuses rows outside the list.
 */
#include "app/ExpressionLibraryViewController.h"

#include "app/ExpressionPackageCell.h"
#include "app/ExpressionPreviewController.h"
#include "app/StickerGridLayout.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"

#include <limits>

void ExpressionLibraryViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto packs = ExpressionDataManager::sharedInstance()->installedExps();
    setAllExpressions(packs);
    if (auto grid = collectionView())
        grid->reloadData();
    // A long pack list comes on a later turn, into the same list.
    auto self = std::static_pointer_cast<ExpressionLibraryViewController>(shared_from_this());
    core::NotificationCenter::defaultCenter().addObserver(
        self, ExpressionDataManager::packsDidLoadNotification, packs.get(),
        [](ExpressionLibraryViewController& screen, const core::Notification&) {
            if (auto grid = screen.collectionView())
                grid->reloadData();
        });
}

// Rows past the list, or above the largest int32, give nullptr, since the cell is handed its row
// as a 32-bit index.
std::shared_ptr<LocalExpressionInfo> ExpressionLibraryViewController::packAt(ui::IndexPath indexPath) const {
    auto packs = allExpressions();
    if (!packs || indexPath.row >= packs->size() ||
        indexPath.row > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return nullptr;
    return (*packs)[indexPath.row];
}

std::size_t ExpressionLibraryViewController::collectionView_numberOfItemsInSection(ui::CollectionView&,
                                                                                   std::size_t) {
    auto packs = allExpressions();
    // No list counts as an empty grid.
    return packs ? packs->size() : 0;
}

std::shared_ptr<ui::CollectionViewCell>
ExpressionLibraryViewController::collectionView_cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       ui::IndexPath indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(cellIdentifier, indexPath);
    auto packCell = std::dynamic_pointer_cast<ExpressionPackageCell>(cell);
    auto pack = packAt(indexPath);
    // A cell of another class, or a row with no pack, is returned as dequeued and unconfigured.
    if (!packCell || !pack)
        return cell;
    // The pack's preview index picks the sticker whose GIF flag, bytes and path the cell gets; a
    // missing path is passed as an empty string.
    std::int32_t preview = pack->previewIndex();
    bool isGif = pack->isGifAtIndex(preview);
    // Read at every set-up, cached decoded or not.
    auto bytes = pack->imageDataAtIndex(preview);
    packCell->setPreviewImage_title_isGif_index(bytes, pack->name(), isGif,
                                                static_cast<std::int32_t>(indexPath.row),
                                                pack->imagePathAtIndex(preview).value_or(""));
    return cell;
}

void ExpressionLibraryViewController::collectionView_didSelectItemAtIndexPath(
    ui::CollectionView& collectionView, ui::IndexPath indexPath) {
    // Deselected first, so the highlight clears even when nothing is pushed.
    collectionView.deselectItemAtIndexPath_animated(indexPath, true);
    auto pack = packAt(indexPath);
    auto board = storyboard();
    auto navigation = navigationController();
    if (!pack || !board || !navigation)
        return;
    auto preview = std::dynamic_pointer_cast<ExpressionPreviewController>(
        board->instantiateViewControllerWithIdentifier("ExpressionPreviewController"));
    if (!preview)
        return;
    // Before the push, so that the pack screen's view loads with its pack.
    preview->setExpInfo(pack);
    navigation->pushViewController_animated(preview, true);
}
