/*
 * Builds and swaps the views that show navigation items on the bar. Each ItemView fills the bar
 * and holds a title label or title view, plus one view per button item: the item's custom view, or
 * a Button the bar makes and tints. The bar holds at most two ItemViews, the top one and the
 * leaving one. The transition calls make the incoming view, cross-fade the pair by alpha and
 * discard the one that loses. A discarded view gives the item's own views back, and the item's
 * link to the bar is cleared once no remaining view shows that item.
 */
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextAlignment.h"

#include <algorithm>

namespace ui {

const gfx::Color NavigationBar::titleColor = gfx::Color::rgb255(51, 51, 51);
const gfx::Color NavigationBar::defaultTintColor = gfx::Color::rgb255(0, 122, 255);

namespace {

// The look of a bar button while the finger is on it.
constexpr double highlightedTintAlpha = 0.4;

} // namespace

// What the bar shows of one navigation item, filling the bar: the title label or the title view,
// and the views of the two button items. Moving between items fades one of these into another.
class NavigationBar::ItemView : public View {
public:
    // The label is made once here. refresh is what puts it into the view.
    ItemView(std::shared_ptr<NavigationItem> item, gfx::Color tint) : m_item(std::move(item)), m_tint(tint) {
        m_titleLabel = std::make_shared<Label>();
        m_titleLabel->setFont(Font::boldSystemFont(titleFontSize));
        m_titleLabel->setTextColor(titleColor);
        m_titleLabel->setTextAlignment(TextAlignment::Center);
    }

    const std::shared_ptr<NavigationItem>& item() const { return m_item; }

    // Matches by the address of the button item, not by its contents.
    std::shared_ptr<View> viewFor(const BarButtonItem& item) const {
        for (const Side* side : {&m_left, &m_right}) {
            if (side->item.get() == &item)
                return side->view;
        }
        return nullptr;
    }

    // Takes the item's current title, title view and button items.
    void refresh() {
        // Index 0 keeps the label behind the title view and the button views added later.
        if (m_titleLabel->superview().get() != this)
            insertSubview(m_titleLabel, 0);
        m_titleLabel->setText(m_item->title().value_or(""));
        const auto& titleView = m_item->titleView();
        // The title view is swapped only when the item holds a different view object.
        if (titleView != m_titleView) {
            removeIfHere(m_titleView);
            m_titleView = titleView;
            if (m_titleView)
                addSubview(m_titleView);
        }
        m_titleLabel->setHidden(m_titleView != nullptr);
        // update does nothing when the item still holds the same button item object, so that
        // item's existing view is kept.
        update(m_left, m_item->leftBarButtonItem());
        update(m_right, m_item->rightBarButtonItem());
        setNeedsLayout();
    }

    // Only buttons the bar made are retinted. Custom views keep their own colours.
    void setTint(gfx::Color tint) {
        m_tint = tint;
        for (const Side* side : {&m_left, &m_right})
            if (side->item && !side->item->customView())
                if (auto button = std::dynamic_pointer_cast<Button>(side->view))
                    applyTint(*button);
    }

    // Gives the item's own views back, so that they can show again elsewhere.
    void release() {
        // Each view is removed only while this view is still its superview. Clearing the sides
        // means a later refresh builds them afresh.
        removeIfHere(m_titleView);
        removeIfHere(m_left.view);
        removeIfHere(m_right.view);
        m_titleView = nullptr;
        m_left = {};
        m_right = {};
    }

