/*
 * Keeps one process-wide facade and routes share requests to one of two engines: a QQ engine
 * shared by three QQ-family types and a WeChat engine serving the chat and timeline types.
 * registerShareType_withAppKey_appSecret_redirectURI must run first for a type, since every send,
 * account call, URL and client check quietly does nothing or answers no while the matching engine
 * pointer is empty. Engine choice rebinds the engine's delegate and type on every call, so the
 * engine's reports come back to this object and carry the type of the latest request.
 */
#include "share/TovoShareSDK.h"

#include "platform/core/Strings.h"
#include "platform/services/wechat/Api.h"
#include "share/ShareNotice.h"

#include <mutex>

namespace {

// Re-entrant, because getInstance holds it while alloc takes it again; a plain mutex would
// deadlock there.
std::recursive_mutex& classLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::shared_ptr<TovoShareSDK>& sharedInstance() {
    // Both statics are built once, on first call, in a thread-safe way, so no separate setup order
    // is needed.
    static std::shared_ptr<TovoShareSDK> instance;
    return instance;
}

bool isQQFamily(ShareType type) {
    // All three types share m_tencentOpenEngine, so registering any one of them serves the other
    // two.
    return type == ShareTypeTencentOther || type == ShareTypeQZone || type == ShareTypeQQ;
}

// 22 and 23: the chat and the timeline.
bool isWeixinType(ShareType type) {
    // Clearing the low bit folds 23 onto 22, while 21 becomes 20 and 24 stays 24, so only the pair
    // matches.
    return (type & ~ShareType{1}) == ShareTypeWeixinSession;
}

} // namespace

// shared_from_this in init and elsewhere needs an owning shared_ptr, which reset here provides.
std::shared_ptr<TovoShareSDK> TovoShareSDK::alloc() {
    std::lock_guard lock(classLock());
    auto& instance = sharedInstance();
    if (!instance)
        instance.reset(new TovoShareSDK());
    return instance;
}

std::shared_ptr<TovoShareSDK> TovoShareSDK::getInstance() {
    std::lock_guard lock(classLock());
    if (!sharedInstance())
        alloc()->init(); // takes the lock a second time
    return sharedInstance();
}

// Only the class's hold is dropped; callers that still keep the old pointer keep that facade and
// its engines alive.
void TovoShareSDK::destroyed() {
    std::lock_guard lock(classLock());
    sharedInstance().reset();
}

// Non-WeChat types answer yes without any engine check; WeChat types need both the app and its
// interface.
bool TovoShareSDK::isSupportWBType(ShareType type) {
    if (!isWeixinType(type))
        return true;
    if (!wechat::Api::isInstalled())
        return false;
    return wechat::Api::isApiSupported();
}

TovoShareSDK::TovoShareSDK() = default;

// Releases both engines; the current engine and the delegates are not owned.
TovoShareSDK::~TovoShareSDK() = default;

// Works only after alloc has stored the owning pointer; a facade with no shared owner cannot call
// shared_from_this.
std::shared_ptr<TovoShareSDK> TovoShareSDK::init() {
    return shared_from_this();
}

std::string TovoShareSDK::getVersion() const {
    return "1.1";
}

// Registering the timeline type 23 makes no engine, so WeChat works only after type 22 has been
// registered.
void TovoShareSDK::registerShareType_withAppKey_appSecret_redirectURI(
    ShareType type, const std::optional<std::string>& appKey, const std::optional<std::string>&,
    const std::optional<std::string>&) {
    if (isQQFamily(type)) {
        // The first key wins; a second registration with another key keeps the existing engine.
        if (!m_tencentOpenEngine)
            m_tencentOpenEngine =
                TencentOpenEngine::initWithAppKey_appSecret_redirectURI(appKey, std::nullopt, std::nullopt);
    } else if (type == ShareTypeWeixinSession) {
        if (!m_wxWBEngine)
            m_wxWBEngine =
                WBWXEngine::initWithAppKey_appSecret_redirectURI(appKey, std::nullopt, std::nullopt);
        // Runs on every registration of type 22, even when the engine already existed.
        m_wxWBEngine->setShareType(ShareTypeWeixinSession);
    }
}

// WeChat is matched here only for type 22, so type 23 yields no engine and the generic sends below
// do nothing for it.
std::shared_ptr<WBEngine> TovoShareSDK::getWBEgineWithType(ShareType type) {
    std::shared_ptr<WBEngine> engine;
    if (isQQFamily(type)) {
        engine = m_tencentOpenEngine;
    } else if (type == ShareTypeWeixinSession) {
        if (m_wxWBEngine)
            m_wxWBEngine->setShareType(ShareTypeWeixinSession);
        engine = m_wxWBEngine;
    }
    if (engine) {
        // With no live display delegate the engine's display delegate is left as it was.
        if (!m_displayDelegate.expired())
            engine->setWebDisplayDelegate(
                std::static_pointer_cast<WBWebViewDisplayDelegate>(shared_from_this()));
        engine->setDelegate(std::static_pointer_cast<WBEngineDelegate>(shared_from_this()));
        // The shared QQ engine takes the type of the latest request, e.g. QZone after QQ, which is
        // the type its reports then carry.
        engine->setType(type);
    }
    // Recorded even when empty, so an unsupported type clears the current engine.
    m_curWBEngine = engine;
    return engine;
}

