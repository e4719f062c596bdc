/*
 * Drives MessagesViewController in a test window, with Host acting as both data source and
 * delegate: it answers from a vector of rows and logs each row it is asked about. Tests fill in
 * rows and optional style answers on Host, call show() to attach it and lay out the screen, then
 * read cells back through the table view to check frames, visibility, images and drawn pixels. An
 * unset optional answer falls back to the MessagesDelegate default. TimestampTextTest sets the
 * process time zone so that timestampText gives predictable local times.
 */
#include "platform/services/feedback/MessagesViewController.h"

#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/PixelReader.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using feedback::AvatarPolicy;
using feedback::BubbleStyle;
using feedback::InputAfterSend;
using feedback::InputBarStyle;
using feedback::MediaKind;
using feedback::MessageBubbleCell;
using feedback::MessageKind;
using feedback::MessagesViewController;
using feedback::TimestampPolicy;

namespace {

// An image filled with a single ARGB colour; the pixel count is computed in size_t.
std::shared_ptr<gfx::Image> solidImage(int width, int height, std::uint32_t argb = 0xff336699u) {
    return gfx::Image::fromPixels(width, height,
                                  std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb));
}

// Every field has a default, so rows can be written as brace lists.
struct Row {
    MessageKind kind = MessageKind::Outgoing;
    MediaKind media = MediaKind::Text;
    std::string text;
    std::optional<core::Date> time;
    std::shared_ptr<gfx::Image> image;
};

// A host answering from a list of rows, recording what it is asked. The optional questions are
// answered only when the test sets an answer.
class Host : public feedback::MessagesDataSource, public feedback::MessagesDelegate {
public:
    // Returns one empty dictionary per row, so the row count follows rows.size(), while text, time
    // and media come from the per-row methods below.
    core::Value::Array messages() override {
        return core::Value::Array(rows.size(), core::Value::Dictionary{});
    }
    // Each per-row question logs the row asked for, so tests can check which rows the screen
    // queried; rows.at throws for a row out of range.
    std::string textForRow(std::size_t row) override {
        askedText.push_back(row);
        return rows.at(row).text;
    }
    std::optional<core::Date> timestampForRow(std::size_t row) override {
        askedTimestamps.push_back(row);
        return rows.at(row).time;
    }
    std::shared_ptr<gfx::Image> avatarImageForIncomingMessages() override { return incomingAvatar; }
    std::shared_ptr<gfx::Image> avatarImageForOutgoingMessages() override { return outgoingAvatar; }
    std::shared_ptr<gfx::Image> mediaImageForRow(std::size_t row) override {
        askedMedia.push_back(row);
        return rows.at(row).image;
    }

    MessageKind messageKindForRow(std::size_t row) override { return rows.at(row).kind; }
    MediaKind mediaKindForRow(std::size_t row) override { return rows.at(row).media; }
    BubbleStyle bubbleStyleForRow(std::size_t row) override {
        // An unset answer calls the base class's default explicitly.
        return bubbleStyle.value_or(MessagesDelegate::bubbleStyleForRow(row));
    }
    TimestampPolicy timestampPolicy() override {
        return policy.value_or(MessagesDelegate::timestampPolicy());
    }
    AvatarPolicy avatarPolicy() override { return avatars.value_or(MessagesDelegate::avatarPolicy()); }
    InputBarStyle inputBarStyle() override { return inputBar.value_or(MessagesDelegate::inputBarStyle()); }
    std::shared_ptr<ui::Button> sendButton() override { return button; }
    // Only incoming avatars get a tap action, which the avatar test depends on.
    TapAction incomingAvatarTapAction() override {
        return [this] { taps.push_back("incoming"); };
    }
    // Records the text exactly as the screen hands it over, which is after the screen has trimmed
    // it.
    void didSendText(const std::string& text) override { sent.push_back(text); }

    std::vector<Row> rows;
    std::shared_ptr<gfx::Image> incomingAvatar = solidImage(30, 30);
    std::shared_ptr<gfx::Image> outgoingAvatar = solidImage(60, 60);
    std::optional<BubbleStyle> bubbleStyle;
    std::optional<TimestampPolicy> policy;
    std::optional<AvatarPolicy> avatars;
    std::optional<InputBarStyle> inputBar;
    std::shared_ptr<ui::Button> button;

