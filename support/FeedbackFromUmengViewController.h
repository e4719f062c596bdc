#pragma once

#include "platform/core/Value.h"
#include "platform/gfx/Image.h"
#include "platform/services/feedback/FeedbackClient.h"
#include "platform/services/feedback/MessagesDataSource.h"
#include "platform/services/feedback/MessagesDelegate.h"
#include "platform/services/feedback/MessagesViewController.h"
#include "platform/ui/TextFieldDelegate.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

// The feedback conversation: the feedback client's messages screen answering its own questions
// from the client's conversation. It keeps no conversation of its own: every answer reads the
// client's list afresh and takes the entry at the row's index, so a broken or vanished entry
// answers like an entry without the keys asked for.
class FeedbackFromUmengViewController : public feedback::MessagesViewController,
                                        public feedback::MessagesDataSource,
                                        public feedback::MessagesDelegate,
                                        public ui::TextFieldDelegate {
public:
    FeedbackFromUmengViewController() = default;

    // The messages screen's own set-up, then the client, itself as delegate and data source, and
    // an empty message array; it answers the input field's return key too.
    void viewDidLoad() override;

    // The return key in the input field sends, as the send button does.
    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;

    // Answers from the conversation.
    core::Value::Array messages() override;
    feedback::MessageKind messageKindForRow(std::size_t row) override;
    feedback::BubbleStyle bubbleStyleForRow(std::size_t row) override;
    feedback::MediaKind mediaKindForRow(std::size_t row) override;
    feedback::TimestampPolicy timestampPolicy() override;
    feedback::AvatarPolicy avatarPolicy() override;
    feedback::AvatarStyle avatarStyle() override;
    feedback::InputBarStyle inputBarStyle() override;
    std::shared_ptr<ui::Button> sendButton() override;
    std::string textForRow(std::size_t row) override;
    std::optional<core::Date> timestampForRow(std::size_t row) override;
    std::shared_ptr<gfx::Image> avatarImageForIncomingMessages() override;
    std::shared_ptr<gfx::Image> avatarImageForOutgoingMessages() override;
    TapAction incomingAvatarTapAction() override;
    TapAction outgoingAvatarTapAction() override;
    std::shared_ptr<gfx::Image> mediaImageForRow(std::size_t row) override;

    // Posts the text (an empty payload for an empty text), then finishes the send: the field is
    // cleared after a text and kept after an empty one.
    void didSendText(const std::string& text) override;
    // Ends editing and shows the photo sheet ("取消", "拍照", "相册"); every button only closes it.
    void didPressCamera() override;

    void onInComingAvatarImageClick();
    void onOutgoingAvatarImageClick();

    // The process-wide feedback client (it lives as long as the process), set when the view loads.
    feedback::FeedbackClient* feedback() const { return m_feedback; }
    void setFeedback(feedback::FeedbackClient* feedback) { m_feedback = feedback; }
    // None until the view loads; nothing reads it.
    const std::optional<core::Value::Array>& messageArray() const { return m_messageArray; }
    void setMessageArray(std::optional<core::Value::Array> messageArray) {
        m_messageArray = std::move(messageArray);
    }
    // Nothing sets or reads it.
    std::shared_ptr<gfx::Image> willSendImage() const { return m_willSendImage; }
    void setWillSendImage(std::shared_ptr<gfx::Image> image) { m_willSendImage = std::move(image); }

private:
    // The conversation's entry for the row, read afresh; null when there is none.
    const core::Value* entryAt(std::size_t row) const;

    feedback::FeedbackClient* m_feedback = nullptr;
    std::optional<core::Value::Array> m_messageArray;
    std::shared_ptr<gfx::Image> m_willSendImage;
};
