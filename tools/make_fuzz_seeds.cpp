// Writes the fuzzers' seed corpora: a few small, well-formed inputs per target, made by our own
// writers and the libraries' encoders, into <folder>/<target>/. With --faults, writes instead the
// inputs that once crashed, aborted or cost gigabytes, as kept in fuzz/regressions/.
//
//   make_fuzz_seeds <folder>
//   make_fuzz_seeds --faults <folder>

#include "platform/core/Data.h"
#include "platform/core/FileManager.h"
#include "platform/core/Path.h"
#include "platform/core/PropertyList.h"
#include "testsupport/BinaryPlist.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/TestImages.h"

#include <cstdio>
#include <plist/plist.h>
#include <string>
#include <vector>

using namespace gfx_testing;

namespace {

std::string g_folder;

void write(const std::string& target, const std::string& name, const core::Data& bytes) {
    std::string folder = core::Path::appendingComponent(g_folder, target);
    core::FileManager::createDirectories(folder);
    if (!core::FileManager::writeAtomically(core::Path::appendingComponent(folder, name), bytes)) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
        std::exit(1);
    }
}

void write(const std::string& target, const std::string& name, std::string_view text) {
    write(target, name, core::Data::fromString(text));
}

std::string xml(const core::Value& value) {
    return core::PropertyList::toXml(value).value_or("");
}

// The binary form of a value, through libplist's own writer.
core::Data binary(const core::Value& value) {
    std::string text = xml(value);
    plist_t root = nullptr;
    plist_from_xml(text.data(), static_cast<std::uint32_t>(text.size()), &root);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    core::Data out(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return out;
}

std::vector<std::uint8_t> bytesOf(const core::Data& d) {
    return {d.begin(), d.end()};
}

void seeds() {
    using core::Value;
    Value sample(Value::Dictionary{
        {"array", Value::Array{"a", 1, -5, 2.5, true, false}},
        {"data", core::Data::fromString(std::string("\0\xff", 2))},
        {"date", core::Date{1700000000}},
        {"nested", Value::Dictionary{{"表情包", Value::Array{Value::Dictionary{}}}}},
    });
    write("property_list", "sample.plist", xml(sample));
    write("property_list", "sample.bplist", binary(sample));
    Value packs(Value::Array{Value::Dictionary{{"name", "猫"}}, Value::Dictionary{{"name", "dogs"}}, "x"});
    write("property_list", "packs.bplist", binary(packs));
    write("pack_list", "packs.plist", xml(packs));
    write("pack_list", "packs.bplist", binary(packs));

    write("json", "object.json", R"({"a": [1, -2.5e3, true, null, "\u8868\n"], "b": {}})");
    write("json", "array.json",
          R"([{"access_token": "T", "expires_in": 7776000}, [], 18446744073709551616])");

    write("url", "return.txt", "tencent1104712345://response_from_qq?source=qq&source_scheme=mqqapi&error=0");
    write("url", "wechat.txt", "wx0123456789abcdef://platformId=wechat&ret=0");
    write("url", "http.txt", "http://user@host.example:8080/a/b%20c/?x=1&y=%E8%A1%A8#frag");
    write("url", "relative.txt", "../a/b?c#d");

    std::string table = "/* comment */\n\"微信\" = \"微信\";\n// line\n\"k\" = "
                        "\"a\\\"b\\n\\U00E9\\UD83D\\UDE00\";\nbare_key = "
                        "\"\\u8868\";\n";
    write("string_table", "table.strings", table);
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("\"k\" = \"v\";"))
        utf16 += {c, '\0'};
    write("string_table", "utf16.strings", utf16);

    Picture sticker = Picture::sticker(24, 24);
    write("png", "rgba.png", encodePng(sticker, PngKind::Rgba8));
    write("png", "palette.png",
          encodePng(
              Picture::quadrants(16, 16, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 128}, {0, 0, 0, 0}),
              PngKind::PaletteWithAlpha));
    write("png", "grey1_interlaced.png",
          encodePng(Picture::noise(17, 9, 3), PngKind::Grey1, Interlace::Adam7));
    write("png", "rgba16.png", encodePng(Picture::noise(8, 8, 4), PngKind::Rgba16));
    write("jpeg", "rgb.jpg", encodeJpeg(sticker, JpegKind::Rgb, 80));
    write("jpeg", "progressive.jpg", encodeJpeg(sticker, JpegKind::ProgressiveRgb, 80));
    write("jpeg", "grey.jpg", encodeJpeg(Picture::noise(16, 16, 5), JpegKind::Grey, 50));
    write("jpeg", "cmyk.jpg", encodeJpeg(Picture::noise(16, 16, 6), JpegKind::AdobeCmyk, 50));

    std::vector<Rgb> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {1, 2, 3}};
    GifFrame sparkle{1, 1, 2, 1, {3, 4}};
    sparkle.disposal = Disposal::Background;
    sparkle.transparentIndex = 4;
    GifFrame previous{0, 1, 4, 1, {2, 2, 2, 2}};
    previous.disposal = Disposal::Previous;
    GifFrame interlaced{0, 0, 4, 3, std::vector<std::uint8_t>(12, 1)};
    interlaced.interlaced = true;
    interlaced.localPalette = {{9, 9, 9}, {200, 100, 50}};
    auto animated = GifBuilder(4, 3, palette)
                        .loopCount(2)
                        .solidFrame(0)
                        .frame(sparkle)
                        .frame(previous)
                        .frame(interlaced)
                        .build();
    write("gif", "animated.gif", animated);
    write("animated_gif", "animated.gif", animated);
    auto still = GifBuilder(24, 24, GifBuilder::webPalette())
                     .frame({0, 0, 24, 24, GifBuilder::webIndices(sticker)})
                     .build();
    write("gif", "still.gif", still);
    write("animated_gif", "still.gif", still);

    write("wb_request", "token_json.txt",
          "\x01{\"access_token\": \"T\", \"expires_in\": 7776000, \"error_code\": 200}");
    write("wb_request", "token_pairs.txt", std::string(1, '\0') + "access_token=T&expires_in=1&openid=X");
    write("wb_request", "error.txt", "\x01{\"error_code\": 100030, \"error\": \"\\u9519\"}");
}

