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

constexpr double cellSide = 60;
constexpr double edgeInset = 20;

// Rows beyond what a 32-bit index reaches name no sticker.
std::optional<std::int32_t> stickerIndex(ui::IndexPath indexPath) {
    if (indexPath.row > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(indexPath.row);
}

double screenWidth() {
    return ui::Screen::main().bounds().width();
}

} // namespace

void ExpressionPreviewController::viewDidLoad() {
    ViewController::viewDidLoad();
    std::string name = expInfo() ? expInfo()->name() : std::string();
    setTitle(name);
    AlertGuideManager::sharedInstance()->statisticScanExpression_showAlert(name, true);
}

std::size_t ExpressionPreviewController::collectionView_numberOfItemsInSection(ui::CollectionView&,
                                                                               std::size_t) {
    auto pack = expInfo();
    return pack ? static_cast<std::size_t>(pack->count()) : 0;
}

std::shared_ptr<ui::CollectionViewCell>
ExpressionPreviewController::collectionView_cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   ui::IndexPath indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(cellIdentifier, indexPath);
    auto sticker = std::dynamic_pointer_cast<ExpressionPreviewCell>(cell);
    auto pack = expInfo();
    auto index = stickerIndex(indexPath);
    if (!sticker || !pack || !index)
        return cell;
    bool isGif = pack->isGifAtIndex(*index);
    // Read from disk at every set-up: nothing is cached on this screen.
    sticker->setImageData_isGif(pack->imageDataAtIndex(*index), isGif);
    return cell;
}

void ExpressionPreviewController::collectionView_didSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                                          ui::IndexPath indexPath) {
    collectionView.deselectItemAtIndexPath_animated(indexPath, true);
    auto pack = expInfo();
    auto index = stickerIndex(indexPath);
    if (!pack || !index)
        return;
    p_showShareView(pack->imagePathAtIndex(*index));
}

void ExpressionPreviewController::p_showShareView(const std::optional<std::string>& path) {
    auto window = AlertGuideManager::sharedInstance()->window();
    if (!path || !window)
        return;
    // The window owns the panel while it shows; the screen keeps no reference to it.
    auto panel = ExpressionShareView::initWithFrame(window->bounds());
    panel->showInView_imagePath(window, *path);
}

void ExpressionPreviewController::onBackButtonClicked(ui::BarButtonItem&) {
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

std::optional<gfx::Size> ExpressionPreviewController::collectionView_layout_sizeForItemAtIndexPath(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, ui::IndexPath) {
    return gfx::Size{cellSide, cellSide};
}

std::optional<double> ExpressionPreviewController::collectionView_layout_minimumLineSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, std::size_t) {
    return StickerGridLayout::lineSpacing;
}

std::optional<double>
ExpressionPreviewController::collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, std::size_t) {
    return StickerGridLayout::spacing(screenWidth());
}

std::optional<gfx::EdgeInsets> ExpressionPreviewController::collectionView_layout_insetForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, std::size_t) {
    double s = StickerGridLayout::spacing(screenWidth());
    return gfx::EdgeInsets{edgeInset, s, edgeInset, s};
}
