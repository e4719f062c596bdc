/*
 * Sets up the app's shell for benchmarks. Each session owns a temporary root holding the home and,
 * when it writes one, the bundle. It points the main bundle, home directory and user defaults
 * there, then builds a fresh catalogue, storyboard shell and key window. Sessions are kept by
 * name; asking for one parks all others, so only one app runs while it is measured. closeSessions
 * destroys them all, removing their folders.
 */
#include "bench/app/GridBenchSession.h"

#include "app/AlertGuideManager.h"
#include "app/ExpressionDataManager.h"
#include "app/ImageCache.h"
#include "app/MainStoryboard.h"
#include "app/UserGuideViewController.h"
#include "platform/core/Bundle.h"
#include "platform/core/Home.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/VirtualClock.h"
#include "platform/ui/Screen.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <unistd.h>

namespace app_bench {

GridBenchSession::GridBenchSession(const std::function<void(const std::string& bundle)>& writeBundle,
                                   FirstRun firstRun)
    : m_firstRun(firstRun) {
    char pattern[] = "/tmp/app-bench-XXXXXX";
    // mkdtemp fills in the X's of the pattern with a unique name and creates the directory.
    m_root = mkdtemp(pattern);
    m_bundle = m_root + "/bundle";
    std::filesystem::create_directories(m_bundle);
    writeBundle(m_bundle);
    setUp();
}

GridBenchSession::GridBenchSession(std::string bundle, FirstRun firstRun)
    : m_firstRun(firstRun), m_bundle(std::move(bundle)) {
    char pattern[] = "/tmp/app-bench-home-XXXXXX";
    m_root = mkdtemp(pattern);
    setUp();
}

void GridBenchSession::setUp() {
    // One virtual clock for every session: the run loop's time never goes back.
    static const auto clock = std::make_shared<core::VirtualClock>();
    core::RunLoop::main().setClock(clock);
    ui::Screen::main().setBounds({0, 0, 375, 667});
    // A 375 x 667 point screen at scale 2, that is 750 x 1334 pixels.
    ui::Screen::main().setScale(2);
    restart();
}

GridBenchSession::~GridBenchSession() {
    // Parks first, so the window lets go of the shell before the folders under it are removed.
    park();
    std::filesystem::remove_all(m_root);
}

void GridBenchSession::park() {
    if (m_window)
        m_window->setRootViewController(nullptr);
    m_window.reset();
    m_shell.reset();
    // The preview cache is emptied so that the next run decodes its previews from nothing.
    ImageCache::sharedInstance()->removeAllObjects();
}

void GridBenchSession::restart() {
    park();
    core::Bundle::main().setResourcePath(m_bundle);
    core::Home::setDirectory(m_root + "/home");
    // GuideShown clears the flag, so the guide appears as on a first run; otherwise the flag is
    // set and the guide is skipped.
    if (m_firstRun == FirstRun::GuideShown)
        core::UserDefaults::standard().removeObject(UserGuideViewController::shownKey);
    else
        core::UserDefaults::standard().setBool(UserGuideViewController::shownKey, true);
    // A catalogue constructed now reads the bundle and home just set. Its folder, installed packs
    // and recent packs are copied into the shared catalogue rather than replacing that object.
    ExpressionDataManager fresh;
    auto catalogue = ExpressionDataManager::sharedInstance();
    catalogue->setExpFolderPath(fresh.expFolderPath());
    catalogue->setInstalledExps(fresh.installedExps());
    catalogue->setRecentExps(fresh.recentExps());

    m_storyboard = makeMainStoryboard();
    m_shell =
        std::dynamic_pointer_cast<ui::NavigationController>(m_storyboard->instantiateInitialViewController());
    m_window = std::make_shared<ui::Window>();
    m_window->setRootViewController(m_shell);
    m_window->makeKeyAndVisible();
    AlertGuideManager::sharedInstance()->setWindow(m_window);
    // One run-loop turn lets the new shell load and lay out before the caller measures anything.
    core::RunLoop::main().runOnce();
}

std::shared_ptr<ui::ViewController> GridBenchSession::push(const std::string& scene) {
    auto screen = m_storyboard->instantiateViewControllerWithIdentifier(scene);
    if (screen)
        m_shell->pushViewController_animated(screen, false);
    core::RunLoop::main().runOnce();
    return screen;
}

void GridBenchSession::play(double seconds) {
    const double frame = 1.0 / 60;
    // The half-frame margin keeps rounding in the sum of 1/60 steps from adding an extra frame, so
    // play(1.0) advances exactly 60 frames.
    for (double played = 0; played + frame / 2 < seconds; played += frame)
        core::RunLoop::main().advance(frame);
}

namespace {

std::map<std::string, std::unique_ptr<GridBenchSession>>& sessions() {
    static std::map<std::string, std::unique_ptr<GridBenchSession>> open;
    return open;
}

} // namespace

GridBenchSession& session(const std::string& name,
                          const std::function<void(const std::string& bundle)>& writeBundle,
                          FirstRun firstRun) {
    // Every other session is parked before the requested one is looked up or made.
    for (auto& [other, open] : sessions())
        if (other != name)
            open->park();
    auto& made = sessions()[name];
    if (!made)
        made = std::make_unique<GridBenchSession>(writeBundle, firstRun);
    return *made;
}

void closeSessions() {
    sessions().clear();
}

std::size_t residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The second field of statm is resident pages. For example, 1000 pages of 4096 bytes give
        // 4,096,000 bytes; an unreadable file gives 0.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void returnFreedMemory() {
    // glibc's malloc_trim(0) hands free heap pages back to the kernel, so the resident size drops
    // to what is still allocated.
    malloc_trim(0);
}

} // namespace app_bench