    // Worked example: bounds are 320 by 44, the left button is 100 wide and there is no right
    // item. The button sits at x 8, so leftEdge becomes 116 and rightEdge stays 312. A title 120
    // wide wants x 100, which clamp moves to 116, clear of the button. A title 100 wide with no
    // items stays centred at x 110.
    void layoutSubviews() override {
        View::layoutSubviews();
        gfx::Rect area = bounds();
        double leftEdge = area.minX() + margin;
        double rightEdge = area.maxX() - margin;
        if (const auto& view = m_left.view) {
            gfx::Size size = sizeOf(m_left);
            view->setFrame({leftEdge, area.midY() - size.height / 2, size.width, size.height});
            leftEdge += size.width + margin;
        }
        if (const auto& view = m_right.view) {
            gfx::Size size = sizeOf(m_right);
            view->setFrame({rightEdge - size.width, area.midY() - size.height / 2, size.width, size.height});
            rightEdge -= size.width + margin;
        }
        // Centred on the bar when it fits there, else moved (and at last narrowed) to keep clear
        // of the items.
        const auto& title = m_titleView ? m_titleView : std::static_pointer_cast<View>(m_titleLabel);
        gfx::Size size = m_titleView ? m_titleView->bounds().size
                                     : gfx::Size{m_titleLabel->sizeThatFits({}).width, area.height()};
        double room = std::max(0.0, rightEdge - leftEdge);
        double width = std::min(size.width, room);
        // The max keeps the upper bound at or above leftEdge when room is 0, as std::clamp
        // requires. In that case the title lands at leftEdge with width 0.
        double x = std::clamp(area.midX() - width / 2, leftEdge, std::max(leftEdge, rightEdge - width));
        title->setFrame({x, area.midY() - size.height / 2, width, size.height});
    }

private:
    // Pairs a button item with the view shown for it: the item's custom view or a Button made
    // here.
    struct Side {
        std::shared_ptr<BarButtonItem> item;
        std::shared_ptr<View> view;
    };

    // A view that has since been added to another superview is left where it is.
    void removeIfHere(const std::shared_ptr<View>& view) {
        if (view && view->superview().get() == this)
            view->removeFromSuperview();
    }

    void update(Side& side, const std::shared_ptr<BarButtonItem>& item) {
        if (item == side.item)
            return;
        removeIfHere(side.view);
        // A null item leaves the side empty. The old view has already been removed above.
        side = {item, item ? viewForItem(item) : nullptr};
        if (side.view)
            addSubview(side.view);
    }

    std::shared_ptr<View> viewForItem(const std::shared_ptr<BarButtonItem>& item) const {
        // A custom view is shown as it is, apart from being sized to fit when either dimension is
        // zero or less.
        if (const auto& custom = item->customView()) {
            // A custom view made without a size would not show.
            if (custom->bounds().size.width <= 0 || custom->bounds().size.height <= 0)
                custom->sizeToFit();
            return custom;
        }
        auto button = std::make_shared<Button>();
        button->setTitle(item->title(), ControlState::Normal);
        button->setImage(item->image(), ControlState::Normal);
        applyTint(*button);
        button->titleLabel()->setFont(Font::systemFont(titleFontSize));
        button->setAccessibilityIdentifier(item->accessibilityIdentifier());
        // A tap that ends inside the button calls sendAction on the button item.
        button->addTarget(item, &BarButtonItem::sendAction, ControlEvents::TouchUpInside);
        return button;
    }

    void applyTint(Button& button) const {
        button.setTitleColor(m_tint, ControlState::Normal);
        // The highlighted title keeps the tint colour at alpha 0.4.
        button.setTitleColor(m_tint.withAlpha(highlightedTintAlpha), ControlState::Highlighted);
    }

    // A custom view keeps its size; a button the bar made is as wide as its content and as tall
    // as the bar, so that the whole height takes the finger.
    gfx::Size sizeOf(const Side& side) const {
        if (side.item->customView())
            return side.view->bounds().size;
        // Width comes from the button's content and height from the bar, so the full bar height
        // takes touches.
        return {side.view->sizeThatFits({}).width, bounds().height()};
    }

    std::shared_ptr<NavigationItem> m_item;
    gfx::Color m_tint;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<View> m_titleView;
    Side m_left;
    Side m_right;
};

std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
    // With no top item view, as before the first showItem or after showing null, there is no top
    // item.
    return m_topItemView ? m_topItemView->item() : nullptr;
}

std::shared_ptr<View> NavigationBar::viewForBarButtonItem(const BarButtonItem& item) const {
    // The top item view is searched first, then the leaving one.
    for (const auto* itemView : {&m_topItemView, &m_leavingItemView}) {
        if (*itemView) {
            if (auto view = (*itemView)->viewFor(item))
                return view;
        }
    }
    return nullptr;
}

void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    for (const auto* itemView : {&m_topItemView, &m_leavingItemView}) {
        if (*itemView)
            (*itemView)->setFrame(bounds());
    }
}

// The colour is stored for item views made later by makeItemView and applied now to both current
// ones.
void NavigationBar::setTintColor(gfx::Color color) {
    m_tintColor = color;
    for (const auto* itemView : {&m_topItemView, &m_leavingItemView})
        if (*itemView)
            (*itemView)->setTint(color);
}

