#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// Which of GTK's renderers the app's windows use. GTK takes its GL renderer wherever GL works,
// even where GL runs on a software rasteriser (Mesa's llvmpipe or softpipe: no GPU, or Xvfb). There
// it costs several times what drawing the app's own frames does, and setting GL up takes a few
// hundred milliseconds of the launch and some 60 MB. Our windows only show pictures the app's
// renderer has drawn, which GTK's cairo renderer does as well: so where GL would run in software
// the app uses cairo. A renderer the user chose (GSK_RENDERER) is left alone.
//
// Deciding costs next to nothing. Before GTK opens the display: a machine with no GPU device at all
// (no DRM node, no NVIDIA or WSL GPU device) can only rasterise in software, so GDK is told not to
// set GL up (GDK_DEBUG=gl-disable) and the windows use cairo. With a GPU device the GPU may still be
// out of reach (Xvfb, a forced software driver, a container), so once GTK has opened the display
// GL's renderer string is asked, before any window is shown.
class RendererChoice {
public:
    enum class Plan {
        // GSK_RENDERER names a renderer: nothing is changed.
        UserChoice,
        // Software only: cairo, and GL never set up.
        Cairo,
        // Cairo if GL's renderer turns out to be a software rasteriser.
        AskGL,
    };

    struct Environment {
        std::optional<std::string> gskRenderer;
        std::optional<std::string> gdkDebug;
        bool gpuDevice = false;
    };

    // The plan, and the GDK_DEBUG to set before GTK opens the display (none: leave it).
    struct Before {
        Plan plan = Plan::UserChoice;
        std::optional<std::string> gdkDebug;
    };
    static Before planBeforeDisplay(const Environment& environment);
    // Whether GL's renderer string names a software rasteriser.
    static bool isSoftwareRasteriser(std::string_view glRenderer);
    // After the display opened: whether the windows use cairo, given GL's renderer string (none
    // when GL could not be set up: GTK then uses cairo by itself).
    static bool usesCairo(Plan plan, const std::optional<std::string>& glRenderer);

    // This process's environment and devices. Sets GDK_DEBUG: call before GTK opens the display,
    // while the process runs no other thread.
    RendererChoice();
    // Once GTK opened its default display, before any window is realised.
    void applyToDisplay();
    Plan plan() const { return m_plan; }

private:
    Plan m_plan = Plan::UserChoice;
};

} // namespace desktop
