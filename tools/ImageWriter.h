#pragma once

#include <functional>
#include <initializer_list>
#include <string>

typedef struct _cairo cairo_t;

namespace tools {

// Draws one PNG file of width x height pixels, the drawing scaled by `scale` on a transparent
// canvas. Answers whether it was written.
bool writePng(const std::string& path, int width, int height, double scale,
              const std::function<void(cairo_t*)>& draw);

// Draws one named image resource at each scale (name.png, name@2x.png, ...) in the folder. The
// drawing gets a context already scaled, so it draws in points on a transparent canvas of
// width x height points. Answers whether every file was written.
bool writeScaledPng(const std::string& folder, const std::string& name, double width, double height,
                    std::initializer_list<int> scales, const std::function<void(cairo_t*)>& draw);

// Paints a PNG file (an emoji, say) into the square of `size` points at (x, y); false when it
// cannot be read.
bool paintPngInSquare(cairo_t* cr, const std::string& path, double x, double y, double size);

} // namespace tools
