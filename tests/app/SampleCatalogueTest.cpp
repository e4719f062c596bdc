/*
 * Reads the shipped sticker packs through ExpressionDataManager, with the bundle's resource path
 * set to the test resource directory first so the catalogue finds them. The first test checks each
 * pack's display name, sticker count and preview index, and checks that each sticker's bytes start
 * with a GIF, PNG or JPEG signature that agrees with the pack's own GIF flag. The second test
 * decodes every GIF frame and requires the outermost rows and columns of pixels to have a zero top
 * byte.
 */
#include "app/ExpressionDataManager.h"
#include "platform/core/Bundle.h"
#include "platform/core/Path.h"
#include "platform/gfx/AnimatedImage.h"
#include "platform/gfx/Image.h"

#include <gtest/gtest.h>

// The packs the app ships, read through the catalogue as the app reads them.
TEST(SampleCatalogueTest, ShippedPacksAreCompleteAndNamed) {
    core::Bundle::main().setResourcePath(STICKERS_RESOURCES_DIR);
    ExpressionDataManager catalogue;
    auto& packs = *catalogue.installedExps();
    ASSERT_GE(packs.size(), 4u);

    int gifs = 0, stills = 0;
    for (auto& pack : packs) {
        SCOPED_TRACE(pack->folderName());
        // A name equal to the folder name is taken to mean the string table has no entry for the
        // pack.
        EXPECT_NE(pack->name(), pack->folderName()) << "display name missing from Localizable.strings";
        ASSERT_GE(pack->count(), 12u);
        EXPECT_GE(pack->previewIndex(), 0);
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(pack->count()); ++i) {
            auto bytes = pack->imageDataAtIndex(i);
            ASSERT_TRUE(bytes);
            // A file shorter than eight bytes gives a shorter head, which no signature below
            // matches, so the expectation on the next lines fails.
            std::string_view head = bytes->view().substr(0, 8);
            bool gif = head.substr(0, 6) == "GIF89a" || head.substr(0, 6) == "GIF87a";
            bool png = head == "\x89PNG\r\n\x1a\n";
            bool jpeg = head.substr(0, 3) == "\xff\xd8\xff";
            EXPECT_TRUE(gif || png || jpeg) << *pack->imagePathAtIndex(i);
            EXPECT_EQ(pack->isGifAtIndex(i), gif) << *pack->imagePathAtIndex(i);
            (gif ? gifs : stills) += 1;
        }
    }
    // Both kinds must occur, so a catalogue that misread every flag one way still fails.
    EXPECT_GT(gifs, 0);
    EXPECT_GT(stills, 0);
}

// Every frame of every shipped animated sticker keeps clear of its canvas's edges: a motion that
// ran past them would show the sticker cut flat there.
TEST(SampleCatalogueTest, AnimatedStickersStayInsideTheirCanvas) {
    core::Bundle::main().setResourcePath(STICKERS_RESOURCES_DIR);
    ExpressionDataManager catalogue;
    int checked = 0;
    for (auto& pack : *catalogue.installedExps()) {
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(pack->count()); ++i) {
            if (!pack->isGifAtIndex(i))
                continue;
            SCOPED_TRACE(*pack->imagePathAtIndex(i));
            auto gif = gfx::AnimatedImage::withGifData(*pack->imageDataAtIndex(i));
            ASSERT_TRUE(gif);
            for (std::size_t f = 0; f < gif->frameCount(); ++f) {
                auto frame = gif->imageAtIndex(f);
                ASSERT_TRUE(frame);
                int w = frame->pixelWidth(), h = frame->pixelHeight();
                bool clear = true;
                // Top and bottom rows first, then left and right columns; once one pixel has a
                // non-zero top byte, the short-circuit skips the remaining reads.
                for (int x = 0; x < w; ++x)
                    clear = clear && frame->pixelAt(x, 0) >> 24 == 0 && frame->pixelAt(x, h - 1) >> 24 == 0;
                for (int y = 0; y < h; ++y)
                    clear = clear && frame->pixelAt(0, y) >> 24 == 0 && frame->pixelAt(w - 1, y) >> 24 == 0;
                EXPECT_TRUE(clear) << "frame " << f;
            }
            ++checked;
        }
    }
    // Fails if no pack flagged any sticker as a GIF, so the loop cannot pass by checking nothing.
    EXPECT_GT(checked, 0);
}
