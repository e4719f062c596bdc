#pragma once

#include "platform/core/Data.h"
#include "platform/gfx/Image.h"
#include "platform/services/wechat/ApiDelegate.h"
#include "share/WBEngine.h"
#include "share/WeixinMessageType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The engine for WeChat. Made, it registers the app with the WeChat client; it sends text,
// image, emoticon, app-extend and music messages to the chat (type ShareTypeWeixinSession) or
// the timeline (any other type), answers WeChat's request for content, hands the URLs through
// which WeChat returns to the client, and turns WeChat's requests and verdicts into reports to
// its delegate. It never touches `request`: the facade knows WeChat's reports by this class.
// Main thread only.
class WBWXEngine final : public WBEngine, public wechat::ApiDelegate {
public:
    // Registers the app with WeChat under the identifier and logs the outcome; the engine is
    // made either way. Neither the identifier nor the secret nor the redirect address is kept.
    static std::shared_ptr<WBWXEngine>
    initWithAppKey_appSecret_redirectURI(const std::optional<std::string>& appKey,
                                         const std::optional<std::string>& appSecret,
                                         const std::optional<std::string>& redirectURI);

    // Where a stored login would be read; nothing is stored.
    void readUserInfoFromPersistanceWithType(ShareType type);
    // Only remembers the type in shareType.
    void logInWithType(ShareType type) override;
    // The image redrawn 30 points wide, its height scaled alike and cut to whole points, at the
    // main screen's scale. None when that cannot be drawn (no width, or no height left).
    std::shared_ptr<gfx::Image> comPressImageByImage(const gfx::Image& image);
    // One message of the kind, with a thumbnail from the preview (or from the data) for the
    // three media kinds; every other kind sends the text alone.
    void shareWeixinWithTitle_text_imageData_previewImage_url_type(
        const std::optional<std::string>& title, const std::optional<std::string>& text,
        const core::Data& imageData, const std::shared_ptr<gfx::Image>& previewImage,
        const std::optional<std::string>& url, WeixinMessageType type);
    // The image as PNG (JPEG at full quality when PNG gives nothing) through the call above.
    void shareWeixinWithTitle_text_image_previewImage_url_type(
        const std::optional<std::string>& title, const std::optional<std::string>& text,
        const std::shared_ptr<gfx::Image>& image, const std::shared_ptr<gfx::Image>& previewImage,
        const std::optional<std::string>& url, WeixinMessageType type);
    // A music message whose thumbnail is the image itself.
    void shareWeixinWithTitle_text_image_musicUrl_musicDataUrl_type(
        const std::optional<std::string>& title, const std::optional<std::string>& text,
        const std::shared_ptr<gfx::Image>& image, const std::optional<std::string>& musicUrl,
        const std::optional<std::string>& musicDataUrl, WeixinMessageType type);
    // Answers WeChat's request for content with the text; nothing for no text or "".
    void respToWeixinWithMessage_type(const std::optional<std::string>& message, std::int32_t type);
    void getUserInfo() override;
    void isFollowUs();
    void setFollowUs();
    bool handleUrl(const core::URL& url) override;
    bool openClient() override;

    // wechat::ApiDelegate
    void didReceiveRequest(const wechat::RequestFromWeChat& request) override;
    void didReceiveResponse(const wechat::ResponseFromWeChat& response) override;

    ShareType shareType() const { return m_shareType; }
    void setShareType(ShareType shareType) { m_shareType = shareType; }

private:
    WBWXEngine() = default;

    // The redrawn preview's encoding when it is under 31 KiB; none otherwise.
    std::optional<core::Data> thumbnailData(const core::Data& imageData,
                                            const std::shared_ptr<gfx::Image>& previewImage);

    ShareType m_shareType = 0;
};
