#include "platform/desktop/RendererChoice.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using desktop::RendererChoice;
using Plan = RendererChoice::Plan;

// From the environment and the machine to the renderer the windows use: cairo only where GL would
// rasterise in software and the user named no renderer; GDK's GL is switched off only where no GPU
// device exists at all, keeping whatever GDK_DEBUG already asked for.
TEST(RendererChoiceTest, CairoOnlyWhereGLWouldRunInSoftwareAndTheUserChoseNothing) {
    struct Case {
        const char* name;
        std::optional<std::string> gskRenderer, gdkDebug;
        bool gpuDevice;
        std::optional<std::string> glRenderer; // once the display is open
        bool cairo;
        std::optional<std::string> gdkDebugSet;
    };
    const std::string llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const std::string intel = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    const Case cases[] = {
        {"no GPU: software", std::nullopt, std::nullopt, false, llvmpipe, true, "gl-disable"},
        {"no GPU, GDK_DEBUG kept", std::nullopt, "events", false, llvmpipe, true, "events,gl-disable"},
        {"user's GSK_RENDERER on software", "ngl", std::nullopt, false, llvmpipe, false, std::nullopt},
        {"user's GSK_RENDERER=cairo", "cairo", std::nullopt, true, intel, false, std::nullopt},
        {"GPU present but GL in software (Xvfb)", std::nullopt, std::nullopt, true, llvmpipe, true,
         std::nullopt},
        {"forced softpipe", std::nullopt, std::nullopt, true, "softpipe", true, std::nullopt},
        {"hardware", std::nullopt, std::nullopt, true, intel, false, std::nullopt},
        {"hardware, no GL at all", std::nullopt, std::nullopt, true, std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = RendererChoice::planBeforeDisplay({c.gskRenderer, c.gdkDebug, c.gpuDevice});
        EXPECT_EQ(before.gdkDebug, c.gdkDebugSet);
        EXPECT_EQ(RendererChoice::usesCairo(before.plan, c.glRenderer), c.cairo);
        if (c.gskRenderer) {
            EXPECT_EQ(before.plan, Plan::UserChoice);
        }
    }
}

TEST(RendererChoiceTest, NamesOfSoftwareRasterisers) {
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "SWRAST"})
        EXPECT_TRUE(RendererChoice::isSoftwareRasteriser(name)) << name;
    for (const char* name : {"AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49, 6.1.0)",
                             "NVIDIA GeForce RTX 3060/PCIe/SSE2", "D3D12 (NVIDIA GeForce GTX 1650)", ""})
        EXPECT_FALSE(RendererChoice::isSoftwareRasteriser(name)) << name;
}
