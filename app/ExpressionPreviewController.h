#pragma once

#include "app/LocalExpressionInfo.h"
#include "app/StickerGridLayout.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class BarButtonItem;
}

// The pack screen (scene "ExpressionPreviewController"): the stickers of one pack in a grid of
// "ExpressionPreviewCell" cells, each read from disk and decoded at every set-up. A tap opens
// the share panel over the whole window with the sticker's path. The library screen sets the
// pack before pushing the screen; the navigation bar shows the pack's display name as its title
// and the scene's back button.
class ExpressionPreviewController : public ui::ViewController,
                                    public ui::CollectionViewDataSource,
                                    public StickerGridLayout {
public:
    // 60 x 60 cells, 20 points above the first row and below the last.
    ExpressionPreviewController() : StickerGridLayout(60, 20) {}

    static constexpr const char* cellIdentifier = "ExpressionPreviewCell";

    void viewDidLoad() override;

    std::size_t collectionView_numberOfItemsInSection(ui::CollectionView& collectionView,
                                                      std::size_t section) override;
    std::shared_ptr<ui::CollectionViewCell>
    collectionView_cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                          ui::IndexPath indexPath) override;
    void collectionView_didSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                 ui::IndexPath indexPath) override;

    // Pops the screen, animated (the back button's action).
    void onBackButtonClicked(ui::BarButtonItem& sender);
    // The share panel over the prompt manager's window with the sticker. Nothing opens without
    // a path or before the manager has a window.
    void p_showShareView(const std::optional<std::string>& path);

    // The pack shown; the catalogue owns it.
    std::shared_ptr<LocalExpressionInfo> expInfo() const { return m_expInfo.lock(); }
    void setExpInfo(const std::shared_ptr<LocalExpressionInfo>& expInfo) { m_expInfo = expInfo; }

private:
    std::weak_ptr<LocalExpressionInfo> m_expInfo;
};
