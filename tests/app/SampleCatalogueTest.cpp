#include "app/ExpressionDataManager.h"
#include "platform/core/Bundle.h"
#include "platform/core/Path.h"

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
        EXPECT_NE(pack->name(), pack->folderName()) << "display name missing from Localizable.strings";
        ASSERT_GE(pack->count(), 12u);
        EXPECT_GE(pack->previewIndex(), 0);
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(pack->count()); ++i) {
            auto bytes = pack->imageDataAtIndex(i);
            ASSERT_TRUE(bytes);
            std::string_view head = bytes->view().substr(0, 8);
            bool gif = head.substr(0, 6) == "GIF89a" || head.substr(0, 6) == "GIF87a";
            bool png = head == "\x89PNG\r\n\x1a\n";
            bool jpeg = head.substr(0, 3) == "\xff\xd8\xff";
            EXPECT_TRUE(gif || png || jpeg) << *pack->imagePathAtIndex(i);
            EXPECT_EQ(pack->isGifAtIndex(i), gif) << *pack->imagePathAtIndex(i);
            (gif ? gifs : stills) += 1;
        }
    }
    EXPECT_GT(gifs, 0);
    EXPECT_GT(stills, 0);
}
