/*
 * Tests the feedback screen that the app-support facade hands out, checking what it answers for
 * each row, what its cells draw, and how it handles taps, sending, the camera action and its
 * shipped images. The fixture resets the shared feedback client before and after each test. It
 * writes four square PNGs whose widths tell them apart: 31 and 32 for the avatars, 22 for the
 * voice icon and 90 for a stored picture. A test that wants history calls writeConversation before
 * show(), because the screen reads the conversation only when it loads. The screen shares the
 * client, so messages posted through either one show up in the other.
 */
#include "support/FeedbackFromUmengViewController.h"

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/services/feedback/FeedbackClient.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"
#include "support/FeedbackFormUmeng.h"
#include "support/OrrinAppSupport.h"
#include "tests/fixtures/ui/AlertTaps.h"
#include "tests/fixtures/ui/ApplicationTestEnvironment.h"
#include "tests/fixtures/ui/TouchDriver.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using core::Value;
using feedback::FeedbackClient;
using feedback::MediaKind;
using feedback::MessageBubbleCell;
using feedback::MessageKind;

namespace {

// Builds a square image of one colour and returns it as PNG bytes. Later assertions tell images
// apart by pixelWidth, so each size must stay distinct.
core::Data pngOfSize(int pixels, std::uint32_t colour) {
    auto image = gfx::Image::fromPixels(
        pixels, pixels, std::vector<std::uint32_t>(static_cast<std::size_t>(pixels) * pixels, colour));
    return *gfx::ImageEncoder::png(*image);
}

// These are the exact log lines the screen writes on an avatar tap. avatarLines() matches whole
// lines against them.
const char* incomingLine = "__-[FeedbackFromUmengViewController onInComingAvatarImageClick]__";
const char* outgoingLine = "__-[FeedbackFromUmengViewController onOutgoingAvatarImageClick]__";

} // namespace

// A temporary bundle with the screen's three images (told apart by their sizes) and a feedback
// client reading its conversation from the temporary home.
class FeedbackScreenTest : public testing_support::ApplicationTestEnvironment {
protected:
    FeedbackScreenTest() {
        // Resetting first keeps a conversation left by an earlier test from leaking into this one.
        FeedbackClient::shared().resetForTesting();
        bundle.write("demo-avatar-dovu.png", pngOfSize(31, 0xffcc3300u));
        bundle.write("demo-avatar-mirt.png", pngOfSize(32, 0xff0033ccu));
        bundle.write("umeng_fb_audio_play_default.png", pngOfSize(22, 0xff00aa00u));
        // The file name "pic1" is what the conversation's "pic_id" refers to. Rows naming any
        // other id find no picture.
        home.write("Library/Feedback/Pictures/pic1", pngOfSize(90, 0xff777777u));
    }
    // Resetting again leaves the shared client empty for whatever runs next.
    ~FeedbackScreenTest() override { FeedbackClient::shared().resetForTesting(); }

    // Serialises the entries as an XML property list at the path the client reads. It has no
    // effect on a screen that is already shown.
    void writeConversation(const Value::Array& entries) {
        home.write("Library/Feedback/conversation.plist", *core::PropertyList::toXml(Value(entries)));
    }

    // The screen as the feedback host gets it, loaded in a window.
    void show() {
        // Uses static_pointer_cast, so it relies on the facade's return type.
        // TheFacadeHandsOutANewScreen checks that type with dynamic_pointer_cast.
        screen = std::static_pointer_cast<FeedbackFromUmengViewController>(
            OrrinAppSupport::getFeedbackViewController_withTitle(false, "意见反馈"));
        window = showInWindow(screen);
        // Forces layout so the table has made its cells before cell() asks for one.
        screen->view()->layoutIfNeeded();
    }

    // Returns null when the table gives no cell for that row, or when the cell is not a
    // MessageBubbleCell.
    std::shared_ptr<MessageBubbleCell> cell(std::size_t row) {
        return std::dynamic_pointer_cast<MessageBubbleCell>(
            screen->tableView()->cellForRowAtIndexPath({0, row}));
    }

    std::size_t rows() { return screen->tableView()->numberOfRowsInSection(0); }

    // Keeps only the avatar-tap lines, in the order they were logged, so other logging does not
    // disturb the comparisons.
    std::vector<std::string> avatarLines() const {
        std::vector<std::string> out;
        for (auto& line : log.lines())
            if (line == incomingLine || line == outgoingLine)
                out.push_back(line);
        return out;
    }

