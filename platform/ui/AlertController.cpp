/*
 * Builds an alert or action sheet as a view tree in loadView, and turns a button tap into a
 * dismissal followed by the action's handler. loadView orders the actions with cancel ones last,
 * fills a box with texts and buttons, and records each button with its action in m_buttons. Taps
 * and Escape look the action up there. m_actionChosen lets the first tap through and blocks the
 * rest; viewWillAppear clears it for the next showing.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double alertWidth = 270;
constexpr double alertButtonHeight = 44;
constexpr double sheetMargin = 10;
constexpr double sheetButtonHeight = 57;
constexpr double sheetGap = 8;
constexpr double textPadding = 16;
constexpr double cornerRadius = 13;
constexpr double dimming = 0.4;

// Destructive actions get their own title colour; default and cancel actions share the other.
gfx::Color buttonTitleColor(AlertActionStyle style) {
    return style == AlertActionStyle::Destructive ? gfx::Color::rgb255(255, 59, 48)
                                                  : gfx::Color::rgb255(0, 122, 255);
}

std::shared_ptr<View> makeBox(gfx::Rect frame) {
    auto box = std::make_shared<View>(frame);
    box->setBackgroundColor(gfx::Color::white(0.97));
    box->layer().setCornerRadius(cornerRadius);
    // Clipping to the rounded corners keeps the buttons' backgrounds inside the box's curve.
    box->setClipsToBounds(true);
    return box;
}

std::shared_ptr<View> makeSeparator(gfx::Rect frame) {
    auto line = std::make_shared<View>(frame);
    line->setBackgroundColor(gfx::Color::black().withAlpha(0.2));
    // The hairline takes no touches, so a tap on it falls through to what is behind it.
    line->setUserInteractionEnabled(false);
    return line;
}

// Adds a centred, wrapping label at y and answers the y below it.
double addText(View& box, const std::optional<std::string>& text, Font font, double y) {
    // Absent or empty text adds no label and leaves y as it was, so a missing title takes no
    // space.
    if (!text || text->empty())
        return y;
    double width = box.bounds().width() - 2 * textPadding;
    auto label = std::make_shared<Label>();
    label->setText(*text);
    label->setFont(std::move(font));
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::Center);
    // The very tall bound together with unlimited lines lets the label's height follow its wrapped
    // text.
    gfx::Size size = label->sizeThatFits({width, 10000});
    label->setFrame({textPadding, y, width, size.height});
    box.addSubview(label);
    return y + size.height + 4;
}

} // namespace

std::shared_ptr<AlertController> AlertController::alertControllerWithTitle_message_preferredStyle(
    std::optional<std::string> title, std::optional<std::string> message, AlertControllerStyle style) {
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message,
                                 AlertControllerStyle style)
    : m_message(std::move(message)), m_preferredStyle(style) {
    setTitle(std::move(title));
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
    if (action)
        m_actions.push_back(std::move(action));
}

std::vector<std::shared_ptr<AlertAction>> AlertController::orderedActions() const {
    // Works on a copy so that actions() keeps the order in which actions were added.
    auto ordered = m_actions;
    // The stable partition keeps relative order within each group. For example, added [Cancel, OK,
    // Delete] shows as [OK, Delete, Cancel].
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const auto& action) { return action->style() != AlertActionStyle::Cancel; });
    return ordered;
}

void AlertController::loadView() {
    // The buttons need the controller as a shared target, so the controller must already be owned
    // by a shared_ptr, as the factory's make_shared provides.
    auto self = std::static_pointer_cast<AlertController>(shared_from_this());
    gfx::Rect bounds = Screen::main().bounds();
    auto root = std::make_shared<View>(bounds);
    root->setBackgroundColor(gfx::Color::black().withAlpha(dimming));
    bool sheet = m_preferredStyle == AlertControllerStyle::ActionSheet;
    // A sheet spans the screen less both margins (a 375-wide screen gives 355); an alert is always
    // 270 wide.
    double boxWidth = sheet ? bounds.width() - 2 * sheetMargin : alertWidth;
    double buttonHeight = sheet ? sheetButtonHeight : alertButtonHeight;

    auto makeButton = [&](const std::shared_ptr<AlertAction>& action, View& box, double y) {
        // A hairline parts each button from what is above it, as on the phone.
        if (y > 0) {
            // One device pixel: at scale 2 the line is 0.5 high, placed just above the button's
            // top.
            double line = 1 / Screen::main().scale();
            box.addSubview(makeSeparator({0, y - line, boxWidth, line}));
        }
        auto button = std::make_shared<Button>(gfx::Rect{0, y, boxWidth, buttonHeight});
        button->setTitle(action->title(), ControlState::Normal);
        button->setTitleColor(buttonTitleColor(action->style()), ControlState::Normal);
        if (action->style() == AlertActionStyle::Cancel)
            button->titleLabel()->setFont(Font::boldSystemFont(Button::defaultFontSize + 2));
        button->addTarget(self, &AlertController::onActionButtonClicked, ControlEvents::TouchUpInside);
        box.addSubview(button);
        m_buttons.emplace_back(button, action);
    };

    auto ordered = orderedActions();
    std::shared_ptr<AlertAction> separateCancel;
    // Only a sheet splits off a cancel action, and only the last one in order; any earlier cancel
    // actions stay in the main box.
    if (sheet && !ordered.empty() && ordered.back()->style() == AlertActionStyle::Cancel) {
        separateCancel = ordered.back();
        ordered.pop_back();
    }

    // The main box: texts, then the buttons.
    auto box = makeBox({0, 0, boxWidth, 0});
    double y = textPadding;
    y = addText(*box, title(), Font::boldSystemFont(sheet ? 13 : 17), y);
    y = addText(*box, m_message, Font::systemFont(13), y);
    // If any text was added, bottom padding brings the net gap to 16; with no text, y goes back to
    // 0 so the buttons start at the top. For example, a 20-high title gives 16+20+4=40, then 52.
    y = y > textPadding ? y + textPadding - 4 : 0;
    for (auto& action : ordered) {
        makeButton(action, *box, y);
        y += buttonHeight;
    }
    // The box height is the final y, which is 0 with no texts and no buttons.
    box->setBounds({0, 0, boxWidth, y});
    root->addSubview(box);

    if (!sheet) {
        box->setCenter(bounds.center());
    } else {
        // A sheet stacks upward from the bottom margin. On a 667-high screen the cancel box spans
        // 600 to 657, and the main box ends at 592.
        double bottom = bounds.height() - sheetMargin;
        if (separateCancel) {
            auto cancelBox = makeBox({sheetMargin, bottom - buttonHeight, boxWidth, buttonHeight});
            makeButton(separateCancel, *cancelBox, 0);
            root->addSubview(cancelBox);
            bottom -= buttonHeight + sheetGap;
        }
        box->setFrame({sheetMargin, bottom - y, boxWidth, y});
        // An action sheet of nothing but a cancel action shows no empty box.
        box->setHidden(y == 0);
    }
    setView(root);
}

void AlertController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Clearing the flag lets an alert that is shown again take a tap.
    m_actionChosen = false;
    view()->setUserInteractionEnabled(true);
}

bool AlertController::accessibilityPerformEscape() {
    // Only recorded buttons are searched, so before loadView nothing matches. Escape is reported
    // as handled either way.
    auto cancel = std::find_if(m_buttons.begin(), m_buttons.end(), [](const auto& entry) {
        return entry.second->style() == AlertActionStyle::Cancel;
    });
    if (cancel != m_buttons.end())
        onActionButtonClicked(*cancel->first);
    return true;
}

void AlertController::onActionButtonClicked(Control& sender) {
    // Second taps are ignored, and so are senders that are not this alert's buttons.
    if (m_actionChosen)
        return;
    auto it = std::find_if(m_buttons.begin(), m_buttons.end(),
                           [&](const auto& entry) { return entry.first.get() == &sender; });
    if (it == m_buttons.end())
        return;
    m_actionChosen = true;
    view()->setUserInteractionEnabled(false);
    // The completion holds its own reference to the action until the handler runs.
    auto action = it->second;
    dismissViewControllerAnimated_completion(true, [action] { action->perform(); });
}

} // namespace ui
