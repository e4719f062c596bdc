/*
 * Checks TencentOpenEngine against `qq::Peer`. It covers how each send becomes a qq request and
 * destination; how client result codes, reply URLs, log-in URLs and interface answers turn into
 * RecordingEngineDelegate reports; and which callbacks only log. Each test gets a Peer reset to an
 * installed QQ and an engine made for one app ID with no secret or redirect. Sends land in Peer's
 * outbox, read through sent() and lastSent(), while result codes and login and user-info answers
 * are set on Peer beforehand.
 */
#include "share/TencentOpenApi/TencentOpenEngine.h"

#include "platform/core/FileManager.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/services/qq/Api.h"
#include "platform/services/qq/Peer.h"
#include "share/ShareNotice.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/fixtures/ValuePrinter.h"
#include "tests/share/RecordingEngineDelegate.h"

#include <chrono>
#include <gtest/gtest.h>

using core::Value;
using qq::Peer;
using testing_support::RecordingEngineDelegate;

namespace {

class TencentOpenEngineTest : public testing_support::TestEnvironment {
protected:
    // Peer is reset before the engine is made, so the registration the initialiser performs is the
    // one registeredAppId() shows later.
    TencentOpenEngineTest() {
        Peer::resetForTesting();
        Peer::setQQInstalled(true);
        engine = TencentOpenEngine::initWithAppKey_appSecret_redirectURI(appId, std::nullopt, std::nullopt);
        engine->setDelegate(delegate);
    }
    ~TencentOpenEngineTest() override { Peer::resetForTesting(); }

    static core::URL url(const std::optional<std::string>& text) {
        return *core::URL::withString(text.value());
    }
    // Outbox length, for checking that calls sent nothing.
    std::size_t sent() const { return Peer::outbox().size(); }
    // Last delivery; needs at least one send first.
    const qq::Peer::Delivery& lastSent() const { return Peer::outbox().back(); }

    // Every failure the engine reports has one shape: domain WeiBoSDKErrorDomain, code 101, a
    // notice holding only the message, and the label of the request that failed.
    static void expectFailure(const RecordingEngineDelegate::Report& report, const std::string& message,
                              WBRequestType requestType) {
        EXPECT_EQ(report.operation, "failed");
        ASSERT_TRUE(report.error);
        EXPECT_EQ(report.error->domain(), "WeiBoSDKErrorDomain");
        EXPECT_EQ(report.error->code(), 101);
        // A one-key notice: the message, never a code.
        EXPECT_EQ(report.error->userInfo(), Value(Value::Dictionary{{"WeiBoSDKErrorStr", message}}));
        EXPECT_EQ(report.requestType, requestType);
    }

    // Also searched for in log lines, which must never contain it.
    const std::string appId = "100424468";
    std::shared_ptr<RecordingEngineDelegate> delegate = std::make_shared<RecordingEngineDelegate>();
    std::shared_ptr<TencentOpenEngine> engine;
};

// A fixed 2 by 2 image, used where a test needs an image or its PNG encoding.
std::shared_ptr<gfx::Image> twoByTwo() {
    return gfx::Image::fromPixels(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80808080u});
}

// Wall-clock seconds, in the same units as expireTime, used to bracket the expiry the engine sets.
double now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

TEST_F(TencentOpenEngineTest, TheInitialiserServesQQAndRegistersTheAppWithQQ) {
    EXPECT_EQ(engine->type(), ShareTypeQQ);
    EXPECT_EQ(engine->appKey(), appId);
    EXPECT_EQ(engine->appSecret(), std::nullopt);
    EXPECT_FALSE(engine->isUserExclusive());
    ASSERT_TRUE(engine->oauth());
    EXPECT_EQ(engine->oauth()->appId(), appId);
    EXPECT_EQ(Peer::registeredAppId(), appId);
    EXPECT_EQ(engine->oauth()->accessToken(), std::nullopt);
    EXPECT_FALSE(engine->isLoggedIn());
    // With no token yet, the authorisation counts as expired and the user as logged out.
    EXPECT_TRUE(engine->isAuthorizeExpired());
    // Nothing of the key reaches the console.
    for (auto& line : log.lines())
        EXPECT_EQ(line.find(appId), std::string::npos) << line;
}

