/*
 * Builds the share panel and handles its input. initWithFrame makes the panel through a private
 * token, turns a tap on it into a dismissal, adds the three destination buttons from the
 * destinations table, makes the shared ShareManager the delegate and subscribes to the background
 * notification; showInView_imagePath then attaches the panel, adds the sticker preview and starts
 * the animation. A button tap asks the delegate at that moment whether its type is supported, and
 * either hands it the path or closes the panel and shows a not-installed alert. The host's input,
 * switched off during the appearance, comes back through the shared HostInput.
 */
#include "app/ExpressionShareView.h"

#include "app/ShareManager.h"
#include "app/StickerFile.h"
#include "app/UIImage+Scale.h"
#include "platform/core/Bundle.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Path.h"
#include "platform/core/Strings.h"
#include "platform/gfx/AnimatedImage.h"
#include "platform/gfx/Image.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <array>

namespace {

// One row of the button table: the share type, the image names for the normal and disabled states,
// and the title's localization key.
struct Destination {
    ShareType type;
    const char* image;
    const char* disabledImage;
    const char* title;
};

// The table's order is the buttons' left-to-right order: p_initContents adds them in this order
// and the layout puts index 0 on the left.
constexpr std::array<Destination, ExpressionShareView::buttonCount> destinations = {{
    {ShareTypeWeixinSession, "share_ic_wechat", "share_ic_wechat_unable", "微信"},
    {ShareTypeQQ, "share_ic_qq", "share_ic_qq_unable", "QQ"},
    {ShareTypeCopy, "share_ic_copy", "share_ic_copy_unable", "复制"},
}};

std::string localized(const char* key) {
    return core::Bundle::main().localizedString(key);
}

std::shared_ptr<gfx::Image> namedImage(const char* name) {
    return gfx::Image::named(name, ui::Screen::main().scale());
}

} // namespace

std::shared_ptr<ExpressionShareView> ExpressionShareView::initWithFrame(gfx::Rect frame) {
    // Token is private, so panels are made only here and always held by a shared_ptr, which
    // shared_from_this in p_initContents and later calls needs.
    auto panel = std::make_shared<ExpressionShareView>(Token{}, frame);
    panel->setBackgroundColor(gfx::Color::white(0, 0.8));

    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(panel, &ExpressionShareView::p_handleTapGesture);
    panel->addGestureRecognizer(tap);

    panel->p_initContents();
    // ShareManager is held weakly, so the panel does not keep it alive.
    panel->setDelegate(ShareManager::sharedInstance());

    // Tied to the panel's life: a panel that goes without ever closing leaves nothing behind.
    core::NotificationCenter::defaultCenter().addObserver(
        panel, ui::ApplicationDidEnterBackgroundNotification, nullptr,
        [](ExpressionShareView& self, const core::Notification&) { self.onEnterBackground(); });
    return panel;
}

ExpressionShareView::ExpressionShareView(Token, gfx::Rect frame) : View(frame) {}

