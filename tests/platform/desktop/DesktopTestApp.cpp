// desktop_test_app: a tiny app on the desktop backend for the display tests. Two screens in a
// navigation controller (the second shown, so Escape has somewhere to go back to); on the second,
// a red "copy" square that puts the files named by DESKTOP_TEST_GIF and DESKTOP_TEST_PNG on the
// general pasteboard as one item, a blue "paste" square that says what the pasteboard holds, and
// under them a list of stripes, 50 points each, alternating grey and green, that says where it is
// when a drag lets go of it and when it comes to rest. It says on the console where the squares and
// the list are (window points) and what it hears. With DESKTOP_TEST_BUSY set its main thread is
// busy for 150 ms of every 160, so that input waits in the queue as it does behind heavy work.

#include "platform/core/FileManager.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/URL.h"
#include "platform/desktop/DesktopMain.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

std::string frameText(const ui::View& view) {
    gfx::Rect frame = view.convertRectToView(view.bounds(), nullptr);
    return std::to_string(int(frame.x())) + "," + std::to_string(int(frame.y())) + "," +
           std::to_string(int(frame.width())) + "," + std::to_string(int(frame.height()));
}

std::optional<core::Data> fileNamedBy(const char* variable) {
    const char* path = std::getenv(variable);
    return path ? core::FileManager::readFile(path) : std::nullopt;
}

// Says where the list is when a finger lets go of it and when it comes to rest.
class ListReporter : public ui::ScrollViewDelegate {
public:
    void scrollViewDidEndDragging_willDecelerate(ui::ScrollView& list, bool decelerate) override {
        core::log("list released at " + std::to_string(int(list.contentOffset().y)) +
                  (decelerate ? " moving" : " still"));
    }
    void scrollViewDidEndDecelerating(ui::ScrollView& list) override {
        core::log("list rests at " + std::to_string(int(list.contentOffset().y)));
    }
};

class SquaresScreen : public ui::ViewController {
public:
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view()->setBackgroundColor(gfx::Color::whiteColor());
        m_copy = square({40, 200, 100, 100}, gfx::Color{1, 0, 0, 1}, &SquaresScreen::copy);
        m_paste = square({200, 200, 100, 100}, gfx::Color{0, 0, 1, 1}, &SquaresScreen::paste);
        m_list = std::make_shared<ui::ScrollView>(gfx::Rect{0, 330, 375, 250});
        constexpr int stripes = 400;
        m_list->setContentSize({375, 50.0 * stripes});
        for (int i = 0; i < stripes; ++i) {
            auto stripe = std::make_shared<ui::View>(gfx::Rect{0, 50.0 * i, 375, 50});
            stripe->setBackgroundColor(i % 2 ? gfx::Color{0, 0.5, 0, 1} : gfx::Color{0.5, 0.5, 0.5, 1});
            m_list->addSubview(stripe);
        }
        m_list->setDelegate(m_listReporter);
        view()->addSubview(m_list);
    }

    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        core::log("copy square at " + frameText(*m_copy));
        core::log("paste square at " + frameText(*m_paste));
        core::log("list at " + frameText(*m_list));
    }

    void viewDidDisappear(bool animated) override {
        ui::ViewController::viewDidDisappear(animated);
        core::log("squares screen left");
    }

private:
    std::shared_ptr<ui::View> square(gfx::Rect frame, gfx::Color color, void (SquaresScreen::*action)()) {
        auto view = std::make_shared<ui::View>(frame);
        view->setBackgroundColor(color);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addTarget(std::static_pointer_cast<SquaresScreen>(shared_from_this()), action);
        view->addGestureRecognizer(tap);
        this->view()->addSubview(view);
        return view;
    }

    void copy() {
        ui::PasteboardItem item;
        if (auto gif = fileNamedBy("DESKTOP_TEST_GIF"))
            item.push_back({ui::kUTTypeGIF, *gif});
        if (auto png = fileNamedBy("DESKTOP_TEST_PNG"))
            item.push_back({ui::kUTTypePNG, *png});
        ui::Pasteboard::generalPasteboard().setItems({item});
        core::log("copied");
    }

    void paste() {
        std::string holds;
        auto& pasteboard = ui::Pasteboard::generalPasteboard();
        for (const std::string& type : pasteboard.pasteboardTypes())
            holds += " " + type + ":" + std::to_string(pasteboard.dataForPasteboardType(type)->size());
        core::log("pasteboard holds" + (holds.empty() ? std::string(" nothing") : holds));
    }

    std::shared_ptr<ui::View> m_copy, m_paste;
    std::shared_ptr<ui::ScrollView> m_list;
    std::shared_ptr<ListReporter> m_listReporter = std::make_shared<ListReporter>();
};

class TestDelegate : public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window() const override { return m_window; }
    void setWindow(std::shared_ptr<ui::Window> window) override { m_window = std::move(window); }

    std::optional<bool> application_openURL_options(ui::Application&, const core::URL& url,
                                                    const core::Value::Dictionary&) override {
        core::log("opened " + url.absoluteString());
        return true;
    }
    void applicationWillResignActive(ui::Application&) override { core::log("will resign active"); }
    void applicationDidBecomeActive(ui::Application&) override { core::log("did become active"); }
    void applicationWillTerminate(ui::Application&) override { core::log("will terminate"); }

private:
    std::shared_ptr<ui::Window> m_window;
};

} // namespace

int main(int argc, char** argv) {
    auto storyboard = std::make_shared<ui::Storyboard>();
    storyboard->registerScene("Root", [](ui::Storyboard&) {
        auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        navigation->pushViewController_animated(std::make_shared<SquaresScreen>(), false);
        return navigation;
    });
    storyboard->setInitialScene("Root");
    core::RunLoop::main().post([] { core::log("desktop test app: running"); });
    if (std::getenv("DESKTOP_TEST_BUSY")) {
        core::RunLoop::main().schedule(
            0.16, [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }, 0.16);
    }
    if (!desktop::openDisplay()) {
        core::log("desktop test app: no display");
        return 3;
    }
    return desktop::applicationMain(argc, argv, storyboard, [] { return std::make_shared<TestDelegate>(); },
                                    {"io.github.stickers.DesktopTestApp", "Desktop Test"});
}
