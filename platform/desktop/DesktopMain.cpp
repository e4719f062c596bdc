#include "platform/desktop/DesktopMain.h"

#include "platform/core/Bundle.h"
#include "platform/core/Log.h"
#include "platform/core/Path.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/DesktopClipboard.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/GLibRunLoop.h"
#include "platform/desktop/RendererChoice.h"
#include "platform/desktop/ScreenSize.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TerminationSignalWatcher.h"
#include "platform/ui/Window.h"

#include <cstdlib>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif
#include <vector>

namespace desktop {

namespace {

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Everything of one run of the first instance.
struct Session {
    std::shared_ptr<ui::Storyboard> storyboard;
    ui::ApplicationDelegateFactory makeDelegate;
    ui::Application::LaunchOptions launchOptions;
    DesktopAppInfo info;
    GtkApplication* gtkApplication = nullptr;
    std::unique_ptr<GLibRunLoop> runLoop;
    std::unique_ptr<DesktopClipboard> clipboard;
    std::unique_ptr<DesktopWindow> window;
    // The first activation or open of a run is the launch's own.
    bool launchRequestSeen = false;

    // Ends the app on a turn of the main run loop, as the signals do.
    void end() {
        core::RunLoop::main().post([this] {
            ui::Application::sharedApplication().terminate();
            g_application_quit(G_APPLICATION(gtkApplication));
        });
    }

    void present() {
        if (window)
            window->present();
    }
};

double monitorScale() {
    GListModel* monitors = gdk_display_get_monitors(gdk_display_get_default());
    auto* monitor = static_cast<GdkMonitor*>(g_list_model_get_item(monitors, 0));
    if (!monitor)
        return 1;
    int scale = gdk_monitor_get_scale_factor(monitor);
    g_object_unref(monitor);
    return scale > 0 ? scale : 1;
}

// Docks and task switchers tie a window to its launcher by the window's class (on X11) or app id
// (on Wayland, GTK's from the application): both are the application identifier, as the .desktop
// file is named. Its icon comes from the icon theme, or else from the bundle's own icons folder.
void identifyWindows(const DesktopAppInfo& info) {
    g_set_prgname(info.applicationID.c_str());
    GdkDisplay* display = gdk_display_get_default();
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(display))
        gdk_x11_display_set_program_class(display, info.applicationID.c_str());
#endif
    std::string icons = core::Path::appendingComponent(core::Bundle::main().resourcePath(), "icons");
    gtk_icon_theme_add_search_path(gtk_icon_theme_get_for_display(display), icons.c_str());
}

void onStartup(GApplication* application, gpointer data) {
    auto* session = static_cast<Session*>(data);
    identifyWindows(session->info);
    // Runs with no window as well, as the headless app does, until it is ended.
    g_application_hold(application);
    session->runLoop = std::make_unique<GLibRunLoop>();
    ui::Screen::main().setBounds({{0, 0}, ScreenSize::configured()});
    ui::Screen::main().setScale(monitorScale());
    session->clipboard = std::make_unique<DesktopClipboard>();
    ui::startApplication(session->storyboard, session->makeDelegate, session->launchOptions);
    auto window = ui::Application::sharedApplication().keyWindow();
    if (!window) {
        core::log("desktop: the app shows no window");
        return;
    }
    session->window = std::make_unique<DesktopWindow>(session->gtkApplication, window, *session->runLoop,
                                                      session->info.title, [session] { session->end(); });
    session->window->setClipboard(session->clipboard.get());
}

void onActivate(GApplication*, gpointer data) {
    auto* session = static_cast<Session*>(data);
    session->launchRequestSeen = true;
    session->present();
}

void onOpen(GApplication*, GFile** files, gint count, const gchar*, gpointer data) {
    auto* session = static_cast<Session*>(data);
    bool launchOwn = !session->launchRequestSeen;
    session->launchRequestSeen = true;
    session->present();
    // The launch's own URL is in its launch options already.
    if (launchOwn)
        return;
    for (gint i = 0; i < count; ++i) {
        char* uri = g_file_get_uri(files[i]);
        if (uri && !ui::Application::sharedApplication().receiveURL(uri))
            core::log("desktop: what was handed over is not a URL; left out");
        g_free(uri);
    }
}

} // namespace

