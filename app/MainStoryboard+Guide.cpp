#include "app/MainStoryboard.h"
#include "app/UIColorButton.h"
#include "app/UserGuideViewController.h"
#include "platform/core/Bundle.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Page {
    const char* image;
    const char* title; // the string table's keys
    const char* text;
};

const std::array<Page, 4> pages{{
    {"guide_img_browse", "guide browse title", "guide browse text"},
    {"guide_img_send", "guide send title", "guide send text"},
    {"guide_img_copy", "guide copy title", "guide copy text"},
    {"guide_img_recent", "guide recent title", "guide recent text"},
}};

const gfx::Color guideColor = gfx::Color::rgb255(52, 54, 44);
const gfx::Color titleColor = gfx::Color::rgb255(215, 249, 78);
const gfx::Color textColor = gfx::Color::white(1, 0.8);
const gfx::Color startTitleColor = gfx::Color::rgb255(68, 68, 60);
// The room between a page's text and the start button.
constexpr double textGapAboveStart = 16;

std::shared_ptr<ui::Label> makeLabel(const char* key, ui::Font font, gfx::Color colour, int lines) {
    auto label = std::make_shared<ui::Label>();
    label->setText(core::Bundle::main().localizedString(key, ""));
    label->setFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(lines);
    return label;
}

// One page: the picture in the upper half, the title and the text below it, all above the page's
// content bottom (the start button's top, less a gap).
class GuidePageView : public ui::View {
public:
    // Builds the page's views; the page must be shared by then.
    void setUp(const Page& page) {
        m_picture = std::make_shared<ui::ImageView>();
        m_picture->setImage(gfx::Image::named(page.image, ui::Screen::main().scale()));
        m_picture->setContentMode(ui::ContentMode::ScaleAspectFit);
        m_title = makeLabel(page.title, ui::Font::boldSystemFont(22), titleColor, 1);
        m_text = makeLabel(page.text, ui::Font::systemFont(15), textColor, 2);
        addSubview(m_picture);
        addSubview(m_title);
        addSubview(m_text);
    }

    void setContentBottom(double bottom) {
        m_contentBottom = bottom;
        setNeedsLayout();
    }

    // The picture gives way where the screen is short, so that the title and a text of two lines
    // (narrow screens may wrap it) always end above the content bottom.
    void layoutSubviews() override {
        gfx::Rect area = bounds();
        // As wide as the title: the longest text stays on one line even 320 points wide.
        double width = area.width() - 40;
        double titleHeight = std::max(30.0, m_title->sizeThatFits({width, area.height()}).height);
        double textHeight = std::max(44.0, m_text->sizeThatFits({width, area.height()}).height);
        double underPicture = 28 + titleHeight + 10 + textHeight;
        double top = area.height() * 0.12;
        double bottom = std::min(m_contentBottom, area.height());
        double side =
            std::max(0.0, std::min({area.width() - 60, area.height() * 0.45, bottom - top - underPicture}));
        m_picture->setFrame({(area.width() - side) / 2, top, side, side});
        double below = top + side + 28;
        m_title->setFrame({20, below, width, titleHeight});
        m_text->setFrame({20, below + titleHeight + 10, width, textHeight});
    }

private:
    double m_contentBottom = std::numeric_limits<double>::infinity();
    std::shared_ptr<ui::ImageView> m_picture;
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::Label> m_text;
};

// The guide's view: the pages side by side in a paged scroll view, the page indicator near the
// bottom following the scrolling (and scrolling when tapped), the start button on the last page.
class GuideView : public ui::View, public ui::ScrollViewDelegate {
public:
    using View::View;