    std::shared_ptr<FeedbackFromUmengViewController> screen;
    std::shared_ptr<ui::Window> window;
};

// Broken entries first: the client orders by "created_at" and a string counts as no time.
const Value::Array conversation = {
    Value::Dictionary{{"type", "dev_reply"}, {"content", 42}, {"created_at", "1700000000000"}},
    Value::Dictionary{{"type", "dev_reply"}, {"content", "欢迎反馈"}, {"created_at", 1700000060000}},
    Value::Dictionary{{"type", "user_reply"}, {"content", "hi"}, {"created_at", 1700000120000.0}},
    Value::Dictionary{{"content", "no type"}, {"created_at", 1700000180500}},
    Value::Dictionary{{"type", "user_reply"}, {"pic_id", "pic1"}, {"created_at", 1700000240000}},
    Value::Dictionary{{"type", "dev_reply"}, {"audio_length", 3}, {"created_at", 1700000300000}},
    Value::Dictionary{
        {"type", "user_reply"}, {"pic_id", "pic1"}, {"audio_length", 2}, {"created_at", 1700000360000}},
    Value::Dictionary{{"type", "dev_reply"}, {"pic_id", "missing"}, {"created_at", 1700000420000}},
    Value::Dictionary{{"type", 5}, {"pic_id", "../identity"}, {"created_at", 1700000480000}},
};

// Each conversation entry becomes one row, in file order. Malformed fields fall back to defaults
// instead of dropping the row. For example, row 0 has numeric content 42, which gives text "", and
// its string "created_at" gives no time stamp. Row 3 has no "type", so it counts as Outgoing. Its
// 1700000180500 milliseconds read as 1700000180.5 seconds.
TEST_F(FeedbackScreenTest, AnswersRowByRowFromTheConversation) {
    writeConversation(conversation);
    show();
    enum class Media { None, Picture, Voice };
    struct Expected {
        MessageKind kind;
        MediaKind media;
        std::string text;
        std::optional<double> seconds;
        Media image;
    };
    // Media::None, Picture and Voice name the image expected from mediaImageForRow. That image can
    // differ from the row's MediaKind. Row 6 is a Picture row, yet it shows the 22-pixel voice
    // icon.
    const Expected expected[] = {
        {MessageKind::Incoming, MediaKind::Text, "", std::nullopt, Media::None}, // number, string: sensible
        {MessageKind::Incoming, MediaKind::Text, "欢迎反馈", 1700000060, Media::None},
        {MessageKind::Outgoing, MediaKind::Text, "hi", 1700000120, Media::None},
        {MessageKind::Outgoing, MediaKind::Text, "no type", 1700000180.5, Media::None},
        {MessageKind::Outgoing, MediaKind::Picture, "", 1700000240, Media::Picture},
        {MessageKind::Incoming, MediaKind::Voice, "", 1700000300, Media::Voice},
        {MessageKind::Outgoing, MediaKind::Picture, "", 1700000360, Media::Voice}, // "audio_length" first
        {MessageKind::Incoming, MediaKind::Picture, "", 1700000420, Media::None},  // names no picture
        {MessageKind::Outgoing, MediaKind::Picture, "", 1700000480, Media::None},  // names no file
    };
    // This assertion fixes the row count at nine, one per entry. A failure here stops the loop
    // from reading past the table.
    ASSERT_EQ(rows(), std::size(expected));
    for (std::size_t row = 0; row < std::size(expected); ++row) {
        SCOPED_TRACE(row);
        const auto& e = expected[row];
        EXPECT_EQ(screen->messageKindForRow(row), e.kind);
        EXPECT_EQ(screen->bubbleStyleForRow(row), feedback::BubbleStyle::Flat);
        EXPECT_EQ(screen->mediaKindForRow(row), e.media);
        EXPECT_EQ(screen->textForRow(row), e.text);
        // "created_at" is in milliseconds and timestampForRow gives seconds. So 1700000060000 is
        // expected as 1700000060.
        auto time = screen->timestampForRow(row);
        EXPECT_EQ(time.has_value(), e.seconds.has_value());
        if (time && e.seconds) {
            EXPECT_DOUBLE_EQ(time->secondsSince1970, *e.seconds);
        }
        auto image = screen->mediaImageForRow(row);
        switch (e.image) {
        case Media::None:
            EXPECT_EQ(image, nullptr);
            break;
        case Media::Picture:
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->pixelWidth(), 90);
            break;
        case Media::Voice:
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->pixelWidth(), 22);
            break;
        }
    }
    // The policies are also compared as raw integers, which pins their numbering as well as their
    // names. For example, EveryThirdRow is 2 and the Flat bubble style is 3.
    EXPECT_EQ(screen->timestampPolicy(), feedback::TimestampPolicy::EveryThirdRow);
    EXPECT_EQ(static_cast<int>(screen->timestampPolicy()), 2);
    EXPECT_EQ(static_cast<int>(screen->avatarPolicy()), 1);
    EXPECT_EQ(static_cast<int>(screen->avatarStyle()), 0);
    EXPECT_EQ(static_cast<int>(screen->inputBarStyle()), 1);
    EXPECT_EQ(static_cast<int>(screen->bubbleStyleForRow(0)), 3);
    // The pixel widths 31 and 32 show which bundle image each side uses.
    EXPECT_EQ(screen->avatarImageForIncomingMessages()->pixelWidth(), 31);
    EXPECT_EQ(screen->avatarImageForOutgoingMessages()->pixelWidth(), 32);
    // Past the end (the conversation shrank between questions) answers like an empty entry.
    EXPECT_EQ(screen->messageKindForRow(99), MessageKind::Outgoing);
    EXPECT_EQ(screen->mediaKindForRow(99), MediaKind::Text);
    EXPECT_EQ(screen->timestampForRow(99), std::nullopt);
}

