/*
 * Starts the shared feedback client with an app key and makes feedback screens. One instance
 * serves the whole program, and remote-notification hooks end here.
 */
#include "support/FeedbackFormUmeng.h"

#include "platform/services/feedback/FeedbackClient.h"

std::shared_ptr<FeedbackFormUmeng> FeedbackFormUmeng::sharedInstance() {
    // Built on the first call and kept for the program's life. C++ makes this initialisation
    // happen once even with concurrent callers. new is used because the constructor is private.
    static std::shared_ptr<FeedbackFormUmeng> instance(new FeedbackFormUmeng);
    return instance;
}

// The key is set before logging and voice messages are switched on. The launch options are never
// read.
void FeedbackFormUmeng::startWithAppKey_launchOptions(const std::string& appKey,
                                                      const core::Value::Dictionary&) {
    auto& client = feedback::FeedbackClient::shared();
    client.setAppKey(appKey);
    client.setLogEnabled(true);
    client.setVoiceEnabled(true);
}

// Remote notifications are not used: the token and the payloads stop here.
void FeedbackFormUmeng::registerDeviceToken(const core::Data&) {}

void FeedbackFormUmeng::didReceiveRemoteNotification(const core::Value::Dictionary&) {}

std::shared_ptr<FeedbackFromUmengViewController>
FeedbackFormUmeng::getFeedbackViewController_withTitle(bool statusBarHidden, const std::string& title) {
    // The screen gets its feedback client, delegates and data source only when its viewDidLoad
    // runs, not here.
    auto screen = std::make_shared<FeedbackFromUmengViewController>();
    screen->setTitle(title);
    screen->setStatusBarHidden(statusBarHidden);
    return screen;
}