    std::vector<std::size_t> askedText, askedTimestamps, askedMedia;
    std::vector<std::string> taps, sent;
};

// Host rows that only differ in text: enough of them to scroll.
std::vector<Row> textRows(std::size_t count) {
    // Even rows are outgoing and odd rows incoming, with times one minute apart starting from
    // 1.7e9 seconds.
    std::vector<Row> rows;
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back({i % 2 ? MessageKind::Incoming : MessageKind::Outgoing, MediaKind::Text,
                        "message " + std::to_string(i), core::Date{1.7e9 + 60.0 * i}, nullptr});
    return rows;
}

} // namespace

class MessagesViewControllerTest : public testing_support::ApplicationTestEnvironment {
protected:
    // The data source and delegate are set before the window shows the screen, and layoutIfNeeded
    // lays it out at once so frames can be read straight away.
    void show() {
        screen->setDataSource(host);
        screen->setDelegate(host);
        window = showInWindow(screen);
        screen->view()->layoutIfNeeded();
    }

    // Null for a row that has no visible cell, which the scrolling checks rely on, or whose cell
    // is not a MessageBubbleCell.
    std::shared_ptr<MessageBubbleCell> cell(std::size_t row) {
        return std::dynamic_pointer_cast<MessageBubbleCell>(
            screen->tableView()->cellForRowAtIndexPath({0, row}));
    }

    // Sets the field's text directly, without any keyboard input.
    void type(const std::string& text) { screen->inputBar()->textField()->setText(text); }
    // Taps whichever send button the bar holds at the time, whether the default one or the
    // delegate's.
    void pressSend() { testing_support::tap(*screen->inputBar()->sendButton()); }

    std::shared_ptr<Host> host = std::make_shared<Host>();
    std::shared_ptr<MessagesViewController> screen = std::make_shared<MessagesViewController>();
    std::shared_ptr<ui::Window> window;
};

TEST_F(MessagesViewControllerTest, EachRowDrawsItsKindMediaAndAvatar) {
    auto picture = solidImage(400, 200);
    auto voice = solidImage(20, 20);
    // Incoming text, an outgoing picture, an outgoing voice, an incoming picture with no image,
    // and an empty outgoing text.
    host->rows = {
        {MessageKind::Incoming, MediaKind::Text, "你好，我们收到了你的反馈", std::nullopt, nullptr},
        {MessageKind::Outgoing, MediaKind::Picture, "unused", std::nullopt, picture},
        {MessageKind::Outgoing, MediaKind::Voice, "", std::nullopt, voice},
        {MessageKind::Incoming, MediaKind::Picture, "", std::nullopt, nullptr},
        {MessageKind::Outgoing, MediaKind::Text, "", std::nullopt, nullptr},
    };
    host->bubbleStyle = BubbleStyle::Flat;
    show();
    double width = screen->tableView()->bounds().width();

    for (std::size_t row = 0; row < host->rows.size(); ++row) {
        SCOPED_TRACE(row);
        auto shown = cell(row);
        ASSERT_NE(shown, nullptr);
        const Row& expected = host->rows[row];
        bool incoming = expected.kind == MessageKind::Incoming;
        gfx::Rect bubble = shown->bubbleView()->frame();
        gfx::Rect avatar = shown->avatarView()->frame();
        EXPECT_FALSE(shown->avatarView()->isHidden());
        // Both avatars are drawn 30 × 30 with corner radius 15, which makes a circle, even though
        // the outgoing image is 60 × 60.
        EXPECT_EQ(avatar.size, (gfx::Size{30, 30}));
        EXPECT_EQ(shown->avatarView()->layer().cornerRadius(), 15);
        EXPECT_TRUE(shown->avatarView()->clipsToBounds());
        if (incoming) {
            EXPECT_LT(avatar.maxX(), bubble.minX()); // avatar at the left edge, bubble beside it
            // Incoming bubbles end less than 80 points past the centre, and outgoing ones start
            // less than 80 points before it.
            EXPECT_LT(bubble.maxX(), width / 2 + 80);
            EXPECT_EQ(shown->avatarView()->image(), host->incomingAvatar);
        } else {
            EXPECT_GT(avatar.minX(), bubble.maxX());
            EXPECT_GT(bubble.minX(), width / 2 - 80);
            EXPECT_EQ(shown->avatarView()->image(), host->outgoingAvatar);
        }
        EXPECT_EQ(shown->bubbleView()->layer().cornerRadius(), 4); // flat
        bool text = expected.media == MediaKind::Text;
        EXPECT_EQ(shown->messageLabel()->isHidden(), !text);
        EXPECT_EQ(shown->mediaImageView()->isHidden(), text);
        if (text)
            EXPECT_EQ(shown->messageLabel()->text(), expected.text);
        else
            EXPECT_EQ(shown->mediaImageView()->image(), expected.image);
    }
    // Text is asked for text rows only, the media image for the others.
    EXPECT_EQ(host->askedMedia.empty(), false);
    for (auto row : host->askedText)
        EXPECT_EQ(host->rows[row].media, MediaKind::Text);
    for (auto row : host->askedMedia)
        EXPECT_NE(host->rows[row].media, MediaKind::Text);

    // A large picture is scaled down into the bubble, keeping its shape; a small one keeps its size.
    gfx::Size pictureShown = cell(1)->mediaImageView()->frame().size;
    EXPECT_LE(pictureShown.width, 120);
    // The 400 × 200 picture keeps its 2:1 shape at a width of at most 120.
    EXPECT_DOUBLE_EQ(pictureShown.width, 2 * pictureShown.height);
    EXPECT_EQ(cell(2)->mediaImageView()->frame().size, (gfx::Size{20, 20}));
    // A wrapping text makes a taller row than an empty bubble.
    host->rows[0].text = std::string(40, 'x') + " " + std::string(40, 'y') + " " + std::string(40, 'z');
    // Three 40-letter words force the label to wrap; reloading asks for the text again and
    // measures the rows again.
    screen->tableView()->reloadData();
    // Row 0 must be more than 20 points taller than row 4, the empty text bubble.
    EXPECT_GT(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(),
              screen->tableView()->rectForRowAtIndexPath({0, 4}).height() + 20);
    EXPECT_LE(cell(0)->bubbleView()->frame().maxX(), width);
}

