#include "platform/desktop/DesktopWindow.h"

#include "platform/core/RunLoop.h"
#include "platform/desktop/DesktopClipboard.h"
#include "platform/desktop/EventClock.h"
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
#ifdef GDK_WINDOWING_X11
#include <cairo-xlib.h>
#include <gdk/x11/gdkx.h>
#endif

namespace {

// How a tile's pixels reach GTK's renderer. GTK 4.8's cairo renderer draws a texture by converting
// it through floats at every paint, and it draws every node of the window, unchanged ones included,
// clipped to what changed: a cairo node showing an image of the tile is one plain copy, and only
// where the paint needs it. A GL renderer keeps each texture on the GPU, so it gets textures.
enum class TileKind { Texture, Image };

// What the canvas widget shows: the tiles of the renderer's backing, each a render node, and its size
// in points. Tiles are marked at each display and cut from the backing when the widget is painted, so
// a tile redrawn in several turns between two paints is copied once; an unchanged tile is the very
// same node as before, which GTK's diff of the render nodes leaves alone.
struct CanvasContent {
    std::vector<GskRenderNode*> tiles;
    std::vector<bool> dirty;
    std::weak_ptr<ui::Window> window;
    // A tile's side in pixels: whole points at the backing's scale, so that tiles meet without seams.
    int side = desktop::DesktopWindow::tileSize;
    int columns = 0;
    int width = 0;
    int height = 0;
    std::uint64_t painted = 0;

    void cutDirtyTiles(TileKind kind);

    void clearTiles() {
        for (GskRenderNode* tile : tiles) {
            if (tile)
                gsk_render_node_unref(tile);
        }
        tiles.clear();
        dirty.clear();
    }
};

const guchar* pixelAt(const ui::Renderer::Backing& backing, int x, int y) {
    return backing.pixels + gsize(y) * gsize(backing.stride) + gsize(x) * 4;
}

// The tile's pixels as a texture of the same memory format (cairo's premultiplied ARGB32 in native
// order is GDK_MEMORY_DEFAULT).
GskRenderNode* textureTile(const ui::Renderer::Backing& backing, const cairo_rectangle_int_t& pixels,
                           const graphene_rect_t& bounds) {
    gsize stride = gsize(pixels.width) * 4;
    auto* copy = static_cast<guchar*>(g_malloc(stride * gsize(pixels.height)));
    for (int row = 0; row < pixels.height; ++row)
        std::memcpy(copy + stride * gsize(row), pixelAt(backing, pixels.x, pixels.y + row), stride);
    GBytes* bytes = g_bytes_new_take(copy, stride * gsize(pixels.height));
    GdkTexture* texture =
        gdk_memory_texture_new(pixels.width, pixels.height, GDK_MEMORY_DEFAULT, bytes, stride);
    g_bytes_unref(bytes);
    GskRenderNode* node = gsk_texture_node_new(texture, &bounds);
    g_object_unref(texture);
    return node;
}

// The tile's pixels as a cairo node. The backing is opaque (the renderer paints black under
// everything), so the image is RGB24, which cairo copies rather than blends.
GskRenderNode* imageTile(const ui::Renderer::Backing& backing, const cairo_rectangle_int_t& pixels,
                         const graphene_rect_t& bounds) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height);
    unsigned char* data = cairo_image_surface_get_data(image);
    gsize stride = gsize(cairo_image_surface_get_stride(image));
    for (int row = 0; row < pixels.height; ++row)
        std::memcpy(data + stride * gsize(row), pixelAt(backing, pixels.x, pixels.y + row),
                    gsize(pixels.width) * 4);
    cairo_surface_mark_dirty(image);
    GskRenderNode* node = gsk_cairo_node_new(&bounds);
    cairo_t* cr = gsk_cairo_node_get_draw_context(node);
    cairo_scale(cr, 1 / backing.scale, 1 / backing.scale);
    cairo_set_source_surface(cr, image, pixels.x, pixels.y);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    return node;
}

void CanvasContent::cutDirtyTiles(TileKind kind) {
    auto shown = window.lock();
    if (!shown)
        return;
    ui::Renderer::Backing backing = shown->renderer().backing();
    if (!backing.pixels)
        return;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (!dirty[i])
            continue;
        dirty[i] = false;
        int x = int(i % std::size_t(columns)) * side, y = int(i / std::size_t(columns)) * side;
        cairo_rectangle_int_t pixels{x, y, std::min(side, backing.width - x),
                                     std::min(side, backing.height - y)};
        graphene_rect_t bounds =
            GRAPHENE_RECT_INIT(float(x / backing.scale), float(y / backing.scale),
                               float(pixels.width / backing.scale), float(pixels.height / backing.scale));
        if (tiles[i])
            gsk_render_node_unref(tiles[i]);
        tiles[i] = kind == TileKind::Image ? imageTile(backing, pixels, bounds)
                                           : textureTile(backing, pixels, bounds);
    }
}

// GTK's cairo renderer on X11 hands each paint to cairo's xlib backend, which uploads a paint that
// covers the whole window through a shared-memory image, and gives its shared-memory pool back as
// soon as nothing in it is in use: every whole-window paint (a grid scrolling, a screen full of GIFs)
// then maps and faults in a window's worth of fresh memory, several times the cost of the paint
// itself. An image of the window's size taken from that pool and kept (never drawn, so it takes no
// memory of its own) keeps the pool, and the memory the paints use, from one paint to the next.
class UploadMemory {
public:
    UploadMemory() = default;
    UploadMemory(const UploadMemory&) = delete;
    UploadMemory& operator=(const UploadMemory&) = delete;
    ~UploadMemory() { release(); }

