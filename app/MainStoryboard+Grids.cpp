/*
 * Registers the three grid scenes (the pack library, one pack's preview and the recent stickers),
 * each with its cell prototype under the same scene name. A scene's factory makes the screen, and
 * its view loader builds a page-coloured GridScreenView holding a grid whose data source and
 * delegate are the screen itself. The recent screen also gets an EmptyStateView filling the same
 * area. GridScreenView gives every child one frame, moved below the bars only when the screen sits
 * directly in a navigation controller.
 */
#include "app/ExpressionLibraryViewController.h"
#include "app/ExpressionPackageCell.h"
#include "app/ExpressionPreviewCell.h"
#include "app/ExpressionPreviewController.h"
#include "app/MainStoryboard.h"
#include "app/RecentExpressionViewController.h"
#include "platform/core/Bundle.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

// The status bar and the navigation bar lie over the top of a pushed screen.
constexpr double barsHeight = 20 + ui::NavigationBar::height;

// The app's colours (as the settings screen's): a warm light page, lighter tiles, dark grey text.
const gfx::Color pageColor = gfx::Color::rgb255(236, 237, 229);
const gfx::Color tileColor = gfx::Color::rgb255(249, 250, 236);
const gfx::Color textColor = gfx::Color::rgb255(68, 68, 68);
// Lighter than textColor, for the second line of the recent screen's empty state.
const gfx::Color hintColor = gfx::Color::rgb255(153, 153, 148);

// A grid screen's view: its content (the grid, and the recent screen's empty state) fills it, or
// the part of it below the bars when the screen is a navigation controller's own, pushed onto
// it. Hosted in another screen's container it fills the container.
class GridScreenView : public ui::View {
public:
    using View::View;

    // Runs on each layout pass, so the bar offset follows where the screen sits now, not where it
    // was built.
    void layoutSubviews() override {
        gfx::Rect area = bounds();
        double top = 0;
        // With no owning controller, or one whose parent is not a navigation controller, top stays
        // 0 and the content fills the whole view.
        auto screen = std::dynamic_pointer_cast<ui::ViewController>(viewController());
        if (screen && std::dynamic_pointer_cast<ui::NavigationController>(screen->parentViewController()))
            top = std::min(barsHeight, area.height());
        // Every child gets the same frame, so on the recent screen the empty state and the grid
        // cover exactly the same area.
        for (auto& content : subviews())
            content->setFrame({0, top, area.width(), area.height() - top});
    }
};

// The recent screen's empty state: two lines of text a little above the middle.
class EmptyStateView : public ui::View {
public:
    // Keeps the labels only to lay them out; the caller adds them as subviews separately.
    EmptyStateView(std::shared_ptr<ui::Label> title, std::shared_ptr<ui::Label> hint)
        : m_title(std::move(title)), m_hint(std::move(hint)) {}

    void layoutSubviews() override {
        gfx::Rect area = bounds();
        constexpr double margin = 20, titleHeight = 24, hintHeight = 20, between = 8;
        // The two lines and the 8-point gap make a 52-point block centred on 40% of the height.
        // For example, 500 points tall gives top 200 − 26 = 174, the title at 174–198 and the hint
        // at 206–226; short views clamp top at 0.
        double top = std::max(0.0, area.height() * 0.4 - (titleHeight + between + hintHeight) / 2);
        // A width of 320 points gives 280-point lines after the two 20-point margins; a view
        // narrower than 40 points gives width 0.
        double width = std::max(0.0, area.width() - 2 * margin);
        m_title->setFrame({margin, top, width, titleHeight});
        m_hint->setFrame({margin, top + titleHeight + between, width, hintHeight});
    }

private:
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::Label> m_hint;
};

// One line of centred text in the system font at the given size; used for the package cell's title
// and both empty-state lines.
std::shared_ptr<ui::Label> centredLabel(const std::string& text, double size, gfx::Color colour) {
    auto label = std::make_shared<ui::Label>();
    label->setText(text);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(colour);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(1);
    return label;
}

// A sticker on a rounded tile, fitted to it whatever its shape.
std::shared_ptr<ui::ImageView> makeTile() {
    auto tile = std::make_shared<ui::ImageView>();
    tile->setContentMode(ui::ContentMode::ScaleAspectFit);
    tile->setBackgroundColor(tileColor);
    return tile;
}