TEST_F(MessagesViewControllerTest, TimestampsShowOnTheRowsThePolicyPicksAndOnlyThoseAreAsked) {
    struct Case {
        std::optional<TimestampPolicy> policy;
        std::vector<std::size_t> rows;
    };
    // With no policy answer every row gets a time, as with EveryRow; the other policies pick every
    // second or every third row, counting from row 0.
    const Case cases[] = {
        {std::nullopt, {0, 1, 2, 3, 4, 5, 6}},
        {TimestampPolicy::EveryRow, {0, 1, 2, 3, 4, 5, 6}},
        {TimestampPolicy::EverySecondRow, {0, 2, 4, 6}},
        {TimestampPolicy::EveryThirdRow, {0, 3, 6}},
    };
    host->rows = textRows(7);
    host->rows[3].time.reset(); // asked, but none: no time stamp
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.policy ? static_cast<int>(*c.policy) : -1);
        host->policy = c.policy;
        host->askedTimestamps.clear();
        // Each pass clears the log and reloads, so only the queries made under this policy are
        // counted.
        screen->tableView()->reloadData();
        std::vector<std::size_t> shown;
        for (std::size_t row = 0; row < 7; ++row) {
            auto label = cell(row)->timestampLabel();
            if (!label->isHidden()) {
                shown.push_back(row);
                EXPECT_EQ(label->text(), MessagesViewController::timestampText(*host->rows[row].time));
                // The time stamp sits above the bubble.
                EXPECT_LT(label->frame().maxY(), cell(row)->bubbleView()->frame().minY());
            }
        }
        // Row 3 has no time, so it never shows one, even where the policy picks it.
        std::vector<std::size_t> expected;
        for (auto row : c.rows)
            if (row != 3)
                expected.push_back(row);
        EXPECT_EQ(shown, expected);
        // Rows that the policy skips are never asked for a time at all.
        for (auto row : host->askedTimestamps)
            EXPECT_NE(std::find(c.rows.begin(), c.rows.end(), row), c.rows.end()) << row;
    }
}

