// Drawing a full screen: 24 still 60-point stickers, each with a label beneath, at scale 2 (a
// 375 x 667 window), through the window's renderer against bare cairo painting the same decoded
// images and the same pango layouts at the same places (goal: ours / bare below 1.5). "ours"
// includes what bare cairo leaves out: walking the view tree, setting up each view's coordinates
// and clip, content modes and the damage bookkeeping. A frame with nothing changed should cost
// nothing measurable; one changed label shows what a partial redraw costs.

#include "bench/gfx/RatioReporter.h"
#include "platform/core/Bundle.h"
#include "platform/core/FileManager.h"
#include "platform/core/Path.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <memory>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

namespace {

// Both paths draw at two device pixels per point, so the 375 x 667 point screen becomes a 750 x
// 1334 pixel target.
constexpr double scale = 2;
constexpr int columns = 4;
// 4 x 6 gives the 24 slots, with one sticker and one label in each.
constexpr int rows = 6;
constexpr double cell = 60;
constexpr double labelHeight = 20;
const gfx::Rect screen{0, 0, 375, 667};

// The still stickers of the sample packs (PNG and JPEG), or made-up ones without a bundle.
std::vector<std::shared_ptr<gfx::Image>> stickers() {
    std::vector<std::shared_ptr<gfx::Image>> images;
    std::string packs = core::Path::appendingComponent(core::Bundle::main().resourcePath(), "表情包");
    // Walks every pack folder under the bundle's 表情包 resource, in the order contentsOfDirectory
    // returns.
    for (const std::string& pack : core::FileManager::contentsOfDirectory(packs)) {
        std::string folder = core::Path::appendingComponent(packs, pack);
        for (const std::string& name : core::FileManager::contentsOfDirectory(folder)) {
            std::string extension = core::Strings::lowercase(core::Path::extension(name));
            // The test is case-insensitive, so "PNG" passes too. GIFs and other files are left
            // out.
            if (extension != "png" && extension != "jpg")
                continue;
            // Files that cannot be read or decoded are skipped silently.
            if (auto bytes = core::FileManager::readFile(core::Path::appendingComponent(folder, name)))
                if (auto image = gfx::Image::withData(*bytes, 1))
                    images.push_back(image);
        }
    }
    // Tops the list up with made-up 120 x 120 images until there are 24. When the packs already
    // supply 24 or more, none are added.
    for (std::uint32_t i = 0; images.size() < columns * rows; ++i) {
        std::vector<std::uint32_t> pixels(120 * 120);
        for (std::size_t p = 0; p < pixels.size(); ++p)
            pixels[p] = 0xff000000u | ((p * 7 + i * 40) & 0xffffffu);
        images.push_back(gfx::Image::fromPixels(120, 120, std::move(pixels)));
    }
    return images;
}

struct Slot {
    gfx::Rect image;
    gfx::Rect label;
    std::string text;
};

std::vector<Slot> slots() {
    std::vector<Slot> out;
    // gapX = (375 - 4 * 60) / 5 = 27. gapY = (667 - 6 * 80) / 7 ≈ 26.71. The gaps spread the
    // leftover space evenly, including both margins.
    double gapX = (screen.width() - columns * cell) / (columns + 1);
    double gapY = (screen.height() - rows * (cell + labelHeight)) / (rows + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // For row 1, column 2: x = 27 + 2 * 87 = 201 and y ≈ 26.71 + 106.71 = 133.43.
            double x = gapX + c * (cell + gapX), y = gapY + r * (cell + labelHeight + gapY);
            out.push_back({{x, y, cell, cell},
                           {x - 4, y + cell, cell + 8, labelHeight},
                           "表情 " + std::to_string(r * columns + c + 1)});
        }
    }
    return out;
}

// The screen as views: a white window of image views and centred labels.
struct Screen {
    std::shared_ptr<ui::View> window = std::make_shared<ui::View>(screen);
    std::vector<std::shared_ptr<ui::Label>> labels;
    std::unique_ptr<ui::Renderer> renderer;

    Screen() {
        // The global screen scale is set before any view or renderer is built, to the same value
        // the bare path uses.
        ui::Screen::main().setScale(scale);
        window->setBackgroundColor(gfx::Color::whiteColor());
        auto images = stickers();
        std::size_t i = 0;
        for (const Slot& slot : slots()) {
            auto imageView = std::make_shared<ui::ImageView>(slot.image);
            imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
            // The modulo wraps the images if there are fewer than slots. With more than 24, only
            // the first 24 are shown.
            imageView->setImage(images[i++ % images.size()]);
            auto label = std::make_shared<ui::Label>(slot.label);
            label->setText(slot.text);
            label->setFont(ui::Font::systemFont(13));
            label->setTextAlignment(ui::TextAlignment::Center);
            window->addSubview(imageView);
            window->addSubview(label);
            // The labels are kept so one_label can change one of them after setup.
            labels.push_back(label);
        }
        renderer = std::make_unique<ui::Renderer>(window);
        // The first display draws everything once, so the measured loops start from a fully drawn
        // screen with no pending damage.
        renderer->displayIfNeeded();
    }
};