bool openDisplay() {
    if (!named("WAYLAND_DISPLAY") && !named("DISPLAY"))
        return false;
    // Decided before GTK opens the display (it may set GL up there) and before any window exists.
    RendererChoice renderer;
    if (gtk_init_check()) {
        renderer.applyToDisplay();
        return true;
    }
    core::log("desktop: the display could not be opened; running without a window");
    return false;
}

bool handOverToRunningInstance(int argc, char** argv, const DesktopAppInfo& info) {
    const char* id = info.applicationID.c_str();
    if ((!named("WAYLAND_DISPLAY") && !named("DISPLAY")) || !g_application_id_is_valid(id))
        return false;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus)
        return false;
    // The bus answers this itself, however busy the running instance is.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", id), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    gboolean running = false;
    if (reply) {
        g_variant_get(reply, "(b)", &running);
        g_variant_unref(reply);
    }
    if (running) {
        // GApplication's own interface, called as a later GApplication would (its Open or
        // Activate), but without waiting on the running instance: a GApplication first asks it
        // for its actions and waits for the answer, which a busy main loop gives late.
        std::string path = "/";
        for (const char* c = id; *c; ++c)
            path += *c == '.' ? '/' : *c == '-' ? '_' : *c;
        GVariantBuilder platformData;
        g_variant_builder_init(&platformData, G_VARIANT_TYPE_VARDICT);
        GVariant* call;
        const char* method;
        if (ui::launchOptionsFromArguments(argc, argv)) {
            const char* uris[] = {argv[1], nullptr};
            call = g_variant_new("(^ass@a{sv})", uris, "", g_variant_builder_end(&platformData));
            method = "Open";
        } else {
            call = g_variant_new("(@a{sv})", g_variant_builder_end(&platformData));
            method = "Activate";
        }
        GDBusMessage* message =
            g_dbus_message_new_method_call(id, path.c_str(), "org.gtk.Application", method);
        g_dbus_message_set_body(message, call);
        g_dbus_message_set_flags(message, GDBusMessageFlags(G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED |
                                                            G_DBUS_MESSAGE_FLAGS_NO_AUTO_START));
        running =
            g_dbus_connection_send_message(bus, message, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr) &&
            g_dbus_connection_flush_sync(bus, nullptr, nullptr);
        g_object_unref(message);
    }
    g_object_unref(bus);
    return running;
}

int applicationMain(int argc, char** argv, const std::shared_ptr<ui::Storyboard>& storyboard,
                    const ui::ApplicationDelegateFactory& makeDelegate, const DesktopAppInfo& info) {
    core::RunLoop& loop = core::RunLoop::main();
    Session session;
    session.storyboard = storyboard;
    session.makeDelegate = makeDelegate;
    session.info = info;
    session.launchOptions = ui::launchOptionsFromArguments(argc, argv);
    session.gtkApplication = gtk_application_new(info.applicationID.c_str(), G_APPLICATION_HANDLES_OPEN);
    GApplication* application = G_APPLICATION(session.gtkApplication);
    g_signal_connect(application, "startup", G_CALLBACK(onStartup), &session);
    g_signal_connect(application, "activate", G_CALLBACK(onActivate), &session);
    g_signal_connect(application, "open", G_CALLBACK(onOpen), &session);

    // Set up before anything else, so that a signal during the launch ends the run as well.
    ui::TerminationSignalWatcher signals([&session](int) { session.end(); });

    // GApplication sees the program and the launch URL only: what launchOptionsFromArguments
    // left out is not handed to a running instance either, nor read as GApplication's options.
    std::vector<char*> arguments{argc > 0 ? argv[0] : const_cast<char*>("stickers")};
    if (session.launchOptions)
        arguments.push_back(argv[1]);
    arguments.push_back(nullptr);
    int status = g_application_run(application, int(arguments.size() - 1), arguments.data());

    // Work still queued is dropped here, while everything it refers to still exists.
    session.window.reset();
    session.clipboard.reset();
    ui::Animator::main().reset();
    loop.reset();
    session.runLoop.reset();
    g_object_unref(session.gtkApplication);
    return status;
}

} // namespace desktop