TEST_F(MessagesViewControllerTest, UnansweredStyleQuestionsTakeTheDefaults) {
    host->rows = textRows(2);
    show();
    // The defaults are a framed bar with a rounded text field and the default send button inside
    // the bar, bubbles with radius 14, and time stamps and round avatars on every row.
    EXPECT_EQ(screen->inputBar()->style(), InputBarStyle::Framed);
    EXPECT_EQ(screen->inputBar()->textField()->borderStyle(), ui::TextBorderStyle::RoundedRect);
    ASSERT_NE(screen->inputBar()->sendButton(), nullptr);
    EXPECT_EQ(screen->inputBar()->sendButton()->titleForState(ui::ControlState::Normal), "发送");
    EXPECT_EQ(screen->inputBar()->sendButton()->superview(), screen->inputBar());
    EXPECT_EQ(cell(1)->bubbleView()->layer().cornerRadius(), 14); // rounded
    EXPECT_FALSE(cell(1)->timestampLabel()->isHidden());          // every row
    EXPECT_FALSE(cell(1)->avatarView()->isHidden());              // every row, a circle
    EXPECT_EQ(cell(1)->avatarView()->layer().cornerRadius(), 15);
}

TEST_F(MessagesViewControllerTest, TheDelegatesInputBarAndSendButtonReplaceTheDefaults) {
    // Taken before show(), while the screen still holds its own default button.
    auto defaultButton = screen->inputBar()->sendButton();
    host->inputBar = InputBarStyle::Flat;
    host->button = std::make_shared<ui::Button>();
    show();
    EXPECT_EQ(screen->inputBar()->style(), InputBarStyle::Flat);
    EXPECT_EQ(screen->inputBar()->textField()->borderStyle(), ui::TextBorderStyle::None);
    EXPECT_EQ(screen->inputBar()->textField()->backgroundColor(), gfx::Color::whiteColor());
    EXPECT_EQ(screen->inputBar()->sendButton(), host->button);
    // The replaced default button is removed from the bar and no longer sends to the screen.
    EXPECT_EQ(defaultButton->superview(), nullptr);
    EXPECT_FALSE(defaultButton->hasTarget(screen.get(), ui::ControlEvents::TouchUpInside));
    gfx::Rect field = screen->inputBar()->textField()->frame();
    EXPECT_LT(field.maxX(), host->button->frame().minX());

    type(" hi ");
    pressSend();
    // Sending through the delegate's button passes the text on trimmed.
    EXPECT_EQ(host->sent, std::vector<std::string>{"hi"});
}

TEST_F(MessagesViewControllerTest, AvatarsFollowThePolicyAndATapRunsTheAvatarsAction) {
    host->rows = textRows(2); // row 0 outgoing, row 1 incoming
    show();
    // Only the incoming avatar has an action, so only it takes touches; a tap on the outgoing
    // avatar falls through to its row and selects row 0.
    EXPECT_TRUE(cell(1)->avatarView()->isUserInteractionEnabled());
    EXPECT_FALSE(cell(0)->avatarView()->isUserInteractionEnabled()); // no action: takes no taps
    testing_support::tap(*cell(1)->avatarView());
    testing_support::tap(*cell(0)->avatarView());
    EXPECT_EQ(host->taps, std::vector<std::string>{"incoming"});
    EXPECT_EQ(screen->tableView()->indexPathForSelectedRow(), (ui::IndexPath{0, 0})); // the row took that one

    host->avatars = AvatarPolicy::None;
    screen->tableView()->reloadData();
    EXPECT_TRUE(cell(1)->avatarView()->isHidden());
    // With AvatarPolicy::None an incoming bubble moves to within 10 points of the left edge.
    EXPECT_LT(cell(1)->bubbleView()->frame().minX(), 10); // the bubble takes the avatar's place
}

