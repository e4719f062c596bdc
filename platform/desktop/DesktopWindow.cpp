#include "platform/desktop/DesktopWindow.h"

#include "platform/core/RunLoop.h"
#include "platform/desktop/DesktopClipboard.h"
#include "platform/desktop/GLibRunLoop.h"
#include "platform/desktop/WindowInput.h"
#include "platform/ui/Application.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtk/gtk.h>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Tile {
    GdkTexture* texture = nullptr;
    graphene_rect_t bounds{};
};

// What the canvas widget shows: the tiles of the renderer's backing, and its size in points.
// Tiles are marked at each display and cut from the backing when the widget is painted, so a tile
// redrawn in several turns between two paints is copied once.
struct CanvasContent {
    std::vector<Tile> tiles;
    std::vector<bool> dirty;
    std::weak_ptr<ui::Window> window;
    int columns = 0;
    int width = 0;
    int height = 0;
    std::uint64_t painted = 0;

    void cutDirtyTiles();

    void clearTiles() {
        for (Tile& tile : tiles) {
            if (tile.texture)
                g_object_unref(tile.texture);
        }
        tiles.clear();
        dirty.clear();
    }
};

// A tile's pixels copied out of the backing, as a texture of the same memory format (cairo's
// premultiplied ARGB32 in native order is GDK_MEMORY_DEFAULT).
GdkTexture* textureFromBacking(const ui::Renderer::Backing& backing, int x, int y, int width, int height) {
    gsize stride = gsize(width) * 4;
    auto* pixels = static_cast<guchar*>(g_malloc(stride * gsize(height)));
    for (int row = 0; row < height; ++row)
        std::memcpy(pixels + stride * gsize(row),
                    backing.pixels + gsize(y + row) * gsize(backing.stride) + gsize(x) * 4, stride);
    GBytes* bytes = g_bytes_new_take(pixels, stride * gsize(height));
    GdkTexture* texture = gdk_memory_texture_new(width, height, GDK_MEMORY_DEFAULT, bytes, stride);
    g_bytes_unref(bytes);
    return texture;
}

void CanvasContent::cutDirtyTiles() {
    auto shown = window.lock();
    if (!shown)
        return;
    ui::Renderer::Backing backing = shown->renderer().backing();
    if (!backing.pixels)
        return;
    constexpr int side = desktop::DesktopWindow::tileSize;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (!dirty[i])
            continue;
        dirty[i] = false;
        int x = int(i % std::size_t(columns)) * side, y = int(i / std::size_t(columns)) * side;
        int tileWidth = std::min(side, backing.width - x), tileHeight = std::min(side, backing.height - y);
        Tile& tile = tiles[i];
        if (tile.texture)
            g_object_unref(tile.texture);
        tile.texture = textureFromBacking(backing, x, y, tileWidth, tileHeight);
        tile.bounds = GRAPHENE_RECT_INIT(float(x / backing.scale), float(y / backing.scale),
                                         float(tileWidth / backing.scale), float(tileHeight / backing.scale));
    }
}

} // namespace

// The widget that shows the window: exactly the window's size, drawn from its tiles.
struct StickersCanvas {
    GtkWidget parent_instance;
    CanvasContent* content;
};

struct StickersCanvasClass {
    GtkWidgetClass parent_class;
};

G_DEFINE_TYPE(StickersCanvas, stickers_canvas, GTK_TYPE_WIDGET)

static void stickers_canvas_measure(GtkWidget* widget, GtkOrientation orientation, int, int* minimum,
                                    int* natural, int* minimumBaseline, int* naturalBaseline) {
    const CanvasContent* content = reinterpret_cast<StickersCanvas*>(widget)->content;
    int size = 0;
    if (content)
        size = orientation == GTK_ORIENTATION_HORIZONTAL ? content->width : content->height;
    *minimum = *natural = size;
    *minimumBaseline = *naturalBaseline = -1;
}

static void stickers_canvas_snapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
    CanvasContent* content = reinterpret_cast<StickersCanvas*>(widget)->content;
    if (!content)
        return;
    ++content->painted;
    content->cutDirtyTiles();
    if (content->tiles.empty()) {
        // Not drawn yet: black, as the window shows where nothing covers it.
        GdkRGBA black{0, 0, 0, 1};
        graphene_rect_t all = GRAPHENE_RECT_INIT(0, 0, float(content->width), float(content->height));
        gtk_snapshot_append_color(snapshot, &black, &all);
        return;
    }
    for (const Tile& tile : content->tiles)
        gtk_snapshot_append_texture(snapshot, tile.texture, &tile.bounds);
}

