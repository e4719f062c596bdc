/*
 * Bridges the general pasteboard and the GDK clipboard through one State held by a shared_ptr.
 * GLib callbacks reach that State by raw pointer (the changed signal) or by weak_ptr (async
 * reads), so reads that outlive the bridge find nothing and stop. Pasteboard changes reach publish
 * on the main thread, which offers the first item's representations as one union of content
 * providers. A foreign change runs readForeignContents, which starts one read per offered MIME
 * type. Each read goes through onStreamReady and onBytes into finish, and the last read of a
 * still-current batch hands its results to adopt.
 */
#include "platform/desktop/DesktopClipboard.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Pasteboard.h"

#include <gdk/gdk.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

namespace {

// The MIME types read back from another program, in the order the pasteboard item lists them.
const std::vector<std::string>& readableMimeTypes() {
    static const std::vector<std::string> types = [] {
        std::vector<std::string> out;
        for (const std::string* type : {&ui::kUTTypeGIF, &ui::kUTTypePNG, &ui::kUTTypeJPEG})
            out.push_back(*ui::Pasteboard::mimeTypeForPasteboardType(*type));
        return out;
    }();
    return types;
}

// With maximumBytes at 64 MiB, 1024 full chunks reach the limit.
constexpr gsize readChunk = 64 * 1024;

void deleteData(gpointer data) {
    delete static_cast<core::Data*>(data);
}

} // namespace

struct DesktopClipboard::State : std::enable_shared_from_this<State> {
    GdkClipboard* clipboard = nullptr;
    GCancellable* cancellable = g_cancellable_new();
    // Counts the other programs' contents; a read that finishes after a newer change is dropped.
    std::uint64_t generation = 0;
    // Set while contents read from another program are put on the pasteboard.
    bool adopting = false;

    // There is one Batch per foreign change; pending counts the reads not yet finished, and
    // results has one slot per readableMimeTypes entry, in that order.
    struct Batch {
        std::uint64_t generation = 0;
        std::size_t pending = 0;
        std::vector<std::optional<core::Data>> results;
    };

    // One Read is allocated per read and handed to GLib as callback data; finish deletes it on
    // every path.
    struct Read {
        std::weak_ptr<State> state;
        std::shared_ptr<Batch> batch;
        std::size_t index = 0;
        GInputStream* stream = nullptr;
        std::vector<std::uint8_t> bytes;
    };

    // Cancelling makes outstanding reads complete with an error and go through finish.
    // Disconnecting stops onChanged, whose data is this raw pointer.
    ~State() {
        g_cancellable_cancel(cancellable);
        g_object_unref(cancellable);
        if (clipboard)
            g_signal_handlers_disconnect_by_data(clipboard, this);
    }

    void publish(const std::vector<ui::PasteboardItem>& items, std::uint64_t changeCount) {
        // A change whose count is below the pasteboard's current one has a newer change after it,
        // so it is skipped: count 5 against a current 6 does nothing.
        if (adopting || changeCount < ui::Pasteboard::generalPasteboard().changeCount())
            return;
        std::vector<GdkContentProvider*> providers;
        if (!items.empty()) {
            for (const ui::PasteboardRepresentation& representation : items.front()) {
                auto mime = ui::Pasteboard::mimeTypeForPasteboardType(representation.type);
                if (!mime)
                    continue;
                // The bytes are shared, not copied: the clipboard keeps its own reference.
                auto* kept = new core::Data(representation.data);
                // The GBytes points into kept's buffer, and deleteData frees kept when GLib drops
                // the last reference.
                GBytes* bytes = g_bytes_new_with_free_func(kept->bytes(), kept->size(), deleteData, kept);
                providers.push_back(gdk_content_provider_new_for_bytes(mime->c_str(), bytes));
                g_bytes_unref(bytes);
            }
        }
        if (providers.empty()) {
            gdk_clipboard_set_content(clipboard, nullptr);
            return;
        }
        GdkContentProvider* content = gdk_content_provider_new_union(providers.data(), providers.size());
        gdk_clipboard_set_content(clipboard, content);
        g_object_unref(content);
    }

    static void onChanged(GdkClipboard*, gpointer data) { static_cast<State*>(data)->readForeignContents(); }

    void readForeignContents() {
        // Contents the app set itself are already on the pasteboard.
        if (gdk_clipboard_is_local(clipboard))
            return;
        auto batch = std::make_shared<Batch>();
        // finish adopts only a batch whose generation is still the latest, so a slow read of an
        // earlier change is dropped.
        batch->generation = ++generation;
        GdkContentFormats* formats = gdk_clipboard_get_formats(clipboard);
        const auto& mimes = readableMimeTypes();
        batch->results.resize(mimes.size());
        std::vector<std::size_t> offered;
        for (std::size_t i = 0; i < mimes.size(); ++i) {
            if (formats && gdk_content_formats_contain_mime_type(formats, mimes[i].c_str()))
                offered.push_back(i);
        }
        batch->pending = offered.size();
        // When none of the readable types is offered, the pasteboard is emptied at once.
        if (offered.empty()) {
            adopt(*batch);
            return;
        }
        for (std::size_t index : offered) {
            auto* read = new Read{weak_from_this(), batch, index, nullptr, {}};
            // Each read asks for one type, so each result lands in its own slot.
            const char* types[] = {mimes[index].c_str(), nullptr};
            gdk_clipboard_read_async(clipboard, types, G_PRIORITY_DEFAULT, cancellable, onStreamReady, read);
        }
    }