bool TovoShareSDK::hasAuthorizedWithType(ShareType) {
    return true;
}

void TovoShareSDK::shareWBMessage_image_shareType(const std::optional<std::string>& text,
                                                  const std::shared_ptr<gfx::Image>& image, ShareType type) {
    // Engine choice runs first with its side effects (delegate, type, current engine) even when
    // the cast to the QQ engine then fails.
    if (auto engine = std::dynamic_pointer_cast<TencentOpenEngine>(getWBEgineWithType(type)))
        engine->sendWeiBoWithText_image(text, image);
}

void TovoShareSDK::shareWBMessage_imageData_shareType(const std::optional<std::string>& text,
                                                      const core::Data& imageData, ShareType type) {
    if (auto engine = std::dynamic_pointer_cast<TencentOpenEngine>(getWBEgineWithType(type)))
        engine->sendWeiBoWithText_imageData(text, imageData);
}

void TovoShareSDK::shareWBAudio_description_previewImage_imageList_audioUrl_linkUrl_shareType(
    const std::optional<std::string>& title, const std::optional<std::string>& description,
    const SharePreview& preview, const std::vector<std::shared_ptr<gfx::Image>>&,
    const std::optional<std::string>& audioUrl, const std::optional<std::string>& linkUrl, ShareType type) {
    // Goes to the same engine call as the audio share without an image list.
    if (auto engine = getWBEgineWithType(type))
        engine->sendWBWithAudio_description_previewImage_audioUrl_linkUrl(title, description, preview,
                                                                          audioUrl, linkUrl);
}

void TovoShareSDK::shareWBNews_description_previewImage_linkUrl_shareType(
    const std::optional<std::string>& title, const std::optional<std::string>& description,
    const SharePreview& preview, const std::optional<std::string>& linkUrl, ShareType type) {
    if (auto engine = getWBEgineWithType(type))
        engine->sendWBWithNews_description_previewImage_linkUrl(title, description, preview, linkUrl);
}

void TovoShareSDK::shareWBAudio_description_previewImage_audioUrl_linkUrl_shareType(
    const std::optional<std::string>& title, const std::optional<std::string>& description,
    const SharePreview& preview, const std::optional<std::string>& audioUrl,
    const std::optional<std::string>& linkUrl, ShareType type) {
    if (auto engine = getWBEgineWithType(type))
        engine->sendWBWithAudio_description_previewImage_audioUrl_linkUrl(title, description, preview,
                                                                          audioUrl, linkUrl);
}

void TovoShareSDK::shareWBVideo_description_previewImage_videoUrl_linkUrl_shareType(
    const std::optional<std::string>& title, const std::optional<std::string>& description,
    const SharePreview& preview, const std::optional<std::string>& videoUrl,
    const std::optional<std::string>& linkUrl, ShareType type) {
    if (auto engine = getWBEgineWithType(type))
        engine->sendWBWithVideo_description_previewImage_videoUrl_linkUrl(title, description, preview,
                                                                          videoUrl, linkUrl);
}

// Unlike getWBEgineWithType, this accepts type 23, sets no display delegate and leaves
// m_curWBEngine as it was.
std::shared_ptr<WBWXEngine> TovoShareSDK::weixinEngineFor(ShareType type) {
    if (!isWeixinType(type) || !m_wxWBEngine)
        return nullptr;
    m_wxWBEngine->setDelegate(std::static_pointer_cast<WBEngineDelegate>(shared_from_this()));
    m_wxWBEngine->setType(type);
    return m_wxWBEngine;
}

void TovoShareSDK::shareWeixinMessage_previewImage_comment_image_type_url_shareType(
    const std::optional<std::string>& message, const std::shared_ptr<gfx::Image>& previewImage,
    const std::optional<std::string>& comment, const std::shared_ptr<gfx::Image>& image,
    WeixinMessageType messageType, const std::optional<std::string>& url, ShareType type) {
    if (auto engine = weixinEngineFor(type))
        engine->shareWeixinWithTitle_text_image_previewImage_url_type(message, comment, image, previewImage,
                                                                      url, messageType);
}

void TovoShareSDK::shareWeixinMessage_previewImage_comment_imageData_type_url_shareType(
    const std::optional<std::string>& message, const std::shared_ptr<gfx::Image>& previewImage,
    const std::optional<std::string>& comment, const core::Data& imageData, WeixinMessageType messageType,
    const std::optional<std::string>& url, ShareType type) {
    if (auto engine = weixinEngineFor(type))
        engine->shareWeixinWithTitle_text_imageData_previewImage_url_type(message, comment, imageData,
                                                                          previewImage, url, messageType);
}

