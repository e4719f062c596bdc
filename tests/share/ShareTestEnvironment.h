#pragma once

#include "platform/services/qq/Peer.h"
#include "platform/services/wechat/Peer.h"
#include "platform/ui/Screen.h"
#include "share/TovoShareSDK.h"
#include "tests/fixtures/TestEnvironment.h"

namespace testing_support {

// The usual environment plus fresh chat clients, a default screen and no share facade, before
// and after each test.
class ShareTestEnvironment : public TestEnvironment {
protected:
    ShareTestEnvironment() { startFresh(); }
    ~ShareTestEnvironment() override { startFresh(); }

    static void startFresh() {
        TovoShareSDK::destroyed();
        qq::Peer::resetForTesting();
        wechat::Peer::resetForTesting();
        ui::Screen::main().resetForTesting();
    }
    static core::URL url(const std::optional<std::string>& text) {
        return *core::URL::withString(text.value());
    }
};

} // namespace testing_support
