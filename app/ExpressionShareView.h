#pragma once

#include "app/ExpressionShareDelegate.h"
#include "app/ShareButton.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "share/ShareType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class GestureRecognizer;
}

// The overlay through which the user sends one sticker: a dark veil over the whole host, the
// sticker as a 120-point preview above the centre and three destinations in a row beneath it
// (WeChat, QQ, copy). It slides and fades in when shown and out when it closes: on a tap outside
// the buttons, when the app goes to the background (a chat app opening to take the sticker does
// that), when the chosen chat app is missing (with an alert), or when its delegate closes it.
//
// Every sticker tap makes a new panel; the host owns it while it is shown, and its animations
// hold it until they end. It is shown once: a panel that is already in a view ignores
// showInView_imagePath.
//
// While it appears (the veil's 0.3 s) the host takes no input. The host switched off is
// remembered, weakly, so that it gets its input back however the appearance ends: finished, cut
// short by a dismissal or the background, or with the panel taken out of it and gone meanwhile.
class ExpressionShareView : public ui::View {
    struct Token {};

public:
    using DismissCompletion = std::function<void(bool finished)>;

    static constexpr std::size_t buttonCount = 3;
    static constexpr double previewSide = 120;
    static constexpr double appearDuration = 0.3;
    static constexpr double buttonDelayStep = 0.03;
    static constexpr double buttonDrop = 50;

    // A panel over the frame (the host's bounds), answering to the shared ShareManager (made by
    // the first panel of a run) and observing the application's going to the background.
    static std::shared_ptr<ExpressionShareView> initWithFrame(gfx::Rect frame);

    ExpressionShareView(Token, gfx::Rect frame);
    ~ExpressionShareView() override;
    ExpressionShareView(const ExpressionShareView&) = delete;
    ExpressionShareView& operator=(const ExpressionShareView&) = delete;

    // Adds the panel on top of the host with the sticker at path and animates it in; nothing when
    // the panel is already in a view.
    void showInView_imagePath(const std::shared_ptr<ui::View>& view, const std::string& path);
    // A new panel over the whole window with the sticker at path (the grids' taps); nothing opens
    // without a window or a path. The window owns the panel while it shows.
    static void showInWindow(const std::shared_ptr<ui::View>& window, const std::optional<std::string>& path);
    // Closes the panel with its animation; it leaves its host once the first button has faded out.
    // The block gets the veil's fade-out finished flag when that animation ends or is cut short.
    void dismiss(DismissCompletion block);
    void dismiss() { dismiss(nullptr); }

    // Enables each button by what the delegate answers for its type.
    void p_refreshShareButtons();

    // Escape (the desktop's key) closes the panel as a tap on its veil does; a panel that is
    // already closing lets it through to what lies beneath.
    bool accessibilityPerformEscape() override;

    // The button action (touch up inside).
    void onShareButtonClicked(ShareButton& sender);
    // The background notification.
    void onEnterBackground();

    std::shared_ptr<ExpressionShareDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ExpressionShareDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::string& shareId() const { return m_shareId; }
    void setShareId(std::string shareId) { m_shareId = std::move(shareId); }
    std::int32_t shareIndex() const { return m_shareIndex; }
    void setShareIndex(std::int32_t shareIndex) { m_shareIndex = shareIndex; }
    const std::vector<std::shared_ptr<ShareButton>>& shareButtons() const { return m_shareButtons; }
    void setShareButtons(std::vector<std::shared_ptr<ShareButton>> buttons) {
        m_shareButtons = std::move(buttons);
    }
    const std::string& imagePath() const { return m_imagePath; }
    void setImagePath(std::string path) { m_imagePath = std::move(path); }
    const std::shared_ptr<ui::ImageView>& imageView() const { return m_imageView; }
    void setImageView(std::shared_ptr<ui::ImageView> view) { m_imageView = std::move(view); }

private:
    void p_initContents();
    void p_addExpressionPreview(const std::string& path);
    void p_showWithAnimation();
    void p_showAlertIfNotInstalled(ShareType type);
    void p_handleTapGesture(ui::GestureRecognizer& recognizer);

    // The host whose input the showing switched off, shared with the veil's completion so that
    // the input comes back even when the panel is gone by then. Restored once.
    struct HostInput {
        std::weak_ptr<ui::View> host;
        void restore();
    };

    std::weak_ptr<ExpressionShareDelegate> m_delegate;
    std::string m_shareId;
    std::int32_t m_shareIndex = 0;
    std::vector<std::shared_ptr<ShareButton>> m_shareButtons;
    std::string m_imagePath;
    std::shared_ptr<ui::ImageView> m_imageView;

    std::shared_ptr<HostInput> m_hostInput = std::make_shared<HostInput>();
    bool m_closing = false;
};
