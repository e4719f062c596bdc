/*
 * Drives an X display from outside the app under test. It sends a window the close request a
 * window manager would send, plays a pointer flick through XTest while the RECORD extension
 * captures the times the server stamps on it, and gives spare keycodes to characters the keymap
 * lacks. Each function opens its own display connection and closes it before returning, so nothing
 * is shared between calls. flick opens two connections: one sends the fake input and controls the
 * recording, and the other receives the recorded events.
 */
#include "tests/platform/desktop/DisplayProcess.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <chrono>
#include <set>
#include <thread>

namespace desktop_testing {

bool closeWindow(const std::string& windowID) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(windowID);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the X server delivers the ClientMessage to the client that created
    // the window, which is the app itself.
    Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return sent != 0;
}

namespace {

// The pointer's button and motion events the server sends anyone, with its times.
struct PointerRecording {
    std::vector<unsigned long> times; // from the press on
    bool pressed = false, released = false;

    static void intercept(XPointer closure, XRecordInterceptData* data) {
        auto* recording = reinterpret_cast<PointerRecording*>(closure);
        // data_len counts 4-byte units. Only data from the server that is at least one whole event
        // long is read; start-of-data and end-of-data replies fall through to the free below.
        if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xEvent)) {
            const auto* event = reinterpret_cast<const xEvent*>(data->data);
            // The top bit marks events sent with SendEvent; masking it off leaves the plain event
            // type.
            int type = event->u.u.type & 0x7f;
            // pressed is set before the push and released after it, so both the press and the
            // release are kept. For example, the sequence motion, press, three moves, release
            // keeps five times.
            recording->pressed = recording->pressed || type == ButtonPress;
            if (recording->pressed && !recording->released)
                recording->times.push_back(event->u.keyButtonPointer.time);
            recording->released = recording->released || type == ButtonRelease;
        }
        // Every intercepted datum is freed here, including the ones ignored above.
        XRecordFreeData(data);
    }
};

} // namespace

std::vector<unsigned long> flick(const std::string& windowID, int x, int y, int stepX, int stepY, int moves,
                                 int interval) {
    PointerRecording recording;
    Display* display = XOpenDisplay(nullptr);
    Display* recorder = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    XRecordContext context = 0;
    // If either connection fails or an extension is absent, context stays 0 and the function
    // returns an empty vector.
    if (display && recorder && XTestQueryExtension(display, &event, &error, &major, &minor) &&
        XRecordQueryVersion(display, &major, &minor)) {
        // The app grabs the pointer while its button is down, so only a recording of the
        // server's own events sees the times it stamped.
        XRecordRange* range = XRecordAllocRange();
        // This range covers ButtonPress, ButtonRelease and MotionNotify.
        range->device_events.first = ButtonPress;
        range->device_events.last = MotionNotify;
        XRecordClientSpec clients = XRecordAllClients;
        context = XRecordCreateContext(display, 0, &clients, 1, &range, 1);
        XFree(range);
        // The sync makes the context exist on the server before the other connection enables it.
        XSync(display, False);
    }
    if (context && XRecordEnableContextAsync(recorder, context, PointerRecording::intercept,
                                             reinterpret_cast<XPointer>(&recording))) {
        Window child = 0;
        int rootX = 0, rootY = 0;
        XTranslateCoordinates(display, std::stoul(windowID), DefaultRootWindow(display), x, y, &rootX, &rootY,
                              &child);
        XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        for (int i = 1; i <= moves; ++i)
            XTestFakeMotionEvent(display, -1, rootX + stepX * i, rootY + stepY * i,
                                 static_cast<unsigned long>(interval));
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        // The loop waits at most 200 rounds of 10 ms for the release. If the release never comes,
        // times holds whatever arrived before the loop gave up.
        for (int wait = 0; wait < 200 && !recording.released; ++wait) {
            XRecordProcessReplies(recorder);
            if (!recording.released)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        XRecordDisableContext(display, context);
        XSync(display, False);
    }
    if (context)
        XRecordFreeContext(display, context);
    if (recorder)
        XCloseDisplay(recorder);
    if (display)
        XCloseDisplay(display);
    return recording.times;
}

bool addKeysFor(const std::string& text) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int minKey = 0, maxKey = 0, perKey = 0;
    XDisplayKeycodes(display, &minKey, &maxKey);
    KeySym* map = XGetKeyboardMapping(display, KeyCode(minKey), maxKey - minKey + 1, &perKey);
    std::set<KeySym> present;
    std::vector<int> unused;
    for (int key = minKey; key <= maxKey; ++key) {
        bool empty = true;
        for (int level = 0; level < perKey; ++level) {
            // The map holds perKey symbols for each keycode, starting from minKey.
            KeySym sym = map[(key - minKey) * perKey + level];
            if (sym != NoSymbol) {
                present.insert(sym);
                empty = false;
            }
        }
        // A keycode with no symbol at any level is spare and can be reassigned.
        if (empty)
            unused.push_back(key);
    }
    XFree(map);
    bool ok = true;
    // X11's keysym for a Unicode character is 0x01000000 plus its code point.
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // For é (bytes C3 A9): length is 2, sym is 0xC3 & 0x1F = 0x03, and the continuation byte
        // gives (0x03 << 6) | 0x29 = 0xE9.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        KeySym sym = lead < 0x80 ? 0 : lead & (0x7F >> length);
        // A sequence cut short at the end of the text stops early, but i still advances by the
        // full length.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            sym = (sym << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // ASCII characters are skipped. A character already present is skipped too, including one
        // mapped earlier in this call, so a repeated character uses one key.
        if (length == 1 || present.count(sym | 0x01000000))
            continue;
        // Once the spare keycodes run out, the remaining characters are left unmapped and the
        // function answers false.
        if (unused.empty()) {
            ok = false;
            break;
        }
        // The same keysym goes on both levels so that Shift does not change the character.
        KeySym levels[2] = {sym | 0x01000000, sym | 0x01000000};
        XChangeKeyboardMapping(display, unused.back(), 2, levels, 1);
        unused.pop_back();
        present.insert(levels[0]);
    }
    // The sync makes the server apply the new mappings before the connection closes.
    XSync(display, False);
    XCloseDisplay(display);
    return ok;
}

} // namespace desktop_testing
