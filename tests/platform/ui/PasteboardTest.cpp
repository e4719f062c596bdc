/*
 * Checks the general pasteboard: setting bytes under one type replaces all contents, items keep
 * several typed forms, every change reaches the change handler with the new change count, and
 * image types map to MIME types and back.
 */
#include "platform/ui/Pasteboard.h"

#include "tests/fixtures/ui/ApplicationTestEnvironment.h"

#include <gtest/gtest.h>

using PasteboardTest = testing_support::ApplicationTestEnvironment;

TEST_F(PasteboardTest, BytesSetUnderATypeReplaceEverythingAndReadBackUnderThatTypeOnly) {
    auto& pasteboard = ui::Pasteboard::generalPasteboard();
    // Nothing is stored under the GIF type before the first set.
    EXPECT_EQ(pasteboard.dataForPasteboardType(ui::kUTTypeGIF), std::nullopt);

    auto png = core::Data::fromString("\x89PNG...");
    auto gif = core::Data::fromString("GIF89a...");
    pasteboard.setData_forPasteboardType(png, "public.png");
    // Each set replaces all contents, so the PNG set just before is gone.
    pasteboard.setData_forPasteboardType(gif, ui::kUTTypeGIF);
    EXPECT_EQ(pasteboard.dataForPasteboardType(ui::kUTTypeGIF), gif);
    EXPECT_EQ(pasteboard.dataForPasteboardType("public.png"), std::nullopt);
    EXPECT_EQ(pasteboard.pasteboardTypes(), std::vector<std::string>{ui::kUTTypeGIF});

    // Empty bytes are contents too.
    pasteboard.setData_forPasteboardType(core::Data(), ui::kUTTypeGIF);
    EXPECT_EQ(pasteboard.dataForPasteboardType(ui::kUTTypeGIF), core::Data());
    pasteboard.clear();
    EXPECT_TRUE(pasteboard.pasteboardTypes().empty());
}

TEST_F(PasteboardTest, ItemsCarrySeveralFormsAndReadingLooksAtTheFirstItem) {
    auto& pasteboard = ui::Pasteboard::generalPasteboard();
    auto gif = core::Data::fromString("GIF89a...");
    auto png = core::Data::fromString("\x89PNG...");
    auto jpeg = core::Data::fromString("\xff\xd8\xff...");
    // Three items: the first repeats the GIF type, the second is empty and the third holds only
    // JPEG.
    pasteboard.setItems({{{ui::kUTTypeGIF, gif}, {ui::kUTTypePNG, png}, {ui::kUTTypeGIF, jpeg}},
                         {},
                         {{ui::kUTTypeJPEG, jpeg}}});
    // The empty item is left out, and so is the first item's second GIF.
    ASSERT_EQ(pasteboard.numberOfItems(), 2u);
    EXPECT_EQ(pasteboard.items()[0], (ui::PasteboardItem{{ui::kUTTypeGIF, gif}, {ui::kUTTypePNG, png}}));
    // pasteboardTypes lists the first item's types in their order; reads look only at that item.
    EXPECT_EQ(pasteboard.pasteboardTypes(), (std::vector<std::string>{ui::kUTTypeGIF, ui::kUTTypePNG}));
    EXPECT_EQ(pasteboard.dataForPasteboardType(ui::kUTTypeGIF), gif);
    EXPECT_EQ(pasteboard.dataForPasteboardType(ui::kUTTypePNG), png);
    EXPECT_EQ(pasteboard.dataForPasteboardType(ui::kUTTypeJPEG), std::nullopt); // second item only

    // Bytes under one type make one item of one form, replacing all the items.
    pasteboard.setData_forPasteboardType(png, ui::kUTTypeGIF);
    // One item with one form, now PNG bytes under the GIF type.
    EXPECT_EQ(pasteboard.items(), (std::vector<ui::PasteboardItem>{{{ui::kUTTypeGIF, png}}}));
}

TEST_F(PasteboardTest, EveryChangeIsToldWithItsCountAndTheImageTypesMapToMIMETypes) {
    auto& pasteboard = ui::Pasteboard::generalPasteboard();
    std::vector<std::pair<std::size_t, std::uint64_t>> told;
    // The handler receives the items after the change and the new change count.
    pasteboard.setChangeHandler([&](const std::vector<ui::PasteboardItem>& items, std::uint64_t count) {
        // The pasteboard is readable (not locked) from the handler.
        EXPECT_EQ(pasteboard.changeCount(), count);
        told.emplace_back(items.size(), count);
    });
    std::uint64_t start = pasteboard.changeCount();
    pasteboard.setData_forPasteboardType(core::Data::fromString("a"), ui::kUTTypeGIF);
    pasteboard.setItems({});
    // Each change raises the count by one, including setItems({}), which leaves no items.
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::uint64_t>>{{1, start + 1}, {0, start + 2}}));

    struct Case {
        const std::string& type;
        const char* mime;
    };
    for (auto c : {Case{ui::kUTTypeGIF, "image/gif"}, Case{ui::kUTTypePNG, "image/png"},
                   Case{ui::kUTTypeJPEG, "image/jpeg"}}) {
        EXPECT_EQ(ui::Pasteboard::mimeTypeForPasteboardType(c.type), c.mime);
        EXPECT_EQ(ui::Pasteboard::pasteboardTypeForMimeType(c.mime), c.type);
    }
    // MIME lookup ignores case.
    EXPECT_EQ(ui::Pasteboard::pasteboardTypeForMimeType("IMAGE/PNG"), ui::kUTTypePNG);
    // A type or MIME type without an image mapping gives nullopt both ways.
    EXPECT_EQ(ui::Pasteboard::mimeTypeForPasteboardType("public.utf8-plain-text"), std::nullopt);
    EXPECT_EQ(ui::Pasteboard::pasteboardTypeForMimeType("text/plain"), std::nullopt);
}
