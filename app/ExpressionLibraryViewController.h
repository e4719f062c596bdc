#pragma once

#include "app/ExpressionDataManager.h"
#include "app/StickerGridLayout.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>

// The library screen (scene "ExpressionLibraryViewController"): every pack of the catalogue in
// list order, each as its preview sticker and display name ("ExpressionLibraryCell"). Its
// loading builds the catalogue. A tap pushes a new pack screen for that pack on the navigation
// controller of the screen (or of the screen it is hosted in).
class ExpressionLibraryViewController : public ui::ViewController,
                                        public ui::CollectionViewDataSource,
                                        public StickerGridLayout {
public:
    // 60 x 80 cells (preview and title), 25 points above the first row and below the last.
    ExpressionLibraryViewController() : StickerGridLayout(80, 25) {}

    static constexpr const char* cellIdentifier = "ExpressionLibraryCell";

    // Takes the catalogue's pack list and reloads the grid, and again when a long list arrives.
    void viewDidLoad() override;

    std::size_t collectionView_numberOfItemsInSection(ui::CollectionView& collectionView,
                                                      std::size_t section) override;
    std::shared_ptr<ui::CollectionViewCell>
    collectionView_cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                          ui::IndexPath indexPath) override;
    void collectionView_didSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                 ui::IndexPath indexPath) override;

    // The scene's outlet, not owned.
    std::shared_ptr<ui::CollectionView> collectionView() const { return m_collectionView.lock(); }
    void setCollectionView(const std::shared_ptr<ui::CollectionView>& view) { m_collectionView = view; }
    // The catalogue's own pack list, not owned.
    std::shared_ptr<ExpressionDataManager::PackList> allExpressions() const {
        return m_allExpressions.lock();
    }
    void setAllExpressions(const std::shared_ptr<ExpressionDataManager::PackList>& packs) {
        m_allExpressions = packs;
    }

private:
    std::shared_ptr<LocalExpressionInfo> packAt(ui::IndexPath indexPath) const;

    std::weak_ptr<ui::CollectionView> m_collectionView;
    std::weak_ptr<ExpressionDataManager::PackList> m_allExpressions;
};
