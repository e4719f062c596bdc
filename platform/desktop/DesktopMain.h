#pragma once

#include "platform/ui/ApplicationMain.h"

#include <memory>
#include <string>

namespace desktop {

// What the desktop is told about the app: the application identifier that makes it one instance
// per session (reverse DNS, as the .desktop file is named), and the window's title.
struct DesktopAppInfo {
    std::string applicationID;
    std::string title;
};

// Whether the app can show itself on a desktop: WAYLAND_DISPLAY or DISPLAY names a display and
// GTK opens it. A display named but not opened gets a note on the console. It also picks GTK's
// renderer (RendererChoice), so call it first thing, before the process starts other threads.
bool openDisplay();

// Whether an instance of the app already runs in this desktop session and took this launch: its
// URL (the first argument, as launchOptionsFromArguments reads it) or, without one, a request to
// come to the front. Asks the session bus only, before anything of GTK is set up, so that a later
// instance hands over in the time of a bus round trip and exits. False (and nothing sent) when no
// instance runs, there is no session bus or no display is named.
bool handOverToRunningInstance(int argc, char** argv, const DesktopAppInfo& info);

// The entry of an app on the desktop, in place of ui::applicationMain once openDisplay() said
// yes. One instance per session (a GtkApplication with the app's identifier on the session bus):
// - The window's class (X11) and app id (Wayland) are the application identifier, and its icon is
//   the icon of that name, from the icon theme or else from the bundle's icons folder (laid out
//   as hicolor is).
// - The first instance launches the app as ui::startApplication does (with the URL of its first
//   argument in the launch options, as ui::launchOptionsFromArguments reads it), shows its key
//   window in a DesktopWindow the size of the configured screen (ScreenSize), makes the general
//   pasteboard the desktop's clipboard (DesktopClipboard) and lets the GLib main loop drive the
//   main run loop (GLibRunLoop) until the app ends.
// - A later `app URL` hands the URL to the running instance, which gets it through the
//   application's inbound URL entry (as when a chat app returns) and comes to the front; a later
//   `app` alone brings it to the front. The later instance then exits with status 0.
// Closing the window, SIGINT or SIGTERM run the application's termination (resign active, enter
// background, will terminate) and end the main loop; then this answers 0.
int applicationMain(int argc, char** argv, const std::shared_ptr<ui::Storyboard>& storyboard,
                    const ui::ApplicationDelegateFactory& makeDelegate, const DesktopAppInfo& info);

} // namespace desktop