TEST_F(TencentOpenEngineTest, AStickerGoesToQQAsAnImageOfTheFilesOwnBytes) {
    // The content is given with its length so the embedded zero bytes are written too.
    std::string path = bundle.write("表情包/猫/1.gif", std::string("GIF89a\x01\x00\x01\x00\x00\xff", 12));
    core::Data bytes = core::FileManager::readFile(path).value();

    engine->sendWeiBoWithText_imageData(std::nullopt, bytes);
    ASSERT_EQ(sent(), 1u);
    EXPECT_EQ(lastSent().destination, Peer::Destination::QQ);
    EXPECT_EQ(lastSent().resultCode, qq::Api::Sent);
    // The file's bytes are both image data and preview, unaltered; with no text, title and
    // description are empty strings.
    EXPECT_EQ(lastSent().request.content,
              qq::SendMessageRequest::Content(qq::ImageObject{bytes, bytes, "", ""}));
    // Sent: QQ's verdict comes later, so nothing is reported now.
    EXPECT_TRUE(delegate->reports.empty());

    // A text becomes both title and description.
    engine->sendWeiBoWithText_imageData("看", bytes);
    EXPECT_EQ(lastSent().request.content,
              qq::SendMessageRequest::Content(qq::ImageObject{bytes, bytes, "看", "看"}));
}

TEST_F(TencentOpenEngineTest, NoBytesMakeATextMessage) {
    // Empty data makes a text message carrying the text as given, present or absent.
    engine->sendWeiBoWithText_imageData(std::nullopt, core::Data());
    EXPECT_EQ(lastSent().request.content, qq::SendMessageRequest::Content(qq::TextObject{std::nullopt}));
    engine->sendWeiBoWithText_imageData("hi", core::Data());
    EXPECT_EQ(lastSent().request.content, qq::SendMessageRequest::Content(qq::TextObject{"hi"}));
}

TEST_F(TencentOpenEngineTest, EveryRefusedSendIsReportedWithItsMessage) {
    struct Case {
        std::int32_t code;
        const char* message;
    };
    // Client result codes and the message each failure carries: codes 3, 4 and 5 share one
    // message, and -1, 7, 8 and -2 share another.
    const Case cases[] = {
        {-1, "发送失败"},
        {1, "未安装手机QQ"},
        {2, "API接口不支持"},
        {3, "发送参数错误"},
        {4, "发送参数错误"},
        {5, "发送参数错误"},
        {6, "app未注册"},
        {10000, "空间分享不支持纯文本分享"},
        {10001, "空间分享不支持纯图片分享"},
        {7, "发送失败"},
        {8, "发送失败"},
        {-2, "发送失败"},
    };
    for (auto& c : cases) {
        delegate->reports.clear();
        // Clearing the request record before each send means the report's label comes from that
        // send alone.
        engine->setRequest(nullptr);
        // Peer answers the next send with this code.
        Peer::setNextResultCode(c.code);
        engine->sendWeiBoWithText_imageData(std::nullopt, core::Data::fromString("GIF89a"));
        ASSERT_EQ(delegate->reports.size(), 1u) << c.code;
        expectFailure(delegate->reports[0], c.message, WBRequestTypeShare);
        EXPECT_EQ(delegate->reports[0].type, ShareTypeQQ);
    }
    // The client's own refusals travel the same road.
    delegate->reports.clear();
    // A client that is not installed is refused with the same message as code 1.
    Peer::setQQInstalled(false);
    engine->sendWeiBoWithText_imageData(std::nullopt, core::Data::fromString("GIF89a"));
    expectFailure(delegate->reports.at(0), "未安装手机QQ", WBRequestTypeShare);
}

TEST_F(TencentOpenEngineTest, TheTypeDecidesWhereAMessageGoes) {
    auto bytes = core::Data::fromString("GIF89a");
    engine->setType(ShareTypeQZone);
    engine->sendWBWithNews_description_previewImage_linkUrl("t", "d", {}, "http://example.com/");
    EXPECT_EQ(lastSent().destination, Peer::Destination::QZone);
    engine->setType(ShareTypeQQ);
    engine->sendWBWithNews_description_previewImage_linkUrl("t", "d", {}, "http://example.com/");
    EXPECT_EQ(lastSent().destination, Peer::Destination::QQ);

    std::size_t before = sent();
    // For these types, including 0 and -1, none of the six ways of sending delivers or reports
    // anything.
    for (ShareType other : {ShareTypeCopy, ShareTypeWeixinSession, 0, -1}) {
        engine->setType(other);
        engine->sendWeiBoWithText_imageData("x", bytes);
        engine->sendWeiBoWithText_image("x", twoByTwo());
        engine->sendWBWithNews_description_previewImage_linkUrl("t", "d", {}, "http://example.com/");
        engine->sendWBWithAudio_description_previewImage_audioUrl_linkUrl("t", "d", {}, std::nullopt,
                                                                          std::nullopt);
        engine->sendWBWithVideo_description_previewImage_videoUrl_linkUrl("t", "d", {}, std::nullopt,
                                                                          std::nullopt);
        engine->sendRequest({qq::TextObject{"x"}});
    }
    EXPECT_EQ(sent(), before);
    EXPECT_TRUE(delegate->reports.empty());
}

