#pragma once

#include "app/AlertGuideManager.h"
#include "app/ExpressionDataManager.h"
#include "app/ExpressionLibraryViewController.h"
#include "app/ExpressionPackageCell.h"
#include "app/ExpressionPreviewCell.h"
#include "app/ExpressionPreviewController.h"
#include "app/ExpressionShareView.h"
#include "app/ImageCache.h"
#include "app/MainStoryboard.h"
#include "app/RecentExpressionViewController.h"
#include "app/ShareManager.h"
#include "platform/core/FileManager.h"
#include "platform/core/PropertyList.h"
#include "platform/gfx/AnimatedImage.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/services/qq/Peer.h"
#include "platform/services/wechat/Peer.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/app/AppResources.h"
#include "tests/app/AppTestEnvironment.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The app's navigation shell on display, with the grid screens pushed onto it as the main
// screen will show them, the prompt manager holding the window, a bundle of test packs (made by
// each test) in the shared catalogue, the shipped share-panel images and texts, and an empty
// preview cache.
class GridScreensFixture : public AppTestEnvironment {
protected:
    GridScreensFixture() {
        copySharePanelResources(bundle);
        auto settings = testSettings();
        settings.emplace("QQAppID", "1234567890");
        settings.emplace("QQAppKey", "TestKey0123456789");
        settings.emplace("WeChatAppID", "wx0123456789abcdef");
        settings.emplace("WeChatAppSecret", "0123456789abcdef0123456789abcdef");
        testing_support::writeSettings(bundle, settings);
        startFresh();
    }
    ~GridScreensFixture() override {
        if (m_window)
            m_window->setRootViewController(nullptr);
        m_window.reset();
        startFresh();
    }

    static void startFresh() {
        qq::Peer::resetForTesting();
        wechat::Peer::resetForTesting();
    }

    // An animated sticker of the sample packs: 144 x 144, 12 frames, looping.
    static core::Data sampleGif() { return appResource("表情包/笑脸/1.gif"); }
    static constexpr std::size_t sampleGifFrameBytes =
        144 * 144 * 4 + gfx::AnimatedImage::kFrameOverheadBytes;
    // A still sticker of one colour.
    static core::Data png(int width, int height, std::uint32_t argb = 0xff3366cc) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, argb);
        return *gfx::ImageEncoder::png(*gfx::Image::fromPixels(width, height, std::move(pixels)));
    }

    struct Pack {
        std::string folder;
        std::vector<std::pair<std::string, core::Data>> files; // none: no folder at all
    };
    // Writes the packs folder (its list in this order) and makes it the shared catalogue, with
    // the recent list read from the home directory.
    void useCatalogue(const std::vector<Pack>& packs) {
        core::Value::Array list;
        bundle.mkdir("表情包");
        for (auto& pack : packs) {
            list.push_back(core::Value::Dictionary{{"name", pack.folder}});
            for (auto& [file, bytes] : pack.files)
                bundle.write("表情包/" + pack.folder + "/" + file, bytes);
        }
        core::PropertyList::writeFile(bundle / "表情包/info.plist", core::Value(list));
        useWrittenCatalogue();
    }
    // Makes the packs folder as it is the shared catalogue.
    void useWrittenCatalogue() {
        ExpressionDataManager fresh;
        auto catalogue = ExpressionDataManager::sharedInstance();
        catalogue->setExpFolderPath(fresh.expFolderPath());
        catalogue->setInstalledExps(fresh.installedExps());
        catalogue->setRecentExps(fresh.recentExps());
    }
    std::string stickerPath(const std::string& folder, const std::string& file) const {
        return bundle / ("表情包/" + folder + "/" + file);
    }

    // The shell on a screen of that size (and its scale: 3 from 414 points up), in a window the
    // prompt manager holds. Made again when called again.
    void startShell(double width = 375, double height = 667) {
        if (m_window)
            m_window->setRootViewController(nullptr);
        ui::Screen::main().setBounds({0, 0, width, height});
        ui::Screen::main().setScale(width >= 414 ? 3 : 2);
        storyboard = makeMainStoryboard();
        shell = std::dynamic_pointer_cast<ui::NavigationController>(
            storyboard->instantiateInitialViewController());
        m_window = showInWindow(shell);
        AlertGuideManager::sharedInstance()->setWindow(m_window);
    }
    const std::shared_ptr<ui::Window>& window() const { return m_window; }

    // A scene pushed onto the shell (started if it was not), its slide over.
    template <class Screen> std::shared_ptr<Screen> push(const char* scene) {
        if (!shell)
            startShell();
        auto screen =
            std::dynamic_pointer_cast<Screen>(storyboard->instantiateViewControllerWithIdentifier(scene));
        EXPECT_NE(screen, nullptr) << scene;
        if (!screen)
            return nullptr;
        shell->pushViewController_animated(screen, true);
        advance(1);
        return screen;
    }
    std::shared_ptr<ExpressionLibraryViewController> showLibrary() {
        return push<ExpressionLibraryViewController>("ExpressionLibraryViewController");
    }
    std::shared_ptr<RecentExpressionViewController> showRecent() {
        return push<RecentExpressionViewController>("RecentExpressionViewController");
    }

    // The grid of a screen: its one collection view.
    static std::shared_ptr<ui::CollectionView> gridOf(ui::ViewController& screen) {
        for (auto& view : screen.view()->subviews())
            if (auto grid = std::dynamic_pointer_cast<ui::CollectionView>(view))
                return grid;
        return nullptr;
    }
    template <class Cell> static std::shared_ptr<Cell> cellAt(ui::CollectionView& grid, std::size_t row) {
        return std::dynamic_pointer_cast<Cell>(grid.cellForItemAtIndexPath({0, row}));
    }

    // The share panels on the window, back to front.
    std::vector<std::shared_ptr<ExpressionShareView>> panels() const {
        std::vector<std::shared_ptr<ExpressionShareView>> found;
        if (m_window)
            for (auto& view : m_window->subviews())
                if (auto panel = std::dynamic_pointer_cast<ExpressionShareView>(view))
                    found.push_back(panel);
        return found;
    }
    // Copies the sticker of the open panel, as its copy button does, and lets the panel close.
    void copyFromPanel(ExpressionShareView& panel) {
        advance(0.6);
        for (auto& button : panel.shareButtons())
            if (button->type() == ShareTypeCopy)
                testing_support::tap(*button);
        advance(3);
    }

    std::shared_ptr<ui::Storyboard> storyboard;
    std::shared_ptr<ui::NavigationController> shell;

private:
    std::shared_ptr<ui::Window> m_window;
};
