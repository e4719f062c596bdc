// Builds the sticker packs the app ships (resources/表情包) from the emoji PNGs of Debian's
// libjs-emojify: each pack mixes animated GIFs (a bounce, wobble, pulse or shake of one emoji),
// still PNGs and still JPEGs, and info.plist lists the packs in display order.
//
//   make_sample_packs <emoji folder> <packs folder>
//
// Rerunning it rebuilds the same files.

#include "testsupport/GifBuilder.h"
#include "testsupport/TestImages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gif_lib.h>
#include <png.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Pixels are held as floats so that scaling and motion can sample between pixels without rounding
// at each step.
struct Rgba {
    int width = 0, height = 0;
    std::vector<float> px; // straight RGBA, 0..255, row-major

    // The index is worked out in std::size_t, four floats per pixel: pixel (3, 2) of a 120-wide
    // image starts at (2 * 120 + 3) * 4 = 972.
    float* at(int x, int y) { return &px[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const float* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// libpng's simplified API reads the header first; setting format to PNG_FORMAT_RGBA before
// finishing makes every source, whether grey or palette, come out as four 8-bit channels. Each
// failure throws, and main turns that into exit code 1.
Rgba readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path);
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr))
        throw std::runtime_error("cannot decode " + path);
    Rgba out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // Each byte becomes a float in 0..255, so the layout matches Rgba::px exactly.
    out.px.assign(buffer.begin(), buffer.end());
    return out;
}

// Scales the emoji up (stickers are bigger than inline emoji) with bilinear sampling.
Rgba scaled(const Rgba& src, int size);

// Bilinear sample in premultiplied space so that edges against transparency stay clean.
void sample(const Rgba& src, float x, float y, float out[4]) {
    // Each of the four neighbours is weighted by its distance from (x, y): at x = 2.25, pixel 2
    // gets 0.75 and pixel 3 gets 0.25. A neighbour outside the image adds nothing, so edges fade
    // out into transparency.
    out[0] = out[1] = out[2] = out[3] = 0;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            int sx = x0 + dx, sy = y0 + dy;
            if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height)
                continue;
            float w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const float* p = src.at(sx, sy);
            float a = p[3] / 255.0f;
            out[0] += p[0] * a * w;
            out[1] += p[1] * a * w;
            out[2] += p[2] * a * w;
            out[3] += p[3] * w;
        }
    }
    // Dividing by the summed alpha turns the premultiplied sum back into straight colour. Where
    // every neighbour is transparent, the pixel stays all zero.
    if (out[3] > 0) {
        float a = out[3] / 255.0f;
        out[0] /= a;
        out[1] /= a;
        out[2] /= a;
    }
}

// One factor k serves both axes and the output is square. Pixel centres map onto pixel centres:
// from 64 to 120 pixels, k = 0.533, so output x = 0 samples at 0.5 * 0.533 - 0.5 = -0.23.
Rgba scaled(const Rgba& src, int size) {
    Rgba out{size, size, std::vector<float>(static_cast<std::size_t>(size) * size * 4)};
    float k = static_cast<float>(src.width) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            sample(src, (x + 0.5f) * k - 0.5f, (y + 0.5f) * k - 0.5f, out.at(x, y));
    return out;
}

enum class Motion { Bounce, Wobble, Pulse, Shake };

