#pragma once

#include "platform/services/feedback/MessageStyle.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
}

namespace feedback {

// How the messages screen draws its rows and what it tells about the user's actions. The style
// questions are optional: each says what the screen does when it is not answered.
class MessagesDelegate {
public:
    using TapAction = std::function<void()>;

    virtual ~MessagesDelegate() = default;

    virtual MessageKind messageKindForRow(std::size_t row) = 0;
    virtual MediaKind mediaKindForRow(std::size_t row) = 0;
    // Rounded when not answered.
    virtual BubbleStyle bubbleStyleForRow(std::size_t row);
    // Every row when not answered.
    virtual TimestampPolicy timestampPolicy();
    // Every row when not answered.
    virtual AvatarPolicy avatarPolicy();
    // Circles when not answered.
    virtual AvatarStyle avatarStyle();
    // Asked with the send button when the screen's view loads or the delegate is set. Framed when
    // not answered.
    virtual InputBarStyle inputBarStyle();
    // None (the answer when not overridden): the screen's default send button.
    virtual std::shared_ptr<ui::Button> sendButton();
    // What a tap on an avatar runs; empty (the answer when not overridden): the avatar takes no
    // taps.
    virtual TapAction incomingAvatarTapAction();
    virtual TapAction outgoingAvatarTapAction();

    // The send button was tapped; the text is the input field's, trimmed of white space and line
    // breaks at both ends (possibly empty). The screen leaves the field alone until the delegate
    // calls finishSendMessage.
    virtual void didSendText(const std::string& text) = 0;
    // The camera action. No control of the screen sends it: a host that wants one wires its own.
    // Nothing when not overridden.
    virtual void didPressCamera();
};

} // namespace feedback
