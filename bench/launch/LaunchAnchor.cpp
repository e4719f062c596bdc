// The work the app's first frame stands on, done with the libraries alone, as a process of its
// own: the yardstick of the launch benchmark. Parses the pack list with libplist, then for each of
// the first screen's packs lists its folder, takes its first GIF (else its first file), reads it
// and decodes its first image with giflib. Says "anchor: done" when it has.
//
//   launch_anchor <packs folder> <packs on the first screen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <plist/plist.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Returns an empty vector when the file cannot be opened. Otherwise it reads until the size fstat
// reported, stopping early on end of file or a read error.
std::vector<unsigned char> readWhole(const std::string& path) {
    std::vector<unsigned char> bytes;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    struct stat st {};
    fstat(fd, &st);
    // The buffer is sized once from st_size. If the file grows during the read, only that many
    // bytes are taken.
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    // Trims to what was actually read, so a short or failed read returns its prefix rather than
    // trailing zeros.
    bytes.resize(done);
    return bytes;
}

// A cursor over a GIF already held in memory, handed to giflib as UserData. The vector it points
// at must outlive the GifFileType that reads through it.
struct Reader {
    const std::vector<unsigned char>* bytes;
    std::size_t at = 0;
};

// giflib's input callback copies at most `length` bytes from the cursor and advances it. With 10
// bytes left and 16 asked, it copies 10 and returns 10; once the data is exhausted it returns 0.
int readGif(GifFileType* gif, GifByteType* out, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    std::size_t n = std::min(static_cast<std::size_t>(length), reader->bytes->size() - reader->at);
    std::memcpy(out, reader->bytes->data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

// The first image through its colour map onto a canvas of the screen's size; its pixel count.
std::size_t decodeFirstImage(const std::vector<unsigned char>& bytes, std::vector<std::uint32_t>& canvas) {
    // The reader lives on this frame, and the GIF is closed before returning, so giflib never
    // holds a pointer to it afterwards.
    Reader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readGif, &error);
    if (!gif)
        return 0;
    // Resizes and clears the canvas to the logical screen (a 120 x 120 screen gives 14,400 zeroed
    // pixels), so a canvas reused from an earlier pack keeps nothing of it.
    canvas.assign(static_cast<std::size_t>(gif->SWidth) * static_cast<std::size_t>(gif->SHeight), 0);
    // -1 matches no palette index, so every index is painted until a graphics control extension
    // sets a transparent one.
    int transparent = -1;
    std::size_t painted = 0;
    GifRecordType type;
    // Stops after the first image descriptor has been drawn, at the trailer, or when a record
    // cannot be read. A 0 x 0 screen leaves `painted` at 0, so later images are decoded too.
    while (painted == 0 && DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                break;
            GraphicsControlBlock control{};
            // block[0] is the sub-block's length and block + 1 its bytes, the form
            // DGifExtensionToGCB takes.
            if (code == GRAPHICS_EXT_FUNC_CODE && block &&
                DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                transparent = control.TransparentColor;
            // Drains the extension's remaining sub-blocks so the next record type is read from the
            // right place.
            while (block && DGifGetExtensionNext(gif, &block) == GIF_OK && block) {
            }
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) != GIF_OK)
                break;
            const GifImageDesc& d = gif->Image;
            // The image's own colour map comes first, then the global one. With neither, `map` is
            // null and every pixel is skipped.
            ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            std::vector<GifPixelType> line(static_cast<std::size_t>(d.Width));
            for (int y = 0; y < d.Height; ++y) {
                if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK)
                    break;
                for (int x = 0; x < d.Width; ++x) {
                    int index = line[static_cast<std::size_t>(x)];
                    int cx = d.Left + x, cy = d.Top + y;
                    // Skips transparent pixels, indices beyond the palette, and pixels past the
                    // right or bottom edge of the screen.
                    if (index == transparent || !map || index >= map->ColorCount || cx >= gif->SWidth ||
                        cy >= gif->SHeight)
                        continue;
                    const GifColorType& c = map->Colors[index];
                    // Opaque ARGB: red 0x12, green 0x34 and blue 0x56 give 0xff123456.
                    canvas[static_cast<std::size_t>(cy) * static_cast<std::size_t>(gif->SWidth) +
                           static_cast<std::size_t>(cx)] = 0xff000000u | c.Red << 16 | c.Green << 8 | c.Blue;
                }
            }
            // Counts the whole canvas area, not the pixels actually written. A 240 x 240 screen
            // adds 57,600 even when every pixel was transparent.
            painted = canvas.size();
        }
    }
    DGifCloseFile(gif, &error);
    return painted;
}

} // namespace

int main(int argc, char** argv) {
    // Any other argument count prints usage and exits with status 2.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <packs folder> <packs on the first screen>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    // atoi gives 0 for a non-number, so no pack is decoded but "done" is still printed.
    std::size_t shown = static_cast<std::size_t>(std::atoi(argv[2]));
    auto list = readWhole(folder + "/info.plist");
    plist_t root = nullptr;
    // A missing list gives an empty buffer. If no plist comes out of it, `root` stays null, the
    // loop below reads no names, and nothing is decoded.
    plist_from_memory(reinterpret_cast<const char*>(list.data()), static_cast<std::uint32_t>(list.size()),
                      &root);
    std::vector<std::string> names;
    // Each array entry is expected to carry a string under "name". An entry without one still adds
    // an empty name, so `names` stays aligned with the list's order.
    for (std::uint32_t i = 0; root && i < plist_array_get_size(root); ++i) {
        plist_t name = plist_dict_get_item(plist_array_get_item(root, i), "name");
        char* text = nullptr;
        plist_get_string_val(name, &text);
        names.emplace_back(text ? text : "");
        // plist_get_string_val hands back a heap copy, which the caller frees.
        std::free(text);
    }
    plist_free(root);

    std::size_t pixels = 0;
    std::vector<std::uint32_t> canvas;
    for (std::size_t i = 0; i < std::min(shown, names.size()); ++i) {
        std::string pack = folder + "/" + names[i];
        std::vector<std::string> files;
        if (DIR* dir = opendir(pack.c_str())) {
            // Names starting with '.' are dropped, which removes "." and ".." along with hidden
            // files.
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.')
                    files.emplace_back(entry->d_name);
            closedir(dir);
        }
        // Sorting makes "first" mean byte order rather than readdir's order, so every run picks
        // the same file.
        std::sort(files.begin(), files.end());
        auto gif = std::find_if(files.begin(), files.end(), [](const std::string& f) {
            // Case-sensitive suffix test. The length check keeps a bare ".gif" from matching.
            return f.size() > 4 && f.substr(f.size() - 4) == ".gif";
        });
        // A pack with no GIF adds nothing and is skipped.
        if (gif == files.end())
            continue;
        // One canvas is reused across packs, so its memory is allocated once at the largest size
        // seen.
        pixels += decodeFirstImage(readWhole(pack + "/" + *gif), canvas);
    }
    // The pack count is the whole list's, not the number decoded. The benchmark waits for the
    // "anchor: done" prefix.
    std::printf("anchor: done (%zu packs, %zu pixels)\n", names.size(), pixels);
    // stdout is fully buffered on a pipe, so the flush sends the line at once instead of at exit.
    std::fflush(stdout);
    return 0;
}
