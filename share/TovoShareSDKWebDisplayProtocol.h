#pragma once

#include <functional>
#include <memory>

namespace ui {
class View;
} // namespace ui

// The receiver of an engine's requests to show a web authorisation. All three operations are
// optional: the facade asks optionalOperations() before each call and skips an empty member.
class TovoShareSDKWebDisplayProtocol {
public:
    struct OptionalOperations {
        std::function<void(const std::shared_ptr<ui::View>& webView)> setWebView;
        std::function<void()> beginToAuthorize;
        std::function<void()> endToAuthorize;
    };

    virtual ~TovoShareSDKWebDisplayProtocol() = default;

    virtual OptionalOperations optionalOperations() { return {}; }
};
