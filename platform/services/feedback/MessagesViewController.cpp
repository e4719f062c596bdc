/*
 * Builds the chat screen's views and answers the table's questions by asking the data source and
 * delegate afresh for each row. loadView installs a root view whose layout pass calls
 * layoutScreen; viewDidLoad creates the table and input bar, makes this controller the table's
 * data source and delegate, applies the delegate's bar style and send button and lays out. Each
 * count of rows clears the avatar cache, and a row's height and cell both come from contentForRow.
 * A send-button tap trims the field's text and passes it to the delegate.
 */
#include "platform/services/feedback/MessagesViewController.h"

#include "platform/ui/Screen.h"

#include <cmath>
#include <ctime>

namespace feedback {

namespace {

// The screen's root view: it lays the table and the input bar out whenever its size changes
// (a host embedding the screen resizes it after the view has loaded).
class ScreenView : public ui::View {
public:
    ScreenView(gfx::Rect frame, std::function<void()> layout) : View(frame), m_layout(std::move(layout)) {}
    // The screen's only hook for resizes: every layout pass of this view reruns the callback.
    void layoutSubviews() override { m_layout(); }

private:
    std::function<void()> m_layout;
};

// Accepts tab through carriage return, next line, the Unicode space separators and the line and
// paragraph separators. U+FFFD, which decodeAt gives for a bad byte, is not among them, so trimmed
// keeps such bytes.
bool isWhiteSpaceOrLineBreak(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The code point at i and its length in bytes; a byte that begins no well-formed sequence counts
// as one character of its own (never a space).
std::size_t decodeAt(std::string_view s, std::size_t i, char32_t& c) {
    auto byte = static_cast<unsigned char>(s[i]);
    c = 0xFFFD;
    if (byte < 0x80) {
        c = byte;
        return 1;
    }
    // C2–DF start two bytes, E0–EF three and F0–F4 four; C0, C1, F5 and above and stray
    // continuation bytes get 0 and fall to the one-byte case.
    std::size_t length = byte >= 0xF0 && byte < 0xF5   ? 4
                         : byte >= 0xE0 && byte < 0xF0 ? 3
                         : byte >= 0xC2 && byte < 0xE0 ? 2
                                                       : 0;
    if (length == 0 || i + length > s.size())
        return 1;
    // Keeps the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For C3 A9: 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives U+00E9.
    char32_t value = byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is consumed, so decoding resumes at the byte that broke the sequence.
        if ((next & 0xC0) != 0x80)
            return 1;
        value = (value << 6) | (next & 0x3F);
    }
    c = value;
    return length;
}

// The text without white space and line breaks (Unicode's, the ideographic space included) at
// either end.
std::string trimmed(std::string_view text) {
    // begin starts past the end and end at zero, so text of nothing but spaces leaves begin >= end
    // and yields an empty string. For "  hi\n", begin becomes 2 and end 4, giving "hi".
    std::size_t begin = text.size(), end = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        std::size_t length = decodeAt(text, i, c);
        if (!isWhiteSpaceOrLineBreak(c)) {
            begin = std::min(begin, i);
            end = i + length;
        }
        i += length;
    }
    return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}

bool carriesTimestamp(TimestampPolicy policy, std::size_t row) {
    // The policy's numeric value n picks every (n+1)th row counted from row 0: a value of 2 gives
    // rows 0, 3, 6 and so on, and 0 gives every row.
    return row % (static_cast<std::size_t>(policy) + 1) == 0;
}

} // namespace

std::shared_ptr<ui::Button> MessagesViewController::defaultSendButton() {
    // Each call makes a new button; the highlighted title is the same blue at 40% opacity.
    auto button = std::make_shared<ui::Button>();
    button->setTitle("发送", ui::ControlState::Normal);
    button->setTitleColor(gfx::Color::rgb255(0, 122, 255), ui::ControlState::Normal);
    button->setTitleColor(gfx::Color::rgb255(0, 122, 255, 0.4), ui::ControlState::Highlighted);
    return button;
}

std::optional<std::string> MessagesViewController::timestampText(core::Date date) {
    // Flooring moves a fractional instant to the earlier second, so -0.5 becomes -1, and makes the
    // time_t conversion exact.
    double seconds = std::floor(date.secondsSince1970);
    // Far beyond any message, and within what time_t and the broken-down year hold.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12)
        return std::nullopt;
    auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&time, &local))
        return std::nullopt;
    char month[64], clock[64];
    // strftime answers 0 when the text does not fit or comes out empty; either drops the stamp.
    if (std::strftime(month, sizeof month, "%b", &local) == 0 ||
        std::strftime(clock, sizeof clock, "%H:%M", &local) == 0)
        return std::nullopt;
    // tm_year counts from 1900 and is widened before the addition; the day carries no leading
    // zero.
    return std::string(month) + " " + std::to_string(local.tm_mday) + ", " +
           std::to_string(static_cast<long long>(local.tm_year) + 1900) + " " + clock;
}