TEST_F(TencentOpenEngineTest, TheOtherQQTypeSendsNoImageAndSaysSo) {
    engine->setType(ShareTypeTencentOther);
    engine->sendWeiBoWithText_imageData("x", core::Data()); // no bytes: nothing at all
    EXPECT_TRUE(delegate->reports.empty());

    // With bytes of any kind, whether a decodable PNG or not, or with an image, the send is
    // refused with code 2's message and nothing is sent.
    auto png = gfx::ImageEncoder::png(*twoByTwo()).value();
    engine->sendWeiBoWithText_imageData("x", png);
    engine->sendWeiBoWithText_imageData("x", core::Data::fromString("not an image"));
    engine->sendWeiBoWithText_image("x", twoByTwo());
    EXPECT_EQ(sent(), 0u);
    ASSERT_EQ(delegate->reports.size(), 3u);
    for (auto& report : delegate->reports) {
        expectFailure(report, "API接口不支持", WBRequestTypeShare);
        EXPECT_EQ(report.type, ShareTypeTencentOther);
    }
}

TEST_F(TencentOpenEngineTest, AnImageIsSentAsItsPNGEncoding) {
    auto image = twoByTwo();
    auto png = gfx::ImageEncoder::png(*image).value();
    // An image is sent as its PNG encoding, which serves as both data and preview.
    engine->sendWeiBoWithText_image("t", image);
    EXPECT_EQ(lastSent().request.content,
              qq::SendMessageRequest::Content(qq::ImageObject{png, png, "t", "t"}));
    engine->sendWeiBoWithText_image("t", nullptr);
    // A null image turns the send into a text message.
    EXPECT_EQ(lastSent().request.content, qq::SendMessageRequest::Content(qq::TextObject{"t"}));
}

TEST_F(TencentOpenEngineTest, QQsReplyArrivesThroughTheAppsURL) {
    engine->sendWeiBoWithText_imageData(std::nullopt, core::Data::fromString("GIF89a"));
    ASSERT_TRUE(delegate->reports.empty());

    // Not a login URL, so the answer is no; the reply is handled all the same.
    EXPECT_FALSE(engine->handleUrl(url(Peer::sendReplyUrl())));
    // The reply is reported as a success with no result, labelled as a share by the record set
    // when sending.
    ASSERT_EQ(delegate->reports.size(), 1u);
    EXPECT_EQ(delegate->reports[0].operation, "succeeded");
    EXPECT_EQ(delegate->reports[0].result, std::nullopt);
    EXPECT_EQ(delegate->reports[0].requestType, WBRequestTypeShare);

    // A reply with a description is a failure whose message is that description.
    engine->handleUrl(url(Peer::sendReplyUrl("用户取消分享")));
    expectFailure(delegate->reports.at(1), "用户取消分享", WBRequestTypeShare);

    // Another kind of reply, a foreign app's URL or a broken one changes nothing.
    auto record = engine->request();
    // The ignored cases are a reply of another type (5), another app ID's scheme, a description
    // with broken percent-encoding, and a scheme of the hexadecimal form.
    engine->handleUrl(url(Peer::sendReplyUrl(std::nullopt, 5)));
    engine->handleUrl(url("tencent1://response?type=2"));
    engine->handleUrl(url("tencent" + appId + "://response?type=2&description=%E7%8C"));
    engine->handleUrl(url("QQ05FB8B52://response?type=2"));
    EXPECT_EQ(delegate->reports.size(), 2u);
    EXPECT_EQ(engine->request(), record);
}

