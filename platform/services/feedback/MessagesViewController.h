#pragma once

#include "platform/core/Date.h"
#include "platform/services/feedback/MessageBubbleCell.h"
#include "platform/services/feedback/MessageInputBar.h"
#include "platform/services/feedback/MessageStyle.h"
#include "platform/services/feedback/MessagesDataSource.h"
#include "platform/services/feedback/MessagesDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace feedback {

// The feedback client's chat-style screen: the conversation as a table of bubbles with avatars
// and time stamps, above an input bar with a text field and a send button. It draws what its data
// source and delegate answer (both held without owning them) and keeps no conversation of its
// own: hosts derive from it or set themselves as both.
//
// The delegate's input-bar style and send button are asked when the view loads and whenever a
// delegate is set; the rows' questions whenever the table loads rows. A tap on the send button
// hands the trimmed text to the delegate, which posts it and calls finishSendMessage.
class MessagesViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    // The status bar's height, which the screen leaves free above the table unless told that the
    // status bar is hidden.
    static constexpr double statusBarHeight = 20;

    MessagesViewController() = default;

    // A new send button titled "发送".
    static std::shared_ptr<ui::Button> defaultSendButton();
    // A time stamp as rows show it: medium date with short time in the local time zone, with the
    // month's name and the time from strftime in the process's locale ("Nov 15, 2023 06:13" in
    // the C locale). None for an instant the C library cannot represent.
    static std::optional<std::string> timestampText(core::Date date);

    std::shared_ptr<MessagesDataSource> dataSource() const { return m_dataSource.lock(); }
    // Reloads the table when the view is loaded.
    void setDataSource(std::weak_ptr<MessagesDataSource> dataSource);
    std::shared_ptr<MessagesDelegate> delegate() const { return m_delegate.lock(); }
    // Asks the new delegate for the input bar's style and send button and reloads the table, when
    // the view is loaded.
    void setDelegate(std::weak_ptr<MessagesDelegate> delegate);

    // A layout setting: the table starts at the top edge when the status bar is hidden, else
    // below it. Whether the status bar shows is not this screen's to decide.
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden);

    // Both load the view.
    const std::shared_ptr<ui::TableView>& tableView();
    const std::shared_ptr<MessageInputBar>& inputBar();

    // Scrolls the last row to the bottom of the table; nothing when there are no rows.
    void scrollToBottomAnimated(bool animated);
    // Ends a send: clears the input field (or keeps it), reloads the table and scrolls to the last
    // row, animated.
    void finishSendMessage(InputAfterSend input);

    void viewDidLoad() override;

    // The table's questions, answered from the data source and the delegate.
    std::size_t tableView_numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView,
                                                                       ui::IndexPath indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            ui::IndexPath indexPath) override;

protected:
    void loadView() override;

private:
    void layoutScreen();
    void applyDelegateSettings();
    void onSendButtonClicked();
    MessageBubbleCell::Content contentForRow(std::size_t row);
    std::shared_ptr<gfx::Image> avatarImage(MessageKind kind);

    std::weak_ptr<MessagesDataSource> m_dataSource;
    std::weak_ptr<MessagesDelegate> m_delegate;
    bool m_statusBarHidden = false;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<MessageInputBar> m_inputBar;
    double m_tableWidth = -1;
    // The avatar images of the current load, asked when a row first needs them.
    std::optional<std::shared_ptr<gfx::Image>> m_incomingAvatar;
    std::optional<std::shared_ptr<gfx::Image>> m_outgoingAvatar;
};

} // namespace feedback