static void stickers_canvas_class_init(StickersCanvasClass* klass) {
    GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
    widgetClass->measure = stickers_canvas_measure;
    widgetClass->snapshot = stickers_canvas_snapshot;
}

static void stickers_canvas_init(StickersCanvas* canvas) {
    canvas->content = nullptr;
}

namespace desktop {

namespace {

core::RunLoop& loop() {
    return core::RunLoop::main();
}

std::optional<WindowInput::Key> editingKey(guint keyval) {
    using Key = WindowInput::Key;
    switch (keyval) {
    case GDK_KEY_Escape:
        return Key::Escape;
    case GDK_KEY_BackSpace:
        return Key::Backspace;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return Key::Delete;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return Key::Left;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return Key::Right;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
        return Key::Home;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        return Key::End;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return Key::Return;
    default:
        return std::nullopt;
    }
}

} // namespace

struct DesktopWindow::State : std::enable_shared_from_this<State> {
    std::weak_ptr<ui::Window> window;
    GLibRunLoop* runLoop = nullptr;
    CloseHandler onClose;
    WindowInput input;
    GtkWindow* gtkWindow = nullptr;
    GtkWidget* canvas = nullptr;
    CanvasContent content;
    // The backing the tiles were cut from.
    int pixelWidth = 0;
    int pixelHeight = 0;
    double scale = 0;
    guint tick = 0;
    GdkSurface* surface = nullptr;
    GtkIMContext* inputMethod = nullptr;
    // The text input the input method serves now (compared, never followed); none while no text
    // input has the keyboard.
    const void* inputMethodTarget = nullptr;
    bool inputMethodFocused = false;
    DesktopClipboard* clipboard = nullptr;
    gfx::Point pointer;
    gfx::Point dragStart;
    bool pressed = false;
    bool minimised = false;

    explicit State(std::weak_ptr<ui::Window> window) : window(window), input(window) {
        content.window = window;
    }

    ~State() { content.clearTiles(); }

    // Runs the block on a turn of the main run loop, as long as the window is still there.
    void post(std::function<void(State&)> block) {
        std::weak_ptr<State> weak = weak_from_this();
        loop().post([weak, block = std::move(block)] {
            if (auto state = weak.lock())
                block(*state);
        });
    }

    void display() {
        auto shown = window.lock();
        if (!shown)
            return;
        // The first display may have been the window's own (asked for before ours took over);
        // the tiles are cut from whatever the backing holds then.
        if (!shown->displayIfNeeded() && !content.tiles.empty())
            return;
        updateTiles(shown->renderer());
        gtk_widget_queue_draw(canvas);
    }

    // Marks the tiles the last display redrew (all of them when the backing changed size).
    void updateTiles(ui::Renderer& renderer) {
        ui::Renderer::Backing backing = renderer.backing();
        if (!backing.pixels)
            return;
        if (backing.width != pixelWidth || backing.height != pixelHeight || backing.scale != scale) {
            content.clearTiles();
            pixelWidth = backing.width;
            pixelHeight = backing.height;
            scale = backing.scale;
            content.columns = (pixelWidth + tileSize - 1) / tileSize;
            int rows = (pixelHeight + tileSize - 1) / tileSize;
            content.tiles.resize(std::size_t(content.columns) * std::size_t(rows));
            content.dirty.assign(content.tiles.size(), true);
            return;
        }
        for (const gfx::Rect& rect : renderer.lastDisplayedRects()) {
            int x1 = std::clamp(int(std::floor(rect.minX() * scale)), 0, pixelWidth);
            int y1 = std::clamp(int(std::floor(rect.minY() * scale)), 0, pixelHeight);
            int x2 = std::clamp(int(std::ceil(rect.maxX() * scale)), 0, pixelWidth);
            int y2 = std::clamp(int(std::ceil(rect.maxY() * scale)), 0, pixelHeight);
            if (x2 <= x1 || y2 <= y1)
                continue;
            for (int row = y1 / tileSize; row <= (y2 - 1) / tileSize; ++row)
                for (int column = x1 / tileSize; column <= (x2 - 1) / tileSize; ++column)
                    content.dirty[std::size_t(row) * std::size_t(content.columns) + std::size_t(column)] =
                        true;
        }
    }

    void startTicking(bool ticking) {
        if (ticking && tick == 0)
            tick = gtk_widget_add_tick_callback(canvas, onTick, nullptr, nullptr);
        else if (!ticking && tick != 0) {
            gtk_widget_remove_tick_callback(canvas, tick);
            tick = 0;
        }
    }