void faults() {
    // A binary property list whose dictionary key is UTF-16 with a NUL in it: [{"a\0": 1}].
    // libplist aborted on reading the key.
    testing_support::BinaryPlist nulKey;
    std::size_t dict = nulKey.dictionary({nulKey.utf16({u'a', 0})}, {nulKey.integer(1)});
    write("property_list", "utf16_key_with_nul.bplist", nulKey.build(nulKey.array({dict})));
    testing_support::BinaryPlist nulName;
    dict = nulName.dictionary({nulName.utf16({u'n', u'a', u'm', u'e', 0})}, {nulName.ascii("x")});
    write("pack_list", "utf16_key_with_nul.bplist", nulName.build(nulName.array({dict})));

    // PNG: a text chunk claiming 0x7fffffff bytes (2 GiB allocated and zeroed), and 74 bytes
    // claiming 16384 x 4096 (256 MiB filled before a row was read).
    auto png = bytesOf(encodePng(Picture::filled(1, 1, {1, 2, 3, 255}), PngKind::Rgba8));
    auto text = png;
    text.resize(8 + 25);
    text.insert(text.end(), {0x7f, 0xff, 0xff, 0xff, 't', 'E', 'X', 't'});
    write("png", "text_chunk_of_2_gib.png", core::Data(text));
    setPngDimensions(png, 16384, 4096);
    write("png", "tiny_file_huge_header.png", core::Data(png));

    // GIF: 62 bytes with a 16384 x 4096 screen (a 256 MiB still).
    write("gif", "tiny_file_huge_screen.gif",
          GifBuilder(16384, 4096, {{0, 0, 0}, {255, 255, 255}}).frame({0, 0, 1, 1, {1}}).build());
    // A frame wholly right of the screen that disposes to previous: memcpy from a null pointer.
    GifFrame offScreen{10, 0, 2, 2, {1, 1, 1, 1}};
    offScreen.disposal = Disposal::Previous;
    write("animated_gif", "frame_off_screen_disposing_to_previous.gif",
          GifBuilder(4, 3, {{255, 0, 0}, {0, 255, 0}}).solidFrame(0).frame(offScreen).solidFrame(1).build());

    // JPEG: a few hundred bytes claiming 16384 x 4096, its scan ending at once (a grey image
    // after 1.8 s at 451 MiB).
    auto jpeg = bytesOf(encodeJpeg(Picture::sticker(16, 16), JpegKind::Rgb));
    setJpegDimensions(jpeg, 16384, 4096);
    write("jpeg", "tiny_file_huge_header.jpg", core::Data(jpeg));

    // A surrogate pair written as two escapes became invalid UTF-8.
    write("string_table", "surrogate_pair_escapes.strings", "\"k\" = \"\\UD83D\\UDE00 \\UDE00\";");
}

} // namespace

int main(int argc, char** argv) {
    bool faultsOnly = argc == 3 && std::string(argv[1]) == "--faults";
    // An option other than --faults ("--help") is never a folder to write into.
    if ((argc != 2 && !faultsOnly) || argv[argc - 1][0] == '-') {
        std::fprintf(stderr, "usage: make_fuzz_seeds [--faults] <folder>\n");
        return 2;
    }
    g_folder = argv[argc - 1];
    if (faultsOnly)
        faults();
    else
        seeds();
    return 0;
}
