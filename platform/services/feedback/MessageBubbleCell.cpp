/*
 * Lays out one message row. framesFor turns a Content and a row width into rectangles for the time
 * stamp, avatar, bubble and bubble contents, plus the row height. It is static, so
 * heightForContent can size rows before any cell exists, and layoutSubviews applies the same
 * frames to the real views. configure sets every view on each call, hiding unused ones, so a
 * reused cell carries nothing from its last row. Subviews are attached lazily on first access,
 * once a shared pointer owns the cell.
 */
#include "platform/services/feedback/MessageBubbleCell.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace feedback {

namespace {

constexpr double margin = 8;
constexpr double timestampHeight = 20;
constexpr double timestampGap = 4;
constexpr double avatarGap = 6;
constexpr double textPaddingX = 12;
constexpr double textPaddingY = 8;
constexpr double mediaPadding = 6;
constexpr double mediaLimit = 120;
constexpr double emptyMediaSize = 40;
constexpr double minimumBubbleWidth = 40;
constexpr double minimumBubbleHeight = 36;
// Bubbles leave the rest of the row free, so who wrote what shows at a glance.
constexpr double maximumBubbleFraction = 0.7;

// The measured width is capped at the allowed width and both sides are rounded up to whole pixels,
// so the text is not clipped by a fraction.
gfx::Size measureText(const std::string& text, double width) {
    if (text.empty())
        return {0, 0};
    ui::TextLayout layout(text, ui::Font::systemFont(MessageBubbleCell::messageFontSize), width, 0,
                          ui::TextAlignment::Natural);
    gfx::Size size = layout.size();
    const ui::Screen& screen = ui::Screen::main();
    return {screen.ceilToPixel(std::min(size.width, width)), screen.ceilToPixel(size.height)};
}

// The image's size in points, made smaller (never larger) to fit a square of the limit.
gfx::Size fittedMediaSize(const std::shared_ptr<gfx::Image>& image, double limit) {
    // A missing image or one without a positive size gets a fixed 40-point square, so the bubble
    // keeps a visible size.
    if (!image)
        return {emptyMediaSize, emptyMediaSize};
    gfx::Size size = image->size();
    if (size.width <= 0 || size.height <= 0)
        return {emptyMediaSize, emptyMediaSize};
    // For example, 480 by 240 with a limit of 120 gives a factor of 0.25 and 120 by 60, while 50
    // by 50 keeps its size because the factor never exceeds 1.
    double factor = std::min({1.0, limit / size.width, limit / size.height});
    return {size.width * factor, size.height * factor};
}

gfx::Color bubbleColor(MessageKind kind) {
    return kind == MessageKind::Incoming ? gfx::Color::white(0.93) : gfx::Color::rgb255(160, 231, 90);
}

} // namespace

MessageBubbleCell::MessageBubbleCell(std::string reuseIdentifier)
    : TableViewCell(std::move(reuseIdentifier)), m_timestampLabel(std::make_shared<ui::Label>()),
      m_avatarView(std::make_shared<ui::ImageView>()), m_bubbleView(std::make_shared<ui::View>()),
      m_messageLabel(std::make_shared<ui::Label>()), m_mediaImageView(std::make_shared<ui::ImageView>()) {
    m_timestampLabel->setFont(ui::Font::systemFont(timestampFontSize));
    m_timestampLabel->setTextColor(gfx::Color::white(0.55));
    m_timestampLabel->setTextAlignment(ui::TextAlignment::Center);
    m_messageLabel->setFont(ui::Font::systemFont(messageFontSize));
    m_messageLabel->setNumberOfLines(0);
    m_mediaImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_bubbleView->setClipsToBounds(true);
}

void MessageBubbleCell::ensureSubviews() {
    // A view takes subviews only once a std::shared_ptr holds it, which is after construction.
    if (m_subviewsAdded || weak_from_this().expired())
        return;
    m_subviewsAdded = true;
    auto& content = contentView();
    content->addSubview(m_timestampLabel);
    content->addSubview(m_bubbleView);
    content->addSubview(m_avatarView);
    m_bubbleView->addSubview(m_messageLabel);
    m_bubbleView->addSubview(m_mediaImageView);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The tap target is the cell itself, which is why a shared pointer must already own it.
    tap->addTarget(std::static_pointer_cast<MessageBubbleCell>(shared_from_this()),
                   &MessageBubbleCell::onAvatarTapped);
    m_avatarView->addGestureRecognizer(tap);
}

const std::shared_ptr<ui::Label>& MessageBubbleCell::timestampLabel() {
    ensureSubviews();
    return m_timestampLabel;
}

const std::shared_ptr<ui::ImageView>& MessageBubbleCell::avatarView() {
    ensureSubviews();
    return m_avatarView;
}

const std::shared_ptr<ui::View>& MessageBubbleCell::bubbleView() {
    ensureSubviews();
    return m_bubbleView;
}

const std::shared_ptr<ui::Label>& MessageBubbleCell::messageLabel() {
    ensureSubviews();
    return m_messageLabel;
}

const std::shared_ptr<ui::ImageView>& MessageBubbleCell::mediaImageView() {
    ensureSubviews();
    return m_mediaImageView;
}

