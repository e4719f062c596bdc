/*
 * Sends messages to WeChat for the engine. Image, emoticon and app-extend kinds go as a media
 * message whose thumbnail comes from thumbnailData. That method takes the preview or the decoded
 * data, redraws it 30 points wide with comPressImageByImage, encodes it as PNG or else JPEG, and
 * drops it above 30 whole KiB. Every other kind goes as text only. The scene is taken from type().
 * handleUrl passes a returning URL to the WeChat API with this engine as its delegate, which is
 * how didReceiveRequest and didReceiveResponse are reached.
 */
#include "share/WBWXEngine.h"

#include "platform/core/Log.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/services/wechat/Api.h"
#include "platform/ui/Screen.h"
#include "share/ObjectDescription.h"

#include <cmath>
#include <cstdio>

namespace {

// Thumbnails are redrawn this many points wide.
constexpr double thumbnailWidth = 30;
// WeChat takes a thumbnail of at most this many whole KiB.
constexpr std::size_t thumbnailLimitKiB = 30;

// Prints both dimensions with %g, e.g. {30, 45}. 64 bytes leave room for two such numbers.
std::string sizeText(gfx::Size size) {
    char text[64];
    std::snprintf(text, sizeof text, "{%g, %g}", size.width, size.height);
    return text;
}

// Only ShareTypeWeixinSession picks the chat. Every other value, unknown ones included, picks the
// timeline.
std::int32_t sceneFor(ShareType type) {
    return type == ShareTypeWeixinSession ? wechat::SendMessageRequest::chatScene
                                          : wechat::SendMessageRequest::timelineScene;
}

// These are the kinds that get a media object and a thumbnail. Text, music and unknown codes are
// not media here.
bool isMediaKind(WeixinMessageType kind) {
    return kind == WeixinMessageTypeImage || kind == WeixinMessageTypeEmoticon ||
           kind == WeixinMessageTypeAppExtend;
}

} // namespace

// The secret and the redirect address are unnamed and unused. Registration only decides which line
// is logged.
std::shared_ptr<WBWXEngine>
WBWXEngine::initWithAppKey_appSecret_redirectURI(const std::optional<std::string>& appKey,
                                                 const std::optional<std::string>&,
                                                 const std::optional<std::string>&) {
    // Built with new because make_shared cannot reach the private constructor. Owning the engine
    // through a shared_ptr is what lets weak_from_this().lock() succeed in handleUrl and the
    // callbacks.
    std::shared_ptr<WBWXEngine> engine(new WBWXEngine());
    // The identifier goes to WeChat only; it is neither kept nor logged.
    if (wechat::Api::registerApp(appKey.value_or("")))
        core::log("在微信中注册程序成功!");
    else
        core::log("在微信中注册程序失败!");
    return engine;
}

void WBWXEngine::readUserInfoFromPersistanceWithType(ShareType) {}

void WBWXEngine::logInWithType(ShareType type) {
    m_shareType = type;
}

std::shared_ptr<gfx::Image> WBWXEngine::comPressImageByImage(const gfx::Image& image) {
    gfx::Size size = image.size();
    // A source without width has no height to scale by.
    if (!(size.width > 0) || !std::isfinite(size.width) || !std::isfinite(size.height))
        return nullptr;
    // Example: a 200×300 source gives 300 × 30/200 = 45, so the result is 30×45. A 1000×20 source
    // gives 0.6, which truncates to 0 and is refused below.
    double height = std::trunc(size.height * (thumbnailWidth / size.width));
    if (!(height > 0))
        return nullptr;
    // Drawn at the main screen's scale, so on a 2x screen a 30×45-point thumbnail is 60×90 pixels.
    gfx::ImageContext context({thumbnailWidth, height}, gfx::ImageContext::Opacity::Transparent,
                              ui::Screen::main().scale());
    context.drawImage(image, gfx::Rect(0, 0, thumbnailWidth, height));
    auto imageOut = context.image();
    if (!imageOut)
        return nullptr;
    core::log("imageOut = %@, imageOut.size = %@", ObjectDescription::of(imageOut),
              sizeText(imageOut->size()));
    return imageOut;
}

