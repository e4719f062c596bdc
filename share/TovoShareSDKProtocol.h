#pragma once

#include "platform/core/Value.h"
#include "share/ShareType.h"

#include <functional>
#include <memory>
#include <optional>

namespace wechat {
class MediaMessage;
} // namespace wechat

// The receiver of the share facade's results. Every operation takes a success flag first and the
// share type last; a notice is a ShareNotice dictionary. Two operations are required. The other
// five are optional: before each such call the facade asks optionalOperations() and skips the
// call when the receiver left that member empty.
class TovoShareSDKProtocol {
public:
    struct OptionalOperations {
        // A log-in state changed.
        std::function<void(bool success, const core::Value& notice, ShareType type)>
            onAuthorizeSuccess_notice_type;
        // The outcome of a send.
        std::function<void(bool success, const std::optional<core::Value>& notice, ShareType type)>
            onShareSuccess_notice_type;
        std::function<void(bool success, const std::optional<core::Value>& notice, ShareType type)>
            onFollowSuccess_notice_type;
        std::function<void(bool success, const std::optional<core::Value>& notice, ShareType type)>
            onCheckFollowSuccess_notice_type;
        std::function<void(bool success, const std::optional<core::Value>& notice,
                           const std::optional<core::Value>& userInfo, ShareType type)>
            onGetUserInfoSuccess_notice_userInfo_type;
    };

    virtual ~TovoShareSDKProtocol() = default;

    // After cancelAuthWithType, with the type the caller gave.
    virtual void onCancelAuthorizeSuccess_notice_type(bool success, const core::Value& notice,
                                                      ShareType type) = 0;
    // WeChat asked the app for content (no message) or to show the message.
    virtual void onResponseSuccess_message_type(bool success,
                                                const std::shared_ptr<const wechat::MediaMessage>& message,
                                                ShareType type) = 0;
    // The optional operations this receiver answers; an empty member is one it does not.
    virtual OptionalOperations optionalOperations() { return {}; }
};