    static void onStreamReady(GObject* source, GAsyncResult* result, gpointer data) {
        auto* read = static_cast<Read*>(data);
        read->stream = gdk_clipboard_read_finish(GDK_CLIPBOARD(source), result, nullptr, nullptr);
        auto state = read->state.lock();
        if (!read->stream || !state) {
            finish(read, false);
            return;
        }
        g_input_stream_read_bytes_async(read->stream, readChunk, G_PRIORITY_DEFAULT, state->cancellable,
                                        onBytes, read);
    }

    static void onBytes(GObject*, GAsyncResult* result, gpointer data) {
        auto* read = static_cast<Read*>(data);
        GBytes* chunk = g_input_stream_read_bytes_finish(read->stream, result, nullptr);
        auto state = read->state.lock();
        if (!chunk || !state) {
            if (chunk)
                g_bytes_unref(chunk);
            finish(read, false);
            return;
        }
        gsize size = 0;
        auto* bytes = static_cast<const std::uint8_t*>(g_bytes_get_data(chunk, &size));
        // Exactly maximumBytes is kept: 1024 full chunks reach it without going over, and the
        // empty read that follows completes the read. One more non-empty chunk drops the
        // representation.
        bool tooLarge = read->bytes.size() + size > maximumBytes;
        if (size > 0 && !tooLarge)
            read->bytes.insert(read->bytes.end(), bytes, bytes + size);
        g_bytes_unref(chunk);
        if (size == 0 || tooLarge) {
            finish(read, size == 0);
            return;
        }
        g_input_stream_read_bytes_async(read->stream, readChunk, G_PRIORITY_DEFAULT, state->cancellable,
                                        onBytes, read);
    }

    static void finish(Read* read, bool complete) {
        if (read->stream)
            g_object_unref(read->stream);
        auto state = read->state.lock();
        auto batch = read->batch;
        // Empty contents count as absent.
        if (complete && !read->bytes.empty())
            batch->results[read->index] = core::Data(std::move(read->bytes));
        delete read;
        // pending drops even when the state is gone, but then nothing is adopted.
        if (--batch->pending == 0 && state && batch->generation == state->generation)
            state->adopt(*batch);
    }

    void adopt(const Batch& batch) {
        ui::PasteboardItem item;
        const auto& mimes = readableMimeTypes();
        for (std::size_t i = 0; i < mimes.size(); ++i) {
            if (batch.results[i])
                item.push_back({*ui::Pasteboard::pasteboardTypeForMimeType(mimes[i]), *batch.results[i]});
        }
        std::vector<ui::PasteboardItem> items;
        if (!item.empty())
            items.push_back(std::move(item));
        // adopt runs on the main thread, so a change-handler call made inside setItems runs
        // publish at once. publish then finds adopting set and leaves the foreign contents off the
        // clipboard.
        adopting = true;
        ui::Pasteboard::generalPasteboard().setItems(std::move(items));
        adopting = false;
    }
};

DesktopClipboard::DesktopClipboard() : m_state(std::make_shared<State>()) {
    State& s = *m_state;
    s.clipboard = gdk_display_get_clipboard(gdk_display_get_default());
    g_signal_connect(s.clipboard, "changed", G_CALLBACK(State::onChanged), &s);
    std::weak_ptr<State> weak = m_state;
    ui::Pasteboard::generalPasteboard().setChangeHandler(
        [weak](const std::vector<ui::PasteboardItem>& items, std::uint64_t changeCount) {
            // items is copied into the closure, which may run later on the main thread.
            auto publish = [weak, items, changeCount] {
                if (auto state = weak.lock())
                    state->publish(items, changeCount);
            };
            if (core::RunLoop::isMainThread())
                publish();
            else
                core::RunLoop::main().post(std::move(publish));
        });
    // What another program left on the clipboard before the app started.
    s.readForeignContents();
}

void DesktopClipboard::readText(TextHandler handler) {
    struct TextRead {
        std::weak_ptr<State> state;
        TextHandler handler;
    };
    State& s = *m_state;
    gdk_clipboard_read_text_async(
        s.clipboard, s.cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            // unique_ptr frees the TextRead on every path. The handler runs only when there is
            // text and the bridge still lives; a read cancelled by State's destructor yields no
            // text.
            std::unique_ptr<TextRead> read(static_cast<TextRead*>(data));
            char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, nullptr);
            if (text && !read->state.expired())
                read->handler(text);
            g_free(text);
        },
        new TextRead{m_state, std::move(handler)});
}

DesktopClipboard::~DesktopClipboard() {
    // The handler is cleared first, so no later pasteboard change calls into this bridge.
    ui::Pasteboard::generalPasteboard().setChangeHandler(nullptr);
}

} // namespace desktop
