/*
 * Drives the settings screen that SettingsScreensFixture pushes onto the navigation shell: its
 * two-section table, the localized row titles, the colour of each row's container while pressed,
 * and what tapping each row does. Cells are reached through cellInSection, and their parts by view
 * tag: 1 is the container in the content view, 2 the icon and 3 the title inside it. Time is moved
 * on with advance, so pushes, pops and deferred work finish before the checks that follow.
 */
#include "app/SettingViewController.h"

#include "platform/core/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "tests/app/SettingsScreensFixture.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <gtest/gtest.h>

namespace {

// Container colours while a row is highlighted and while it is not; the press test compares
// against these exact values.
const gfx::Color pressed = gfx::Color::rgb255(217, 219, 196);
const gfx::Color released = gfx::Color::rgb255(249, 250, 236);

// Returns null for a null cell, so callers can chain on a row that has no cell.
std::shared_ptr<ui::View> container(const std::shared_ptr<ui::TableViewCell>& cell) {
    return cell ? cell->contentView()->viewWithTag(1) : nullptr;
}

} // namespace

using SettingViewControllerTest = SettingsScreensFixture;

TEST_F(SettingViewControllerTest, TwoRowsEachInItsSectionRatingFirstWithoutSeparators) {
    ASSERT_NE(settings, nullptr);
    auto table = settings->tableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->dataSource().get(), static_cast<ui::TableViewDataSource*>(settings.get()));
    EXPECT_EQ(table->delegate().get(), static_cast<ui::TableViewDelegate*>(settings.get()));
    EXPECT_EQ(table->separatorStyle(), ui::TableViewSeparatorStyle::None);
    // The rating row sits alone in section 0 and the feedback row alone in section 1.
    ASSERT_EQ(table->numberOfSections(), 2u);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1u);
    // 15-point headers and half-point footers around the rows.
    gfx::Rect first = table->rectForRowAtIndexPath({0, 0});
    gfx::Rect second = table->rectForRowAtIndexPath({1, 0});
    EXPECT_EQ(first.minY(), 15);
    // The second row starts after the first row's 0.5-point footer and the second section's
    // 15-point header: for a first row spanning 15 to 15+h, it starts at 15+h+0.5+15.
    EXPECT_EQ(second.minY(), first.maxY() + 0.5 + 15);

    struct Row {
        const char* icon;
        const char* title;
    };
    // Indexed by section; the titles are the string-table keys, shown as they stand when the test
    // bundle's table maps them to themselves or lacks them.
    const Row rows[] = {{"setting_img_star", "给我们评分"}, {"setting_img_feedback", "意见反馈"}};
    for (std::size_t section = 0; section < 2; ++section) {
        SCOPED_TRACE(section);
        auto cell = cellInSection(section);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->reuseIdentifier(), "SettingCell");
        EXPECT_EQ(cell->backgroundColor(), gfx::Color::clear());
        EXPECT_EQ(cell->contentView()->backgroundColor(), gfx::Color::clear());
        auto box = container(cell);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->frame(), cell->contentView()->bounds());
        auto icon = std::dynamic_pointer_cast<ui::ImageView>(box->viewWithTag(2));
        auto title = std::dynamic_pointer_cast<ui::Label>(box->viewWithTag(3));
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(title, nullptr);
        auto expected = gfx::Image::named(rows[section].icon, 2);
        ASSERT_NE(icon->image(), nullptr);
        EXPECT_EQ(icon->image()->size(), expected->size());
        // Besides the size, one sample pixel at (20, 20) shows that the icon is the named image
        // and not just an image of the same size.
        EXPECT_EQ(icon->image()->pixelAt(20, 20), expected->pixelAt(20, 20));
        EXPECT_EQ(title->text(), rows[section].title);
        // Both inside the row, side by side.
        EXPECT_LE(icon->frame().maxX(), title->frame().minX());
        EXPECT_LE(title->frame().maxX(), box->bounds().width());
    }
}

TEST_F(SettingViewControllerTest, TitlesComeFromTheStringTableOrShowTheirKeys) {
    struct Case {
        const char* table;
        const char* rating;
        const char* feedback;
    };
    // The first table translates both keys; the second holds only an unrelated key, so each row's
    // title falls back to its key.
    const Case cases[] = {
        {"\"给我们评分\" = \"Rate us\";\n\"意见反馈\" = \"Feedback\";\n", "Rate us", "Feedback"},
        {"\"other\" = \"x\";\n", "给我们评分", "意见反馈"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rating);
        bundle.write("Localizable.strings", c.table);
        core::Bundle::main().setResourcePath(bundle.path()); // forgets the table read before
        // A freshly pushed screen builds its cells again, so they read the table just written.
        settings = pushSettings();
        auto title = [&](std::size_t section) {
            auto label =
                std::dynamic_pointer_cast<ui::Label>(container(cellInSection(section))->viewWithTag(3));
            // A missing label yields a text that matches neither expected title, so the case fails
            // with a readable value.
            return label ? label->text() : "(none)";
        };
        EXPECT_EQ(title(0), c.rating);
        EXPECT_EQ(title(1), c.feedback);
    }
}

