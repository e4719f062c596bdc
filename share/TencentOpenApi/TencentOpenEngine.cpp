/*
 * Sends shares to QQ or QZone through the QQ SDK and reports the results to the engine's delegate.
 * Engines are built only by initWithAppKey_appSecret_redirectURI, which places the engine under a
 * shared pointer, then creates the login session with the engine as a weak callback target and
 * seeds it from the engine's token, user id and expiry. The text, image and media sends build a
 * SendMessageRequest and pass it to sendRequest, which chooses QZone or QQ by type().
 * handleSendResult reports a rejected send at once; a send that went out waits for QQ's reply,
 * which arrives through handleUrl. Each report is preceded by labelNextReport.
 */
#include "share/TencentOpenApi/TencentOpenEngine.h"

#include "platform/gfx/ImageEncoder.h"
#include "platform/services/qq/Api.h"
#include "share/ShareNotice.h"

namespace {

// Three parameter codes share one message, and any code not listed, named or not, gets the generic
// send-failure text.
const char* sendResultMessage(std::int32_t code) {
    switch (code) {
    case qq::Api::NotInstalled:
        return "未安装手机QQ";
    case qq::Api::Unsupported:
        return "API接口不支持";
    case qq::Api::BadMessageType:
    case qq::Api::MissingContent:
    case qq::Api::BadContent:
        return "发送参数错误";
    case qq::Api::AppNotRegistered:
        return "app未注册";
    case qq::Api::QZoneTakesNoTextAlone:
        return "空间分享不支持纯文本分享";
    case qq::Api::QZoneTakesNoImageAlone:
        return "空间分享不支持纯图片分享";
    default:
        return "发送失败";
    }
}

struct PreviewParts {
    std::optional<core::Data> data;
    std::optional<core::URL> url;
};

// Only one branch can match because the variant holds one alternative. Bytes and non-null images
// fill data, with images encoded as PNG; a URL or URL text fills url. A null image, monostate or
// core::Value leaves both empty.
PreviewParts previewParts(const SharePreview& preview) {
    PreviewParts parts;
    if (auto* bytes = std::get_if<core::Data>(&preview))
        parts.data = *bytes;
    else if (auto* image = std::get_if<std::shared_ptr<gfx::Image>>(&preview); image && *image)
        parts.data = gfx::ImageEncoder::png(**image);
    else if (auto* url = std::get_if<core::URL>(&preview))
        parts.url = *url;
    else if (auto* text = std::get_if<std::string>(&preview))
        parts.url = core::URL::withString(*text);
    return parts;
}

// An absent text gives no URL without calling withString.
std::optional<core::URL> urlFrom(const std::optional<std::string>& text) {
    return text ? core::URL::withString(*text) : std::nullopt;
}

} // namespace

std::shared_ptr<TencentOpenEngine>
TencentOpenEngine::initWithAppKey_appSecret_redirectURI(std::optional<std::string> appKey,
                                                        std::optional<std::string> appSecret,
                                                        std::optional<std::string> redirectURI) {
    std::shared_ptr<TencentOpenEngine> engine(
        new TencentOpenEngine(std::move(appKey), std::move(appSecret), std::move(redirectURI)));
    // The type is set before the persistence read and before the session is made, so both see
    // ShareTypeQQ.
    engine->setType(ShareTypeQQ);
    engine->readUserInfoFromPersistanceWithType(engine->type());
    // The engine is the login object's callback target; it can hand out a reference to itself
    // only once a shared pointer owns it, hence this step outside the constructor.
    std::weak_ptr<qq::SessionDelegate> target = std::static_pointer_cast<qq::SessionDelegate>(engine);
    // A missing application key becomes an empty identifier.
    engine->m_oauth = qq::LoginSession::create(engine->appKey().value_or(""), target);
    engine->m_oauth->setAccessToken(engine->accessToken());
    engine->m_oauth->setOpenId(engine->userID());
    // An expireTime of 0 or less means there is no stored expiry, so the session gets no date
    // rather than the epoch.
    if (engine->expireTime() > 0)
        engine->m_oauth->setExpirationDate(core::Date{engine->expireTime()});
    return engine;
}

TencentOpenEngine::TencentOpenEngine(std::optional<std::string> appKey, std::optional<std::string> appSecret,
                                     std::optional<std::string> redirectURI)
    : WBEngine(std::move(appKey), std::move(appSecret), std::move(redirectURI)) {}