// Two tiles, one for a still sticker and one for an animated one, are added in that order and
// handed to the cell; this code sets no frames for them.
std::shared_ptr<ui::CollectionViewCell> makePreviewCell() {
    auto cell = std::make_shared<ExpressionPreviewCell>();
    auto still = makeTile();
    auto animated = makeTile();
    cell->contentView()->addSubview(still);
    cell->contentView()->addSubview(animated);
    cell->setStaticImageView(still);
    cell->setAnimateImageView(animated);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> makePackageCell() {
    // The same two tiles as the preview cell plus a size-12 title label that starts empty.
    auto cell = std::make_shared<ExpressionPackageCell>();
    auto still = makeTile();
    auto animated = makeTile();
    auto title = centredLabel("", 12, textColor);
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>>{still, animated, title})
        cell->contentView()->addSubview(view);
    cell->setStaticImageView(still);
    cell->setAnimateImageView(animated);
    cell->setTitleLabel(title);
    return cell;
}

// A grid on the page colour, its cells scrolled clear of the screen's edges.
std::shared_ptr<ui::CollectionView> makeGrid() {
    auto grid = std::make_shared<ui::CollectionView>();
    grid->setBackgroundColor(pageColor);
    return grid;
}

std::shared_ptr<GridScreenView> makeScreenView() {
    // Starts at the main screen's size so layout has real bounds before the screen's owner resizes
    // the view.
    auto view = std::make_shared<GridScreenView>(ui::Screen::main().bounds());
    view->setBackgroundColor(pageColor);
    return view;
}

// The grid's data source and delegate are the screen itself.
template <class Screen> void connect(ui::CollectionView& grid, Screen& screen) {
    // shared_from_this needs the screen to be held by a shared pointer already, which the
    // factories' make_shared gives; the static casts need Screen to derive from both the data
    // source and the delegate interfaces.
    auto self = std::static_pointer_cast<Screen>(screen.shared_from_this());
    grid.setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    grid.setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
}

} // namespace

// The preview and recent scenes register the same preview-cell factory under one reuse identifier,
// each keyed by its own scene name.
void registerGridScenes(ui::Storyboard& storyboard) {
    storyboard.registerScene("ExpressionLibraryViewController", [](ui::Storyboard&) {
        auto library = std::make_shared<ExpressionLibraryViewController>();
        library->setViewLoader([](ui::ViewController& owner) {
            // The owner is the screen this loader was set on, so the cast matches the type the
            // factory made.
            auto& screen = static_cast<ExpressionLibraryViewController&>(owner);
            auto view = makeScreenView();
            auto grid = makeGrid();
            connect(*grid, screen);
            view->addSubview(grid);
            screen.setCollectionView(grid);
            return view;
        });
        return library;
    });
    storyboard.registerCellPrototype("ExpressionLibraryViewController",
                                     ExpressionPackageCell::reuseIdentifier, &makePackageCell);

    storyboard.registerScene("ExpressionPreviewController", [](ui::Storyboard&) {
        auto preview = std::make_shared<ExpressionPreviewController>();
        // The title is the pack's, set as the view loads.
        preview->navigationItem()->setLeftBarButtonItem(makeBackButtonItem(preview));
        preview->setViewLoader([](ui::ViewController& owner) {
            auto& screen = static_cast<ExpressionPreviewController&>(owner);
            auto view = makeScreenView();
            auto grid = makeGrid();
            connect(*grid, screen);
            view->addSubview(grid);
            return view;
        });
        return preview;
    });
    storyboard.registerCellPrototype("ExpressionPreviewController", ExpressionPreviewCell::reuseIdentifier,
                                     &makePreviewCell);

    storyboard.registerScene("RecentExpressionViewController", [](ui::Storyboard&) {
        auto recent = std::make_shared<RecentExpressionViewController>();
        recent->setViewLoader([](ui::ViewController& owner) {
            auto& screen = static_cast<RecentExpressionViewController&>(owner);
            auto view = makeScreenView();
            auto& strings = core::Bundle::main();
            // The texts come from the string table by key, looked up once when the view loads.
            auto title = centredLabel(strings.localizedString("recent empty title", ""), 17, textColor);
            auto hint = centredLabel(strings.localizedString("recent empty hint", ""), 14, hintColor);
            auto empty = std::make_shared<EmptyStateView>(title, hint);
            empty->addSubview(title);
            empty->addSubview(hint);
            auto grid = makeGrid();
            connect(*grid, screen);
            // The empty state is added before the grid, and GridScreenView then gives both the
            // same frame.
            view->addSubview(empty);
            view->addSubview(grid);
            screen.setNoContentView(empty);
            screen.setCollectionView(grid);
            screen.setTipLabel1(title);
            screen.setTipLabel2(hint);
            return view;
        });
        return recent;
    });
    storyboard.registerCellPrototype("RecentExpressionViewController", ExpressionPreviewCell::reuseIdentifier,
                                     &makePreviewCell);
}