    void followScaleFactor() {
        double factor = gtk_widget_get_scale_factor(canvas);
        if (factor == ui::Screen::main().scale())
            return;
        ui::Screen::main().setScale(factor);
        if (auto shown = window.lock())
            shown->renderer().setNeedsDisplay();
    }

    void followMonitor() {
        if (!surface)
            return;
        GdkMonitor* monitor = gdk_display_get_monitor_at_surface(gdk_surface_get_display(surface), surface);
        int millihertz = monitor ? gdk_monitor_get_refresh_rate(monitor) : 0;
        if (millihertz > 0)
            loop().setFrameRate(millihertz / 1000.0);
    }

    // The input method serves the first responder while it takes text, and starts afresh for
    // another one; it has the keyboard's focus while the window is active too, and puts its
    // candidates by the caret.
    void followTextInput() {
        auto field = input.textInput();
        const void* target = field.get();
        if (target != inputMethodTarget) {
            // Cleared first: what a reset commits belongs to no field.
            inputMethodTarget = nullptr;
            gtk_im_context_reset(inputMethod);
            inputMethodTarget = target;
        }
        bool focused = target && gtk_window_is_active(gtkWindow);
        if (focused != inputMethodFocused) {
            inputMethodFocused = focused;
            if (focused)
                gtk_im_context_focus_in(inputMethod);
            else
                gtk_im_context_focus_out(inputMethod);
        }
        if (!field)
            return;
        gfx::Rect caret = field->caretRectInWindow();
        GdkRectangle area{int(std::floor(caret.minX())), int(std::floor(caret.minY())),
                          std::max(1, int(std::ceil(caret.width()))),
                          std::max(1, int(std::ceil(caret.height())))};
        gtk_im_context_set_cursor_location(inputMethod, &area);
    }

    // Runs a block of typing on a turn of the main run loop, then lets the input method follow.
    void type(std::function<void(WindowInput&)> block) {
        post([block = std::move(block)](State& s) {
            block(s.input);
            s.followTextInput();
        });
    }

    void paste() {
        if (!clipboard)
            return;
        std::weak_ptr<State> weak = weak_from_this();
        clipboard->readText([weak](std::string text) {
            if (auto state = weak.lock())
                state->type([text = std::move(text)](WindowInput& input) { input.insertText(text); });
        });
    }

    // Signal handlers; the state is their user data.
    static gboolean onTick(GtkWidget*, GdkFrameClock*, gpointer) {
        GLibRunLoop::runFrame();
        return G_SOURCE_CONTINUE;
    }

    static void onScaleFactor(GObject*, GParamSpec*, gpointer data) {
        static_cast<State*>(data)->followScaleFactor();
    }

    static void onActive(GObject*, GParamSpec*, gpointer data) {
        auto* state = static_cast<State*>(data);
        bool active = gtk_window_is_active(state->gtkWindow);
        state->post([active](State& s) {
            auto& application = ui::Application::sharedApplication();
            if (active)
                application.becomeActive();
            else
                application.resignActive();
            s.followTextInput();
        });
    }

    static void onSurfaceState(GObject*, GParamSpec*, gpointer data) {
        auto* state = static_cast<State*>(data);
        bool minimised =
            (gdk_toplevel_get_state(GDK_TOPLEVEL(state->surface)) & GDK_TOPLEVEL_STATE_MINIMIZED) != 0;
        if (minimised == state->minimised)
            return;
        state->minimised = minimised;
        state->post([minimised](State&) {
            auto& application = ui::Application::sharedApplication();
            if (minimised)
                application.enterBackground();
            else
                application.enterForeground();
        });
    }

    static gboolean onCloseRequest(GtkWindow*, gpointer data) {
        auto* state = static_cast<State*>(data);
        if (state->onClose)
            state->onClose();
        // The window stays until the app has ended.
        return TRUE;
    }

    static void onDragBegin(GtkGestureDrag*, double x, double y, gpointer data) {
        auto* state = static_cast<State*>(data);
        state->dragStart = {x, y};
        state->pressed = true;
        state->post([at = state->dragStart](State& s) { s.input.press(at); });
    }

    static void onDragUpdate(GtkGestureDrag*, double dx, double dy, gpointer data) {
        auto* state = static_cast<State*>(data);
        if (!state->pressed)
            return;
        gfx::Point at{state->dragStart.x + dx, state->dragStart.y + dy};
        state->post([at](State& s) { s.input.drag(at); });
    }

