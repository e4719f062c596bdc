#pragma once

#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace app_bench {

// Whether the first-run guide lies over the app, as on a first run, or has been dismissed.
enum class FirstRun { GuideDismissed, GuideShown };

// The app's shell on a 375 x 667 screen on a virtual clock, over a bundle that the caller writes
// into a temporary folder (removed at the end) or one written already, with the prompt manager
// holding the window and a catalogue made from the bundle in the shared catalogue's place.
class GridBenchSession {
public:
    explicit GridBenchSession(const std::function<void(const std::string& bundle)>& writeBundle,
                              FirstRun firstRun = FirstRun::GuideDismissed);
    // Over a bundle someone else keeps (a child process measuring with fresh memory).
    GridBenchSession(std::string bundle, FirstRun firstRun);
    ~GridBenchSession();
    GridBenchSession(const GridBenchSession&) = delete;
    GridBenchSession& operator=(const GridBenchSession&) = delete;

    const std::string& bundle() const { return m_bundle; }
    std::string packsFolder() const { return m_bundle + "/表情包"; }

    // A new catalogue from the bundle (its packs not listed yet), a new shell in a new window,
    // and an empty preview cache.
    void restart();
    // Takes the shell off its window and lets both go, so that nothing of this session (a GIF
    // playing in a cell) runs while another session is measured. restart() brings them back.
    void park();
    // Pushed without animation.
    std::shared_ptr<ui::ViewController> push(const std::string& scene);
    // Runs the virtual clock on by the given time, a display frame (1/60 s) at a time.
    void play(double seconds);

    const std::shared_ptr<ui::NavigationController>& shell() const { return m_shell; }
    const std::shared_ptr<ui::Window>& window() const { return m_window; }

private:
    void setUp();

    FirstRun m_firstRun;
    // A temporary folder of the session's own (the bundle and the home), or the home alone.
    std::string m_root;
    std::string m_bundle;
    std::shared_ptr<ui::Storyboard> m_storyboard;
    std::shared_ptr<ui::NavigationController> m_shell;
    std::shared_ptr<ui::Window> m_window;
};

// The session of that name, made by the first call with its bundle writer, the others parked;
// every session is closed by closeSessions(), before the program's statics go.
GridBenchSession& session(const std::string& name,
                          const std::function<void(const std::string& bundle)>& writeBundle,
                          FirstRun firstRun = FirstRun::GuideDismissed);
void closeSessions();

// What the process holds in memory now (VmRSS), in bytes.
std::size_t residentBytes();
// Gives freed heap back to the system, so that a measurement starts from what is really in use.
void returnFreedMemory();

} // namespace app_bench