void TovoShareSDK::shareWeixinMediaMessage_description_image_musicUrl_musicDataUrl_shareType(
    const std::optional<std::string>& title, const std::optional<std::string>& description,
    const std::shared_ptr<gfx::Image>& image, const std::optional<std::string>& musicUrl,
    const std::optional<std::string>& musicDataUrl, ShareType type) {
    if (auto engine = weixinEngineFor(type))
        engine->shareWeixinWithTitle_text_image_musicUrl_musicDataUrl_type(
            title, description, image, musicUrl, musicDataUrl, WeixinMessageTypeMusic);
}

void TovoShareSDK::respToWeixinWithMessage_shareType(const std::optional<std::string>& message,
                                                     ShareType type) {
    // Only type 22; the engine's type is not set here, so it keeps the type from its last use.
    if (type != ShareTypeWeixinSession || !m_wxWBEngine)
        return;
    m_wxWBEngine->setDelegate(std::static_pointer_cast<WBEngineDelegate>(shared_from_this()));
    m_wxWBEngine->respToWeixinWithMessage_type(message, WeixinMessageTypeText);
}

void TovoShareSDK::cancelAuthWithType(ShareType type) {
    // Keeps the facade alive through logOut and the delegate call, either of which may drop the
    // shared instance.
    auto keepAlive = shared_from_this();
    if (auto engine = getWBEgineWithType(type))
        engine->logOut();
    // Code -2 with success true, sent whether or not an engine existed; onEngineDidLogOut uses
    // code 0 for its own log-out report.
    if (auto delegate = m_delegate.lock())
        delegate->onCancelAuthorizeSuccess_notice_type(
            true,
            core::Value::Dictionary{{ShareNotice::codeKey, -2}, {ShareNotice::messageKey, "登出成功！"}},
            type);
}

void TovoShareSDK::getUserInfoWithType(ShareType type) {
    // The answer arrives through onRequestResultWithEngine_requestDidSucceedWithResult, routed by
    // the engine's request type to the user-information operation.
    if (auto engine = getWBEgineWithType(type))
        engine->getUserInfo();
}

void TovoShareSDK::followUserWithName_shareType(const std::optional<std::string>& name, ShareType type) {
    // Only hands the name to the engine's setFollowUserName; any outcome comes back through the
    // request-result reports.
    if (auto engine = getWBEgineWithType(type))
        engine->setFollowUserName(name);
}

void TovoShareSDK::isFollowUserWithName_shareType(const std::optional<std::string>& name, ShareType type) {
    if (auto engine = getWBEgineWithType(type))
        engine->isFollowUserName(name);
}

bool TovoShareSDK::handleOpenUrl(const core::URL& url) {
    // The URL comes from outside: only its beginning picks the engine, which checks the rest.
    const std::string& text = url.absoluteString();
    std::shared_ptr<WBEngine> target;
    // "wx" is tested first; e.g. a URL starting "tencent" goes to the QQ engine, one starting
    // "https" answers no.
    if (core::Strings::hasPrefix(text, "wx"))
        target = m_wxWBEngine;
    else if (core::Strings::hasPrefix(text, "QQ") || core::Strings::hasPrefix(text, "tencent"))
        target = m_tencentOpenEngine;
    else
        return false;
    if (!target)
        return false;
    // Taken only after a target is found, because the engine's handling can report back here
    // before it returns.
    auto keepAlive = shared_from_this();
    return target->handleUrl(url);
}

bool TovoShareSDK::handleOpenUrl_sourceApplication(const core::URL& url, const std::optional<std::string>&) {
    // The source application is not used.
    return handleOpenUrl(url);
}

bool TovoShareSDK::openWBClientWithType(ShareType type) {
    // Answers no for non-WeChat types and before type 22 has been registered.
    if (!isWeixinType(type) || !m_wxWBEngine)
        return false;
    return m_wxWBEngine->openClient();
}

bool TovoShareSDK::isSupportSSOAuthorize(ShareType type) {
    if (!isQQFamily(type) || !m_tencentOpenEngine)
        return false;
    // Changes the shared QQ engine's type as a side effect, without rebinding its delegate.
    m_tencentOpenEngine->setType(type);
    return m_tencentOpenEngine->isSupportSSOAuthorize();
}

bool TovoShareSDK::isInstalled(ShareType type) {
    // Compared as unsigned: every negative code counts as one above 24.
    if (static_cast<std::uint32_t>(type) > static_cast<std::uint32_t>(ShareTypeQQ))
        return true;
    // E.g. type 24 asks the QQ check, 22 asks the WeChat check, and 5 falls through to yes.
    if (isQQFamily(type))
        return TencentOpenEngine::iphoneQQInstalled();
    if (isWeixinType(type))
        return wechat::Api::isInstalled();
    return true;
}

bool TovoShareSDK::isSupportApi(ShareType type) {
    // Unlike isSupportWBType, this does not first require the WeChat app to be installed.
    if (isWeixinType(type))
        return wechat::Api::isApiSupported();
    return true;
}

// Lifecycle calls are accepted and do nothing.
void TovoShareSDK::handleDidFinishLaunch() {}
void TovoShareSDK::handleDidBecomeActive() {}
void TovoShareSDK::handleWillTerminate() {}
