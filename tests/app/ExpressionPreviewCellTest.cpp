/*
 * Tests ExpressionPreviewCell on its own, wired to two image views as the prototype does it. The
 * tests check that a still is decoded at a scale that puts its longer side at the cell's width,
 * and that each set-up shows only the view for its kind, clears the other view and rounds and
 * clips both. They also check that missing or broken bytes clear whatever was shown before.
 */
#include "app/ExpressionPreviewCell.h"

#include "platform/gfx/AnimatedImage.h"
#include "tests/app/GridScreensFixture.h"

#include <gtest/gtest.h>

namespace {

// A 60 x 60 cell with its two image views, as the prototype makes it.
struct Cell {
    // The 60-point width is what the decoded still's scale is measured against.
    std::shared_ptr<ExpressionPreviewCell> cell =
        std::make_shared<ExpressionPreviewCell>(gfx::Rect{0, 0, 60, 60});
    std::shared_ptr<ui::ImageView> still = std::make_shared<ui::ImageView>();
    std::shared_ptr<ui::ImageView> animated = std::make_shared<ui::ImageView>();
    Cell() {
        cell->contentView()->addSubview(still);
        cell->contentView()->addSubview(animated);
        // The cell draws through these two views, so both must be set before any image data
        // arrives.
        cell->setStaticImageView(still);
        cell->setAnimateImageView(animated);
    }
};

} // namespace

class ExpressionPreviewCellTest : public GridScreensFixture {};

TEST_F(ExpressionPreviewCellTest, AStillStickerIsDecodedWithItsLongerSideAtTheCellsWidth) {
    struct Case {
        int width, height;
        double scale;
        gfx::Size points;
    };
    const Case cases[] = {
        {240, 120, 4, {60, 30}}, {120, 240, 4, {30, 60}}, {60, 60, 1, {60, 60}}, {30, 20, 0.5, {60, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Cell made;
        made.cell->setImageData_isGif(png(c.width, c.height), false);
        auto image = made.still->image();
        ASSERT_TRUE(image);
        EXPECT_DOUBLE_EQ(image->scale(), c.scale);
        EXPECT_EQ(image->size(), c.points);
        // The pixel width stays that of the file; only the scale changes the size in points.
        EXPECT_EQ(image->pixelWidth(), c.width);
    }
}

TEST_F(ExpressionPreviewCellTest, AReusedCellShowsOnlyTheViewOfItsNewStickerRoundedAtEverySetUp) {
    Cell made;
    auto& cell = *made.cell;
    struct Step {
        bool isGif;
    };
    // The steps alternate, so each set-up switches the cell to the other kind.
    for (Step step : {Step{false}, Step{true}, Step{false}, Step{true}}) {
        SCOPED_TRACE(step.isGif ? "GIF" : "still");
        cell.setImageData_isGif(step.isGif ? sampleGif() : png(120, 120), step.isGif);
        EXPECT_EQ(made.still->isHidden(), step.isGif);
        EXPECT_EQ(made.animated->isHidden(), !step.isGif);
        EXPECT_EQ(made.still->image() != nullptr, !step.isGif);
        EXPECT_EQ(made.animated->animatedImage() != nullptr, step.isGif);
        // The hidden view is cleared of both kinds of image.
        auto& hidden = step.isGif ? made.still : made.animated;
        EXPECT_EQ(hidden->displayedImage(), nullptr);
        for (auto& view : {made.still, made.animated}) {
            EXPECT_EQ(view->layer().cornerRadius(), 8);
            EXPECT_TRUE(view->clipsToBounds());
        }
        // Undoing the rounding and clipping after each check shows that the next set-up restores
        // both.
        made.still->layer().setCornerRadius(0); // each set-up rounds them again
        made.animated->setClipsToBounds(false);
    }
    // The last step was a GIF, so the sample's 12 frames are shown.
    EXPECT_EQ(made.animated->animatedImage()->frameCount(), 12u);
}

TEST_F(ExpressionPreviewCellTest, MissingOrBrokenBytesShowNothing) {
    struct Case {
        const char* what;
        std::optional<core::Data> bytes;
        bool isGif;
    };
    const Case cases[] = {{"no bytes, still", std::nullopt, false},
                          {"no bytes, GIF", std::nullopt, true},
                          {"not an image", core::Data::fromString("not an image"), false},
                          {"a PNG named .gif", png(10, 10), true},
                          {"a cut GIF", core::Data(sampleGif().bytes(), 20), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cell made;
        // Something is shown first, so the test proves that a failed set-up clears the earlier
        // image.
        made.cell->setImageData_isGif(png(60, 60), false); // something shown before
        made.cell->setImageData_isGif(c.bytes, c.isGif);
        EXPECT_EQ(made.still->displayedImage(), nullptr);
        EXPECT_EQ(made.animated->displayedImage(), nullptr);
        // The hidden view still follows the isGif flag even when nothing decodes.
        EXPECT_EQ(made.animated->isHidden(), !c.isGif);
    }
}
