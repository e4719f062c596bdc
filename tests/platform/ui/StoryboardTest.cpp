/*
 * Checks that a Storyboard builds view controllers from scene factories registered by name. Each
 * instantiation runs the factory again and tags the result with the board. The controller's view
 * loader makes its view only when the view is first used. The fixture registers a Plain scene that
 * counts its builds, and a Shell scene, the initial one, that wraps a freshly instantiated Plain
 * in a NavigationController. Later tests add scenes and per-scene cell prototypes, then load views
 * to check that collection and table views inside a scene can dequeue that scene's prototypes from
 * viewDidLoad onwards.
 */
#include "platform/ui/Storyboard.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"

#include <gtest/gtest.h>

class StoryboardTest : public testing_support::ApplicationTestEnvironment {
protected:
    StoryboardTest() {
        // Each run of this factory bumps built, so tests can count the Plain controllers made.
        // Registering only stores the factory, so built is 0 until something is instantiated.
        storyboard->registerScene("Plain", [this](ui::Storyboard&) {
            ++built;
            auto controller = std::make_shared<ui::ViewController>();
            controller->setTitle("Plain");
            // The scene's views are made when the screen first needs them.
            controller->setViewLoader([](ui::ViewController&) {
                auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 100, 100});
                view->addSubview(std::make_shared<ui::View>());
                return view;
            });
            return controller;
        });
        // The factory receives the board itself, so one scene can instantiate another. Here
        // Shell's root is a fresh Plain controller, which raises built by one.
        storyboard->registerScene("Shell", [](ui::Storyboard& board) {
            return std::make_shared<ui::NavigationController>(
                board.instantiateViewControllerWithIdentifier("Plain"));
        });
        // instantiateInitialViewController builds this scene. A board with no initial scene yields
        // nullptr.
        storyboard->setInitialScene("Shell");
    }

    // Controllers hand back this same shared pointer from storyboard(), which the tests compare
    // directly.
    std::shared_ptr<ui::Storyboard> storyboard = std::make_shared<ui::Storyboard>();
    int built = 0;
};

// Two calls run the Plain factory twice, giving two distinct controllers and built == 2.
TEST_F(StoryboardTest, EachInstantiationMakesANewControllerThatKnowsItsStoryboard) {
    auto first = storyboard->instantiateViewControllerWithIdentifier("Plain");
    auto second = storyboard->instantiateViewControllerWithIdentifier("Plain");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(first->storyboard(), storyboard);
    EXPECT_EQ(first->title(), "Plain");
    // isViewLoaded is checked before view() because view() itself runs the loader; the loader's
    // view then shows its one subview.
    EXPECT_FALSE(first->isViewLoaded());
    EXPECT_EQ(first->view()->subviews().size(), 1u);
}

// Shell instantiates Plain through the same board, so the nested controller is tagged with the
// storyboard too, and the navigation stack holds exactly that one controller.
TEST_F(StoryboardTest, TheInitialSceneMayBuildOnOtherScenes) {
    auto initial =
        std::dynamic_pointer_cast<ui::NavigationController>(storyboard->instantiateInitialViewController());
    ASSERT_NE(initial, nullptr);
    ASSERT_EQ(initial->viewControllers().size(), 1u);
    EXPECT_EQ(initial->topViewController()->title(), "Plain");
    EXPECT_EQ(initial->topViewController()->storyboard(), storyboard);
}

// Missing has no factory, so instantiation yields nullptr and hasScene is false. Registering Plain
// again with a factory that returns nullptr replaces the counting one: the result is nullptr and
// built stays 0, because the fixture's factory never runs.
TEST_F(StoryboardTest, UnknownScenesGiveNothingAndALaterRegistrationReplacesAnEarlierOne) {
    EXPECT_EQ(storyboard->instantiateViewControllerWithIdentifier("Missing"), nullptr);
    EXPECT_FALSE(storyboard->hasScene("Missing"));
    storyboard->registerScene("Plain", [](ui::Storyboard&) { return nullptr; });
    EXPECT_EQ(storyboard->instantiateViewControllerWithIdentifier("Plain"), nullptr);
    EXPECT_EQ(built, 0);

    // A fresh board has no initial scene set, so asking for the initial controller gives nullptr.
    auto empty = std::make_shared<ui::Storyboard>();
    EXPECT_EQ(empty->instantiateInitialViewController(), nullptr);
}