TEST_F(MessagesViewControllerTest, SendHandsTheTrimmedTextAndFinishingClearsOrKeepsTheField) {
    host->rows = textRows(30);
    show();
    struct Case {
        std::string typed;
        std::string sent;
    };
    // Trimming removes ASCII blanks and newlines, ideographic spaces and no-break spaces at both
    // ends but keeps runs inside the text; blank or empty input still hands over an empty string.
    const Case cases[] = {
        {"  hello \n", "hello"},
        {"\u3000你好\u3000\u00a0", "你好"},
        {"a  b", "a  b"},
        {" \n\t\r ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        host->sent.clear();
        type(c.typed);
        pressSend();
        EXPECT_EQ(host->sent, std::vector<std::string>{c.sent});
        EXPECT_EQ(screen->inputBar()->textField()->text(), c.typed); // the delegate finishes the send
    }

    auto table = screen->tableView();
    host->rows.push_back({MessageKind::Outgoing, MediaKind::Text, "new", std::nullopt, nullptr});
    type("new");
    // The host appends its row first; finishing then shows 31 rows, empties the field because of
    // Clear, and scrolls to the new last row.
    screen->finishSendMessage(InputAfterSend::Clear);
    EXPECT_EQ(screen->inputBar()->textField()->text(), "");
    EXPECT_EQ(table->numberOfRowsInSection(0), 31u);
    advance(ui::ScrollView::scrollAnimationDuration); // the table scrolls to its new last row
    // After the scroll animation the offset is the content height minus the visible height, which
    // is the bottom.
    EXPECT_EQ(table->contentOffset().y, table->contentSize().height - table->bounds().height());
    EXPECT_NE(cell(30), nullptr);

    // Back at the top, Keep leaves " " in the field but still scrolls to the bottom, so row 30 has
    // a cell again.
    table->setContentOffset({0, 0}, false);
    type(" ");
    screen->finishSendMessage(InputAfterSend::Keep);
    EXPECT_EQ(screen->inputBar()->textField()->text(), " ");
    advance(ui::ScrollView::scrollAnimationDuration);
    EXPECT_NE(cell(30), nullptr);
}

TEST_F(MessagesViewControllerTest, TheStatusBarSettingAndTheHostsFrameLayTheScreenOut) {
    show();
    auto table = screen->tableView();
    auto bar = screen->inputBar();
    // In the 375 × 667 window the table sits below a 20-point status bar and above the 44-point
    // bar, giving it 667 − 20 − 44 = 603 points.
    EXPECT_EQ(table->frame(), (gfx::Rect{0, 20, 375, 667 - 20 - 44}));
    EXPECT_EQ(bar->frame(), (gfx::Rect{0, 667 - 44, 375, 44}));
    screen->setStatusBarHidden(true);
    // Hiding the status bar gives its 20 points back to the table.
    EXPECT_EQ(table->frame(), (gfx::Rect{0, 0, 375, 667 - 44}));

    // Embedded in a host that sizes it after loading.
    screen->view()->setFrame({0, 64, 320, 400});
    screen->view()->layoutIfNeeded();
    // With the status bar hidden, the 400-point frame splits into 356 points for the table and 44
    // for the bar; the frame's 64-point origin does not move the subviews.
    EXPECT_EQ(table->frame(), (gfx::Rect{0, 0, 320, 356}));
    EXPECT_EQ(bar->frame(), (gfx::Rect{0, 356, 320, 44}));
    EXPECT_LT(bar->sendButton()->frame().maxX(), 320);
}

TEST_F(MessagesViewControllerTest, WithoutItsHostTheScreenIsEmptyAndQuiet) {
    host->rows = textRows(3);
    show();
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3u);
    // Drops the test's reference to the host; after that the screen reports no rows, and sending
    // or scrolling leaves the field as it was.
    host.reset();
    screen->tableView()->reloadData();
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0u);
    type("anyone?");
    pressSend();
    screen->scrollToBottomAnimated(true);
    EXPECT_EQ(screen->inputBar()->textField()->text(), "anyone?");
}