void MessagesViewController::setDataSource(std::weak_ptr<MessagesDataSource> dataSource) {
    m_dataSource = std::move(dataSource);
    // Before the view loads there is no table; the reload in the first layout picks the data
    // source up.
    if (isViewLoaded())
        m_tableView->reloadData();
}

void MessagesViewController::setDelegate(std::weak_ptr<MessagesDelegate> delegate) {
    m_delegate = std::move(delegate);
    // viewDidLoad applies the delegate's settings itself once the input bar exists.
    if (!isViewLoaded())
        return;
    applyDelegateSettings();
    m_tableView->reloadData();
}

void MessagesViewController::setStatusBarHidden(bool hidden) {
    m_statusBarHidden = hidden;
    if (isViewLoaded())
        layoutScreen();
}

const std::shared_ptr<ui::TableView>& MessagesViewController::tableView() {
    // Loading first means the returned pointer is set even before the screen is shown.
    loadViewIfNeeded();
    return m_tableView;
}

const std::shared_ptr<MessageInputBar>& MessagesViewController::inputBar() {
    loadViewIfNeeded();
    return m_inputBar;
}

void MessagesViewController::loadView() {
    // The root view keeps its controller only weakly, so it does not keep the controller alive;
    // once the controller is gone, layout passes do nothing.
    std::weak_ptr<ViewController> weak = weak_from_this();
    setView(std::make_shared<ScreenView>(ui::Screen::main().bounds(), [weak] {
        if (auto self = std::static_pointer_cast<MessagesViewController>(weak.lock()))
            self->layoutScreen();
    }));
}

void MessagesViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // One shared pointer to this controller serves as both the table's data source and its
    // delegate.
    auto self = std::static_pointer_cast<MessagesViewController>(shared_from_this());
    m_tableView = std::make_shared<ui::TableView>();
    m_tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
    m_tableView->setBackgroundColor(gfx::Color::whiteColor());
    m_tableView->registerCellFactory(MessageBubbleCell::identifier, [](const std::string& identifier) {
        return std::make_shared<MessageBubbleCell>(identifier);
    });
    m_tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    m_tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    m_inputBar = std::make_shared<MessageInputBar>();
    view()->addSubview(m_tableView);
    view()->addSubview(m_inputBar);
    // Needs m_inputBar, so it runs after the bar is made and added.
    applyDelegateSettings();
    layoutScreen();
}

void MessagesViewController::layoutScreen() {
    // m_tableView is set only in viewDidLoad, so layout passes before then do nothing.
    if (!m_tableView)
        return;
    gfx::Rect area = view()->bounds();
    double top = m_statusBarHidden ? 0 : statusBarHeight;
    // When the view is shorter than top plus the bar's height, the bar is placed at top and the
    // table gets zero height rather than a negative one.
    double barTop = std::max(top, area.height() - MessageInputBar::height);
    m_inputBar->setFrame({0, barTop, area.width(), MessageInputBar::height});
    m_inputBar->layoutIfNeeded();
    m_tableView->setFrame({0, top, area.width(), barTop - top});
    // Rows are as tall as their text wraps, which depends on the width.
    if (area.width() != m_tableWidth) {
        // m_tableWidth starts at -1, so the first layout always reloads.
        m_tableWidth = area.width();
        m_tableView->reloadData();
    }
}

void MessagesViewController::applyDelegateSettings() {
    auto delegate = this->delegate();
    // With no delegate the bar is framed and gets a new default button.
    m_inputBar->setStyle(delegate ? delegate->inputBarStyle() : InputBarStyle::Framed);
    auto button = delegate ? delegate->sendButton() : nullptr;
    if (!button)
        button = defaultSendButton();
    // The old button stops calling onSendButtonClicked before the new one is hooked up.
    if (auto old = m_inputBar->sendButton())
        old->removeTarget(this, ui::ControlEvents::TouchUpInside);
    button->addTarget(std::static_pointer_cast<MessagesViewController>(shared_from_this()),
                      &MessagesViewController::onSendButtonClicked, ui::ControlEvents::TouchUpInside);
    m_inputBar->setSendButton(button);
    m_inputBar->layoutIfNeeded();
}