void BM_FullScreen_ours(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        // Marks the whole window dirty each iteration, so every iteration is a full redraw.
        s.renderer->setNeedsDisplay();
        benchmark::DoNotOptimize(s.renderer->displayIfNeeded());
    }
}

void BM_FullScreen_unchanged(benchmark::State& state) {
    Screen s;
    // Nothing is marked or changed, so this measures only finding that nothing needs drawing.
    for (auto _ : state)
        benchmark::DoNotOptimize(s.renderer->displayIfNeeded());
}

void BM_FullScreen_one_label(benchmark::State& state) {
    Screen s;
    bool flip = false;
    for (auto _ : state) {
        // Alternates between two texts so every iteration is a real change. Index 5 is row 1,
        // column 1, whose original text is "表情 6".
        s.labels[5]->setText((flip = !flip) ? "表情 6!" : "表情 6");
        benchmark::DoNotOptimize(s.renderer->displayIfNeeded());
    }
}

// The same images and texts straight onto a cairo surface of the window's size: the images with
// the same filter and placement (60 points fitted), the labels as ready pango layouts, centred.
void BM_FullScreen_bare(benchmark::State& state) {
    ui::Screen::main().setScale(scale);
    auto images = stickers();
    auto places = slots();
    std::vector<std::unique_ptr<ui::TextLayout>> layouts;
    for (const Slot& slot : places)
        layouts.push_back(std::make_unique<ui::TextLayout>(slot.text, ui::Font::systemFont(13),
                                                           slot.label.width(), 1, ui::TextAlignment::Center));
    std::vector<cairo_surface_t*> sources;
    for (const auto& image : images)
        sources.push_back(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image->pixels())),
            CAIRO_FORMAT_ARGB32, image->pixelWidth(), image->pixelHeight(), image->pixelWidth() * 4));
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(screen.width() * scale),
                                                         int(screen.height() * scale));
    for (auto _ : state) {
        // A fresh context each frame starts from the identity matrix, so the scale does not
        // compound across iterations.
        cairo_t* cr = cairo_create(target);
        cairo_scale(cr, scale, scale);
        // A white fill matches the window's background colour.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (std::size_t i = 0; i < places.size(); ++i) {
            const gfx::Image& image = *images[i % images.size()];
            gfx::Size size = image.size();
            // Aspect fit within 60 points: a 120 x 80 image gives k = min(0.5, 0.75) = 0.5, drawn
            // at 60 x 40 and centred, so it sits 10 points below the cell's top.
            double k = std::min(cell / size.width, cell / size.height);
            gfx::Rect to{places[i].image.midX() - size.width * k / 2,
                         places[i].image.midY() - size.height * k / 2, size.width * k, size.height * k};
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(sources[i % sources.size()]);
            cairo_matrix_t matrix;
            // The pattern matrix maps user space to image pixels. The translation runs first,
            // moving the rect's origin to 0, then the scale converts points to pixels (120 pixels
            // over 60 points gives 2).
            cairo_matrix_init_scale(&matrix, image.pixelWidth() / to.width(),
                                    image.pixelHeight() / to.height());
            cairo_matrix_translate(&matrix, -to.x(), -to.y());
            cairo_pattern_set_matrix(pattern, &matrix);
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
            // PAD repeats the edge pixels, so a filtered border does not fade into transparency.
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, pattern);
            cairo_rectangle(cr, to.x(), to.y(), to.width(), to.height());
            cairo_fill(cr);
            cairo_pattern_destroy(pattern);

            const gfx::Rect& label = places[i].label;
            cairo_set_source_rgb(cr, 0, 0, 0);
            // Centres the layout vertically: the label's y plus half of (20 minus the layout's
            // height).
            cairo_move_to(cr, label.x(), label.y() + (label.height() - layouts[i]->size().height) / 2);
            pango_cairo_show_layout(cr, layouts[i]->pangoLayout());
        }
        // The context is destroyed and the surface flushed before its data is handed to
        // DoNotOptimize, so all drawing is counted in the frame.
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    cairo_surface_destroy(target);
    for (auto* source : sources)
        cairo_surface_destroy(source);
}

BENCHMARK(BM_FullScreen_ours)->Name("FullScreen/ours");
BENCHMARK(BM_FullScreen_bare)->Name("FullScreen/bare");
BENCHMARK(BM_FullScreen_unchanged)->Name("FullScreen/unchanged");
BENCHMARK(BM_FullScreen_one_label)->Name("FullScreen/one_label");

} // namespace

int main(int argc, char** argv) {
    return gfx_bench::RatioReporter::runBenchmarks(argc, argv,
                                                   {
                                                       {"ours", "bare", "goal: below 1.5"},
                                                       {"unchanged", "bare", "goal: nothing measurable"},
                                                       {"one_label", "bare", "one label's area drawn again"},
                                                   });
}
