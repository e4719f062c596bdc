#pragma once

namespace ui {

// How the status bar draws its time and symbols: dark, for light backgrounds, or light.
enum class StatusBarStyle { Default, LightContent };

// How a change of the status bar's visibility shows.
enum class StatusBarAnimation { None, Fade, Slide };

// Who decides whether the status bar shows and in which style: the screen on top (its
// prefersStatusBarHidden and preferredStatusBarStyle) or the application-wide calls.
enum class StatusBarAppearance { PerScreen, ApplicationWide };

} // namespace ui
