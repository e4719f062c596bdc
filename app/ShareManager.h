#pragma once

#include "app/ExpressionShareDelegate.h"
#include "platform/core/Data.h"
#include "platform/ui/View.h"
#include "share/ShareType.h"

#include <memory>
#include <string>

// The share coordinator: the one answerer of the share panels. Made with the first panel of a
// run, it registers the app with QQ and then WeChat through the share facade. For a tapped
// destination it answers whether it is available (copy always is; a chat app when installed) and
// carries the share out: it reads the sticker's bytes, records the sticker at the head of the
// recent list, then sends the bytes to QQ as an image or to WeChat as an emoticon, or copies them
// to the pasteboard, closes the panel and confirms the copy with a toast in the panel's host.
//
// A sticker whose file gives no bytes is not shared at all: nothing is recorded, sent or copied,
// and the panel closes. A send's result is not shown.
class ShareManager : public ExpressionShareDelegate, public std::enable_shared_from_this<ShareManager> {
public:
    // The toast: centred, its centre this far above the host's bottom edge, gone this long after
    // it appears.
    static constexpr double toastBottomOffset = 72;
    static constexpr double toastLifetime = 2.0;

    static std::shared_ptr<ShareManager> sharedInstance();
    // Lets go of the shared instance, so that the next panel makes a new one that registers again
    // (test isolation; the app keeps its coordinator for the whole run).
    static void resetForTesting();

    // Registers QQ, then WeChat, with the identifiers and keys of the settings.
    ShareManager();
    ShareManager(const ShareManager&) = delete;
    ShareManager& operator=(const ShareManager&) = delete;

    bool shareView_isShareTypeSupport(ExpressionShareView& view, ShareType type) override;
    void shareView_shareImagePath_type(ExpressionShareView& view, const std::string& path,
                                       ShareType type) override;

    // Shows "stick copy success" near the bottom of the view: it rises and fades in, stays, then
    // fades out and leaves the view, toastLifetime after the call.
    void showCopyToast(const std::shared_ptr<ui::View>& view);

private:
    void copyToPasteboard(ExpressionShareView& view, const core::Data& bytes);
};