TEST_F(TencentOpenEngineTest, ALoginCopiesTheTokenBeforeItIsReported) {
    // A login asks QQ for the permission all, through the client rather than a web page.
    engine->logInWithType(ShareTypeQQ);
    auto asked = Peer::lastAuthorizationRequest();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->permissions, std::vector<std::string>{"all"});
    EXPECT_FALSE(asked->inWebBrowser);

    std::optional<std::string> tokenWhenReported;
    // Reads the token while the report is being made, so the check below proves the token was
    // stored before the delegate heard.
    delegate->onReport = [&](WBEngine& reporting) { tokenWhenReported = reporting.accessToken(); };
    double before = now();
    EXPECT_TRUE(engine->handleUrl(url(Peer::loginSucceededUrl("tok", "open-id", 7776000))));
    ASSERT_EQ(delegate->reports.size(), 1u);
    EXPECT_EQ(delegate->reports[0].operation, "didLogIn");
    EXPECT_EQ(tokenWhenReported, "tok");
    EXPECT_EQ(engine->userID(), "open-id");
    // The expiry is the handling time plus the URL's lifetime of 7776000 seconds, so it lies
    // between before + 7776000 and now() + 7776000.
    EXPECT_GE(engine->expireTime(), before + 7776000);
    EXPECT_LE(engine->expireTime(), now() + 7776000);
    EXPECT_TRUE(engine->isLoggedIn());

    // Logging out ends the client's login; the engine's copy of the token stays.
    EXPECT_TRUE(engine->logOut());
    EXPECT_FALSE(engine->isLoggedIn());
    EXPECT_EQ(engine->accessToken(), "tok");
    EXPECT_TRUE(log.contains(" ------- -[TencentOpenEngine sessionDidLogOut] --------"));
    // Logging out reports nothing to the delegate.
    EXPECT_EQ(delegate->reports.size(), 1u);
    // The token never shows up in the log.
    for (auto& line : log.lines())
        EXPECT_EQ(line.find("tok"), std::string::npos) << line;
}

TEST_F(TencentOpenEngineTest, AFailedLoginCarriesWhetherTheUserCancelled) {
    struct Case {
        std::optional<std::string> url;
        int reason;
    };
    // A cancelled login carries reason 1 and a failed one reason 0, under the key
    // WeiBoSDKErrorReson.
    const Case cases[] = {{Peer::loginCancelledUrl(), 1}, {Peer::loginFailedUrl(), 0}};
    for (auto& c : cases) {
        delegate->reports.clear();
        engine->logInWithType(ShareTypeQQ);
        EXPECT_TRUE(engine->handleUrl(url(c.url)));
        ASSERT_EQ(delegate->reports.size(), 1u);
        auto& report = delegate->reports[0];
        EXPECT_EQ(report.operation, "didFailToLogIn");
        EXPECT_EQ(report.error->domain(), "WeiBoSDKErrorDomain");
        EXPECT_EQ(report.error->code(), 101);
        EXPECT_EQ(report.error->userInfo(), Value(Value::Dictionary{{"WeiBoSDKErrorReson", c.reason}}));
    }
}

TEST_F(TencentOpenEngineTest, UserInformationIsFetchedOnlyWithAValidLogin) {
    // Without a valid login the request is refused at once, labelled as user info, and the client
    // is never asked.
    engine->getUserInfo();
    ASSERT_EQ(delegate->reports.size(), 1u);
    expectFailure(delegate->reports[0], "授权已过期，请重新登陆", WBRequestTypeUserInfo);
    // The refusal logs the engine out first.
    EXPECT_TRUE(log.contains(" ------- -[TencentOpenEngine sessionDidLogOut] --------"));
    EXPECT_EQ(Peer::userInfoRequestCount(), 0);

    engine->logInWithType(ShareTypeQQ);
    ASSERT_TRUE(engine->handleUrl(url(Peer::loginSucceededUrl("tok", "open-id", 3600))));
    delegate->reports.clear();
    Value::Dictionary info{{"ret", 0}, {"nickname", "猫"}};
    // Peer will answer the user-info request with info in the response's last field.
    Peer::setUserInfoResponse({0, 0, std::nullopt, info});
    engine->getUserInfo();
    EXPECT_TRUE(delegate->reports.empty());
    // The answer arrives on the main run loop, so nothing is reported until the loop turns once.
    core::RunLoop::main().runOnce();
    ASSERT_EQ(delegate->reports.size(), 1u);
    EXPECT_EQ(delegate->reports[0].operation, "succeeded");
    EXPECT_EQ(delegate->reports[0].result, Value(info));
    EXPECT_EQ(delegate->reports[0].requestType, WBRequestTypeUserInfo);
}

