/*
 * Feeds a feedback messages screen from the shared feedback client's conversation. Each row
 * re-reads conversation() by index, and that entry's "type", "content", "created_at", "pic_id" and
 * "audio_length" decide its side, text, time stamp and media. viewDidLoad must run first: until it
 * sets m_feedback, every row method answers as for an empty conversation. Sending posts the typed
 * text to the client. The camera button shows a sheet whose actions have no handlers, and avatar
 * taps only log.
 */
#include "support/FeedbackFromUmengViewController.h"

#include "platform/core/Log.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Screen.h"

namespace {

// A null entry, from a row out of range or no client, makes every lookup null, so the row methods
// fall back to their defaults.
const core::Value* field(const core::Value* entry, std::string_view key) {
    return entry ? entry->find(key) : nullptr;
}

// Images are loaded at the main screen's scale.
std::shared_ptr<gfx::Image> namedImage(std::string_view name) {
    return gfx::Image::named(name, ui::Screen::main().scale());
}

} // namespace

void FeedbackFromUmengViewController::viewDidLoad() {
    MessagesViewController::viewDidLoad();
    m_feedback = &feedback::FeedbackClient::shared();
    // shared_from_this requires the screen to be owned by a shared_ptr, as
    // getFeedbackViewController_withTitle does with make_shared. Otherwise it throws.
    auto self = std::static_pointer_cast<FeedbackFromUmengViewController>(shared_from_this());
    setDelegate(std::static_pointer_cast<feedback::MessagesDelegate>(self));
    setDataSource(std::static_pointer_cast<feedback::MessagesDataSource>(self));
    m_messageArray = core::Value::Array{};
    // Making the screen the text field's delegate is what routes the Return key to
    // textFieldShouldReturn.
    inputBar()->textField()->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
}

// Return acts like a tap on the send button by firing TouchUpInside. Returning false declines the
// field's own return handling.
std::optional<bool> FeedbackFromUmengViewController::textFieldShouldReturn(ui::TextField&) {
    if (auto button = inputBar()->sendButton())
        button->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    return false;
}

core::Value::Array FeedbackFromUmengViewController::messages() {
    return m_feedback ? m_feedback->conversation() : core::Value::Array{};
}

// The bounds check turns row 5 of a five-entry conversation into null instead of reading past the
// end.
const core::Value* FeedbackFromUmengViewController::entryAt(std::size_t row) const {
    if (!m_feedback)
        return nullptr;
    const auto& conversation = m_feedback->conversation();
    return row < conversation.size() ? &conversation[row] : nullptr;
}

// Only the string "dev_reply" makes a row incoming. A missing type, a non-string type or any other
// string is outgoing.
feedback::MessageKind FeedbackFromUmengViewController::messageKindForRow(std::size_t row) {
    auto* type = field(entryAt(row), "type");
    bool developer = type && type->asString() && *type->asString() == "dev_reply";
    return developer ? feedback::MessageKind::Incoming : feedback::MessageKind::Outgoing;
}

feedback::BubbleStyle FeedbackFromUmengViewController::bubbleStyleForRow(std::size_t) {
    return feedback::BubbleStyle::Flat;
}

// Presence alone counts, whatever the value holds. pic_id is tested first, so an entry with both
// keys reports Picture here.
feedback::MediaKind FeedbackFromUmengViewController::mediaKindForRow(std::size_t row) {
    const core::Value* entry = entryAt(row);
    if (field(entry, "pic_id"))
        return feedback::MediaKind::Picture;
    if (field(entry, "audio_length"))
        return feedback::MediaKind::Voice;
    return feedback::MediaKind::Text;
}

// These layout answers are fixed and do not depend on any row.
feedback::TimestampPolicy FeedbackFromUmengViewController::timestampPolicy() {
    return feedback::TimestampPolicy::EveryThirdRow;
}

feedback::AvatarPolicy FeedbackFromUmengViewController::avatarPolicy() {
    return feedback::AvatarPolicy::EveryRow;
}

feedback::AvatarStyle FeedbackFromUmengViewController::avatarStyle() {
    return feedback::AvatarStyle::Circle;
}

feedback::InputBarStyle FeedbackFromUmengViewController::inputBarStyle() {
    return feedback::InputBarStyle::Flat;
}

std::shared_ptr<ui::Button> FeedbackFromUmengViewController::sendButton() {
    return defaultSendButton();
}