// One frame of the motion: the emoji transformed about the canvas centre.
Rgba frame(const Rgba& emoji, int canvas, Motion motion, int index, int count) {
    const float pi = 3.14159265f;
    // t runs from 0 up to just under 1. Frame 0 is t = 0, so the last frame leads smoothly back
    // into the first.
    float t = static_cast<float>(index) / count;
    float angle = 0, sx = 1, sy = 1, tx = 0, ty = 0;
    // A bounce rests on the canvas's floor and rises no higher than the room above the emoji, so
    // that no frame cuts it off at the top.
    const float margin = 2;
    switch (motion) {
    case Motion::Bounce:
        // A negative ty moves the emoji up. With a 144 canvas, a 120 emoji and a margin of 2, the
        // room is 144 - 120 - 4 = 20, and frame 6 of 12 (sin = 1) rises those 20 pixels.
        ty = -std::fabs(std::sin(t * pi)) * (canvas - emoji.height - 2 * margin);
        sy = index == 0 ? 0.88f : 1.0f; // squash on landing
        sx = index == 0 ? 1.08f : 1.0f;
        break;
    case Motion::Wobble:
        angle = std::sin(t * 2 * pi) * 0.30f;
        break;
    case Motion::Pulse:
        // Wobble and pulse complete one sine cycle per loop and shake completes two, so each
        // motion ends where it began.
        sx = sy = 1.0f + 0.12f * std::sin(t * 2 * pi);
        break;
    case Motion::Shake:
        tx = std::sin(t * 4 * pi) * canvas * 0.07f;
        break;
    }
    Rgba out{canvas, canvas, std::vector<float>(static_cast<std::size_t>(canvas) * canvas * 4)};
    float c = canvas / 2.0f, ec = emoji.width / 2.0f;
    // Bounce pivots on its bottom edge, on the floor, so the squash looks like landing.
    float pivotY = motion == Motion::Bounce ? canvas - margin : c;
    // The emoji's own row at the pivot: its bottom edge, or its middle.
    float pivotRow = motion == Motion::Bounce ? static_cast<float>(emoji.height) : ec;
    float cosA = std::cos(angle), sinA = std::sin(angle);
    for (int y = 0; y < canvas; ++y) {
        for (int x = 0; x < canvas; ++x) {
            // The mapping runs backwards, from each canvas pixel to a point in the emoji, so that
            // no canvas pixel is left as a hole. The code undoes the translation, rotates by the
            // angle and divides by the scale, then adds the emoji's pivot. At rest, a bounce puts
            // the emoji's bottom row at y = 142 and its top at 22; a rise of 20 brings the top to
            // 2, which is the margin.
            float dx = x + 0.5f - c - tx, dy = y + 0.5f - pivotY - ty;
            float rx = (cosA * dx + sinA * dy) / sx;
            float ry = (-sinA * dx + cosA * dy) / sy;
            float srcX = rx + ec - 0.5f;
            float srcY = ry + pivotRow - 0.5f;
            sample(emoji, srcX, srcY, out.at(x, y));
        }
    }
    return out;
}

// A palette of up to 255 colours for all frames, and index 255 for transparency.
struct Palette {
    // colors holds the colours that quantize produced; their positions are the frame indices.
    std::vector<GifColorType> colors;
    // lookup caches the nearest-colour answer for each 5-bit-per-channel box (32768 boxes); -1
    // means the box has not been searched yet.
    std::vector<int> lookup = std::vector<int>(32 * 32 * 32, -1);

