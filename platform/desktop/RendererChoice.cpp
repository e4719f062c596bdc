/*
 * Picks GTK's renderer in two steps. The constructor reads GSK_RENDERER, GDK_DEBUG and whether a
 * GPU device node exists, turns them into a plan through planBeforeDisplay, and may extend
 * GDK_DEBUG before GTK opens its display. Once the default display exists, applyToDisplay asks GL
 * for its renderer string, but only under the AskGL plan, and marks the display for cairo when
 * usesCairo says so. The static helpers depend only on their arguments, not on the process's
 * environment.
 */
#include "platform/desktop/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <epoxy/gl.h>
#include <gtk/gtk.h>
#include <unistd.h>

namespace desktop {

namespace {

// An unset variable and one set to the empty string both count as absent.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

// True when the folder opens and holds any entry whose name does not start with a dot; "." and
// ".." are skipped, so an empty or missing /dev/dri counts as no entries.
bool hasEntries(const char* folder) {
    DIR* directory = opendir(folder);
    if (!directory)
        return false;
    bool found = false;
    while (dirent* entry = readdir(directory)) {
        if (entry->d_name[0] != '.') {
            found = true;
            break;
        }
    }
    closedir(directory);
    return found;
}

// Where GL drivers reach a GPU: DRM nodes (Mesa's drivers), NVIDIA's own driver, WSL's GPU.
bool gpuDevicePresent() {
    // Any one of the three is enough; access with F_OK only checks that the node exists, not that
    // it can be opened.
    return hasEntries("/dev/dri") || access("/dev/nvidiactl", F_OK) == 0 || access("/dev/dxg", F_OK) == 0;
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    // Passing each byte as unsigned char keeps tolower defined for bytes above 127; only ASCII
    // letters change.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// GL's renderer string, from a context of the display's own GL; none when GL cannot be set up.
std::optional<std::string> glRendererOf(GdkDisplay* display) {
    // Each failing step clears its error and gives none; the context is current only while
    // GL_RENDERER is read.
    GError* error = nullptr;
    if (!gdk_display_prepare_gl(display, &error)) {
        g_clear_error(&error);
        return std::nullopt;
    }
    GdkGLContext* context = gdk_display_create_gl_context(display, &error);
    if (!context) {
        g_clear_error(&error);
        return std::nullopt;
    }
    std::optional<std::string> renderer;
    if (gdk_gl_context_realize(context, &error)) {
        gdk_gl_context_make_current(context);
        // glGetString may answer null; the renderer then stays none.
        if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
            renderer = name;
        gdk_gl_context_clear_current();
    }
    g_clear_error(&error);
    g_object_unref(context);
    return renderer;
}

} // namespace

RendererChoice::Before RendererChoice::planBeforeDisplay(const Environment& environment) {
    // Any non-empty GSK_RENDERER wins, even on a machine with no GPU device.
    if (environment.gskRenderer)
        return {Plan::UserChoice, std::nullopt};
    if (environment.gpuDevice)
        return {Plan::AskGL, std::nullopt};
    // An existing GDK_DEBUG keeps its flags: "misc" becomes "misc,gl-disable"; with none set it is
    // just "gl-disable".
    std::string debug = environment.gdkDebug ? *environment.gdkDebug + "," : std::string();
    return {Plan::Cairo, debug + "gl-disable"};
}

bool RendererChoice::isSoftwareRasteriser(std::string_view glRenderer) {
    // Case is ignored and any substring counts: "Gallium LLVMpipe" lowercases to "gallium
    // llvmpipe", which contains "llvmpipe".
    std::string name = lowercase(glRenderer);
    constexpr std::array<std::string_view, 4> software{"llvmpipe", "softpipe", "software rasterizer",
                                                       "swrast"};
    return std::any_of(software.begin(), software.end(),
                       [&](std::string_view word) { return name.find(word) != std::string::npos; });
}

bool RendererChoice::usesCairo(Plan plan, const std::optional<std::string>& glRenderer) {
    switch (plan) {
    case Plan::UserChoice:
        return false;
    case Plan::Cairo:
        return true;
    case Plan::AskGL:
        // With no renderer string (GL could not be set up) this answers false and leaves the
        // display to GTK.
        return glRenderer && isSoftwareRasteriser(*glRenderer);
    }
    return false;
}

RendererChoice::RendererChoice() {
    Before before = planBeforeDisplay({variable("GSK_RENDERER"), variable("GDK_DEBUG"), gpuDevicePresent()});
    m_plan = before.plan;
    // Overwriting is fine here because the new value already carries the old flags.
    if (before.gdkDebug)
        setenv("GDK_DEBUG", before.gdkDebug->c_str(), 1);
}

void RendererChoice::applyToDisplay() {
    GdkDisplay* display = gdk_display_get_default();
    // With no default display yet, or a renderer the user chose, nothing is changed.
    if (!display || m_plan == Plan::UserChoice)
        return;
    std::optional<std::string> glRenderer;
    // Under the Cairo plan no GL context is made; glRenderer stays empty and usesCairo still
    // answers true.
    if (m_plan == Plan::AskGL)
        glRenderer = glRendererOf(display);
    // GTK reads the display's "gsk-renderer" before GSK_RENDERER; it is set only where the user
    // chose none, and leaves child processes' environment alone.
    if (usesCairo(m_plan, glRenderer))
        g_object_set_data(G_OBJECT(display), "gsk-renderer", const_cast<char*>("cairo"));
}

} // namespace desktop
