#pragma once

#include "app/AppDelegate.h"
#include "app/ExpressionDataManager.h"
#include "app/ExpressionShareView.h"
#include "app/ShareManager.h"
#include "platform/core/FileManager.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Settings.h"
#include "platform/services/qq/Peer.h"
#include "platform/services/wechat/Peer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "share/TovoShareSDK.h"
#include "tests/app/AppResources.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"

#include <string>
#include <vector>

// The app's delegate without its launch work (script patching, statistics, the prompts): what
// the share road needs of it is its window and its forwarding of the chat apps' URLs.
class PanelAppDelegate : public AppDelegate {
public:
    bool application_didFinishLaunchingWithOptions(ui::Application&, const LaunchOptions&) override {
        return true;
    }
};

// A launched application whose window shows an empty screen, a bundle with the share panel's
// images and texts, the packs' sample stickers and settings of test accounts (neither chat app
// installed), and no share coordinator, facade or chat-app state left from elsewhere.
class SharePanelFixture : public testing_support::ApplicationTestEnvironment {
protected:
    static constexpr const char* qqAppId = "1234567890";
    static constexpr const char* weChatAppId = "wx0123456789abcdef";

    SharePanelFixture() {
        startFresh();
        copySharePanelResources(bundle);
        for (const char* sticker : {"1.gif", "2.png", "4.jpg"})
            bundle.write(std::string("表情包/笑脸/") + sticker,
                         appResource(std::string("表情包/笑脸/") + sticker));
        writeSettings({});

        delegate->setWindow(window);
        window->setRootViewController(root);
        application.setDelegate(delegate);
        application.finishLaunching(std::nullopt);
    }
    ~SharePanelFixture() override {
        startFresh();
        core::Settings::reload();
    }

    static void startFresh() {
        ShareManager::resetForTesting();
        ExpressionDataManager::resetForTesting(); // where a share records the recent list
        TovoShareSDK::destroyed();
        qq::Peer::resetForTesting();
        wechat::Peer::resetForTesting();
    }

    // Test accounts, plus whatever the test adds (the chat apps' "installed" switches).
    void writeSettings(core::Value::Dictionary extra) {
        core::Value::Dictionary settings{{"QQAppID", qqAppId},
                                         {"QQAppKey", "TestKey0123456789"},
                                         {"WeChatAppID", weChatAppId},
                                         {"WeChatAppSecret", "0123456789abcdef0123456789abcdef"}};
        for (auto& [key, value] : extra)
            settings[key] = value;
        core::PropertyList::writeFile(bundle / "Settings.plist", core::Value(settings));
        core::Settings::reload();
    }

    std::string sticker(const std::string& file) const { return bundle / ("表情包/笑脸/" + file); }
    core::Data bytesOf(const std::string& file) const {
        return core::FileManager::readFile(sticker(file)).value();
    }

    // A new panel over the host (the window unless told), shown with the sticker.
    std::shared_ptr<ExpressionShareView> show(const std::string& path,
                                              std::shared_ptr<ui::View> host = nullptr) {
        if (!host)
            host = window;
        auto panel = ExpressionShareView::initWithFrame(host->bounds());
        panel->showInView_imagePath(host, path);
        return panel;
    }
    // Shown and settled: every button has risen and takes taps.
    std::shared_ptr<ExpressionShareView> open(const std::string& path) {
        auto panel = show(path);
        advance(openDuration);
        return panel;
    }
    static std::shared_ptr<ShareButton> button(const ExpressionShareView& panel, ShareType type) {
        for (auto& button : panel.shareButtons())
            if (button->type() == type)
                return button;
        return nullptr;
    }

    // The copy toasts on the window, back to front.
    std::vector<std::shared_ptr<ui::Label>> toasts() const {
        std::vector<std::shared_ptr<ui::Label>> found;
        for (auto& view : window->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->text() == "复制成功")
                found.push_back(label);
        return found;
    }

    // The last button's spring ends at 0.56 s.
    static constexpr double openDuration = 0.6;

    ui::Application& application = ui::Application::sharedApplication();
    std::shared_ptr<PanelAppDelegate> delegate = std::make_shared<PanelAppDelegate>();
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};
