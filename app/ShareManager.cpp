#include "app/ShareManager.h"

#include "app/ExpressionDataManager.h"
#include "app/ExpressionShareView.h"
#include "app/StickerFile.h"
#include "platform/core/Settings.h"
#include "platform/core/SharedInstance.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/JpegDecoder.h"
#include "platform/gfx/PngDecoder.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "share/TovoShareSDK.h"
#include "share/WeixinMessageType.h"

namespace {

// The type the bytes really are, besides GIF: PNG or JPEG by their signature; none for a GIF or
// bytes of any other kind.
std::optional<std::string> stillImageType(const core::Data& bytes) {
    if (gfx::PngDecoder::hasSignature(bytes))
        return ui::kUTTypePNG;
    if (gfx::JpegDecoder::hasSignature(bytes))
        return ui::kUTTypeJPEG;
    return std::nullopt;
}

} // namespace

std::shared_ptr<ShareManager> ShareManager::sharedInstance() {
    return core::SharedInstance<ShareManager>::get();
}

void ShareManager::resetForTesting() {
    core::SharedInstance<ShareManager>::resetForTesting();
}

ShareManager::ShareManager() {
    // The facade keeps only the identifiers; the key and the secret are handed over all the same.
    auto setting = [](const char* key) { return core::Settings::string(key); };
    TovoShareSDK::getInstance()->registerShareType_withAppKey_appSecret_redirectURI(
        ShareTypeQQ, setting("QQAppID"), setting("QQAppKey"), std::nullopt);
    TovoShareSDK::getInstance()->registerShareType_withAppKey_appSecret_redirectURI(
        ShareTypeWeixinSession, setting("WeChatAppID"), setting("WeChatAppSecret"), std::nullopt);
}

bool ShareManager::shareView_isShareTypeSupport(ExpressionShareView&, ShareType type) {
    if (type == ShareTypeCopy)
        return true;
    return TovoShareSDK::getInstance()->isInstalled(type);
}

void ShareManager::shareView_shareImagePath_type(ExpressionShareView& view, const std::string& path,
                                                 ShareType type) {
    if (type != ShareTypeQQ && type != ShareTypeWeixinSession && type != ShareTypeCopy)
        return;
    auto bytes = StickerFile::read(path);
    if (!bytes || bytes->empty()) {
        // Nothing to share: recording it or reporting a copy would be a failure told as success.
        view.dismiss();
        return;
    }
    ExpressionDataManager::sharedInstance()->submitRecentExpression(path);

    switch (type) {
    case ShareTypeQQ:
        TovoShareSDK::getInstance()->shareWBMessage_imageData_shareType(std::nullopt, *bytes, ShareTypeQQ);
        break;
    case ShareTypeWeixinSession: {
        auto preview = gfx::Image::withData(*bytes, ui::Screen::main().scale());
        TovoShareSDK::getInstance()->shareWeixinMessage_previewImage_comment_imageData_type_url_shareType(
            std::nullopt, preview, std::nullopt, *bytes, WeixinMessageTypeEmoticon, std::nullopt,
            ShareTypeWeixinSession);
        break;
    }
    case ShareTypeCopy:
        copyToPasteboard(view, *bytes);
        break;
    }
    // After a send the panel stays open; it closes when the chat app comes forward.
}

void ShareManager::copyToPasteboard(ExpressionShareView& view, const core::Data& bytes) {
    // Chat apps look for the GIF type, so the bytes go there whatever they are; a still sticker
    // also goes under its own type, so that a receiver trusting the type can decode it.
    ui::PasteboardItem item{{ui::kUTTypeGIF, bytes}};
    if (auto type = stillImageType(bytes))
        item.push_back({*type, bytes});
    ui::Pasteboard::generalPasteboard().setItems({item});

    std::shared_ptr<ui::View> host = view.superview();
    std::weak_ptr<ShareManager> weak = weak_from_this();
    view.dismiss([weak, host](bool) {
        if (auto self = weak.lock())
            self->showCopyToast(host);
    });
}