TEST_F(SettingViewControllerTest, PressingARowRecoloursItsContainerAndLettingGoRestoresIt) {
    auto cell = cellInSection(0);
    ASSERT_NE(cell, nullptr);
    // Until its first highlight the container keeps the scene's colour.
    EXPECT_EQ(container(cell)->backgroundColor(), released);

    struct Case {
        const char* name;
        std::function<void(testing_support::TouchDriver&)> letGo;
    };
    const Case cases[] = {
        {"lifted", [](testing_support::TouchDriver& finger) { finger.up(); }},
        {"dragged off",
         [&](testing_support::TouchDriver& finger) {
             auto start = testing_support::TouchDriver::centerInRoot(*cell);
             // Moving 30 points down takes the finger off the row, and the container returns to
             // the released colour before the finger lifts.
             finger.move({start.x, start.y + 30});
             EXPECT_EQ(container(cell)->backgroundColor(), released);
             finger.up();
         }},
        {"cancelled", [](testing_support::TouchDriver& finger) { finger.cancel(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TouchDriver finger(*window);
        finger.down(*cell);
        EXPECT_EQ(container(cell)->backgroundColor(), pressed);
        EXPECT_TRUE(cell->isHighlighted());
        c.letGo(finger);
        EXPECT_EQ(container(cell)->backgroundColor(), released);
        EXPECT_FALSE(cell->isHighlighted());
        // Lets work queued by the release run before the next case presses the same cell again.
        advance(0);
    }

    // A row without a cell on screen, or a cell without its container, is let be.
    auto table = settings->tableView();
    // Section 7 has no cell on screen; highlighting and unhighlighting it must leave every row
    // alone.
    settings->tableView_didHighlightRowAtIndexPath(*table, {7, 0});
    settings->tableView_didUnhighlightRowAtIndexPath(*table, {7, 0});
    // A cell built outside the table has no container with tag 1; highlighting and laying it out
    // keep the highlighted flag set.
    auto bare = std::make_shared<SettingViewCell>("SettingCell");
    bare->setHighlighted(true);
    bare->layoutSubviews();
    EXPECT_TRUE(bare->isHighlighted());
}

TEST_F(SettingViewControllerTest, TheRatingRowIsDeselectedAndOpensTheStorePageOnALaterTurn) {
    auto& application = ui::Application::sharedApplication();
    testing_support::tap(*cellInSection(0));
    // The row is deselected at once, but the store page opens only after the current turn, and the
    // settings screen stays on top.
    EXPECT_EQ(settings->tableView()->indexPathForSelectedRow(), std::nullopt);
    EXPECT_TRUE(application.openedURLs().empty());
    advance(0);
    EXPECT_EQ(application.openedURLs(), std::vector<std::string>{appStoreURL});
    EXPECT_EQ(shell->topViewController(), settings);
}

TEST_F(SettingViewControllerTest, TheFeedbackRowPushesANewFeedbackHostEachTime) {
    std::shared_ptr<ui::ViewController> first;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        testing_support::tap(*cellInSection(1));
        EXPECT_EQ(settings->tableView()->indexPathForSelectedRow(), std::nullopt);
        // The push is animated; advance(1) lets the slide end before the top screen is read.
        EXPECT_TRUE(shell->isTransitioning()); // animated
        advance(1);
        auto host = std::dynamic_pointer_cast<FeedBackViewController>(shell->topViewController());
        ASSERT_NE(host, nullptr);
        // Each tap builds a new host instead of reusing the previous one, and each host keeps the
        // storyboard it came from.
        EXPECT_NE(host, first);
        first = host;
        EXPECT_EQ(host->storyboard(), storyboard);
        // Popping without animation returns the settings screen to the top at once for the next
        // tap.
        shell->popViewControllerAnimated(false);
    }
    EXPECT_TRUE(ui::Application::sharedApplication().openedURLs().empty());
}

TEST_F(SettingViewControllerTest, EachScreensBarShowsItsTitleAndItsBackButtonPopsItAnimated) {
    testing_support::tap(*cellInSection(1));
    advance(1);
    auto host = std::dynamic_pointer_cast<FeedBackViewController>(shell->topViewController());
    ASSERT_NE(host, nullptr);
    auto bar = shell->navigationBar();

    struct Step {
        std::shared_ptr<ui::ViewController> screen;
        const char* title;
        std::shared_ptr<ui::ViewController> below;
    };
    // The feedback host is popped first, back to settings, then settings back to the shell's root
    // screen.
    const Step steps[] = {{host, "意见反馈", settings}, {settings, "设置", shell->viewControllers().front()}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        // Only the top screen's item is on the bar, its back button at the left.
        ASSERT_EQ(bar->topItem(), step.screen->navigationItem());
        EXPECT_EQ(bar->topItem()->title(), step.title);
        auto back = backButtonOf(*step.screen);
        ASSERT_NE(back, nullptr);
        // The back button's frame, converted into bar coordinates, must end left of the bar's
        // centre.
        EXPECT_LT(back->convertRectToView(back->bounds(), bar.get()).maxX(), bar->bounds().midX());

        testing_support::tap(*back);
        EXPECT_TRUE(shell->isTransitioning());
        advance(1);
        EXPECT_EQ(shell->topViewController(), step.below);
        EXPECT_EQ(bar->topItem(), step.below->navigationItem());
        // Once popped, the screen's item is off the bar, so its back button has no view there.
        EXPECT_EQ(backButtonOf(*step.screen), nullptr);
    }
    // Only the root screen remains after both pops.
    EXPECT_EQ(shell->viewControllers().size(), 1u);
}