void MessageBubbleCell::configure(Content content) {
    ensureSubviews();
    m_content = std::move(content);

    // A missing time stamp hides the label and clears its text.
    m_timestampLabel->setHidden(!m_content.timestamp);
    m_timestampLabel->setText(m_content.timestamp.value_or(""));

    const auto& avatar = m_content.avatar;
    m_avatarView->setHidden(!avatar);
    m_avatarView->setImage(avatar ? avatar->image : nullptr);
    bool circle = avatar && avatar->style == AvatarStyle::Circle;
    // Half the 30-point size rounds the corners into a circle; clipping is turned on only for
    // circles.
    m_avatarView->layer().setCornerRadius(circle ? avatarSize / 2 : 0);
    m_avatarView->setClipsToBounds(circle);
    // Taps reach the avatar only when it exists and has an action.
    m_avatarView->setUserInteractionEnabled(avatar && avatar->tapAction);

    bool text = m_content.mediaKind == MediaKind::Text;
    m_bubbleView->setBackgroundColor(bubbleColor(m_content.kind));
    m_bubbleView->layer().setCornerRadius(m_content.bubbleStyle == BubbleStyle::Flat ? 4 : 14);
    m_messageLabel->setHidden(!text);
    // Text and media are exclusive: the unused view is hidden and emptied.
    m_messageLabel->setText(text ? m_content.text : std::string());
    m_mediaImageView->setHidden(text);
    m_mediaImageView->setImage(text ? nullptr : m_content.mediaImage);

    setNeedsLayout();
}

void MessageBubbleCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Empty content is an outgoing text row with no text, time stamp or avatar, which clears every
    // view.
    configure({});
}

void MessageBubbleCell::onAvatarTapped() {
    // A copy: the action may reload the table, which may reconfigure this cell.
    if (auto action = m_content.avatar ? m_content.avatar->tapAction : nullptr)
        action();
}

MessageBubbleCell::Frames MessageBubbleCell::framesFor(const Content& content, double width) {
    Frames frames;
    // The content starts one margin down; with a time stamp it starts 8 + 20 + 4 = 32 down.
    double y = margin;
    if (content.timestamp) {
        frames.timestamp = gfx::Rect{margin, y, std::max(0.0, width - 2 * margin), timestampHeight};
        y += timestampHeight + timestampGap;
    }
    double avatarSpace = content.avatar ? avatarSize + avatarGap : 0;
    // The bubble may take what the margins and avatar leave, but no more than 70% of the row. For
    // a 320-point row with an avatar: min(320 - 16 - 36, 224) = 224.
    double maximumWidth =
        std::max(0.0, std::min(width - 2 * margin - avatarSpace, width * maximumBubbleFraction));

    gfx::Size bubble;
    if (content.mediaKind == MediaKind::Text) {
        // Text wraps inside the padding: 224 - 24 = 200 points, at least 1 so layout never gets
        // zero width.
        gfx::Size text = measureText(content.text, std::max(1.0, maximumWidth - 2 * textPaddingX));
        // A 150 by 40 text gives a 174 by 56 bubble; short text is held to at least 40 by 36.
        bubble = {std::max(minimumBubbleWidth, text.width + 2 * textPaddingX),
                  std::max(minimumBubbleHeight, text.height + 2 * textPaddingY)};
        frames.bubbleContent = {textPaddingX, textPaddingY, bubble.width - 2 * textPaddingX,
                                bubble.height - 2 * textPaddingY};
    } else {
        // Media fits a square of at most 120 points inside the padding, e.g. min(120, 224 - 12) =
        // 120.
        double limit = std::max(1.0, std::min(mediaLimit, maximumWidth - 2 * mediaPadding));
        gfx::Size media = fittedMediaSize(content.mediaImage, limit);
        bubble = {media.width + 2 * mediaPadding, media.height + 2 * mediaPadding};
        frames.bubbleContent = {mediaPadding, mediaPadding, media.width, media.height};
    }

    bool incoming = content.kind == MessageKind::Incoming;
    // Outgoing bubbles align to the right, inside the avatar space: 320 - 8 - 36 - 174 = 102.
    double bubbleX = incoming ? margin + avatarSpace : width - margin - avatarSpace - bubble.width;
    frames.bubble = {bubbleX, y, bubble.width, bubble.height};
    if (content.avatar)
        frames.avatar = gfx::Rect{incoming ? margin : width - margin - avatarSize, y, avatarSize, avatarSize};
    // The row is as tall as the taller of bubble and avatar plus margins: 8 + max(56, 30) + 8 =
    // 72.
    frames.height = y + std::max(bubble.height, content.avatar ? avatarSize : 0.0) + margin;
    return frames;
}

double MessageBubbleCell::heightForContent(const Content& content, double width) {
    return framesFor(content, width).height;
}

void MessageBubbleCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    ensureSubviews();
    // The frames come from the cell's own bounds, so they match heightForContent only when the
    // table passes the same width.
    Frames frames = framesFor(m_content, bounds().width());
    if (frames.timestamp)
        m_timestampLabel->setFrame(*frames.timestamp);
    if (frames.avatar)
        m_avatarView->setFrame(*frames.avatar);
    m_bubbleView->setFrame(frames.bubble);
    // Both views get the same frame; configure has already hidden the one not in use.
    m_messageLabel->setFrame(frames.bubbleContent);
    m_mediaImageView->setFrame(frames.bubbleContent);
}

} // namespace feedback
