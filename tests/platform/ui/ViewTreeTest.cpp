#include "platform/ui/View.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using testing_support::TestWindow;
using ui::View;

namespace {

// Records the tree hooks in the order they arrive.
class HookView : public View {
public:
    explicit HookView(std::vector<std::string>& events, std::string name)
        : m_events(events), m_name(std::move(name)) {}
    void willMoveToSuperview(View* to) override {
        m_events.push_back(m_name + " willSuper " + (to ? "set" : "none"));
    }
    void didMoveToSuperview() override { m_events.push_back(m_name + " didSuper"); }
    void willMoveToWindow(View* to) override {
        m_events.push_back(m_name + " willWindow " + (to ? "set" : "none"));
    }
    void didMoveToWindow() override {
        m_events.push_back(m_name + " didWindow " + (window() ? "in" : "out"));
    }

private:
    std::vector<std::string>& m_events;
    std::string m_name;
};

std::vector<View*> order(const View& parent) {
    std::vector<View*> result;
    for (auto& subview : parent.subviews())
        result.push_back(subview.get());
    return result;
}

} // namespace

class ViewTreeTest : public testing_support::UITestEnvironment {
protected:
    std::shared_ptr<View> parent = std::make_shared<View>();
    std::shared_ptr<View> a = std::make_shared<View>();
    std::shared_ptr<View> b = std::make_shared<View>();
    std::shared_ptr<View> c = std::make_shared<View>();
};

TEST_F(ViewTreeTest, SubviewsKeepBackToFrontOrderThroughInsertsAndMoves) {
    parent->addSubview(a);
    parent->addSubview(b);
    parent->insertSubview(c, 0);
    EXPECT_EQ(order(*parent), (std::vector<View*>{c.get(), a.get(), b.get()}));

    parent->addSubview(c); // already here: moves to the top
    EXPECT_EQ(order(*parent), (std::vector<View*>{a.get(), b.get(), c.get()}));

    parent->insertSubviewBelow(c, *a);
    EXPECT_EQ(order(*parent), (std::vector<View*>{c.get(), a.get(), b.get()}));
    parent->insertSubviewAbove(c, *a);
    EXPECT_EQ(order(*parent), (std::vector<View*>{a.get(), c.get(), b.get()}));
    parent->insertSubviewAbove(a, *b); // moving forward past the sibling
    EXPECT_EQ(order(*parent), (std::vector<View*>{c.get(), b.get(), a.get()}));

    parent->sendSubviewToBack(*a);
    EXPECT_EQ(order(*parent), (std::vector<View*>{a.get(), c.get(), b.get()}));
    parent->bringSubviewToFront(*a);
    EXPECT_EQ(order(*parent), (std::vector<View*>{c.get(), b.get(), a.get()}));
    parent->insertSubview(b, 99);
    EXPECT_EQ(order(*parent), (std::vector<View*>{c.get(), a.get(), b.get()}));

    b->removeFromSuperview();
    EXPECT_EQ(order(*parent), (std::vector<View*>{c.get(), a.get()}));
    EXPECT_EQ(b->superview(), nullptr);
    b->removeFromSuperview(); // nothing to do
}

TEST_F(ViewTreeTest, AddingToAnotherSuperviewMovesTheView) {
    auto other = std::make_shared<View>();
    parent->addSubview(a);
    other->addSubview(a);
    EXPECT_TRUE(parent->subviews().empty());
    EXPECT_EQ(a->superview(), other);
}

TEST_F(ViewTreeTest, AViewCannotBecomeItsOwnAncestor) {
    parent->addSubview(a);
    a->addSubview(b);

    parent->addSubview(parent);
    b->addSubview(parent);
    a->insertSubview(parent, 0);

    EXPECT_EQ(parent->superview(), nullptr);
    EXPECT_EQ(order(*b), std::vector<View*>{});
    EXPECT_EQ(order(*a), std::vector<View*>{b.get()});
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("View: refused: a view cannot become its own ancestor"));
}

TEST_F(ViewTreeTest, SuperviewLinkIsWeakAndSubviewsAreOwned) {
    std::weak_ptr<View> weakChild;
    {
        auto owner = std::make_shared<View>();
        auto child = std::make_shared<View>();
        weakChild = child;
        owner->addSubview(child);
        child.reset();
        EXPECT_FALSE(weakChild.expired()); // the superview owns it
        a->addSubview(weakChild.lock());   // a now owns it; owner can go
    }
    EXPECT_EQ(weakChild.lock()->superview(), a);

    {
        auto owner = std::make_shared<View>();
        owner->addSubview(b);
    }
    EXPECT_EQ(b->superview(), nullptr); // the superview went away
}

TEST_F(ViewTreeTest, ViewWithTagSearchesDepthFirstIncludingItself) {
    parent->addSubview(a);
    parent->addSubview(b);
    a->addSubview(c);
    c->setTag(2);
    b->setTag(2);
    a->setTag(1);
    EXPECT_EQ(parent->viewWithTag(2), c); // a's subtree comes before b
    EXPECT_EQ(parent->viewWithTag(1), a);
    EXPECT_EQ(c->viewWithTag(2), c);
    EXPECT_EQ(parent->viewWithTag(7), nullptr);
}

TEST_F(ViewTreeTest, WindowMembershipIsAnnouncedToTheWholeSubtree) {
    std::vector<std::string> events;
    auto outer = std::make_shared<HookView>(events, "outer");
    auto inner = std::make_shared<HookView>(events, "inner");
    outer->addSubview(inner);
    EXPECT_EQ(events, (std::vector<std::string>{"inner willSuper set", "inner didSuper"}));
    events.clear();

    auto window = TestWindow::make();
    window->addSubview(outer);
    EXPECT_EQ(inner->window(), window);
    EXPECT_EQ(window->window(), window);
    EXPECT_EQ(events,
              (std::vector<std::string>{"outer willSuper set", "outer willWindow set", "inner willWindow set",
                                        "outer didWindow in", "inner didWindow in", "outer didSuper"}));
    events.clear();

    auto container = std::make_shared<View>();
    window->addSubview(container);
    container->addSubview(outer); // same window: no window hooks
    EXPECT_EQ(events, (std::vector<std::string>{"outer willSuper set", "outer didSuper"}));
    events.clear();

    outer->removeFromSuperview();
    EXPECT_EQ(inner->window(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"outer willSuper none", "outer willWindow none",
                                                "inner willWindow none", "outer didWindow out",
                                                "inner didWindow out", "outer didSuper"}));
}

TEST_F(ViewTreeTest, AViewOutsideAStdSharedPtrTakesNoSubviews) {
    View onStack;
    onStack.addSubview(a);
    EXPECT_TRUE(onStack.subviews().empty());
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_TRUE(log.contains("View: refused: a view takes subviews only while a std::shared_ptr holds it"));
}