// Grid dequeues a Sticker in viewDidLoad, so the dequeue succeeds only if the prototype is already
// on the collection view when loading finishes. The collection view sits one container below the
// top view and still receives it.
TEST_F(StoryboardTest, AScenesCollectionViewsHaveItsCellPrototypesBeforeTheScreenLoads) {
    class Sticker : public ui::CollectionViewCell {};
    // A screen that dequeues a cell as soon as its view has loaded.
    class Grid : public ui::ViewController {
    public:
        void viewDidLoad() override {
            ui::ViewController::viewDidLoad();
            cell = collectionView->dequeueReusableCellWithReuseIdentifier_forIndexPath("Sticker", {0, 0});
        }
        // Set by the view loader, not the constructor, so it stays null until the view loads.
        std::shared_ptr<ui::CollectionView> collectionView;
        std::shared_ptr<ui::CollectionViewCell> cell;
    };
    // Both scenes share one factory. Only the prototype registration below tells them apart.
    for (const char* scene : {"Pack", "Recent"}) {
        storyboard->registerScene(scene, [](ui::Storyboard&) {
            auto grid = std::make_shared<Grid>();
            grid->setViewLoader([](ui::ViewController& owner) {
                auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
                auto container = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
                // The loader is set on the Grid built just above, so the owner it receives is cast
                // back to Grid to store the collection view.
                static_cast<Grid&>(owner).collectionView =
                    std::make_shared<ui::CollectionView>(container->frame());
                container->addSubview(static_cast<Grid&>(owner).collectionView);
                view->addSubview(container);
                return view;
            });
            return grid;
        });
    }
    // Registered after the scene and before instantiation. The factory takes no argument, yet the
    // dequeued cell reports Sticker as its reuseIdentifier, so the identifier comes from the
    // registration.
    storyboard->registerCellPrototype("Pack", "Sticker", [] { return std::make_shared<Sticker>(); });

    auto pack = std::static_pointer_cast<Grid>(storyboard->instantiateViewControllerWithIdentifier("Pack"));
    pack->loadViewIfNeeded();
    EXPECT_NE(std::dynamic_pointer_cast<Sticker>(pack->cell), nullptr);
    EXPECT_EQ(pack->cell->reuseIdentifier(), "Sticker");

    // Prototypes belong to their scene.
    auto recent =
        std::static_pointer_cast<Grid>(storyboard->instantiateViewControllerWithIdentifier("Recent"));
    // Recent has no prototype, so its dequeue yields no Sticker, and the environment's log records
    // the missing registration.
    recent->loadViewIfNeeded();
    EXPECT_EQ(std::dynamic_pointer_cast<Sticker>(recent->cell), nullptr);
    EXPECT_TRUE(log.contains("CollectionView: no cell registered for the reuse identifier Sticker"));
}

// One scene registers two prototypes under the same identifier Cell. One factory takes the reuse
// identifier and makes a table cell; the other takes nothing and makes a collection cell. The
// table gets the Row and the grid gets the Tile, so the second registration does not replace the
// first.
TEST_F(StoryboardTest, AScenesTableViewsHaveItsTableCellPrototypesAndItsCollectionViewsTheirOwn) {
    class Row : public ui::TableViewCell {
    public:
        using TableViewCell::TableViewCell;
    };
    class Tile : public ui::CollectionViewCell {};
    // A screen with a table and a grid, which dequeues from both as soon as its view has loaded.
    class Both : public ui::ViewController {
    public:
        void viewDidLoad() override {
            ui::ViewController::viewDidLoad();
            row = tableView->dequeueReusableCellWithIdentifier_forIndexPath("Cell", {0, 0});
            tile = collectionView->dequeueReusableCellWithReuseIdentifier_forIndexPath("Cell", {0, 0});
        }
        // Unlike Grid's, both views exist from construction, and the loader only places them: the
        // table one container deep, the grid directly under the top view.
        std::shared_ptr<ui::TableView> tableView = std::make_shared<ui::TableView>(gfx::Rect{0, 0, 375, 300});
        std::shared_ptr<ui::CollectionView> collectionView =
            std::make_shared<ui::CollectionView>(gfx::Rect{0, 300, 375, 300});
        std::shared_ptr<ui::TableViewCell> row;
        std::shared_ptr<ui::CollectionViewCell> tile;
    };
    for (const char* scene : {"Settings", "Other"}) {
        storyboard->registerScene(scene, [](ui::Storyboard&) {
            auto both = std::make_shared<Both>();
            both->setViewLoader([](ui::ViewController& owner) {
                auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
                auto container = std::make_shared<ui::View>(view->bounds());
                container->addSubview(static_cast<Both&>(owner).tableView);
                view->addSubview(container);
                view->addSubview(static_cast<Both&>(owner).collectionView);
                return view;
            });
            return both;
        });
    }
    // Row inherits TableViewCell's constructor, so this factory receives the identifier Cell and
    // passes it on.
    storyboard->registerCellPrototype("Settings", "Cell", [](const std::string& reuseIdentifier) {
        return std::make_shared<Row>(reuseIdentifier);
    });
    storyboard->registerCellPrototype("Settings", "Cell", [] { return std::make_shared<Tile>(); });

    auto settings =
        std::static_pointer_cast<Both>(storyboard->instantiateViewControllerWithIdentifier("Settings"));
    settings->loadViewIfNeeded();
    EXPECT_NE(std::dynamic_pointer_cast<Row>(settings->row), nullptr);
    EXPECT_EQ(settings->row->reuseIdentifier(), "Cell");
    EXPECT_NE(std::dynamic_pointer_cast<Tile>(settings->tile), nullptr);

    // The other scene has none: a plain table cell, and no cell from the grid.
    auto other = std::static_pointer_cast<Both>(storyboard->instantiateViewControllerWithIdentifier("Other"));
    other->loadViewIfNeeded();
    EXPECT_EQ(std::dynamic_pointer_cast<Row>(other->row), nullptr);
    // row is dereferenced here, so the table's dequeue is expected to give a cell even with no
    // prototype or factory for Cell.
    EXPECT_EQ(other->row->reuseIdentifier(), "Cell");
    EXPECT_EQ(std::dynamic_pointer_cast<Tile>(other->tile), nullptr);
}
