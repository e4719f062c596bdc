/*
 * Drives the pack screen. The grid's data source reads everything from the pack held weakly in
 * expInfo, so once the catalogue lets go of the pack the grid has no items, cells are returned
 * unset and taps do nothing. Rows pass through stickerIndex to become 32-bit sticker indexes.
 * viewDidLoad titles the screen with the pack's name and reports the scan to the
 * AlertGuideManager; a tap deselects the cell and opens the share panel over that manager's window
 * with the sticker's path.
 */
#include "app/ExpressionPreviewController.h"

#include "app/AlertGuideManager.h"
#include "app/ExpressionPreviewCell.h"
#include "app/ExpressionShareView.h"
#include "app/StickerGridLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <limits>

namespace {

// Rows beyond what a 32-bit index reaches name no sticker.
std::optional<std::int32_t> stickerIndex(ui::IndexPath indexPath) {
    // Example: row 2147483647 still maps to an index; row 2147483648 gives none, so its cell is
    // returned unset and its tap does nothing.
    if (indexPath.row > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(indexPath.row);
}

} // namespace

void ExpressionPreviewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Without a pack, the title and the reported name are both the empty string.
    std::string name = expInfo() ? expInfo()->name() : std::string();
    setTitle(name);
    AlertGuideManager::sharedInstance()->statisticScanExpression_showAlert(name, true);
}

std::size_t ExpressionPreviewController::collectionView_numberOfItemsInSection(ui::CollectionView&,
                                                                               std::size_t) {
    auto pack = expInfo();
    // Read at every reload, so the grid follows the pack's count at that moment.
    return pack ? static_cast<std::size_t>(pack->count()) : 0;
}

std::shared_ptr<ui::CollectionViewCell>
ExpressionPreviewController::collectionView_cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   ui::IndexPath indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(cellIdentifier, indexPath);
    // A dequeued cell of another class is returned as it is, without content.
    auto sticker = std::dynamic_pointer_cast<ExpressionPreviewCell>(cell);
    auto pack = expInfo();
    auto index = stickerIndex(indexPath);
    if (!sticker || !pack || !index)
        return cell;
    // isGif comes from the pack, not from the bytes; the path only names the file on the console
    // when its bytes do not decode, and is empty when the pack has none.
    bool isGif = pack->isGifAtIndex(*index);
    // Read from disk at every set-up: nothing is cached on this screen.
    sticker->setImageData_isGif(pack->imageDataAtIndex(*index), isGif,
                                pack->imagePathAtIndex(*index).value_or(""));
    return cell;
}

void ExpressionPreviewController::collectionView_didSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                                          ui::IndexPath indexPath) {
    // Deselected at once, animated, so the cell does not stay highlighted under the panel.
    collectionView.deselectItemAtIndexPath_animated(indexPath, true);
    auto pack = expInfo();
    auto index = stickerIndex(indexPath);
    if (!pack || !index)
        return;
    // A missing path is passed on as is; showInWindow then opens nothing.
    p_showShareView(pack->imagePathAtIndex(*index));
}

void ExpressionPreviewController::p_showShareView(const std::optional<std::string>& path) {
    ExpressionShareView::showInWindow(AlertGuideManager::sharedInstance()->window(), path);
}

void ExpressionPreviewController::onBackButtonClicked(ui::BarButtonItem&) {
    // Nothing happens when the screen is not inside a navigation controller.
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