    void keepFor(GdkDisplay* display, int pixelWidth, int pixelHeight) {
#ifdef GDK_WINDOWING_X11
        if (!GDK_IS_X11_DISPLAY(display) || (pixelWidth == m_width && pixelHeight == m_height))
            return;
        release();
        Display* x = gdk_x11_display_get_xdisplay(display);
        int screen = DefaultScreen(x);
        cairo_surface_t* root =
            cairo_xlib_surface_create(x, RootWindow(x, screen), DefaultVisual(x, screen), 1, 1);
        m_kept = cairo_surface_create_similar_image(root, CAIRO_FORMAT_RGB24, pixelWidth, pixelHeight);
        cairo_surface_destroy(root);
        m_width = pixelWidth;
        m_height = pixelHeight;
#else
        (void)display, (void)pixelWidth, (void)pixelHeight;
#endif
    }

private:
    void release() {
        if (m_kept)
            cairo_surface_destroy(m_kept);
        m_kept = nullptr;
        m_width = m_height = 0;
    }

    cairo_surface_t* m_kept = nullptr;
    int m_width = 0;
    int m_height = 0;
};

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
    GskRenderer* renderer = gtk_native_get_renderer(gtk_widget_get_native(widget));
    content->cutDirtyTiles(GSK_IS_CAIRO_RENDERER(renderer) ? TileKind::Image : TileKind::Texture);
    if (content->tiles.empty()) {
        // Not drawn yet: black, as the window shows where nothing covers it.
        GdkRGBA black{0, 0, 0, 1};
        graphene_rect_t all = GRAPHENE_RECT_INIT(0, 0, float(content->width), float(content->height));
        gtk_snapshot_append_color(snapshot, &black, &all);
        return;
    }
    for (GskRenderNode* tile : content->tiles)
        gtk_snapshot_append_node(snapshot, tile);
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
    UploadMemory uploadMemory;
    EventClock eventClock;
    GdkFrameClock* frameClock = nullptr;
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
            int whole = std::max(1, int(std::lround(scale)));
            content.side = std::max(whole, tileSize / whole * whole);
            int side = content.side;
            content.columns = (pixelWidth + side - 1) / side;
            int rows = (pixelHeight + side - 1) / side;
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
            int side = content.side;
            for (int row = y1 / side; row <= (y2 - 1) / side; ++row)
                for (int column = x1 / side; column <= (x2 - 1) / side; ++column)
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
        int factor = gtk_widget_get_scale_factor(canvas);
        uploadMemory.keepFor(gtk_widget_get_display(canvas), content.width * factor, content.height * factor);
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

    // The event's own time on the run loop's clock.
    double eventTime(GtkGesture* gesture) {
        guint32 stamp = gtk_event_controller_get_current_event_time(GTK_EVENT_CONTROLLER(gesture));
        return eventClock.loopTime(stamp, loop().now());
    }

    // Input is handled in a turn before GTK paints the frame it arrived in, so that what it moves is
    // in that frame rather than the next: the frame's update phase runs the turn (see onUpdate).
    void postInput(std::function<void(State&)> block) {
        post(std::move(block));
        if (GdkFrameClock* clock = gtk_widget_get_frame_clock(canvas))
            gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_UPDATE);
    }

    static void onUpdate(GdkFrameClock*, gpointer) {
        if (loop().hasWaitingWork())
            GLibRunLoop::runFrame();
    }

    static void onDragBegin(GtkGestureDrag* gesture, double x, double y, gpointer data) {
        auto* state = static_cast<State*>(data);
        state->dragStart = {x, y};
        state->pressed = true;
        double time = state->eventTime(GTK_GESTURE(gesture));
        state->postInput([at = state->dragStart, time](State& s) { s.input.press(at, time); });
    }

    static void onDragUpdate(GtkGestureDrag* gesture, double dx, double dy, gpointer data) {
        auto* state = static_cast<State*>(data);
        if (!state->pressed)
            return;
        gfx::Point at{state->dragStart.x + dx, state->dragStart.y + dy};
        double time = state->eventTime(GTK_GESTURE(gesture));
        state->postInput([at, time](State& s) { s.input.drag(at, time); });
    }

    static void onDragEnd(GtkGestureDrag* gesture, double dx, double dy, gpointer data) {
        auto* state = static_cast<State*>(data);
        if (!state->pressed)
            return;
        state->pressed = false;
        gfx::Point at{state->dragStart.x + dx, state->dragStart.y + dy};
        double time = state->eventTime(GTK_GESTURE(gesture));
        state->postInput([at, time](State& s) { s.input.release(at, time); });
    }

    static void onGestureCancel(GtkGesture* gesture, GdkEventSequence*, gpointer data) {
        auto* state = static_cast<State*>(data);
        if (!state->pressed)
            return;
        state->pressed = false;
        double time = state->eventTime(gesture);
        state->postInput([time](State& s) { s.input.cancel(time); });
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
    if (s.frameClock)
        g_signal_handlers_disconnect_by_data(s.frameClock, &s);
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
    if (!s.frameClock) {
        s.frameClock = gtk_widget_get_frame_clock(s.canvas);
        if (s.frameClock)
            g_signal_connect(s.frameClock, "update", G_CALLBACK(State::onUpdate), &s);
    }
    s.followScaleFactor();
}

void DesktopWindow::setClipboard(DesktopClipboard* clipboard) {
    m_state->clipboard = clipboard;
}

std::uint64_t DesktopWindow::paintedFrames() const {
    return m_state->content.painted;
}

std::string DesktopWindow::rendererName() const {
    GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(m_state->gtkWindow));
    return renderer ? G_OBJECT_TYPE_NAME(renderer) : "";
}

} // namespace desktop