std::optional<core::Data> WBWXEngine::thumbnailData(const core::Data& imageData,
                                                    const std::shared_ptr<gfx::Image>& previewImage) {
    // A preview image wins over the data. The data are decoded at scale 1.
    auto source = previewImage ? previewImage : gfx::Image::withData(imageData, 1);
    if (!source)
        return std::nullopt;
    auto redrawn = comPressImageByImage(*source);
    if (!redrawn)
        return std::nullopt;
    // JPEG at full quality is tried only when PNG encoding gives nothing.
    auto encoded = gfx::ImageEncoder::png(*redrawn);
    if (!encoded)
        encoded = gfx::ImageEncoder::jpeg(*redrawn, 1.0);
    if (!encoded)
        return std::nullopt;
    // Integer division floors: 31743 bytes count as 30 KiB and pass, while 31744 bytes count as 31
    // KiB and are refused.
    std::size_t kib = encoded->size() / 1024;
    core::log("after lenght = %fKB", static_cast<double>(kib));
    if (kib > thumbnailLimitKiB)
        return std::nullopt;
    core::log("set thumbData");
    return encoded;
}

void WBWXEngine::shareWeixinWithTitle_text_imageData_previewImage_url_type(
    const std::optional<std::string>& title, const std::optional<std::string>& text,
    const core::Data& imageData, const std::shared_ptr<gfx::Image>& previewImage,
    const std::optional<std::string>& url, WeixinMessageType type) {
    wechat::SendMessageRequest request;
    request.text = text;
    // The scene follows type(), not the shareType that logInWithType stores.
    request.scene = sceneFor(this->type());
    // A text-only request carries just the text. A media request also carries the text as its
    // description.
    if (isMediaKind(type)) {
        request.textOnly = false;
        auto message = std::make_shared<wechat::MediaMessage>();
        message->setTitle(title);
        message->setDescription(text);
        // When any thumbnail step fails, setThumbData receives none and the message goes without a
        // thumbnail.
        message->setThumbData(thumbnailData(imageData, previewImage));
        if (type == WeixinMessageTypeImage)
            message->setMediaObject(wechat::ImageObject{imageData});
        else if (type == WeixinMessageTypeEmoticon)
            message->setMediaObject(wechat::EmoticonObject{imageData});
        else
            message->setMediaObject(wechat::AppExtendObject{"<xml>test</xml>", url});
        request.message = std::move(message);
    } else {
        request.textOnly = true;
    }
    // WeChat's verdict, if any, comes back through the app's URL.
    wechat::Api::sendRequest(request);
}

void WBWXEngine::shareWeixinWithTitle_text_image_previewImage_url_type(
    const std::optional<std::string>& title, const std::optional<std::string>& text,
    const std::shared_ptr<gfx::Image>& image, const std::shared_ptr<gfx::Image>& previewImage,
    const std::optional<std::string>& url, WeixinMessageType type) {
    // bytes stays empty when there is no image or both encodings fail. Empty data is then passed
    // on, and the thumbnail can still come from previewImage.
    std::optional<core::Data> bytes;
    if (image) {
        bytes = gfx::ImageEncoder::png(*image);
        if (!bytes)
            bytes = gfx::ImageEncoder::jpeg(*image, 1.0);
    }
    shareWeixinWithTitle_text_imageData_previewImage_url_type(title, text, bytes.value_or(core::Data()),
                                                              previewImage, url, type);
}

// The type argument is ignored: a music message is always sent. The image becomes the thumbnail
// directly, with no redraw or size check.
void WBWXEngine::shareWeixinWithTitle_text_image_musicUrl_musicDataUrl_type(
    const std::optional<std::string>& title, const std::optional<std::string>& text,
    const std::shared_ptr<gfx::Image>& image, const std::optional<std::string>& musicUrl,
    const std::optional<std::string>& musicDataUrl, WeixinMessageType) {
    wechat::SendMessageRequest request;
    auto message = std::make_shared<wechat::MediaMessage>();
    message->setTitle(title);
    message->setDescription(text);
    message->setThumbImage(image);
    message->setMediaObject(wechat::MusicObject{musicUrl, musicDataUrl});
    request.textOnly = false;
    request.message = std::move(message);
    request.scene = sceneFor(type());
    wechat::Api::sendRequest(request);
}

// The second argument is ignored. A missing or empty text sends no response at all.
void WBWXEngine::respToWeixinWithMessage_type(const std::optional<std::string>& message, std::int32_t) {
    if (!message || message->empty())
        return;
    wechat::Api::sendResponse(wechat::TextResponse{message, true});
}

// These three do nothing for this engine.
void WBWXEngine::getUserInfo() {}
void WBWXEngine::isFollowUs() {}
void WBWXEngine::setFollowUs() {}

bool WBWXEngine::handleUrl(const core::URL& url) {
    // The receiver of a report may let go of this engine while the client is still delivering.
    auto keepAlive = weak_from_this().lock();
    // Returns the WeChat API's verdict on whether it recognised the URL.
    return wechat::Api::handleOpenUrl(url, *this);
}

bool WBWXEngine::openClient() {
    // Returns whether the WeChat client could be opened.
    return wechat::Api::openApp();
}