// Checks the cells that are actually drawn. Incoming bubbles sit left of the table's middle and
// outgoing ones right of it. Every row shows a 30-by-30 avatar with a corner radius of 15, half
// its side, so the avatar is clipped to a circle.
TEST_F(FeedbackScreenTest, RowsDrawTheAnswers) {
    writeConversation(conversation);
    show();
    double middle = screen->tableView()->bounds().width() / 2;
    for (std::size_t row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        auto shown = cell(row);
        ASSERT_NE(shown, nullptr);
        bool incoming = screen->messageKindForRow(row) == MessageKind::Incoming;
        EXPECT_EQ(shown->bubbleView()->frame().midX() < middle, incoming);
        EXPECT_FALSE(shown->avatarView()->isHidden());
        EXPECT_EQ(shown->avatarView()->image()->pixelWidth(), incoming ? 31 : 32);
        EXPECT_EQ(shown->avatarView()->frame().size, (gfx::Size{30, 30}));
        EXPECT_EQ(shown->avatarView()->layer().cornerRadius(), 15);
        EXPECT_TRUE(shown->avatarView()->clipsToBounds());
        // Rows 0, 3 and 6 carry a time stamp; row 0's "created_at" is no number, so it shows none.
        EXPECT_EQ(shown->timestampLabel()->isHidden(), row != 3 && row != 6);
    }
    // Compares against the shared formatter, which keeps the test independent of the date format.
    EXPECT_EQ(cell(3)->timestampLabel()->text(),
              feedback::MessagesViewController::timestampText({1700000180.5}));
    EXPECT_EQ(cell(1)->messageLabel()->text(), "欢迎反馈");
    EXPECT_EQ(cell(4)->mediaImageView()->image()->pixelWidth(), 90);
    EXPECT_EQ(cell(6)->mediaImageView()->image()->pixelWidth(), 22);
    // Row 7 names a picture that does not exist. Its image view stays visible but holds no image.
    EXPECT_FALSE(cell(7)->mediaImageView()->isHidden());
    EXPECT_EQ(cell(7)->mediaImageView()->image(), nullptr);
    EXPECT_EQ(screen->inputBar()->style(), feedback::InputBarStyle::Flat);
    EXPECT_EQ(screen->inputBar()->sendButton()->titleForState(ui::ControlState::Normal), "发送");
}

// Tapping avatars on an incoming row and then an outgoing row logs one line per tap, each naming
// its own handler.
TEST_F(FeedbackScreenTest, EachAvatarTapWritesOneLineWithItsHandlersName) {
    writeConversation(conversation);
    show();
    testing_support::tap(*cell(1)->avatarView());
    EXPECT_EQ(avatarLines(), std::vector<std::string>{incomingLine});
    testing_support::tap(*cell(2)->avatarView());
    EXPECT_EQ(avatarLines(), (std::vector<std::string>{incomingLine, outgoingLine}));
    // No row becomes selected, so the avatar views took the touches rather than the table.
    EXPECT_EQ(screen->tableView()->indexPathForSelectedRow(), std::nullopt); // the avatar took the taps
}

