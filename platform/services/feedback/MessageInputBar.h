#pragma once

#include "platform/services/feedback/MessageStyle.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>

namespace feedback {

// The bar under the messages: the text field, and the send button at the right end. The field
// takes the width the button leaves.
class MessageInputBar : public ui::View {
public:
    static constexpr double height = 44;
    static constexpr double sendButtonWidth = 56;

    explicit MessageInputBar(gfx::Rect frame = {});

    const std::shared_ptr<ui::TextField>& textField();
    const std::shared_ptr<ui::Button>& sendButton() const { return m_sendButton; }
    // Takes the old button out of the bar; none leaves the field the whole width.
    void setSendButton(std::shared_ptr<ui::Button> button);

    InputBarStyle style() const { return m_style; }
    void setStyle(InputBarStyle style);

    void layoutSubviews() override;

private:
    void ensureSubviews();

    std::shared_ptr<ui::TextField> m_textField;
    std::shared_ptr<ui::Button> m_sendButton;
    InputBarStyle m_style = InputBarStyle::Framed;
    bool m_subviewsAdded = false;
};

} // namespace feedback
