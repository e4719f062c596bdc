/*
 * Share receiver for tests that appends a Call for every callback the facade makes. The two
 * required callbacks record directly. optionalOperations() builds a new table each time it is
 * asked and fills only the slots whose names are in `answers`, so a test that edits `answers`
 * before the facade asks can leave operations unanswered.
 */
#pragma once

#include "share/TovoShareSDKProtocol.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// A receiver of the facade's results that records every call. It answers the optional
// operations named in `answers` (all five unless a test says otherwise).
struct RecordingShareDelegate : TovoShareSDKProtocol {
    // One shape serves every callback, and fields a callback does not carry stay empty: userInfo
    // outside onGetUserInfoSuccess, and message outside onResponseSuccess.
    struct Call {
        std::string operation;
        bool success = false;
        std::optional<core::Value> notice;
        std::optional<core::Value> userInfo;
        ShareType type = 0;
        std::shared_ptr<const wechat::MediaMessage> message;
    };

    std::vector<Call> calls;
    std::set<std::string> answers = {"onAuthorizeSuccess", "onShareSuccess", "onFollowSuccess",
                                     "onCheckFollowSuccess", "onGetUserInfoSuccess"};

    void onCancelAuthorizeSuccess_notice_type(bool success, const core::Value& notice,
                                              ShareType type) override {
        calls.push_back({"onCancelAuthorizeSuccess", success, notice, std::nullopt, type, nullptr});
    }
    void onResponseSuccess_message_type(bool success,
                                        const std::shared_ptr<const wechat::MediaMessage>& message,
                                        ShareType type) override {
        calls.push_back({"onResponseSuccess", success, std::nullopt, std::nullopt, type, message});
    }

    // Each lambda captures this, so its calls land in this delegate's list.
    OptionalOperations optionalOperations() override {
        OptionalOperations operations;
        // Makes a recorder, with the operation name baked in, for the three operations that share
        // the form (success, optional notice, type).
        auto result = [this](const char* name) {
            return [this, name](bool success, const std::optional<core::Value>& notice, ShareType type) {
                calls.push_back({name, success, notice, std::nullopt, type, nullptr});
            };
        };
        // onAuthorizeSuccess takes a notice that is always present and onGetUserInfoSuccess also
        // carries userInfo, so each gets its own lambda.
        if (answers.count("onAuthorizeSuccess"))
            operations.onAuthorizeSuccess_notice_type = [this](bool success, const core::Value& notice,
                                                               ShareType type) {
                calls.push_back({"onAuthorizeSuccess", success, notice, std::nullopt, type, nullptr});
            };
        if (answers.count("onShareSuccess"))
            operations.onShareSuccess_notice_type = result("onShareSuccess");
        if (answers.count("onFollowSuccess"))
            operations.onFollowSuccess_notice_type = result("onFollowSuccess");
        if (answers.count("onCheckFollowSuccess"))
            operations.onCheckFollowSuccess_notice_type = result("onCheckFollowSuccess");
        if (answers.count("onGetUserInfoSuccess"))
            operations.onGetUserInfoSuccess_notice_userInfo_type =
                [this](bool success, const std::optional<core::Value>& notice,
                       const std::optional<core::Value>& userInfo, ShareType type) {
                    calls.push_back({"onGetUserInfoSuccess", success, notice, userInfo, type, nullptr});
                };
        return operations;
    }
};

} // namespace testing_support
