/*
 * Plays snapshot steps on the app's window, one call of run per step. Touches reach the window's
 * touch dispatcher stamped with the main run loop's current time. Time only moves when the session
 * advances that loop, so a tap, a drag or a wait moves the app by exactly the time the step asks
 * for. Every step except a capture ends by advancing zero seconds, which lets work the step posted
 * run before the next step.
 */
#include "tools/snapshot/SnapshotSession.h"

#include "platform/core/FileManager.h"
#include "platform/core/Path.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves of a drag come at the display's rate.
constexpr double frameInterval = 1.0 / 60;

core::RunLoop& loop() {
    return core::RunLoop::main();
}

// The topmost shown view with the identifier: subviews are searched front to back.
std::shared_ptr<ui::View> findShown(const std::shared_ptr<ui::View>& view, const std::string& identifier) {
    // A hidden or fully transparent view hides its whole subtree. A view is checked only after its
    // subviews, so a matching descendant wins over a matching ancestor.
    if (view->isHidden() || view->alpha() <= 0)
        return nullptr;
    const auto& subviews = view->subviews();
    // Later subviews are searched first, as they lie above earlier ones.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto found = findShown(*it, identifier))
            return found;
    }
    return view->accessibilityIdentifier() == identifier ? view : nullptr;
}

} // namespace

SnapshotSession::SnapshotSession(std::shared_ptr<ui::Window> window,
                                 std::shared_ptr<ui::Storyboard> storyboard, std::string outputFolder)
    : m_window(std::move(window)), m_storyboard(std::move(storyboard)),
      m_outputFolder(std::move(outputFolder)) {}

bool SnapshotSession::run(const SnapshotStep& step, std::string& error) {
    using Kind = SnapshotStep::Kind;
    ui::Application& application = ui::Application::sharedApplication();
    switch (step.kind) {
    case Kind::TapPoint:
        tap(step.from);
        break;
    case Kind::TapView: {
        auto view = findShown(m_window, step.text);
        if (!view) {
            error = "no view shows the accessibility identifier \"" + step.text + "\"";
            return false;
        }
        // The centre of the view's bounds, converted with a null target view, is the point handed
        // to the dispatcher.
        tap(view->convertPointToView(view->bounds().center(), nullptr));
        break;
    }
    case Kind::Drag:
        drag(step.from, step.to, step.seconds);
        break;
    case Kind::Wait:
        loop().advance(step.seconds);
        break;
    case Kind::Background:
        application.enterBackground();
        break;
    case Kind::Foreground:
        application.enterForeground();
        break;
    case Kind::OpenURL:
        if (!application.receiveURL(step.text)) {
            error = "not a URL: \"" + step.text + "\"";
            return false;
        }
        break;
    case Kind::Show:
        if (!show(step.text, error))
            return false;
        break;
    case Kind::Capture:
        // Returns at once, without the zero-second advance that the other steps end with.
        return capture(step.text, error);
    }
    // What the step set off at this instant (posted work, the layout pass) runs before the next.
    loop().advance(0);
    return true;
}

void SnapshotSession::tap(gfx::Point point) {
    auto& touches = m_window->touchDispatcher();
    touches.touchDown(point, loop().now());
    // Work posted by the touch-down runs before the touch-up, which comes at the same virtual
    // instant.
    loop().advance(0);
    touches.touchUp(point, loop().now());
}

void SnapshotSession::drag(gfx::Point from, gfx::Point to, double seconds) {
    auto& touches = m_window->touchDispatcher();
    touches.touchDown(from, loop().now());
    // Makes one move per frame, and at least one: 0.3 seconds gives 18 moves 1/60 second apart,
    // while 0 seconds gives one move with no time passing.
    int moves = std::max(1, static_cast<int>(std::lround(seconds / frameInterval)));
    for (int i = 1; i <= moves; ++i) {
        loop().advance(seconds / moves);
        // Moves go in equal steps along the line, and the last one, at t = 1, lands exactly on the
        // end point; from 0,0 to 90,0 in 18 moves each step covers 5 points.
        double t = static_cast<double>(i) / moves;
        touches.touchMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, loop().now());
    }
    touches.touchUp(to, loop().now());
}

bool SnapshotSession::show(const std::string& scene, std::string& error) {
    // A session made without a storyboard reports every scene as missing.
    auto screen = m_storyboard ? m_storyboard->instantiateViewControllerWithIdentifier(scene) : nullptr;
    if (!screen) {
        error = "the storyboard has no scene \"" + scene + "\"";
        return false;
    }
    auto root = m_window->rootViewController();
    if (!root) {
        error = "the window has no root screen to show \"" + scene + "\" from";
        return false;
    }
    // A navigation root gets an unanimated push; any other root gets an unanimated presentation.
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(root))
        navigation->pushViewController_animated(screen, false);
    else
        root->presentViewController_animated_completion(screen, false);
    return true;
}

bool SnapshotSession::capture(const std::string& name, std::string& error) {
    // Draws anything still marked as needing display before the renderer's image is read.
    m_window->displayIfNeeded();
    auto image = m_window->renderer().image();
    auto png = image ? gfx::ImageEncoder::png(*image) : std::nullopt;
    if (!png) {
        error = "the window could not be drawn";
        return false;
    }
    // The name has passed safeName, so the file goes straight into the output folder.
    std::string path = core::Path::appendingComponent(m_outputFolder, name + ".png");
    if (!core::FileManager::writeAtomically(path, *png)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}