    // Builds the pages and connects the scroll view's delegate and the indicator's action; the
    // view must be shared by then.
    void setUp() {
        m_pager = std::make_shared<ui::ScrollView>();
        m_pager->setPagingEnabled(true);
        m_pager->setBounces(false);
        m_pager->setAccessibilityIdentifier("guidePages");
        addSubview(m_pager);
        for (const Page& page : pages) {
            auto pageView = std::make_shared<GuidePageView>();
            m_pager->addSubview(pageView);
            pageView->setUp(page);
            m_pages.push_back(pageView);
        }
        m_pageControl = std::make_shared<ui::PageControl>();
        m_pageControl->setNumberOfPages(pages.size());
        m_pageControl->setPageIndicatorTintColor(gfx::Color::whiteColor().withAlpha(0.3));
        m_pageControl->setCurrentPageIndicatorTintColor(titleColor);
        m_pageControl->setAccessibilityIdentifier("guidePageControl");
        addSubview(m_pageControl);

        m_startButton = std::make_shared<UIColorButton>();
        m_startButton->setTitle(core::Bundle::main().localizedString("开始体验", ""),
                                ui::ControlState::Normal);
        m_startButton->setTitleColor(startTitleColor, ui::ControlState::Normal);
        m_startButton->titleLabel()->setFont(ui::Font::boldSystemFont(18));
        m_startButton->setAccessibilityIdentifier("guideStart");
        m_pages.back()->addSubview(m_startButton);

        auto self = std::static_pointer_cast<GuideView>(shared_from_this());
        m_pager->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
        m_pageControl->addTarget(self, &GuideView::pageControlChanged, ui::ControlEvents::ValueChanged);
    }

    const std::shared_ptr<UIColorButton>& startButton() const { return m_startButton; }

    void layoutSubviews() override {
        gfx::Rect area = bounds();
        m_pager->setFrame(area);
        m_pager->setContentSize({area.width() * static_cast<double>(m_pages.size()), area.height()});
        for (std::size_t i = 0; i < m_pages.size(); ++i)
            m_pages[i]->setFrame({area.width() * static_cast<double>(i), 0, area.width(), area.height()});
        // The button is 55/414 of the screen's width tall, so its radius makes it a pill.
        double height = area.width() * 55.0 / 414.0;
        double width = std::min(area.width() * 0.55, 240.0);
        double buttonTop = area.height() - 70 - height - 20;
        m_startButton->setFrame({(area.width() - width) / 2, buttonTop, width, height});
        m_pageControl->setFrame({0, area.height() - 50, area.width(), 20});
        // Every page keeps clear of the button's place, so the pages stay alike.
        for (auto& page : m_pages)
            page->setContentBottom(buttonTop - textGapAboveStart);
    }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override {
        double width = scrollView.bounds().width();
        if (width <= 0)
            return;
        double page = std::round(scrollView.contentOffset().x / width);
        m_pageControl->setCurrentPage(static_cast<std::size_t>(std::max(0.0, page)));
    }

private:
    void pageControlChanged() {
        double width = m_pager->bounds().width();
        m_pager->setContentOffset({width * static_cast<double>(m_pageControl->currentPage()), 0}, true);
    }

    std::shared_ptr<ui::ScrollView> m_pager;
    std::vector<std::shared_ptr<GuidePageView>> m_pages;
    std::shared_ptr<ui::PageControl> m_pageControl;
    std::shared_ptr<UIColorButton> m_startButton;
};

} // namespace

void registerGuideScenes(ui::Storyboard& storyboard) {
    storyboard.registerScene("UserGuideViewController", [](ui::Storyboard&) {
        auto guide = std::make_shared<UserGuideViewController>();
        guide->setViewLoader([](ui::ViewController& owner) {
            auto& screen = static_cast<UserGuideViewController&>(owner);
            auto self = std::static_pointer_cast<UserGuideViewController>(screen.shared_from_this());
            auto view = std::make_shared<GuideView>(ui::Screen::main().bounds());
            view->setBackgroundColor(guideColor);
            view->setUp();
            view->layoutIfNeeded();
            view->startButton()->addTarget(self, &UserGuideViewController::onStartExperience,
                                           ui::ControlEvents::TouchUpInside);
            screen.setStartButton(view->startButton());
            return view;
        });
        return guide;
    });
}
