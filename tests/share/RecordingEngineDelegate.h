/*
 * Engine delegate for tests. Every callback becomes a Report through record(), holding the
 * operation name, the engine's type, the type of its request record read at that moment, and any
 * result or error. Reports pile up in arrival order. onReport, if set, runs after the report is
 * stored, so a test can inspect the engine, or even release it, from inside the callback.
 */
#pragma once

#include "share/WBEngine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Records each engine report with what the facade would read of the engine at that moment.
struct RecordingEngineDelegate : WBEngineDelegate {
    struct Report {
        std::string operation;
        ShareType type = 0;
        std::optional<WBRequestType> requestType; // none when the engine has no request record
        std::optional<core::Value> result;
        std::optional<core::Error> error;
    };
    std::vector<Report> reports;
    std::function<void(WBEngine&)> onReport;

    void record(WBEngine& engine, std::string operation, std::optional<core::Value> result = std::nullopt,
                std::optional<core::Error> error = std::nullopt) {
        Report report{std::move(operation), engine.type(), std::nullopt, std::move(result), std::move(error)};
        if (engine.request())
            report.requestType = engine.request()->wbRequesetType();
        reports.push_back(std::move(report));
        // The report is stored before onReport runs, so it survives a callback that destroys the
        // engine.
        if (onReport)
            onReport(engine);
    }

    void onEngineAlreadyLoggedIn(WBEngine& engine) override { record(engine, "alreadyLoggedIn"); }
    void onEngineDidLogIn(WBEngine& engine) override { record(engine, "didLogIn"); }
    void onEngine_didFailToLogInWithError(WBEngine& engine, const core::Error& error) override {
        record(engine, "didFailToLogIn", std::nullopt, error);
    }
    void onEngineDidLogOut(WBEngine& engine) override { record(engine, "didLogOut"); }
    void onEngineNotAuthorized(WBEngine& engine) override { record(engine, "notAuthorized"); }
    void onEngineAuthorizeExpired(WBEngine& engine) override { record(engine, "authorizeExpired"); }
    // A success keeps its result exactly as given, present or absent.
    void
    onRequestResultWithEngine_requestDidSucceedWithResult(WBEngine& engine,
                                                          const std::optional<core::Value>& result) override {
        record(engine, "succeeded", result);
    }
    void onRequestResultWithEngine_requestDidFailWithError(WBEngine& engine,
                                                           const core::Error& error) override {
        record(engine, "failed", std::nullopt, error);
    }
    // The message itself is not kept, only the fact that the call came.
    void onResponseToEngine_message(WBEngine& engine,
                                    const std::shared_ptr<const wechat::MediaMessage>&) override {
        record(engine, "responseToEngine");
    }
};

} // namespace testing_support