    static void onDragEnd(GtkGestureDrag*, double dx, double dy, gpointer data) {
        auto* state = static_cast<State*>(data);
        if (!state->pressed)
            return;
        state->pressed = false;
        gfx::Point at{state->dragStart.x + dx, state->dragStart.y + dy};
        state->post([at](State& s) { s.input.release(at); });
    }

    static void onGestureCancel(GtkGesture*, GdkEventSequence*, gpointer data) {
        auto* state = static_cast<State*>(data);
        if (!state->pressed)
            return;
        state->pressed = false;
        state->post([](State& s) { s.input.cancel(); });
    }

    static void onPointer(GtkEventControllerMotion*, double x, double y, gpointer data) {
        static_cast<State*>(data)->pointer = {x, y};
    }

    static gboolean onScroll(GtkEventControllerScroll* controller, double dx, double dy, gpointer data) {
        auto* state = static_cast<State*>(data);
        auto unit = gtk_event_controller_scroll_get_unit(controller) == GDK_SCROLL_UNIT_WHEEL
                        ? WindowInput::ScrollUnit::WheelNotches
                        : WindowInput::ScrollUnit::Points;
        state->post([at = state->pointer, dx, dy, unit](State& s) { s.input.scroll(at, {dx, dy}, unit); });
        return TRUE;
    }

    // What the input method lets through: the editing keys, Escape and Ctrl+V.
    static gboolean onKey(GtkEventControllerKey*, guint keyval, guint, GdkModifierType modifiers,
                          gpointer data) {
        auto* state = static_cast<State*>(data);
        if ((modifiers & GDK_CONTROL_MASK) && (keyval == GDK_KEY_v || keyval == GDK_KEY_V)) {
            state->paste();
            return TRUE;
        }
        auto key = editingKey(keyval);
        if (!key)
            return FALSE;
        state->type([key = *key](WindowInput& input) { input.key(key); });
        return TRUE;
    }

    static void onCommit(GtkIMContext*, const char* text, gpointer data) {
        auto* state = static_cast<State*>(data);
        if (!state->inputMethodTarget || !text)
            return;
        state->type([text = std::string(text)](WindowInput& input) { input.insertText(text); });
    }

    static void onPreeditChanged(GtkIMContext* context, gpointer data) {
        auto* state = static_cast<State*>(data);
        if (!state->inputMethodTarget)
            return;
        char* text = nullptr;
        int cursor = 0;
        gtk_im_context_get_preedit_string(context, &text, nullptr, &cursor);
        std::string preedit = text ? text : "";
        g_free(text);
        // The input method counts its caret in characters.
        glong characters = g_utf8_strlen(preedit.c_str(), -1);
        const char* at = g_utf8_offset_to_pointer(preedit.c_str(), std::clamp<glong>(cursor, 0, characters));
        auto caret = static_cast<std::size_t>(at - preedit.c_str());
        state->type([preedit = std::move(preedit), caret](WindowInput& input) {
            input.setMarkedText(preedit, caret);
        });
    }