void MessagesViewController::onSendButtonClicked() {
    // The text may be empty; the field is cleared only by finishSendMessage.
    std::string text = trimmed(m_inputBar->textField()->text());
    if (auto delegate = this->delegate())
        delegate->didSendText(text);
}

void MessagesViewController::scrollToBottomAnimated(bool animated) {
    // tableView() loads the view, so this works before the screen is shown.
    std::size_t rows = tableView()->numberOfRowsInSection(0);
    if (rows > 0)
        m_tableView->scrollToRowAtIndexPath_atScrollPosition_animated(
            {0, rows - 1}, ui::TableViewScrollPosition::Bottom, animated);
}

void MessagesViewController::finishSendMessage(InputAfterSend input) {
    // With any other choice the field keeps its text.
    if (input == InputAfterSend::Clear)
        inputBar()->textField()->setText("");
    tableView()->reloadData();
    scrollToBottomAnimated(true);
}

// Rows

std::size_t MessagesViewController::tableView_numberOfRowsInSection(ui::TableView&, std::size_t) {
    // Asked once per load: the avatars are asked again for the new rows.
    m_incomingAvatar.reset();
    m_outgoingAvatar.reset();
    auto dataSource = this->dataSource();
    // No data source gives an empty table; only the size of messages() is used here.
    return dataSource ? dataSource->messages().size() : 0;
}

std::shared_ptr<gfx::Image> MessagesViewController::avatarImage(MessageKind kind) {
    // An empty optional means not yet asked this load; an optional holding null means asked and
    // answered none, which is not asked again until the next load.
    auto& cached = kind == MessageKind::Incoming ? m_incomingAvatar : m_outgoingAvatar;
    if (!cached) {
        auto dataSource = this->dataSource();
        // Without a data source the cache stays empty, so a later data source is still asked.
        if (!dataSource)
            return nullptr;
        cached = kind == MessageKind::Incoming ? dataSource->avatarImageForIncomingMessages()
                                               : dataSource->avatarImageForOutgoingMessages();
    }
    return *cached;
}

MessageBubbleCell::Content MessagesViewController::contentForRow(std::size_t row) {
    MessageBubbleCell::Content content;
    auto dataSource = this->dataSource();
    auto delegate = this->delegate();
    // Without a delegate, kind, bubble style and media kind keep Content's own values.
    if (delegate) {
        content.kind = delegate->messageKindForRow(row);
        content.bubbleStyle = delegate->bubbleStyleForRow(row);
        content.mediaKind = delegate->mediaKindForRow(row);
    }
    if (dataSource) {
        // A row gets either its text or its media image, never both.
        if (content.mediaKind == MediaKind::Text)
            content.text = dataSource->textForRow(row);
        else
            content.mediaImage = dataSource->mediaImageForRow(row);
    }
    auto policy = delegate ? delegate->timestampPolicy() : TimestampPolicy::EveryRow;
    // Only the rows the policy picks are asked for a date; no date or no printable text leaves the
    // row without a stamp.
    if (dataSource && carriesTimestamp(policy, row)) {
        if (auto date = dataSource->timestampForRow(row))
            content.timestamp = timestampText(*date);
    }
    auto avatars = delegate ? delegate->avatarPolicy() : AvatarPolicy::EveryRow;
    // Any other avatar policy leaves the row without an avatar.
    if (avatars == AvatarPolicy::EveryRow) {
        MessageBubbleCell::Avatar avatar;
        avatar.image = avatarImage(content.kind);
        if (delegate) {
            avatar.style = delegate->avatarStyle();
            avatar.tapAction = content.kind == MessageKind::Incoming ? delegate->incomingAvatarTapAction()
                                                                     : delegate->outgoingAvatarTapAction();
        }
        content.avatar = std::move(avatar);
    }
    return content;
}

std::shared_ptr<ui::TableViewCell>
MessagesViewController::tableView_cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<MessageBubbleCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(MessageBubbleCell::identifier, indexPath));
    // The cell shows the same content that its height was computed from.
    if (cell)
        cell->configure(contentForRow(indexPath.row));
    return cell;
}

std::optional<double> MessagesViewController::tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                                                ui::IndexPath indexPath) {
    // The height depends on the table's width, which is why layoutScreen reloads when the width
    // changes; each row's questions are asked here and again for its cell.
    return MessageBubbleCell::heightForContent(contentForRow(indexPath.row), tableView.bounds().width());
}

} // namespace feedback
