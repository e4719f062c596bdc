#pragma once

#include <memory>

namespace ui {
class View;
} // namespace ui

// Through this an engine would have a web view shown for a web authorisation. No engine of this
// library authorises on the web, so nothing sends these.
class WBWebViewDisplayDelegate {
public:
    virtual ~WBWebViewDisplayDelegate() = default;

    virtual void setWebView(const std::shared_ptr<ui::View>& webView) = 0;
    virtual void beginToAuthorize() = 0;
    virtual void endToAuthorize() = 0;
};