std::string FeedbackFromUmengViewController::textForRow(std::size_t row) {
    // A "content" that is not a string is no text: the bubble stays empty, as for a missing one.
    auto* content = field(entryAt(row), "content");
    return content && content->asString() ? *content->asString() : std::string();
}

std::optional<core::Date> FeedbackFromUmengViewController::timestampForRow(std::size_t row) {
    // Milliseconds since 1970. Anything but a number (a string, a flag) shows no time stamp.
    auto* createdAt = field(entryAt(row), "created_at");
    if (!createdAt ||
        (createdAt->type() != core::Value::Type::Integer && createdAt->type() != core::Value::Type::Real))
        return std::nullopt;
    // asReal serves integer counts too. Example: 1500 milliseconds become 1.5 seconds.
    return core::Date{*createdAt->asReal() / 1000};
}

std::shared_ptr<gfx::Image> FeedbackFromUmengViewController::avatarImageForIncomingMessages() {
    return namedImage("demo-avatar-dovu");
}

std::shared_ptr<gfx::Image> FeedbackFromUmengViewController::avatarImageForOutgoingMessages() {
    return namedImage("demo-avatar-mirt");
}

FeedbackFromUmengViewController::TapAction FeedbackFromUmengViewController::incomingAvatarTapAction() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The action captures only a weak reference, so a stored tap action never keeps the screen
    // alive. Once the screen is gone, a tap does nothing.
    return [weak] {
        if (auto self = std::static_pointer_cast<FeedbackFromUmengViewController>(weak.lock()))
            self->onInComingAvatarImageClick();
    };
}

FeedbackFromUmengViewController::TapAction FeedbackFromUmengViewController::outgoingAvatarTapAction() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    return [weak] {
        if (auto self = std::static_pointer_cast<FeedbackFromUmengViewController>(weak.lock()))
            self->onOutgoingAvatarImageClick();
    };
}

std::shared_ptr<gfx::Image> FeedbackFromUmengViewController::mediaImageForRow(std::size_t row) {
    // The voice placeholder before the picture: an entry with both shows the placeholder.
    const core::Value* entry = entryAt(row);
    if (field(entry, "audio_length"))
        return namedImage("umeng_fb_audio_play_default");
    auto* picture = field(entry, "pic_id");
    // A picture needs a string identifier and a client. When the client has no bytes for that
    // identifier, the row shows no image.
    if (!picture || !picture->asString() || !m_feedback)
        return nullptr;
    auto bytes = m_feedback->pictureForIdentifier(*picture->asString());
    return bytes ? gfx::Image::withData(*bytes) : nullptr;
}

void FeedbackFromUmengViewController::didSendText(const std::string& text) {
    // The table reloads and scrolls before the post, so the new entry shows only if the client's
    // conversation already contains it.
    tableView()->reloadData();
    scrollToBottomAnimated(true);
    core::Value::Dictionary payload;
    // Empty text still posts an empty dictionary and keeps the input. Any text clears the input.
    if (!text.empty())
        payload["content"] = text;
    if (m_feedback)
        m_feedback->post(payload);
    finishSendMessage(payload.empty() ? feedback::InputAfterSend::Keep : feedback::InputAfterSend::Clear);
}

void FeedbackFromUmengViewController::didPressCamera() {
    // The keyboard is dismissed before the sheet appears.
    inputBar()->textField()->resignFirstResponder();
    auto sheet = ui::AlertController::alertControllerWithTitle_message_preferredStyle(
        std::nullopt, std::nullopt, ui::AlertControllerStyle::ActionSheet);
    sheet->addAction(
        ui::AlertAction::actionWithTitle_style_handler("取消", ui::AlertActionStyle::Cancel, {}));
    sheet->addAction(
        ui::AlertAction::actionWithTitle_style_handler("拍照", ui::AlertActionStyle::Default, {}));
    sheet->addAction(
        ui::AlertAction::actionWithTitle_style_handler("相册", ui::AlertActionStyle::Default, {}));
    presentViewController_animated_completion(sheet, true);
}

void FeedbackFromUmengViewController::onInComingAvatarImageClick() {
    core::log("__%s__", "-[FeedbackFromUmengViewController onInComingAvatarImageClick]");
}

void FeedbackFromUmengViewController::onOutgoingAvatarImageClick() {
    core::log("__%s__", "-[FeedbackFromUmengViewController onOutgoingAvatarImageClick]");
}