TEST_F(TencentOpenEngineTest, InterfaceAnswersBecomeResultsWithTheirLabels) {
    struct Case {
        bool userInfo;
        qq::ApiResponse response;
        std::optional<std::string> failure;
    };
    // Each case feeds an answer straight in and names the expected failure message, if any. A
    // non-zero first field fails with the answer's own message or, lacking one, a fixed message.
    // For shares a non-zero second field fails with that same fixed message. An all-zero share
    // answer succeeds with no result, even though it carries a value.
    const Case cases[] = {
        {true, {1, 0, "token expired", Value()}, "token expired"},
        {true, {1, 0, std::nullopt, Value()}, "获取用户信息失败"},
        {false, {0, 0, std::nullopt, Value(Value::Dictionary{{"ret", 0}})}, std::nullopt},
        {false, {0, 3, std::nullopt, Value()}, "获取用户信息失败"},
        {false, {2, 0, "busy", Value()}, "busy"},
    };
    for (auto& c : cases) {
        delegate->reports.clear();
        if (c.userInfo)
            engine->didReceiveUserInfoResponse(c.response);
        else
            engine->apiRequest_didFinishWithResponse({"share/add_share", Value()}, c.response);
        ASSERT_EQ(delegate->reports.size(), 1u);
        WBRequestType label = c.userInfo ? WBRequestTypeUserInfo : WBRequestTypeShare;
        if (c.failure) {
            expectFailure(delegate->reports[0], *c.failure, label);
        } else {
            EXPECT_EQ(delegate->reports[0].operation, "succeeded");
            EXPECT_EQ(delegate->reports[0].result, std::nullopt);
            EXPECT_EQ(delegate->reports[0].requestType, label);
        }
    }
}

TEST_F(TencentOpenEngineTest, SingleSignOnIsQQsOrUnderQZoneQZones) {
    struct Case {
        bool qq, qzone;
        ShareType type;
        bool answer;
    };
    // QQ's single sign-on serves both the QQ and QZone types, QZone's serves only the QZone type,
    // and under ShareTypeTencentOther QZone's does not count.
    const Case cases[] = {
        {true, false, ShareTypeQQ, true},    {false, true, ShareTypeQQ, false},
        {false, true, ShareTypeQZone, true}, {false, false, ShareTypeQZone, false},
        {true, false, ShareTypeQZone, true}, {false, true, ShareTypeTencentOther, false},
    };
    for (auto& c : cases) {
        Peer::setQQSupportsSingleSignOn(c.qq);
        Peer::setQZoneSupportsSingleSignOn(c.qzone);
        engine->setType(c.type);
        EXPECT_EQ(engine->isSupportSSOAuthorize(), c.answer) << c.qq << c.qzone << c.type;
    }
    Peer::setQZoneInstalled(true);
    // The installed checks are static and read Peer's flags directly.
    EXPECT_TRUE(TencentOpenEngine::iphoneQQInstalled());
    EXPECT_TRUE(TencentOpenEngine::iphoneQZoneInstalled());
    Peer::setQQInstalled(false);
    EXPECT_FALSE(TencentOpenEngine::iphoneQQInstalled());
}

TEST_F(TencentOpenEngineTest, APreviewBecomesDataOrAnImageURL) {
    auto bytes = core::Data::fromString("JPEG");
    auto image = twoByTwo();
    auto png = gfx::ImageEncoder::png(*image).value();
    auto pictureUrl = *core::URL::withString("http://example.com/p.png");
    struct Case {
        SharePreview preview;
        std::optional<core::Data> data;
        std::optional<core::URL> imageUrl;
    };
    // Shows how each kind of preview reaches the news object. Bytes become data, an image becomes
    // its PNG, and a URL, or a string that parses as one, becomes the image URL. An empty preview,
    // a null image, an unparsable string or any other value give nothing.
    const Case cases[] = {
        {std::monostate{}, std::nullopt, std::nullopt},
        {bytes, bytes, std::nullopt},
        {image, png, std::nullopt},
        {std::shared_ptr<gfx::Image>(), std::nullopt, std::nullopt},
        {pictureUrl, std::nullopt, pictureUrl},
        {std::string("http://example.com/p.png"), std::nullopt, pictureUrl},
        {std::string("not a url"), std::nullopt, std::nullopt},
        {Value(42), std::nullopt, std::nullopt},
    };
    for (auto& c : cases) {
        engine->sendWBWithNews_description_previewImage_linkUrl("t", "d", c.preview, "http://example.com/");
        // std::get throws if the content is not a MediaObject, which fails the case outright.
        auto& news = std::get<qq::MediaObject>(lastSent().request.content);
        EXPECT_EQ(news.previewData, c.data);
        EXPECT_EQ(news.previewImageUrl, c.imageUrl);
    }
}