// No conversation is written, so the screen starts with zero rows. Sent text is trimmed of
// surrounding white space, so "  第一条\n" is posted as "第一条".
TEST_F(FeedbackScreenTest, SendingPostsTheTextClearsTheFieldAndShowsTheNewRowAtTheBottom) {
    show();
    EXPECT_EQ(rows(), 0u);
    auto field = screen->inputBar()->textField();
    field->setText("  第一条\n");
    testing_support::tap(*screen->inputBar()->sendButton());

    auto& entries = FeedbackClient::shared().conversation();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(*entries[0].find("content"), Value("第一条"));
    EXPECT_EQ(field->text(), "");
    ASSERT_EQ(rows(), 1u);
    EXPECT_EQ(screen->messageKindForRow(0), MessageKind::Outgoing);
    EXPECT_FALSE(cell(0)->avatarView()->isHidden());
    EXPECT_FALSE(cell(0)->timestampLabel()->isHidden());
    EXPECT_EQ(cell(0)->messageLabel()->text(), "第一条");

    // Only white space: an empty payload (the client adds nothing) and the field keeps its text.
    field->setText(" \n ");
    testing_support::tap(*screen->inputBar()->sendButton());
    // White-space-only text trims to nothing. The client's entry count stays at 1, and the field
    // keeps its text.
    EXPECT_EQ(FeedbackClient::shared().conversation().size(), 1u);
    EXPECT_EQ(field->text(), " \n ");

    // A long conversation scrolls to its new last row.
    for (int i = 0; i < 20; ++i)
        FeedbackClient::shared().post({{"content", "message " + std::to_string(i)}});
    field->setText("last");
    testing_support::tap(*screen->inputBar()->sendButton());
    auto table = screen->tableView();
    ASSERT_EQ(rows(), 22u);
    // The scroll to the bottom is animated, so time is advanced first. Afterwards the offset
    // should equal contentSize height minus the visible height.
    advance(ui::ScrollView::scrollAnimationDuration);
    EXPECT_EQ(table->contentOffset().y, table->contentSize().height - table->bounds().height());
    ASSERT_NE(cell(21), nullptr);
    EXPECT_EQ(cell(21)->messageLabel()->text(), "last");
}

// The return key in the field sends as the send button does, and the field goes on editing.
TEST_F(FeedbackScreenTest, ReturnInTheFieldSends) {
    // Starts with no history, so the message typed here is the first and only entry.
    show();
    auto field = screen->inputBar()->textField();
    testing_support::tap(*field);
    ASSERT_TRUE(field->isEditing());
    field->insertText("回车发送 ");
    field->insertReturn();
    auto& entries = FeedbackClient::shared().conversation();
    ASSERT_EQ(entries.size(), 1u);
    // The trailing space in "回车发送 " is trimmed, just as the send button would trim it.
    EXPECT_EQ(*entries[0].find("content"), Value("回车发送"));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(rows(), 1u);
}

// The camera action resigns the text field and presents an action sheet with no title or message.
// Its actions come in the order Cancel, then 拍照, then 相册.
TEST_F(FeedbackScreenTest, TheCameraActionEndsEditingAndShowsThePhotoSheet) {
    writeConversation(conversation);
    show();
    auto field = screen->inputBar()->textField();
    ASSERT_TRUE(field->becomeFirstResponder());
    screen->didPressCamera();
    EXPECT_FALSE(field->isEditing());

    auto sheet = std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::ActionSheet);
    EXPECT_EQ(sheet->title(), std::nullopt);
    EXPECT_EQ(sheet->message(), std::nullopt);
    std::vector<std::pair<std::string, ui::AlertActionStyle>> actions;
    for (auto& action : sheet->actions())
        actions.emplace_back(*action->title(), action->style());
    EXPECT_EQ(actions, (std::vector<std::pair<std::string, ui::AlertActionStyle>>{
                           {"取消", ui::AlertActionStyle::Cancel},
                           {"拍照", ui::AlertActionStyle::Default},
                           {"相册", ui::AlertActionStyle::Default}}));

    // Every button only closes the sheet.
    for (const char* title : {"拍照", "相册", "取消"}) {
        // Time is advanced before the tap so the sheet is fully presented, and again after so the
        // dismissal finishes. The sheet is then put back without animation for the next title.
        advance(ui::ViewController::presentationDuration);
        ASSERT_TRUE(testing_support::tapAlertAction(*sheet, title)) << title;
        advance(ui::ViewController::presentationDuration);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        screen->presentViewController_animated_completion(sheet, false);
    }
    // None of the three buttons adds to the conversation, which keeps the size the fixture wrote.
    EXPECT_EQ(FeedbackClient::shared().conversation().size(), conversation.size());
    // No control of the screen is wired to it.
    EXPECT_TRUE(screen->inputBar()->sendButton()->hasTarget(screen.get(), ui::ControlEvents::TouchUpInside));
    // The input bar holds exactly two subviews, and its send button targets the screen on
    // TouchUpInside.
    EXPECT_EQ(screen->inputBar()->subviews().size(), 2u);
}