ExpressionShareView::~ExpressionShareView() {
    // Removing by this pointer also ends the observation of a panel that was never dismissed.
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void ExpressionShareView::p_initContents() {
    // Each button targets the panel through this pointer, which works only because initWithFrame
    // already holds the panel in a shared_ptr.
    auto self = std::static_pointer_cast<ExpressionShareView>(shared_from_this());
    for (const Destination& destination : destinations) {
        // Made 70 x 90 at the origin; p_showWithAnimation later gives each its centre, and its
        // spacing assumes this 70-point width.
        auto button = std::make_shared<ShareButton>(gfx::Rect{0, 0, 70, 90});
        button->setType(destination.type);
        button->setImage(namedImage(destination.image), ui::ControlState::Normal);
        button->setImage(namedImage(destination.disabledImage), ui::ControlState::Disabled);
        // Titles are localization keys looked up in the main bundle.
        button->setTitle(localized(destination.title), ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::systemFont(18));
        button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
        button->setTitleColor(gfx::Color::white(1, 0.5), ui::ControlState::Highlighted);
        button->setTitleColor(gfx::Color::rgb255(206, 206, 206), ui::ControlState::Disabled);
        button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
        button->addTarget(self, &ExpressionShareView::onShareButtonClicked, ui::ControlEvents::TouchUpInside);
        addSubview(button);
        m_shareButtons.push_back(button);
    }
}

void ExpressionShareView::p_refreshShareButtons() {
    auto answerer = delegate();
    // With no delegate, every button is disabled.
    for (auto& button : m_shareButtons)
        button->setEnabled(answerer && answerer->shareView_isShareTypeSupport(*this, button->type()));
}

void ExpressionShareView::showInWindow(const std::shared_ptr<ui::View>& window,
                                       const std::optional<std::string>& path) {
    // Nothing is made when either is missing, so no panel and no observer exist for that tap.
    if (!path || !window)
        return;
    initWithFrame(window->bounds())->showInView_imagePath(window, *path);
}

void ExpressionShareView::showInView_imagePath(const std::shared_ptr<ui::View>& view,
                                               const std::string& path) {
    // A panel that is already in a view returns here, so the path and the preview are set only at
    // the first show.
    if (!view || superview())
        return;
    view->addSubview(shared_from_this());
    m_imagePath = path;
    p_addExpressionPreview(path);
    p_showWithAnimation();
}

void ExpressionShareView::p_addExpressionPreview(const std::string& path) {
    // Example: "a/b.GIF" has the extension "GIF", lowercased to "gif", so it is decoded as
    // animated; the kind is judged by the file name, not its content.
    bool isGif = core::Strings::lowercase(core::Path::extension(path)) == "gif";
    auto read = StickerFile::read(path);
    // A failed read goes on with empty data; read is then empty, so no undecodable note is made
    // below.
    core::Data bytes = read.value_or(core::Data());
    double scale = UIImage_Scale::properScaleWithImageData_toWidth(bytes, previewSide);

    gfx::Rect area = bounds();
    // Example: on a 320 x 568 window the preview spans x 100 to 220, and its top is at y 94, 190
    // points above the middle.
    gfx::Rect frame{area.midX() - previewSide / 2, area.midY() - 190, previewSide, previewSide};
    auto preview = std::make_shared<ui::ImageView>(frame);
    bool shown = false;
    if (isGif) {
        auto animated = gfx::AnimatedImage::withGifData(bytes);
        shown = animated != nullptr;
        preview->setAnimatedImage(std::move(animated));
    } else {
        auto still = gfx::Image::withData(bytes, scale);
        shown = still != nullptr;
        preview->setImage(std::move(still));
    }
    if (!shown && read)
        StickerFile::noteUndecodable(path, isGif);
    // The image view's default content mode stretches the sticker over the whole square.
    m_imageView = preview;
    // Starts transparent; p_showWithAnimation fades it to full over 0.2 s.
    m_imageView->setAlpha(0);
    addSubview(m_imageView);
}

void ExpressionShareView::onShareButtonClicked(ShareButton& sender) {
    // Keeps the panel and the button through whatever the delegate does with them.
    auto self = shared_from_this();
    auto button = std::static_pointer_cast<ShareButton>(sender.shared_from_this());
    auto answerer = delegate();
    // Support is asked again at the tap, not read from the button's enabled state.
    if (answerer && answerer->shareView_isShareTypeSupport(*this, button->type())) {
        answerer->shareView_shareImagePath_type(*this, m_imagePath, button->type());
        return;
    }
    // Any unsupported type closes the panel and shows an alert; every type but QQ gets the other
    // message key.
    dismiss();
    p_showAlertIfNotInstalled(button->type());
}

void ExpressionShareView::p_showAlertIfNotInstalled(ShareType type) {
    auto title = localized(type == ShareTypeQQ ? "QQ未安装提示信息" : "微信未安装提示信息");
    auto alert = ui::AlertController::alertControllerWithTitle_message_preferredStyle(
        title, std::nullopt, ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle_style_handler(localized("我知道了"),
                                                                    ui::AlertActionStyle::Default, nullptr));
    // The alert is built before this check and is dropped when there is no window; otherwise it is
    // presented on the first window's root controller.
    auto windows = ui::Application::sharedApplication().windows();
    if (windows.empty())
        return;
    if (auto root = windows.front()->rootViewController())
        root->presentViewController_animated_completion(alert, true);
}

void ExpressionShareView::p_handleTapGesture(ui::GestureRecognizer& recognizer) {
    // Only an ended tap closes the panel; other recognizer states do nothing.
    if (recognizer.state() == ui::GestureRecognizer::State::Ended)
        dismiss();
}

bool ExpressionShareView::accessibilityPerformEscape() {
    // Returning false lets escape reach what lies beneath.
    if (m_closing)
        return false;
    dismiss();
    return true;
}

void ExpressionShareView::onEnterBackground() {
    // Restored before dismissing, so the host gets its input back even when the appearance is cut
    // short here.
    m_hostInput->restore();
    dismiss();
}

void ExpressionShareView::HostInput::restore() {
    if (auto view = host.lock())
        view->setUserInteractionEnabled(true);
    // Resetting the host makes a second restore do nothing, so the veil's completion and the
    // background path can both call it.
    host.reset();
}