TEST_F(TencentOpenEngineTest, NewsAudioAndVideoFillTheirObjects) {
    auto link = *core::URL::withString("http://example.com/page");
    auto media = *core::URL::withString("http://example.com/a.mp3");

    // With everything absent, a news object still gets an empty-string title and description, and
    // nothing else.
    engine->sendWBWithNews_description_previewImage_linkUrl(std::nullopt, std::nullopt, {}, std::nullopt);
    qq::MediaObject empty;
    empty.kind = qq::MediaObject::Kind::News;
    empty.title = "";
    empty.description = "";
    EXPECT_EQ(std::get<qq::MediaObject>(lastSent().request.content), empty);

    engine->sendWBWithAudio_description_previewImage_audioUrl_linkUrl(
        std::nullopt, std::nullopt, {}, media.absoluteString(), link.absoluteString());
    // Audio, unlike news, leaves an absent title and description absent; the audio URL becomes
    // flashUrl and the link becomes targetUrl.
    auto audio = std::get<qq::MediaObject>(lastSent().request.content);
    EXPECT_EQ(audio.kind, qq::MediaObject::Kind::Audio);
    EXPECT_EQ(audio.targetUrl, link);
    EXPECT_EQ(audio.flashUrl, media);
    EXPECT_EQ(audio.title, std::nullopt);
    EXPECT_EQ(audio.description, std::nullopt);

    engine->sendWBWithVideo_description_previewImage_videoUrl_linkUrl("v", std::nullopt, {}, std::nullopt,
                                                                      link.absoluteString());
    auto video = std::get<qq::MediaObject>(lastSent().request.content);
    EXPECT_EQ(video.kind, qq::MediaObject::Kind::Video);
    EXPECT_EQ(video.title, "v");
    // With a title given, a video's absent description becomes an empty string.
    EXPECT_EQ(video.description, "");
    EXPECT_EQ(video.flashUrl, std::nullopt);
    EXPECT_TRUE(delegate->reports.empty());

    // Audio and video need a page to open: without one nothing is sent and the caller hears why.
    std::size_t before = sent();
    // A missing link and a link that does not parse are treated alike.
    engine->sendWBWithAudio_description_previewImage_audioUrl_linkUrl("a", "d", {}, media.absoluteString(),
                                                                      std::nullopt);
    engine->sendWBWithVideo_description_previewImage_videoUrl_linkUrl("v", "d", {}, std::nullopt,
                                                                      "not a url");
    EXPECT_EQ(sent(), before);
    ASSERT_EQ(delegate->reports.size(), 2u);
    expectFailure(delegate->reports[0], "发送参数错误", WBRequestTypeShare);
    expectFailure(delegate->reports[1], "发送参数错误", WBRequestTypeShare);
}