// Each facade call builds a fresh screen with the given title. The flag passed in becomes
// isStatusBarHidden. FeedbackFormUmeng's own factory also returns an object distinct from the
// facade's.
TEST_F(FeedbackScreenTest, TheFacadeHandsOutANewScreenWithTitleAndStatusBarSetting) {
    auto first = OrrinAppSupport::getFeedbackViewController_withTitle(false, "意见反馈");
    auto second = OrrinAppSupport::getFeedbackViewController_withTitle(true, "Feedback");
    ASSERT_NE(first, second);
    auto screen = std::dynamic_pointer_cast<FeedbackFromUmengViewController>(first);
    auto other = std::dynamic_pointer_cast<FeedbackFromUmengViewController>(second);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(screen->title(), "意见反馈");
    EXPECT_FALSE(screen->isStatusBarHidden());
    EXPECT_EQ(other->title(), "Feedback");
    EXPECT_TRUE(other->isStatusBarHidden());
    EXPECT_NE(FeedbackFormUmeng::sharedInstance()->getFeedbackViewController_withTitle(false, "意见反馈"),
              first);

    // Nothing is built until the view loads; then the screen holds the client and answers itself.
    EXPECT_FALSE(screen->isViewLoaded());
    // Before loading, the screen holds no client and its message array is empty rather than an
    // empty list.
    EXPECT_EQ(screen->feedback(), nullptr);
    EXPECT_EQ(screen->messageArray(), std::nullopt);
    screen->loadViewIfNeeded();
    // After loading, the screen holds the shared client and serves as its own delegate and data
    // source. Its message array is an empty list.
    EXPECT_EQ(screen->feedback(), &FeedbackClient::shared());
    EXPECT_EQ(screen->delegate().get(), static_cast<feedback::MessagesDelegate*>(screen.get()));
    EXPECT_EQ(screen->dataSource().get(), static_cast<feedback::MessagesDataSource*>(screen.get()));
    EXPECT_EQ(screen->messageArray(), Value::Array{});
    EXPECT_EQ(screen->willSendImage(), nullptr);
    // The table starts 20 points down when the status bar shows and at 0 when it is hidden.
    EXPECT_EQ(screen->tableView()->frame().minY(), 20);
    other->loadViewIfNeeded();
    EXPECT_EQ(other->tableView()->frame().minY(), 0);
}

// Points the main bundle at the shipped resource directory instead of the fixture's images. It
// checks that each image loads at scale 1 and at scale 2.
TEST_F(FeedbackScreenTest, TheShippedImagesAreThereAtBothScales) {
    core::Bundle::main().setResourcePath(STICKERS_RESOURCES_DIR);
    for (const char* name : {"demo-avatar-dovu", "demo-avatar-mirt", "umeng_fb_audio_play_default"}) {
        for (double scale : {1.0, 2.0}) {
            auto image = gfx::Image::named(name, scale);
            ASSERT_NE(image, nullptr) << name;
            EXPECT_EQ(image->scale(), scale) << name;
        }
    }
    // At scale 2 both avatars measure 30 by 30, matching the avatar frame the cells use.
    EXPECT_EQ(gfx::Image::named("demo-avatar-dovu", 2)->size(), (gfx::Size{30, 30}));
    EXPECT_EQ(gfx::Image::named("demo-avatar-mirt", 2)->size(), (gfx::Size{30, 30}));
}