void TencentOpenEngine::readUserInfoFromPersistanceWithType(ShareType) {}

void TencentOpenEngine::logInWithType(ShareType) {
    // The type argument is ignored. The result comes back through sessionDidLogIn or
    // sessionDidNotLogIn.
    m_oauth->authorize({"all"}, qq::LoginSession::AuthorizeVia::QQClient);
}

bool TencentOpenEngine::logOut() {
    // The base class logs out first; then the session logs out with this engine as its delegate.
    // shared_from_this works here because every engine is created by the factory under a shared
    // pointer.
    WBEngine::logOut();
    std::shared_ptr<qq::SessionDelegate> self =
        std::static_pointer_cast<TencentOpenEngine>(shared_from_this());
    m_oauth->logout(self);
    return true;
}

bool TencentOpenEngine::isLoggedIn() const {
    return m_oauth->isSessionValid();
}

// Simply the inverse of a valid session, with no separate check of the expiry.
bool TencentOpenEngine::isAuthorizeExpired() const {
    return !isLoggedIn();
}

bool TencentOpenEngine::handleUrl(const core::URL& url) {
    // Both the base class and qq::Api see every URL. Only the session's answer decides the return
    // value, and it is false when the session cannot handle the URL.
    WBEngine::handleUrl(url);
    // QQ's reply to a send is delivered here, even when the answer below is no.
    qq::Api::handleUrl(url, *this);
    if (qq::LoginSession::canHandleUrl(url))
        return qq::LoginSession::handleUrl(url);
    return false;
}

void TencentOpenEngine::getUserInfo() {
    // If the request starts, the answer arrives later in didReceiveUserInfoResponse. If it cannot
    // start, the engine logs out and reports a user-info failure at once.
    if (m_oauth->getUserInfo())
        return;
    logOut();
    labelNextReport(WBRequestTypeUserInfo);
    reportFailure("授权已过期，请重新登陆");
}

bool TencentOpenEngine::isSupportSSOAuthorize() {
    // QQ's single sign-on support is enough for any type; QZone's is checked only when the engine
    // serves QZone.
    if (qq::LoginSession::isQQSupportingSingleSignOn())
        return true;
    if (type() == ShareTypeQZone)
        return qq::LoginSession::isQZoneSupportingSingleSignOn();
    return false;
}

void TencentOpenEngine::sendWeiBoWithText_image(const std::optional<std::string>& text,
                                                const std::shared_ptr<gfx::Image>& image) {
    if (servesQQOrQZone()) {
        // A null image gives empty data, so the call below becomes a text-only send.
        std::optional<core::Data> png = image ? gfx::ImageEncoder::png(*image) : std::nullopt;
        sendWeiBoWithText_imageData(text, png.value_or(core::Data()));
    } else if (type() == ShareTypeTencentOther) {
        // No text or image send exists for this type: nothing goes to QQ and the caller hears
        // why.
        handleSendResult(qq::Api::Unsupported);
    }
}

void TencentOpenEngine::sendWeiBoWithText_imageData(const std::optional<std::string>& text,
                                                    const core::Data& imageData) {
    // Under any type other than QQ, QZone or ShareTypeTencentOther, nothing is sent and nothing is
    // reported.
    if (servesQQOrQZone()) {
        qq::SendMessageRequest request;
        // With image data, the same bytes fill both data fields and the same text fills both text
        // fields; a missing text becomes empty.
        if (!imageData.empty())
            request.content = qq::ImageObject{imageData, imageData, text.value_or(""), text.value_or("")};
        else
            request.content = qq::TextObject{text};
        sendRequest(request);
    } else if (type() == ShareTypeTencentOther && !imageData.empty()) {
        sendWeiBoWithText_image(text, gfx::Image::withData(imageData));
    }
}

void TencentOpenEngine::sendWBWithNews_description_previewImage_linkUrl(
    const std::optional<std::string>& title, const std::optional<std::string>& description,
    const SharePreview& preview, const std::optional<std::string>& linkUrl) {
    if (!servesQQOrQZone())
        return;
    auto parts = previewParts(preview);
    qq::MediaObject news;
    news.kind = qq::MediaObject::Kind::News;
    // Unlike audio and video, news is not refused without a link; a missing link becomes a URL
    // made from empty text.
    news.targetUrl = core::URL::withString(linkUrl.value_or(""));
    news.title = title.value_or("");
    news.description = description.value_or("");
    news.previewData = parts.data;
    news.previewImageUrl = parts.url;
    sendRequest({news});
}

