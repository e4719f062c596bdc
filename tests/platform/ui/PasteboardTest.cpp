#include "platform/ui/Pasteboard.h"

#include "tests/fixtures/ui/ApplicationTestEnvironment.h"

#include <gtest/gtest.h>

using PasteboardTest = testing_support::ApplicationTestEnvironment;

TEST_F(PasteboardTest, BytesSetUnderATypeReplaceEverythingAndReadBackUnderThatTypeOnly) {
    auto& pasteboard = ui::Pasteboard::generalPasteboard();
    EXPECT_EQ(pasteboard.dataForPasteboardType(ui::kUTTypeGIF), std::nullopt);

    auto png = core::Data::fromString("\x89PNG...");
    auto gif = core::Data::fromString("GIF89a...");
    pasteboard.setData_forPasteboardType(png, "public.png");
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