class TimestampTextTest : public ::testing::Test {
protected:
    TimestampTextTest() {
        // Saves any existing TZ so that the destructor can restore it exactly, or unset it if
        // there was none.
        if (const char* tz = std::getenv("TZ"))
            m_saved = tz;
        // Eight hours east of UTC, no daylight saving: a POSIX rule, no zone files needed.
        setenv("TZ", "XYZ-8", 1);
        // tzset makes the C library read TZ again; without that call the new zone need not take
        // effect.
        tzset();
    }
    ~TimestampTextTest() override {
        if (m_saved)
            setenv("TZ", m_saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(TimestampTextTest, ShowsTheLocalMediumDateWithShortTime) {
    // At eight hours east, time 0 reads 08:00, and one second earlier falls in the minute shown as
    // 07:59.
    EXPECT_EQ(MessagesViewController::timestampText({1700000000}), "Nov 15, 2023 06:13");
    EXPECT_EQ(MessagesViewController::timestampText({0}), "Jan 1, 1970 08:00");
    EXPECT_EQ(MessagesViewController::timestampText({-1}), "Jan 1, 1970 07:59");
    // Not-a-number, infinite and out-of-range times give nullopt instead of text.
    for (double absurd : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300})
        EXPECT_EQ(MessagesViewController::timestampText({absurd}), std::nullopt) << absurd;
}

TEST_F(MessagesViewControllerTest, BubblesAndAvatarsAreDrawnWhereTheLayoutPutsThem) {
    const gfx::Color white = gfx::Color::whiteColor(), red = gfx::Color::rgba(1, 0, 0);
    const gfx::Color incomingAvatar = gfx::Color::rgba(0, 1, 0), outgoingAvatar = gfx::Color::rgba(0, 0, 1);
    host->incomingAvatar = solidImage(30, 30, 0xff00ff00u);
    host->outgoingAvatar = solidImage(60, 60, 0xff0000ffu);
    host->rows = {
        {MessageKind::Incoming, MediaKind::Text, "你好，我们收到了你的反馈", std::nullopt, nullptr},
        {MessageKind::Outgoing, MediaKind::Picture, "", std::nullopt, solidImage(100, 60, 0xffff0000u)},
        {MessageKind::Outgoing, MediaKind::Text, "谢谢", std::nullopt, nullptr},
    };
    show();
    // Forces drawing so that the renderer's image holds the laid-out screen.
    window->displayIfNeeded();
    testing_support::PixelReader pixels(window->renderer().image());

    // Converts a view's bounds into window coordinates, the space the pixel reader works in.
    auto inWindow = [](const std::shared_ptr<ui::View>& view) {
        return view->convertRectToView(view->bounds(), nullptr);
    };
    for (std::size_t row = 0; row < host->rows.size(); ++row) {
        SCOPED_TRACE(row);
        bool incoming = host->rows[row].kind == MessageKind::Incoming;
        // The expected fills are a light grey for incoming bubbles and a green for outgoing ones.
        gfx::Color bubbleColour = incoming ? gfx::Color::white(0.93) : gfx::Color::rgb255(160, 231, 90);
        gfx::Rect bubble = inWindow(cell(row)->bubbleView());
        gfx::Rect avatar = inWindow(cell(row)->avatarView());
        EXPECT_EQ(avatar.midX() < bubble.minX(), incoming);

        // The avatar is cut to a circle; the bubble's corners are rounded.
        EXPECT_TRUE(pixels.shows(avatar.center(), incoming ? incomingAvatar : outgoingAvatar));
        // One point in from the avatar's corner lies outside the circle, so the white background
        // shows there.
        EXPECT_TRUE(pixels.shows({avatar.minX() + 1, avatar.minY() + 1}, white));
        // Half a point into the bubble's corner lies outside the rounding, so it is white.
        EXPECT_TRUE(pixels.shows({bubble.minX() + 0.5, bubble.minY() + 0.5}, white));
        // Two points in, halfway down the left edge, shows the bubble's fill.
        EXPECT_TRUE(pixels.shows({bubble.minX() + 2, bubble.midY()}, bubbleColour));

        // Inside the rounded corners, only the content differs from the bubble's colour.
        gfx::Rect inside = bubble.insetBy(5, 5);
        // The 5-point inset keeps the rounded corners out of the ink search below.
        if (host->rows[row].media == MediaKind::Text) {
            gfx::Rect text = inWindow(cell(row)->messageLabel());
            // The ink, meaning anything unlike the fill inside the inset, must lie within the
            // label's horizontal span, with half a point allowed either side.
            gfx::Rect ink = pixels.inkBounds(inside, bubbleColour);
            EXPECT_FALSE(ink.isEmpty());
            EXPECT_GE(ink.minX(), text.minX() - 0.5);
            EXPECT_LE(ink.maxX(), text.maxX() + 0.5);
        } else {
            gfx::Rect picture = inWindow(cell(row)->mediaImageView());
            // For a picture the ink is exactly the image view's rectangle, and its centre shows
            // red.
            EXPECT_EQ(pixels.inkBounds(inside, bubbleColour), picture);
            EXPECT_TRUE(pixels.shows(picture.center(), red));
        }
    }
}