    int nearest(const float* p) {
        int r = std::clamp(static_cast<int>(p[0]), 0, 255), g = std::clamp(static_cast<int>(p[1]), 0, 255),
            b = std::clamp(static_cast<int>(p[2]), 0, 255);
        // For example, (200, 100, 50) gives the key 25 << 10 | 12 << 5 | 6 = 25990. The first
        // colour that lands in a box decides the answer for every colour in that box.
        int key = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        if (lookup[key] >= 0)
            return lookup[key];
        int best = 0, bestDistance = 1 << 30;
        for (std::size_t i = 0; i < colors.size(); ++i) {
            int dr = colors[i].Red - r, dg = colors[i].Green - g, db = colors[i].Blue - b;
            // The search is a plain linear pass, with green weighted most (4) and blue least (2)
            // in the squared distance.
            int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        return lookup[key] = best;
    }
};

Palette quantize(const std::vector<Rgba>& frames) {
    std::vector<GifByteType> r, g, b;
    for (auto& f : frames) {
        for (int i = 0; i < f.width * f.height; ++i) {
            const float* p = &f.px[static_cast<std::size_t>(i) * 4];
            // Only pixels with alpha of 128 or more are counted. writeGif uses the same threshold
            // to choose between transparency and a palette colour, so the palette is built only
            // from the pixels that get drawn.
            if (p[3] < 128)
                continue;
            r.push_back(static_cast<GifByteType>(std::clamp(p[0], 0.f, 255.f)));
            g.push_back(static_cast<GifByteType>(std::clamp(p[1], 0.f, 255.f)));
            b.push_back(static_cast<GifByteType>(std::clamp(p[2], 0.f, 255.f)));
        }
    }
    // size goes in as the number of colours asked for. After the call, the palette keeps the first
    // size entries of map, so with 128 requested, index 255 stays free for transparency.
    int size = 128;
    std::vector<GifByteType> indexes(r.size());
    std::vector<GifColorType> map(256);
    // This call throws when no frame has an opaque pixel, an empty list of frames included.
    // Because writeGif calls quantize first, frames[0] is reached only when frames is not empty.
    if (r.empty() || GifQuantizeBuffer(static_cast<unsigned>(r.size()), 1, &size, r.data(), g.data(),
                                       b.data(), indexes.data(), map.data()) != GIF_OK)
        throw std::runtime_error("cannot quantize");
    Palette palette;
    palette.colors.assign(map.begin(), map.begin() + size);
    return palette;
}

void writeFile(const std::string& path, const core::Data& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.view().data(), std::streamsize(bytes.size()));
    // When the file cannot be opened, the stream is already failed, so this single check covers
    // both opening and writing.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::uint8_t channel(float v) {
    // The value is rounded to the nearest whole number and then clamped, so 255.6 becomes 255 and
    // -0.4 becomes 0.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

void writeGif(const std::string& path, const std::vector<Rgba>& frames, int delayCentiseconds) {
    Palette palette = quantize(frames);
    const int transparent = 255;
    // The colour table is padded to 256 entries, so index 255 exists even when quantize returned
    // fewer colours.
    std::vector<gfx_testing::Rgb> colours(256);
    for (std::size_t i = 0; i < palette.colors.size(); ++i)
        colours[i] = {palette.colors[i].Red, palette.colors[i].Green, palette.colors[i].Blue};

    int w = frames[0].width, h = frames[0].height;
    gfx_testing::GifBuilder gif(w, h, colours);
    gif.backgroundIndex(transparent).loopCount(0);
    for (auto& f : frames) {
        gfx_testing::GifFrame frame(0, 0, w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h));
        frame.delayCentiseconds = delayCentiseconds;
        // Every frame covers the whole canvas and is disposed to the background, so each frame
        // draws on a cleared canvas and not over the one before.
        frame.disposal = gfx_testing::Disposal::Background;
        frame.transparentIndex = transparent;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float* p = f.at(x, y);
                frame.indices[static_cast<std::size_t>(y) * w + x] =
                    p[3] < 128 ? transparent : static_cast<std::uint8_t>(palette.nearest(p));
            }
        gif.frame(std::move(frame));
    }
    writeFile(path, gif.build());
}

void writePng(const std::string& path, const Rgba& img) {
    // The alpha is kept, so the PNG stickers stay transparent around the emoji.
    auto picture = gfx_testing::Picture::filled(img.width, img.height, {});
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float* p = img.at(x, y);
            picture.at(x, y) = {channel(p[0]), channel(p[1]), channel(p[2]), channel(p[3])};
        }
    writeFile(path, gfx_testing::encodePng(picture, gfx_testing::PngKind::Rgba8));
}

// JPEG has no transparency: the sticker sits on a soft tinted card.
void writeJpeg(const std::string& path, const Rgba& img, const float background[3]) {
    auto picture = gfx_testing::Picture::filled(img.width, img.height, {});
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float* p = img.at(x, y);
            float a = p[3] / 255.0f;
            // This is the "over" blend onto the card's colour. For alpha 0.5, a channel of 200 and
            // a card of 255, it gives 227.5, which rounds to 228.
            auto over = [&](int c) { return channel(p[c] * a + background[c] * (1 - a)); };
            picture.at(x, y) = {over(0), over(1), over(2), 255};
        }
    writeFile(path, gfx_testing::encodeJpeg(picture, gfx_testing::JpegKind::Rgb, 90));
}