TEST_F(TencentOpenEngineTest, CallbacksWithoutAUseAreLoggedByName) {
    qq::ApiResponse response{0, 0, std::nullopt, Value()};
    // The suffix that the response callbacks append to their line, built from
    // response.description().
    std::string shown = " ------ response = " + response.description() + " --";
    auto& session = *engine->oauth();
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    // Each case pairs a callback with the one log line it must produce; none of them may report to
    // the delegate.
    const Case cases[] = {
        {[&] { engine->sessionDidNotLogInForNoNetwork(); },
         " ------ -[TencentOpenEngine sessionDidNotLogInForNoNetwork] -------"},
        {[&] { engine->didReceiveRequestFromQQ({3}); },
         " ------- -[TencentOpenEngine didReceiveRequestFromQQ:] --------"},
        {[&] {
             engine->didReceiveOnlineStatusResponse({2, std::nullopt});
         },
         " ------- -[TencentOpenEngine didReceiveOnlineStatusResponse:] --------"},
        {[&] { engine->sessionDidLogOut(); }, " ------- -[TencentOpenEngine sessionDidLogOut] --------"},
        {[&] { engine->sessionDidUpdate(session); },
         " ------- -[TencentOpenEngine sessionDidUpdate:] --------"},
        {[&] { engine->sessionUpdateDidFail(1); },
         " ------- -[TencentOpenEngine sessionUpdateDidFail:] --------"},
        {[&] {
             engine->session_didUploadBytes_totalWritten_totalExpected_userData(session, 1, 2, 3, Value());
         },
         " ------- -[TencentOpenEngine session:didUploadBytes:totalWritten:totalExpected:userData:] "
         "--------"},
        {[&] { engine->session_closeScreen(session, "login"); },
         " ------- -[TencentOpenEngine session:closeScreen:] --------"},
        {[&] { engine->didReceiveAlbumListResponse(response); },
         " ------- -[TencentOpenEngine didReceiveAlbumListResponse:]" + shown},
        {[&] { engine->didReceivePhotoListResponse(response); },
         " ------- -[TencentOpenEngine didReceivePhotoListResponse:]" + shown},
        {[&] { engine->didReceivePageFansCheckResponse(response); },
         " ------- -[TencentOpenEngine didReceivePageFansCheckResponse:]" + shown},
        {[&] { engine->didReceiveAddShareResponse(response); },
         " ------- -[TencentOpenEngine didReceiveAddShareResponse:]" + shown},
        {[&] { engine->didReceiveAddAlbumResponse(response); },
         " ------- -[TencentOpenEngine didReceiveAddAlbumResponse:]" + shown},
        {[&] { engine->didReceiveUploadPictureResponse(response); },
         " ------- -[TencentOpenEngine didReceiveUploadPictureResponse:]" + shown},
        {[&] { engine->didReceiveAddTopicResponse(response); },
         " ------- -[TencentOpenEngine didReceiveAddTopicResponse:]" + shown},
        {[&] { engine->didReceiveVipInfoResponse(response); },
         " ------- -[TencentOpenEngine didReceiveVipInfoResponse:]" + shown},
        {[&] { engine->didReceiveRichVipInfoResponse(response); },
         " ------- -[TencentOpenEngine didReceiveRichVipInfoResponse:]" + shown},
        {[&] { engine->didReceiveNicknameTipsResponse(response); },
         " ------- -[TencentOpenEngine didReceiveNicknameTipsResponse:]" + shown},
        {[&] { engine->didReceiveIntimateFriendsResponse(response); },
         " ------- -[TencentOpenEngine didReceiveIntimateFriendsResponse:]" + shown},
        {[&] { engine->didReceiveSetHeadPictureResponse(response); },
         " ------- -[TencentOpenEngine didReceiveSetHeadPictureResponse:]" + shown},
        {[&] { engine->didReceiveSendStoryResponse(response); },
         " ------- -[TencentOpenEngine didReceiveSendStoryResponse:]" + shown},
        {[&] { engine->didReceiveResponse_forMessage(response, Value("message")); },
         " ------- -[TencentOpenEngine didReceiveResponse:forMessage:]" + shown},
    };
    for (auto& c : cases) {
        log.clear();
        c.call();
        // Exactly one line each, compared as a whole.
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }
    EXPECT_TRUE(delegate->reports.empty());
    log.clear();
    // The two interface hooks answer true and log nothing.
    EXPECT_TRUE(engine->didReceiveInterfaceRequest(Value()));
    EXPECT_TRUE(engine->didReceiveInterfaceResponse(Value()));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TencentOpenEngineTest, AReceiverMayLetGoOfTheEngineWhileItReports) {
    std::weak_ptr<TencentOpenEngine> watch = engine;
    // The send goes through a raw pointer because the receiver resets the fixture's pointer, the
    // last owner, in the middle of the report.
    auto* raw = engine.get();
    delegate->onReport = [&](WBEngine&) { engine.reset(); };
    Peer::setNextResultCode(-1);
    raw->sendWeiBoWithText_imageData(std::nullopt, core::Data::fromString("GIF89a"));
    EXPECT_EQ(delegate->reports.size(), 1u);
    // One report and an expired engine show that the send neither reported twice nor kept the
    // engine alive past the callback.
    EXPECT_TRUE(watch.expired());
}
