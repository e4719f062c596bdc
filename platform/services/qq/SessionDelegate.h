#pragma once

#include "platform/core/Value.h"
#include "platform/services/qq/ApiRequest.h"
#include "platform/services/qq/ApiResponse.h"

#include <cstdint>
#include <string>

namespace qq {

class LoginSession;

// The callback target of a login session: log-in results and the answers of QQ's open web
// interface. Every callback arrives on the main thread; each does nothing unless overridden.
class SessionDelegate {
public:
    virtual ~SessionDelegate() = default;

    // Log-in.
    virtual void sessionDidLogIn() {}
    virtual void sessionDidNotLogIn(bool cancelled) { (void)cancelled; }
    virtual void sessionDidNotLogInForNoNetwork() {}
    // QQ's side of the interface hands the app a request or a response; answers whether it was
    // taken.
    virtual bool didReceiveInterfaceRequest(const core::Value& object) {
        (void)object;
        return false;
    }
    virtual bool didReceiveInterfaceResponse(const core::Value& object) {
        (void)object;
        return false;
    }
    virtual void apiRequest_didFinishWithResponse(const ApiRequest& request, const ApiResponse& response) {
        (void)request;
        (void)response;
    }
    virtual void sessionDidLogOut() {}
    virtual void sessionDidUpdate(LoginSession& session) { (void)session; }
    virtual void sessionUpdateDidFail(std::int32_t reason) { (void)reason; }

    // Answers of the open web interface.
    virtual void didReceiveUserInfoResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceiveAlbumListResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceivePhotoListResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceivePageFansCheckResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceiveAddShareResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceiveAddAlbumResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceiveUploadPictureResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceiveAddTopicResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceiveVipInfoResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceiveRichVipInfoResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceiveNicknameTipsResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceiveIntimateFriendsResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceiveSetHeadPictureResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceiveSendStoryResponse(const ApiResponse& response) { (void)response; }
    virtual void didReceiveResponse_forMessage(const ApiResponse& response, const core::Value& message) {
        (void)response;
        (void)message;
    }

    // Progress of an upload, and a screen of QQ's about to close.
    virtual void session_didUploadBytes_totalWritten_totalExpected_userData(LoginSession& session,
                                                                            std::int64_t bytesSent,
                                                                            std::int64_t totalWritten,
                                                                            std::int64_t totalExpected,
                                                                            const core::Value& userData) {
        (void)session;
        (void)bytesSent;
        (void)totalWritten;
        (void)totalExpected;
        (void)userData;
    }
    virtual void session_closeScreen(LoginSession& session, const std::string& screen) {
        (void)session;
        (void)screen;
    }
};

} // namespace qq
