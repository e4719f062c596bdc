#pragma once

#include "tools/snapshot/SnapshotScript.h"

#include <memory>
#include <string>

namespace ui {
class Storyboard;
class View;
class Window;
} // namespace ui

// Follows snapshot steps on a running app's window: touches go through the window's touch
// dispatcher, time through the main run loop's virtual clock, captures through the window's
// renderer into PNG files in the output folder.
class SnapshotSession {
public:
    SnapshotSession(std::shared_ptr<ui::Window> window, std::shared_ptr<ui::Storyboard> storyboard,
                    std::string outputFolder);

    // Answers whether the step could be followed; when not, why.
    bool run(const SnapshotStep& step, std::string& error);

private:
    void tap(gfx::Point point);
    void drag(gfx::Point from, gfx::Point to, double seconds);
    bool show(const std::string& scene, std::string& error);
    bool capture(const std::string& name, std::string& error);

    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<ui::Storyboard> m_storyboard;
    std::string m_outputFolder;
};
