/*
 * Default answers for the delegate's optional questions: rounded bubbles, time stamps and avatars
 * on every row, circular avatars, a framed input bar, no custom send button, no avatar taps and a
 * camera action that does nothing.
 */
#include "platform/services/feedback/MessagesDelegate.h"

#include "platform/ui/Button.h"

namespace feedback {

BubbleStyle MessagesDelegate::bubbleStyleForRow(std::size_t) {
    return BubbleStyle::Rounded;
}

TimestampPolicy MessagesDelegate::timestampPolicy() {
    return TimestampPolicy::EveryRow;
}

AvatarPolicy MessagesDelegate::avatarPolicy() {
    return AvatarPolicy::EveryRow;
}

AvatarStyle MessagesDelegate::avatarStyle() {
    return AvatarStyle::Circle;
}

InputBarStyle MessagesDelegate::inputBarStyle() {
    return InputBarStyle::Framed;
}

std::shared_ptr<ui::Button> MessagesDelegate::sendButton() {
    // Null makes the screen fall back to defaultSendButton.
    return nullptr;
}

MessagesDelegate::TapAction MessagesDelegate::incomingAvatarTapAction() {
    return {};
}

MessagesDelegate::TapAction MessagesDelegate::outgoingAvatarTapAction() {
    return {};
}

void MessagesDelegate::didPressCamera() {}

} // namespace feedback
