#pragma once

#include "platform/gfx/Image.h"
#include "platform/services/feedback/MessageStyle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace feedback {

// One message of the messages screen: an optional time stamp centred on top, then the bubble,
// beside the writer's avatar when the row has one. Incoming messages sit on the left with the
// avatar at the left edge, outgoing ones on the right with the avatar at the right edge. The
// bubble holds the text or the media image.
//
// Every view is made once and kept; what a row does not use is hidden, so a reused cell shows
// exactly what its new row asks for.
class MessageBubbleCell : public ui::TableViewCell {
public:
    static constexpr const char* identifier = "MessageBubbleCell";
    static constexpr double avatarSize = 30;
    static constexpr double messageFontSize = 16;
    static constexpr double timestampFontSize = 12;

    struct Avatar {
        std::shared_ptr<gfx::Image> image;
        AvatarStyle style = AvatarStyle::Circle;
        // Empty: the avatar takes no taps.
        std::function<void()> tapAction;
    };

    struct Content {
        MessageKind kind = MessageKind::Outgoing;
        BubbleStyle bubbleStyle = BubbleStyle::Rounded;
        MediaKind mediaKind = MediaKind::Text;
        std::string text;                       // text bubbles
        std::shared_ptr<gfx::Image> mediaImage; // picture and voice bubbles
        std::optional<std::string> timestamp;
        std::optional<Avatar> avatar;
    };

    explicit MessageBubbleCell(std::string reuseIdentifier = identifier);

    void configure(Content content);
    const Content& content() const { return m_content; }
    // The height a row of that content needs in a table of that width.
    static double heightForContent(const Content& content, double width);

    const std::shared_ptr<ui::Label>& timestampLabel();
    const std::shared_ptr<ui::ImageView>& avatarView();
    const std::shared_ptr<ui::View>& bubbleView();
    const std::shared_ptr<ui::Label>& messageLabel();
    const std::shared_ptr<ui::ImageView>& mediaImageView();

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    struct Frames {
        std::optional<gfx::Rect> timestamp;
        std::optional<gfx::Rect> avatar;
        gfx::Rect bubble;
        gfx::Rect bubbleContent; // in the bubble
        double height = 0;
    };

    static Frames framesFor(const Content& content, double width);
    void ensureSubviews();
    void onAvatarTapped();

    Content m_content;
    std::shared_ptr<ui::Label> m_timestampLabel;
    std::shared_ptr<ui::ImageView> m_avatarView;
    std::shared_ptr<ui::View> m_bubbleView;
    std::shared_ptr<ui::Label> m_messageLabel;
    std::shared_ptr<ui::ImageView> m_mediaImageView;
    bool m_subviewsAdded = false;
};

} // namespace feedback