// A null item gives no view, which leaves the bar empty. shared_from_this requires that the bar is
// owned by a shared_ptr.
std::shared_ptr<NavigationBar::ItemView> NavigationBar::makeItemView(std::shared_ptr<NavigationItem> item) {
    if (!item)
        return nullptr;
    item->m_navigationBar = std::static_pointer_cast<NavigationBar>(shared_from_this());
    auto itemView = std::make_shared<ItemView>(std::move(item), m_tintColor);
    // The frame and the superview are set before refresh, so that layout sizes the buttons to the
    // bar's height.
    itemView->setFrame(bounds());
    addSubview(itemView);
    itemView->refresh();
    return itemView;
}

void NavigationBar::discardItemView(std::shared_ptr<ItemView>& itemView) {
    if (!itemView)
        return;
    // Moving the view out of its slot leaves the slot null before the stillShown check. That check
    // then sees only the other slot, which may show the same item.
    auto gone = std::move(itemView);
    gone->release();
    gone->removeFromSuperview();
    const auto& item = gone->item();
    bool stillShown = (m_topItemView && m_topItemView->item() == item) ||
                      (m_leavingItemView && m_leavingItemView->item() == item);
    // The link is cleared only when it still points at this bar, so a link set by another bar is
    // kept.
    if (!stillShown && item->m_navigationBar.lock().get() == this)
        item->m_navigationBar.reset();
}

void NavigationBar::showItem(std::shared_ptr<NavigationItem> item) {
    // Runs without animation so that alpha and subviews change at once, even when called inside an
    // animation block.
    View::performWithoutAnimation([&] {
        discardItemView(m_leavingItemView);
        // Showing the item already on top keeps its view and only restores full alpha and touches
        // after ending any cross-fade.
        if (m_topItemView && m_topItemView->item() == item) {
            m_topItemView->setAlpha(1);
            m_topItemView->setUserInteractionEnabled(true);
            m_topItemView->refresh();
            return;
        }
        discardItemView(m_topItemView);
        m_topItemView = makeItemView(std::move(item));
    });
}

void NavigationBar::beginItemTransition(std::shared_ptr<NavigationItem> item) {
    // A move to the item already on top is no move at all, so the item is simply shown.
    if (m_topItemView && m_topItemView->item() == item) {
        showItem(std::move(item));
        return;
    }
    View::performWithoutAnimation([&] {
        // Any earlier leaving view is dropped first, so the bar never holds more than two item
        // views.
        discardItemView(m_leavingItemView);
        m_leavingItemView = std::move(m_topItemView);
        // A tap on the item going would act for a screen that is leaving.
        if (m_leavingItemView)
            m_leavingItemView->setUserInteractionEnabled(false);
        m_topItemView = makeItemView(std::move(item));
    });
}

void NavigationBar::setItemTransitionProgress(double progress) {
    // With nothing leaving there is nothing to fade against. For example, progress 0.25 with a
    // leaving view gives the top view alpha 0.25 and the leaving view 0.75.
    if (m_topItemView)
        m_topItemView->setAlpha(m_leavingItemView ? progress : 1);
    if (m_leavingItemView)
        m_leavingItemView->setAlpha(1 - progress);
}

void NavigationBar::endItemTransition(ItemTransitionEnd end) {
    View::performWithoutAnimation([&] {
        // On a cancel, the old item view returns to the top slot and the incoming one is
        // discarded. The leaving slot is then empty, and the discard below does nothing.
        if (end == ItemTransitionEnd::Cancelled && m_leavingItemView) {
            discardItemView(m_topItemView);
            m_topItemView = std::move(m_leavingItemView);
        }
        discardItemView(m_leavingItemView);
        if (m_topItemView) {
            m_topItemView->setAlpha(1);
            m_topItemView->setUserInteractionEnabled(true);
        }
    });
}

void NavigationBar::itemDidChange(const NavigationItem& item) {
    for (const auto* itemView : {&m_topItemView, &m_leavingItemView}) {
        // Every item view showing that item is refreshed, matched by address.
        if (*itemView && (*itemView)->item().get() == &item)
            (*itemView)->refresh();
    }
}

} // namespace ui
