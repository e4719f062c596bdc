#pragma once

#include <string>
#include <vector>

namespace desktop_testing {

// What a window manager sends when the user closes the window: WM_DELETE_WINDOW. Answers
// whether it could be sent.
bool closeWindow(const std::string& windowID);

// A flick with the first button, in window points: down at the start, `moves` moves of one step
// each `interval` milliseconds apart, and up with the last. The display server itself spaces the
// events (XTest's delays), so the test's own scheduling on a busy machine cannot put a pause in
// the hand's movement; a starved server can, and so the answer is the times (server milliseconds)
// it stamped on the press, the moves and the release, empty when nothing was sent.
std::vector<unsigned long> flick(const std::string& windowID, int x, int y, int stepX, int stepY, int moves,
                                 int interval);

// Gives each character of the text that no key of the display's keyboard has a key of its own
// (an unused keycode), as a keyboard layout with those characters would. xdotool then types them
// on those keys; otherwise it remaps one spare key per character as it goes, and an app that reads
// the keymap after the next remapping sees the wrong character. Call it while a client (the app)
// holds the display: Xvfb resets its keymap when its last client leaves. Answers whether every
// character has a key.
bool addKeysFor(const std::string& text);

} // namespace desktop_testing