    static void onPreeditEnd(GtkIMContext*, gpointer data) {
        auto* state = static_cast<State*>(data);
        if (state->inputMethodTarget)
            state->type([](WindowInput& input) { input.setMarkedText({}, 0); });
    }
};

DesktopWindow::DesktopWindow(void* gtkApplication, std::shared_ptr<ui::Window> window, GLibRunLoop& runLoop,
                             const std::string& title, CloseHandler onClose)
    : m_state(std::make_shared<State>(window)) {
    State& s = *m_state;
    s.runLoop = &runLoop;
    s.onClose = std::move(onClose);
    gfx::Size size = window->bounds().size;
    s.content.width = std::max(1, int(std::lround(size.width)));
    s.content.height = std::max(1, int(std::lround(size.height)));

    s.gtkWindow = gtkApplication ? GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(gtkApplication)))
                                 : GTK_WINDOW(gtk_window_new());
    gtk_window_set_title(s.gtkWindow, title.c_str());
    // The icon is named after the application, as its .desktop file's Icon= is.
    if (const char* id =
            gtkApplication ? g_application_get_application_id(G_APPLICATION(gtkApplication)) : nullptr)
        gtk_window_set_icon_name(s.gtkWindow, id);
    gtk_window_set_resizable(s.gtkWindow, FALSE);
    gtk_window_set_default_size(s.gtkWindow, s.content.width, s.content.height);
    s.canvas = GTK_WIDGET(g_object_new(stickers_canvas_get_type(), nullptr));
    reinterpret_cast<StickersCanvas*>(s.canvas)->content = &s.content;
    gtk_window_set_child(s.gtkWindow, s.canvas);

    g_signal_connect(s.canvas, "notify::scale-factor", G_CALLBACK(State::onScaleFactor), &s);
    g_signal_connect(s.gtkWindow, "notify::is-active", G_CALLBACK(State::onActive), &s);
    g_signal_connect(s.gtkWindow, "close-request", G_CALLBACK(State::onCloseRequest), &s);

    GtkGesture* drag = gtk_gesture_drag_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(drag), GDK_BUTTON_PRIMARY);
    g_signal_connect(drag, "drag-begin", G_CALLBACK(State::onDragBegin), &s);
    g_signal_connect(drag, "drag-update", G_CALLBACK(State::onDragUpdate), &s);
    g_signal_connect(drag, "drag-end", G_CALLBACK(State::onDragEnd), &s);
    g_signal_connect(drag, "cancel", G_CALLBACK(State::onGestureCancel), &s);
    gtk_widget_add_controller(s.canvas, GTK_EVENT_CONTROLLER(drag));

    GtkEventController* motion = gtk_event_controller_motion_new();
    g_signal_connect(motion, "enter", G_CALLBACK(State::onPointer), &s);
    g_signal_connect(motion, "motion", G_CALLBACK(State::onPointer), &s);
    gtk_widget_add_controller(s.canvas, motion);

    GtkEventController* scroll = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    g_signal_connect(scroll, "scroll", G_CALLBACK(State::onScroll), &s);
    gtk_widget_add_controller(s.canvas, scroll);

    // Keys go through the input method first: what it composes and commits is typed into the
    // first responder; the keys it lets through come to onKey.
    s.inputMethod = gtk_im_multicontext_new();
    gtk_im_context_set_client_widget(s.inputMethod, s.canvas);
    g_signal_connect(s.inputMethod, "commit", G_CALLBACK(State::onCommit), &s);
    g_signal_connect(s.inputMethod, "preedit-changed", G_CALLBACK(State::onPreeditChanged), &s);
    g_signal_connect(s.inputMethod, "preedit-end", G_CALLBACK(State::onPreeditEnd), &s);
    GtkEventController* keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    gtk_event_controller_key_set_im_context(GTK_EVENT_CONTROLLER_KEY(keys), s.inputMethod);
    g_signal_connect(keys, "key-pressed", G_CALLBACK(State::onKey), &s);
    gtk_widget_add_controller(GTK_WIDGET(s.gtkWindow), keys);

    // Drawn in the Display phase of the turn in which something changed, then copied to the tiles.
    std::weak_ptr<State> weak = m_state;
    window->renderer().setDisplayRequest([weak] {
        loop().runInPhase(core::TurnPhase::Display, [weak] {
            if (auto state = weak.lock())
                state->display();
        });
    });
    runLoop.setFrameTicker([weak](bool ticking) {
        if (auto state = weak.lock())
            state->startTicking(ticking);
    });
    window->setFirstResponderHandler([weak] {
        if (auto state = weak.lock())
            state->post([](State& s) { s.followTextInput(); });
    });
}

DesktopWindow::~DesktopWindow() {
    State& s = *m_state;
    s.runLoop->setFrameTicker(nullptr);
    if (auto window = s.window.lock()) {
        window->renderer().setDisplayRequest(nullptr);
        window->setFirstResponderHandler(nullptr);
    }
    g_signal_handlers_disconnect_by_data(s.inputMethod, &s);
    gtk_im_context_set_client_widget(s.inputMethod, nullptr);
    g_object_unref(s.inputMethod);
    if (s.surface)
        g_signal_handlers_disconnect_by_data(s.surface, &s);
    g_signal_handlers_disconnect_by_data(s.gtkWindow, &s);
    g_signal_handlers_disconnect_by_data(s.canvas, &s);
    reinterpret_cast<StickersCanvas*>(s.canvas)->content = nullptr;
    gtk_window_destroy(s.gtkWindow);
}

void DesktopWindow::present() {
    State& s = *m_state;
    gtk_window_present(s.gtkWindow);
    if (!s.surface) {
        s.surface = gtk_native_get_surface(GTK_NATIVE(s.gtkWindow));
        if (s.surface)
            g_signal_connect(s.surface, "notify::state", G_CALLBACK(State::onSurfaceState), &s);
        s.followMonitor();
    }
    s.followScaleFactor();
}

void DesktopWindow::setClipboard(DesktopClipboard* clipboard) {
    m_state->clipboard = clipboard;
}

std::uint64_t DesktopWindow::paintedFrames() const {
    return m_state->content.painted;
}

} // namespace desktop
