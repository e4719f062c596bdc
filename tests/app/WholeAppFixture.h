#pragma once

#include "app/AppDelegate.h"
#include "app/FeedBackViewController.h"
#include "app/SettingViewController.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "tests/app/MainScreenFixture.h"

#include <filesystem>

// The whole app as the platform starts it: the real storyboard and AppDelegate, the shipped
// bundle (its packs, images, texts and settings, with WeChat standing in as installed) and a
// temporary home, on the virtual clock. A first run unless the test says otherwise.
class WholeAppFixture : public MainScreenFixture {
protected:
    WholeAppFixture() {
        std::filesystem::copy(STICKERS_RESOURCES_DIR, bundle.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        auto shipped = core::PropertyList::readFile(bundle / "Settings.plist");
        auto settings =
            shipped && shipped->asDictionary() ? *shipped->asDictionary() : core::Value::Dictionary{};
        settings["WeChatInstalled"] = core::Value(true);
        testing_support::writeSettings(bundle, settings);
        wechat::Peer::resetForTesting();
        firstRun();
    }
    ~WholeAppFixture() override { quit(); }

    // Launches the app on the home's state, as a new process would find it.
    void launch() {
        useShippedCatalogue();
        ASSERT_TRUE(
            ui::startApplication(makeMainStoryboard(), [] { return std::make_shared<AppDelegate>(); }));
        m_window = application().delegate()->window();
        shell = std::dynamic_pointer_cast<ui::NavigationController>(m_window->rootViewController());
        ASSERT_NE(shell, nullptr);
        main = std::dynamic_pointer_cast<MainViewController>(shell->viewControllers().front());
        ASSERT_NE(main, nullptr);
        advance(0);
    }
    // Ends the run and forgets everything a process keeps in memory.
    void quit() {
        if (!m_window)
            return;
        application().terminate();
        m_window->setRootViewController(nullptr);
        m_window.reset();
        shell.reset();
        main.reset();
        application().resetForTesting();
        resetShared();
        startFresh();
        ui::Pasteboard::generalPasteboard().setItems({});
    }

    void useShippedCatalogue() {
        ExpressionDataManager fresh;
        auto catalogue = ExpressionDataManager::sharedInstance();
        catalogue->setExpFolderPath(fresh.expFolderPath());
        catalogue->setInstalledExps(fresh.installedExps());
        catalogue->setRecentExps(fresh.recentExps());
    }

    static ui::Application& application() { return ui::Application::sharedApplication(); }
    const std::shared_ptr<ui::Window>& appWindow() const { return m_window; }

    // Touches through the window, as a finger does.
    void tapAt(gfx::Point point) {
        auto& touches = m_window->touchDispatcher();
        touches.touchDown(point, clock->now());
        advance(0.05);
        touches.touchUp(point, clock->now());
        advance(0);
    }
    void tapOn(const ui::View& view) { tapAt(view.convertPointToView(view.bounds().center(), nullptr)); }
    void drag(gfx::Point from, gfx::Point to, int moves = 10) {
        auto& touches = m_window->touchDispatcher();
        touches.touchDown(from, clock->now());
        for (int i = 1; i <= moves; ++i) {
            advance(1.0 / 60);
            double t = static_cast<double>(i) / moves;
            touches.touchMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, clock->now());
        }
        touches.touchUp(to, clock->now());
        advance(0);
    }

    // The copy toasts in the window.
    std::vector<std::shared_ptr<ui::Label>> toastsInWindow() const {
        std::vector<std::shared_ptr<ui::Label>> found;
        for (auto& view : m_window->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(view))
                found.push_back(label);
        return found;
    }
    std::vector<std::shared_ptr<ExpressionShareView>> panelsInWindow() const {
        std::vector<std::shared_ptr<ExpressionShareView>> found;
        for (auto& view : m_window->subviews())
            if (auto panel = std::dynamic_pointer_cast<ExpressionShareView>(view))
                found.push_back(panel);
        return found;
    }

    std::shared_ptr<MainViewController> main;

private:
    std::shared_ptr<ui::Window> m_window;
};