// folder is both the pack's directory name and its name in info.plist. card is the JPEG background
// colour. The emoji entries are file names without .png in the emoji folder.
struct Pack {
    const char* folder;
    float card[3];
    std::vector<const char*> emoji;
};

const std::vector<Pack> packs = {
    {"笑脸",
     {255, 244, 214},
     {"smile", "laughing", "blush", "heart_eyes", "wink", "joy", "sob", "angry", "astonished", "sunglasses",
      "sleeping", "kissing_heart", "stuck_out_tongue_winking_eye", "scream"}},
    {"动物",
     {226, 244, 226},
     {"cat", "dog", "bear", "panda_face", "pig", "rabbit", "monkey_face", "frog", "tiger", "koala", "chicken",
      "penguin", "whale", "octopus"}},
    {"手势",
     {226, 236, 255},
     {"+1", "-1", "ok_hand", "clap", "wave", "v", "raised_hands", "pray", "muscle", "fist", "point_up",
      "point_right", "punch", "raised_hand"}},
    {"美食",
     {255, 230, 230},
     {"apple", "banana", "pizza", "hamburger", "cake", "coffee", "beer", "ramen", "sushi", "icecream",
      "watermelon", "cookie", "doughnut", "strawberry"}},
};

void writePackList(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n<array>\n",
               f);
    // Packs are written in the order of the vector, which is the display order.
    for (auto& pack : packs)
        std::fprintf(f, "\t<dict>\n\t\t<key>name</key>\n\t\t<string>%s</string>\n\t</dict>\n", pack.folder);
    std::fputs("</array>\n</plist>\n", f);
    std::fclose(f);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <emoji folder> <packs folder>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const std::string source = argv[1], target = argv[2];
    // Still stickers are 120 pixels square. Animated ones sit on a 144 canvas, which leaves room
    // for the motion. Twelve frames at 8 centiseconds each make a loop of 0.96 s.
    const int stickerSize = 120, canvas = 144, frameCount = 12;
    const Motion motions[] = {Motion::Bounce, Motion::Wobble, Motion::Pulse, Motion::Shake};
    // Every emoji is looked for before any pack is removed, so a missing emoji folder leaves the
    // shipped packs as they are.
    for (auto& pack : packs) {
        for (const char* name : pack.emoji) {
            if (!fs::is_regular_file(fs::path(source) / (std::string(name) + ".png"))) {
                std::fprintf(stderr, "make_sample_packs: no %s.png in %s (the emoji of libjs-emojify)\n",
                             name, source.c_str());
                return 1;
            }
        }
    }
    try {
        for (auto& pack : packs) {
            fs::path folder = fs::path(target) / pack.folder;
            // Old files are removed first, so stickers from an earlier run cannot remain alongside
            // the new numbering.
            fs::remove_all(folder);
            fs::create_directories(folder);
            int motion = 0;
            for (std::size_t i = 0; i < pack.emoji.size(); ++i) {
                int number = static_cast<int>(i) + 1;
                Rgba emoji = scaled(readPng(source + "/" + pack.emoji[i] + ".png"), stickerSize);
                std::string base = (folder / std::to_string(number)).string();
                // Odd numbers (1, 3, ... 13) become GIFs, 4 and 10 become JPEGs, and 2, 6, 8, 12
                // and 14 become PNGs. The motion counter restarts in each pack, so sticker 1
                // bounces, 3 wobbles, 5 pulses, 7 shakes and 9 bounces again.
                if (number % 2 == 1) {
                    Motion m = motions[motion++ % 4];
                    std::vector<Rgba> frames;
                    for (int k = 0; k < frameCount; ++k)
                        frames.push_back(frame(emoji, canvas, m, k, frameCount));
                    writeGif(base + ".gif", frames, 8);
                } else if (number == 4 || number == 10) {
                    writeJpeg(base + ".jpg", emoji, pack.card);
                } else {
                    writePng(base + ".png", emoji);
                }
            }
        }
        // The list is written only after every pack has been built; an exception earlier leaves
        // info.plist as it was.
        writePackList((fs::path(target) / "info.plist").string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_packs: %s\n", e.what());
        return 1;
    }
    return 0;
}