void TencentOpenEngine::sendWBWithAudio_description_previewImage_audioUrl_linkUrl(
    const std::optional<std::string>& title, const std::optional<std::string>& description,
    const SharePreview& preview, const std::optional<std::string>& audioUrl,
    const std::optional<std::string>& linkUrl) {
    sendLinkedMedia(qq::MediaObject::Kind::Audio, title, description, preview, audioUrl, linkUrl);
}

void TencentOpenEngine::sendWBWithVideo_description_previewImage_videoUrl_linkUrl(
    const std::optional<std::string>& title, const std::optional<std::string>& description,
    const SharePreview& preview, const std::optional<std::string>& videoUrl,
    const std::optional<std::string>& linkUrl) {
    // A video goes out with an empty description rather than none.
    sendLinkedMedia(qq::MediaObject::Kind::Video, title, description.value_or(""), preview, videoUrl,
                    linkUrl);
}

void TencentOpenEngine::sendLinkedMedia(qq::MediaObject::Kind kind, const std::optional<std::string>& title,
                                        const std::optional<std::string>& description,
                                        const SharePreview& preview,
                                        const std::optional<std::string>& mediaUrl,
                                        const std::optional<std::string>& linkUrl) {
    if (!servesQQOrQZone())
        return;
    // The link is checked before the preview, so a refused send never encodes an image.
    auto target = urlFrom(linkUrl);
    if (!target) {
        // Audio and video need a page to open; without one the send is refused as a parameter error.
        handleSendResult(qq::Api::BadMessageType);
        return;
    }
    auto parts = previewParts(preview);
    qq::MediaObject media;
    media.kind = kind;
    media.targetUrl = target;
    // Title and description stay optional here, so audio can go out with none; video has already
    // turned a missing description into an empty one.
    media.title = title;
    media.description = description;
    media.previewData = parts.data;
    media.previewImageUrl = parts.url;
    // The media URL may be absent, and then flashUrl is left empty.
    media.flashUrl = urlFrom(mediaUrl);
    sendRequest({media});
}

void TencentOpenEngine::sendRequest(const qq::SendMessageRequest& request) {
    // Stays 0 when the type is neither QZone nor QQ, so handleSendResult reports nothing.
    std::int32_t code = 0;
    if (type() == ShareTypeQZone)
        code = qq::Api::sendToQZone(request);
    else if (type() == ShareTypeQQ)
        code = qq::Api::sendToQQ(request);
    handleSendResult(code);
}

void TencentOpenEngine::handleSendResult(std::int32_t code) {
    if (code == qq::Api::Sent)
        return;
    // A rejected send is labelled as a share, the same as QQ's later reply through
    // didReceiveResponseFromQQ.
    labelNextReport(WBRequestTypeShare);
    reportFailure(sendResultMessage(code));
}

bool TencentOpenEngine::iphoneQQInstalled() {
    return qq::LoginSession::isQQInstalled();
}

bool TencentOpenEngine::iphoneQZoneInstalled() {
    return qq::LoginSession::isQZoneInstalled();
}

void TencentOpenEngine::labelNextReport(WBRequestType type) {
    // A new record each time replaces whatever request() held, so request() always carries the
    // label of the most recent report.
    auto record = std::make_shared<WBRequest>();
    record->setWbRequesetType(type);
    setRequest(std::move(record));
}

// Nothing is reported when there is no report target. A result of none means success with no data.
void TencentOpenEngine::reportSuccess(const std::optional<core::Value>& result) {
    auto keepAlive = weak_from_this().lock(); // the receiver may let go of this engine
    if (auto delegate = reportTarget())
        delegate->onRequestResultWithEngine_requestDidSucceedWithResult(*this, result);
}

void TencentOpenEngine::reportFailure(std::string message) {
    auto keepAlive = weak_from_this().lock();
    // The message becomes a one-key notice under messageKey, with errorDomain and failureCode.
    if (auto delegate = reportTarget())
        delegate->onRequestResultWithEngine_requestDidFailWithError(
            *this, ShareNotice::failureWithMessage(std::move(message)));
}
