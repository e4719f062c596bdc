/*
 * Checks how the navigation bar presents navigation items. It covers where the buttons and the
 * title label or title view are laid out, how they are drawn and tinted, how items switch and
 * cross-fade on pushes, pops and the back swipe, and how taps reach item actions. The fixture
 * shows a navigation controller whose root is titled "Root" and keeps its bar. Views are found in
 * the bar with findLabel and viewForBarButtonItem, compared in bar coordinates through inBar, and
 * measured for visibility with shown, which multiplies alphas up to the bar.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using gfx::Rect;

namespace {

// Button edges are expected this far inside the bar's sides.
constexpr double margin = ui::NavigationBar::margin;
constexpr double duration = ui::NavigationController::transitionDuration;

// A solid view of the given size at the origin, red unless another colour is given.
std::shared_ptr<ui::View> box(gfx::Size size, gfx::Color colour = gfx::Color::rgba(1, 0, 0)) {
    auto view = std::make_shared<ui::View>(Rect{0, 0, size.width, size.height});
    view->setBackgroundColor(colour);
    return view;
}

// An item whose custom view is a red box of that size.
std::shared_ptr<ui::BarButtonItem> customItem(gfx::Size size) {
    return std::make_shared<ui::BarButtonItem>(box(size));
}

// Remembers the items that sent it their action.
struct Tapped {
    // Keeps the sender's address, so tests compare items by identity.
    void action(ui::BarButtonItem& sender) { senders.push_back(&sender); }
    std::vector<const ui::BarButtonItem*> senders;
};

// The first label under the view showing the text, depth first.
std::shared_ptr<ui::Label> findLabel(const std::shared_ptr<ui::View>& view, const std::string& text) {
    // Checks the view itself before its subviews, so the outermost match is returned.
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->text() == text)
        return label;
    for (const auto& subview : view->subviews()) {
        if (auto found = findLabel(subview, text))
            return found;
    }
    return nullptr;
}

} // namespace

// A navigation controller on screen, its root titled "Root".
class NavigationItemTest : public testing_support::ApplicationTestEnvironment {
protected:
    NavigationItemTest() {
        // The title is set before the window shows the controller, so the bar shows it from the
        // start.
        root->setTitle("Root");
        window = showInWindow(navigation);
        bar = navigation->navigationBar();
    }

    // A plain screen with no logging; only its title and navigation item matter here.
    static std::shared_ptr<ui::ViewController> screen(const std::string& title) {
        auto screen = std::make_shared<ui::ViewController>();
        screen->setTitle(title);
        return screen;
    }

    Rect inBar(const std::shared_ptr<ui::View>& view) const {
        // The view's own bounds converted into the bar's coordinates, so frames compare the same
        // however deeply the bar nests them.
        return view->convertRectToView(view->bounds(), bar.get());
    }

    // How much of the view shows: its alpha times that of everything up to the bar, as drawn now.
    double shown(const std::shared_ptr<ui::View>& view) const {
        // A view that is null or no longer inside the bar counts as not shown, so a removed label
        // reads 0.
        if (!view || !view->isDescendantOfView(*bar))
            return 0;
        double alpha = 1;
        // A hidden view on the way up zeroes the product. Presentation alpha follows any fade in
        // flight: a label at 1 inside a container at 0.4 gives 0.4.
        for (auto v = view; v && v != bar; v = v->superview())
            alpha *= v->isHidden() ? 0 : v->presentationAlpha();
        return alpha;
    }

    double titleShown(const std::string& title) const { return shown(findLabel(bar, title)); }

    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>(root);
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationBar> bar;
};

TEST_F(NavigationItemTest, TheBarShowsTheTopItemWithItsButtonsAtTheEdgesAndTheTitleCentredClearOfThem) {
    Rect area = bar->bounds();
    ASSERT_EQ(area.height(), ui::NavigationBar::height);
    // Parts a case leaves empty are not set. A titleMinX of -1 means the title is only checked to
    // be centred at its natural width.
    struct Case {
        const char* name;
        std::optional<gfx::Size> left, right, titleView;
        std::string title;
        // Where the title (label or view) lies across the bar.
        double titleMinX, titleWidth;
    };
    // The cases write the margin as 8. The wide left item ends at 8 + 150 = 158, so the title view
    // starts at 166. The long title fills the room between the items: on a bar 375 wide that is
    // 375 - 106 - 76 = 193.
    const Case cases[] = {
        {"a title alone", {}, {}, {}, "Title", -1, -1},
        {"a title view at its own size", gfx::Size{60, 30}, gfx::Size{44, 44}, gfx::Size{122, 30}, "Title",
         (area.width() - 122) / 2, 122},
        // A wide left item pushes the title right of the middle, clear of it.
        {"a title view beside a wide item",
         gfx::Size{150, 30},
         {},
         gfx::Size{122, 30},
         "Title",
         8 + 150 + 8,
         122},
        // Too wide for the room between the items: narrowed to that room.
        {"a long title",
         gfx::Size{60, 30},
         gfx::Size{90, 20},
         {},
         std::string(60, 'W'),
         8 + 60 + 8,
         area.width() - 8 - 90 - 8 - (8 + 60 + 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pushed = screen(c.title);
        auto item = pushed->navigationItem();
        if (c.left)
            item->setLeftBarButtonItem(customItem(*c.left));
        if (c.right)
            item->setRightBarButtonItem(customItem(*c.right));
        if (c.titleView)
            item->setTitleView(box(*c.titleView, gfx::Color::rgba(0, 0, 1)));
        navigation->pushViewController_animated(pushed, false);
        // Lays out the bar before its subviews are measured.
        window->layoutIfNeeded();
        ASSERT_EQ(bar->topItem(), item);

        if (c.left) {
            auto left = bar->viewForBarButtonItem(*item->leftBarButtonItem());
            ASSERT_NE(left, nullptr);
            // The left item sits at the margin, centred on the bar's height.
            EXPECT_EQ(inBar(left),
                      (Rect{margin, (area.height() - c.left->height) / 2, c.left->width, c.left->height}));
        }
        if (c.right) {
            auto right = bar->viewForBarButtonItem(*item->rightBarButtonItem());
            ASSERT_NE(right, nullptr);
            // The right item's right edge sits at the margin from the bar's right side, and the
            // item is centred vertically.
            EXPECT_EQ(inBar(right),
                      (Rect{area.width() - margin - c.right->width, (area.height() - c.right->height) / 2,
                            c.right->width, c.right->height}));
        }
        if (c.titleView) {
            Rect title = inBar(item->titleView());
            EXPECT_DOUBLE_EQ(title.minX(), c.titleMinX);
            EXPECT_DOUBLE_EQ(title.width(), c.titleWidth);
            EXPECT_DOUBLE_EQ(title.midY(), area.midY());
            EXPECT_EQ(titleShown(c.title), 0) << "the title view takes the title's place";
        } else {
            auto label = findLabel(bar, c.title);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->font(), ui::Font::boldSystemFont(17));
            EXPECT_EQ(label->textColor(), ui::NavigationBar::titleColor);
            Rect title = inBar(label);
            if (c.titleMinX < 0) {
                EXPECT_DOUBLE_EQ(title.midX(), area.midX());
                EXPECT_DOUBLE_EQ(title.width(), label->sizeThatFits({}).width);
            } else {
                EXPECT_DOUBLE_EQ(title.minX(), c.titleMinX);
                EXPECT_DOUBLE_EQ(title.width(), c.titleWidth);
            }
            EXPECT_DOUBLE_EQ(title.midY(), area.midY());
        }
        // Popped without animation so the next case starts from the root.
        navigation->popViewControllerAnimated(false);
    }
}

TEST_F(NavigationItemTest, TheBarDrawsTheTitleAndTheItemsWhereTheyAre) {
    // The title and button text are not Latin; the checks below only look for ink, not for glyph
    // shapes.
    auto pushed = screen("设置");
    auto item = pushed->navigationItem();
    auto back = std::make_shared<ui::BarButtonItem>("‹ 返回");
    item->setLeftBarButtonItem(back);
    const gfx::Color green = gfx::Color::rgba(0, 0.8, 0);
    item->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(box({30, 30}, green)));
    navigation->pushViewController_animated(pushed, false);
    window->displayIfNeeded();
    testing_support::PixelReader pixels(window->renderer().image());
    // Writes the image out to be looked at by hand; nothing is asserted on it.
    pixels.saveForInspection("navigation-items");

    // The bar's rect in window coordinates, where the rendered pixels lie.
    Rect area = bar->convertRectToView(bar->bounds(), nullptr);
    const gfx::Color barColour = gfx::Color::white(0.97);
    // The title's button at the left in the tint colour, centred on the bar's height.
    Rect backInk = pixels.inkBounds({area.minX(), area.minY(), area.width() / 3, area.height()}, barColour);
    ASSERT_FALSE(backInk.isEmpty());
    EXPECT_NEAR(backInk.minX(), margin, 2);
    EXPECT_NEAR(backInk.midY(), area.midY(), 3);
    EXPECT_GT(pixels.count(backInk, ui::NavigationBar::defaultTintColor), 10);
    // The custom view at the right edge.
    EXPECT_TRUE(pixels.shows({area.maxX() - margin - 15, area.midY()}, green));
    EXPECT_FALSE(pixels.shows({area.maxX() - margin + 2, area.midY()}, green));
    // The title in the middle, dark.
    Rect titleInk =
        pixels.inkBounds({area.width() / 3, area.minY(), area.width() / 3, area.height()}, barColour);
    ASSERT_FALSE(titleInk.isEmpty());
    EXPECT_NEAR(titleInk.midX(), area.midX(), 2);
    EXPECT_NEAR(titleInk.midY(), area.midY(), 3);
    EXPECT_GT(pixels.count(titleInk, ui::NavigationBar::titleColor, 40), 10);
}

// The bar's tint colours the titles of the buttons it makes, those shown now and those it makes
// later, and leaves custom views alone.
TEST_F(NavigationItemTest, TheTintColoursTheBarsOwnButtonsNowAndLater) {
    // Null when the item's view is not a Button, as with a custom view.
    auto titleColour = [&](const ui::BarButtonItem& item, ui::ControlState state) {
        auto button = std::dynamic_pointer_cast<ui::Button>(bar->viewForBarButtonItem(item));
        return button ? button->titleColorForState(state) : std::nullopt;
    };
    const gfx::Color olive = gfx::Color::rgb255(120, 110, 68);
    auto shownItem = std::make_shared<ui::BarButtonItem>("Shown");
    root->navigationItem()->setLeftBarButtonItem(shownItem);
    auto custom = customItem({40, 30});
    root->navigationItem()->setRightBarButtonItem(custom);
    // Before any tint is set, the bar's own buttons use the default tint.
    EXPECT_EQ(titleColour(*shownItem, ui::ControlState::Normal), ui::NavigationBar::defaultTintColor);

    bar->setTintColor(olive);
    EXPECT_EQ(titleColour(*shownItem, ui::ControlState::Normal), olive);
    // The highlighted title is the tint at 0.4 alpha.
    EXPECT_EQ(titleColour(*shownItem, ui::ControlState::Highlighted), olive.withAlpha(0.4));
    // The bar hands back the custom view itself rather than a button of its own.
    EXPECT_EQ(bar->viewForBarButtonItem(*custom), custom->customView());

    auto pushed = screen("Pushed");
    auto later = std::make_shared<ui::BarButtonItem>("Later");
    pushed->navigationItem()->setLeftBarButtonItem(later);
    navigation->pushViewController_animated(pushed, false);
    EXPECT_EQ(titleColour(*later, ui::ControlState::Normal), olive);
}

TEST_F(NavigationItemTest, ItemsSwitchWithPushesAndPopsAnimatedOrNot) {
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "not animated");
        auto b = screen("B");
        auto c = screen("C");
        auto bButton = customItem({40, 30});
        b->navigationItem()->setLeftBarButtonItem(bButton);
        navigation->pushViewController_animated(b, animated);
        navigation->pushViewController_animated(c, animated); // follows B's move when animated
        // Three durations let both animated pushes finish, the second after the first.
        advance(3 * duration);
        EXPECT_EQ(bar->topItem(), c->navigationItem());
        // Only the top item's title shows.
        EXPECT_EQ(titleShown("C"), 1);
        EXPECT_EQ(titleShown("B"), 0);
        EXPECT_EQ(bButton->customView()->superview(), nullptr); // B's views have left the bar

        navigation->popViewControllerAnimated(animated);
        advance(duration);
        EXPECT_EQ(bar->topItem(), b->navigationItem());
        EXPECT_EQ(titleShown("B"), 1);
        EXPECT_EQ(titleShown("C"), 0);
        // Popping back to B puts its custom view back in the bar, fully shown.
        EXPECT_EQ(shown(bButton->customView()), 1);

        navigation->popViewControllerAnimated(animated);
        advance(duration);
        EXPECT_EQ(bar->topItem(), root->navigationItem());
        EXPECT_EQ(titleShown("Root"), 1);
        // Back at the root, B's custom view is out of the bar again.
        EXPECT_EQ(bButton->customView()->superview(), nullptr);
    }
}

TEST_F(NavigationItemTest, AnAnimatedMoveCrossFadesTheItemsAndOnlyTheIncomingOneTakesTouches) {
    auto pushed = screen("Pushed");
    auto tapped = std::make_shared<Tapped>();
    auto rootButton = std::make_shared<ui::BarButtonItem>("Root's");
    // The target is held by shared pointer, and the action receives the item that sent it.
    rootButton->setTarget_action(tapped, &Tapped::action);
    root->navigationItem()->setLeftBarButtonItem(rootButton);

    navigation->pushViewController_animated(pushed, true);
    EXPECT_EQ(bar->topItem(), pushed->navigationItem()); // the item coming in
    // At the start of the move, the incoming title is unseen and the outgoing one is fully shown.
    EXPECT_NEAR(titleShown("Pushed"), 0, 0.01);
    EXPECT_NEAR(titleShown("Root"), 1, 0.01);
    advance(duration / 2);
    double in = titleShown("Pushed"), out = titleShown("Root");
    EXPECT_GT(in, 0.2);
    EXPECT_LT(in, 0.8);
    // At the midpoint the two titles' alphas sum to 1.
    EXPECT_NEAR(in + out, 1, 0.01);
    // The leaving screen's button shows but no longer acts.
    auto leavingButton = bar->viewForBarButtonItem(*rootButton);
    ASSERT_NE(leavingButton, nullptr);
    // A tap on the leaving button must not reach its action.
    testing_support::tap(*leavingButton);
    advance(duration);
    EXPECT_TRUE(tapped->senders.empty());
    EXPECT_EQ(titleShown("Pushed"), 1);
    // Once the move ends, the outgoing title's label is gone from the bar.
    EXPECT_EQ(findLabel(bar, "Root"), nullptr);

    // Back again: the root's button acts once more.
    navigation->popViewControllerAnimated(true);
    advance(duration / 2);
    EXPECT_GT(titleShown("Root"), 0.2);
    // Halfway back, both titles are partly shown.
    EXPECT_GT(titleShown("Pushed"), 0.2);
    advance(duration);
    // After the pop ends, the root's button is live again and reports itself as the sender.
    testing_support::tap(*bar->viewForBarButtonItem(*rootButton));
    EXPECT_EQ(tapped->senders, std::vector<const ui::BarButtonItem*>{rootButton.get()});
}

TEST_F(NavigationItemTest, TheBackSwipeFadesTheItemsWithTheFingerAndKeepsTheOldItemWhenLetGoEarly) {
    auto pushed = screen("Pushed");
    navigation->pushViewController_animated(pushed, false);
    double width = window->bounds().width();
    struct Case {
        const char* name;
        double share;
        std::shared_ptr<ui::ViewController> after;
    };
    // A swipe to 0.3 is released before half the width and undone; one to 0.7 passes half and
    // pops.
    const Case cases[] = {{"let go early", 0.3, pushed}, {"past half the width", 0.7, root}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TouchDriver finger(*window);
        finger.down({5, 300});
        finger.move({40, 300});
        finger.move({5 + width * c.share, 300});
        // The items follow the finger.
        double progress = pushed->view()->frame().x() / width;
        // The root's title shows by the progress, and the pushed one by 1 - progress.
        EXPECT_NEAR(titleShown("Root"), progress, 0.01);
        EXPECT_NEAR(titleShown("Pushed"), 1 - progress, 0.01);
        finger.up();
        advance(duration);
        EXPECT_EQ(navigation->topViewController(), c.after);
        EXPECT_EQ(bar->topItem(), c.after->navigationItem());
        // Whichever screen ends on top has its title fully shown.
        EXPECT_EQ(titleShown(*c.after->title()), 1);
        EXPECT_EQ(bar->subviews().size(), 1u); // the other item has left the bar
    }
}

TEST_F(NavigationItemTest, ChangesToTheTopItemShowOnTheBarAtOnce) {
    auto item = root->navigationItem();
    // Setting the controller's title sets its item's title, and the bar picks that up.
    root->setTitle("Renamed");
    EXPECT_EQ(item->title(), "Renamed");
    window->layoutIfNeeded();
    auto label = findLabel(bar, "Renamed");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(findLabel(bar, "Root"), nullptr);
    // The new label is centred at its natural width.
    EXPECT_DOUBLE_EQ(inBar(label).midX(), bar->bounds().midX());
    EXPECT_DOUBLE_EQ(inBar(label).width(), label->sizeThatFits({}).width);

    // Items come and go; a title view takes the title's place and gives it back.
    auto right = customItem({50, 30});
    item->setRightBarButtonItem(right);
    auto titleView = box({100, 30});
    item->setTitleView(titleView);
    window->layoutIfNeeded();
    // The right item ends at the margin from the bar's right side, and the title view is centred.
    EXPECT_EQ(inBar(right->customView()).maxX(), bar->bounds().maxX() - margin);
    EXPECT_DOUBLE_EQ(inBar(titleView).midX(), bar->bounds().midX());
    // The label found earlier now reads 0, either hidden or removed while the title view holds its
    // place.
    EXPECT_EQ(shown(label), 0);

    item->setRightBarButtonItem(nullptr);
    item->setTitleView(nullptr);
    // Clearing the item and the title view takes their views out of the bar and brings the title
    // back.
    EXPECT_EQ(right->customView()->superview(), nullptr);
    EXPECT_EQ(titleView->superview(), nullptr);
    EXPECT_EQ(titleShown("Renamed"), 1);

    // A screen that is not on top changes nothing on the bar.
    auto pushed = screen("Pushed");
    navigation->pushViewController_animated(pushed, false);
    root->setTitle("Hidden");
    // The root is not on top, so its new title appears nowhere in the bar until the pop brings it
    // back.
    EXPECT_EQ(findLabel(bar, "Hidden"), nullptr);
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(titleShown("Hidden"), 1);
}

TEST_F(NavigationItemTest, ATapOnABarButtonReachesItsAction) {
    auto tapped = std::make_shared<Tapped>();
    auto titled = std::make_shared<ui::BarButtonItem>("Done");
    titled->setTarget_action(tapped, &Tapped::action);
    // The identifier set on the item is carried over to the button the bar makes for it, as
    // checked below.
    titled->setAccessibilityIdentifier("done");
    auto custom = std::make_shared<ui::Button>();
    custom->setTitle("Own", ui::ControlState::Normal);
    int customTaps = 0;
    struct Counter {
        int* count;
        void action() { ++*count; }
    };
    auto counter = std::make_shared<Counter>(Counter{&customTaps});
    // The custom button's own target fires on touch-up-inside, apart from any item action.
    custom->addTarget(counter, &Counter::action, ui::ControlEvents::TouchUpInside);
    root->navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(custom));
    root->navigationItem()->setRightBarButtonItem(titled);
    window->layoutIfNeeded();

    // Found by a tap at its place in the window, through the bar.
    auto button = bar->viewForBarButtonItem(*titled);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibilityIdentifier(), "done");
    // The tap is made at the button's centre in window coordinates, so it goes through the
    // window's hit testing and the bar.
    testing_support::tapAt(*window, testing_support::TouchDriver::centerInRoot(*button));
    // The item's action receives the item itself, not the button.
    EXPECT_EQ(tapped->senders, std::vector<const ui::BarButtonItem*>{titled.get()});
    // A custom view sized to fit (it was made without a size) handles its own touches.
    EXPECT_GT(custom->bounds().width(), 0);
    testing_support::tapAt(*window, testing_support::TouchDriver::centerInRoot(*custom));
    EXPECT_EQ(customTaps, 1);

    // A target that has gone is skipped.
    tapped.reset();
    testing_support::tapAt(*window, testing_support::TouchDriver::centerInRoot(*button));
}
