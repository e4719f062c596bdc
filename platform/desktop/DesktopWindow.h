#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class Window;
}

namespace desktop {

class DesktopClipboard;
class GLibRunLoop;

// A window of the app on the desktop: a GTK window the size of the window in points, not
// resizable, that shows what the window's renderer draws and turns the desktop's input and the
// window's life into the app's.
//
// Drawing. The window's renderer draws in the Display phase of each turn in which something it
// shows changed, at the main screen's scale, which follows the GTK window's scale factor. The
// tiles the redrawn region touches (squares of the backing, about tileSize pixels a side, whole
// points each) are marked and the widget is queued for drawing (GTK 4 has no partial queue_draw: the
// region is what changes in the widget's render nodes). When GTK paints, the marked tiles are copied
// out of the backing into new render nodes, once however many turns redrew them since the last paint,
// and the snapshot lists every tile; unchanged tiles are the very same nodes as before, so GTK's diff
// of the render nodes repaints only the changed ones. With GTK's cairo renderer a tile is a cairo
// node (an image copied once more when painted), with a GL renderer a texture. Nothing changed,
// nothing is drawn.
//
// Frames. While something animates, the run loop's frames come from the window's frame clock (a
// tick callback, at the monitor's rate, which also becomes the run loop's frame rate); when
// nothing animates there is no tick callback. A minimised window's frame clock stops, and with it
// the frames, until it is restored (the app is in the background meanwhile); timers go on.
//
// Input (see WindowInput), each event posted to the main run loop with its own time (EventClock)
// and handled in a turn before the frame it arrived in is painted: the primary button or a
// touchscreen finger becomes a touch, the wheel and touchpad scroll the scroll view under the
// pointer, Escape acts on what is on top. Keys go through the desktop's input method (a
// GtkIMMulticontext): what it commits, and its composition while it composes, is typed into the
// first responder when that takes text, as are Backspace, Delete, Left, Right, Home, End and
// Return; Ctrl+V types the clipboard's text. The input method serves only a text input that has
// the keyboard, and is focused while the window is active as well.
//
// The window's icon is the one named after the application identifier (the .desktop file's
// Icon=).
//
// Life. Focus lost and regained make the application resign and become active; minimised and
// restored, enter the background and the foreground. Closing the window calls the close handler
// (the desktop's main ends the app, as on SIGTERM); the window itself stays until then.
class DesktopWindow {
public:
    static constexpr int tileSize = 128;
    using CloseHandler = std::function<void()>;

    // gtkApplication: the GtkApplication the window belongs to (a void pointer keeps GTK out of
    // this header); none for a window of no application (a benchmark's).
    DesktopWindow(void* gtkApplication, std::shared_ptr<ui::Window> window, GLibRunLoop& runLoop,
                  const std::string& title, CloseHandler onClose);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Shows the window and brings it to the front.
    void present();
    // Where Ctrl+V reads text from; none pastes nothing. It must outlive the window.
    void setClipboard(DesktopClipboard* clipboard);
    // Frames the GTK widget has painted so far (for benchmarks and tests).
    std::uint64_t paintedFrames() const;
    // The type name of GTK's renderer for the window ("GskCairoRenderer"); empty until shown.
    std::string rendererName() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace desktop
