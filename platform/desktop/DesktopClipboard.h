#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace desktop {

// Makes the general pasteboard the desktop's clipboard (the display's CLIPBOARD selection).
//
// Writing. Every change of the pasteboard, from any thread, is put on the clipboard on the main
// thread: the first item, each representation under its MIME type (image/gif, image/png,
// image/jpeg), so another program pastes the form it likes best. Representations of types with no
// MIME type stay in the process. A change overtaken by a newer one is skipped.
//
// Reading. While the clipboard holds what the app put there, the pasteboard's own copy answers.
// When another program takes the clipboard, what it offers in those MIME types is read in the
// background and then becomes the pasteboard's contents (one item, the types in the order above;
// none when it offers none of them), without being written back. Until the read is over the
// pasteboard answers with what it held before, so the app's calls never wait. A representation
// larger than maximumBytes is left out.
//
// Text. The pasteboard carries no text; a paste into a text field reads the clipboard's text
// itself (readText), whoever put it there.
class DesktopClipboard {
public:
    static constexpr std::size_t maximumBytes = std::size_t(64) << 20;
    // Gets the clipboard's text, UTF-8; nothing when it holds none or the clipboard bridge is gone.
    using TextHandler = std::function<void(std::string text)>;

    // Uses the default display's clipboard; the pasteboard's change handler is ours until the
    // clipboard bridge goes.
    DesktopClipboard();
    ~DesktopClipboard();
    DesktopClipboard(const DesktopClipboard&) = delete;
    DesktopClipboard& operator=(const DesktopClipboard&) = delete;

    // Reads the clipboard's text in the background and hands it over on the main thread.
    void readText(TextHandler handler);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace desktop
