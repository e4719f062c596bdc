/*
 * Checks the View tree. Subviews are kept back to front and owned by their superview, while the
 * link upward is weak. A view that already has a superview is moved, not duplicated, when added
 * elsewhere, and cycles and views outside a std::shared_ptr are refused by a failed check. Tag
 * search is depth-first, and window hooks reach the whole moved subtree; HookView logs each hook
 * as a string so a test can compare the exact order of calls.
 */
#include "platform/ui/View.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using testing_support::TestWindow;
using ui::View;

namespace {

// Records the tree hooks in the order they arrive.
class HookView : public View {
public:
    // Holds a reference to the test's vector, so the vector must outlive the view; the name tells
    // the recorded lines apart.
    explicit HookView(std::vector<std::string>& events, std::string name)
        : m_events(events), m_name(std::move(name)) {}
    void willMoveToSuperview(View* to) override {
        m_events.push_back(m_name + " willSuper " + (to ? "set" : "none"));
    }
    void didMoveToSuperview() override { m_events.push_back(m_name + " didSuper"); }
    void willMoveToWindow(View* to) override {
        m_events.push_back(m_name + " willWindow " + (to ? "set" : "none"));
    }
    // Reads window() inside the hook, so each line shows whether the membership change has already
    // taken effect.
    void didMoveToWindow() override {
        m_events.push_back(m_name + " didWindow " + (window() ? "in" : "out"));
    }

private:
    std::vector<std::string>& m_events;
    std::string m_name;
};

// Gives the raw pointers of the subviews in list order, back first, so lists can be compared
// without touching ownership.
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

    // Adding a view that is already a subview takes it out and appends it, so it becomes the front
    // one and is never listed twice.
    parent->addSubview(c); // already here: moves to the top
    EXPECT_EQ(order(*parent), (std::vector<View*>{a.get(), b.get(), c.get()}));

    // c is taken out first, leaving a, b, and is then put directly below a.
    parent->insertSubviewBelow(c, *a);
    EXPECT_EQ(order(*parent), (std::vector<View*>{c.get(), a.get(), b.get()}));
    parent->insertSubviewAbove(c, *a);
    EXPECT_EQ(order(*parent), (std::vector<View*>{a.get(), c.get(), b.get()}));
    // a is taken out first, leaving c, b, and is then placed directly above b, at the end.
    parent->insertSubviewAbove(a, *b); // moving forward past the sibling
    EXPECT_EQ(order(*parent), (std::vector<View*>{c.get(), b.get(), a.get()}));

    parent->sendSubviewToBack(*a);
    EXPECT_EQ(order(*parent), (std::vector<View*>{a.get(), c.get(), b.get()}));
    parent->bringSubviewToFront(*a);
    EXPECT_EQ(order(*parent), (std::vector<View*>{c.get(), b.get(), a.get()}));
    // An index past the end, here 99 with two other subviews, appends b after c and a.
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

    // A failed check: the process ends in debug and test builds; a release build refuses.
    const char* message = "check failed: a view cannot become its own ancestor";
    EXPECT_DEBUG_DEATH(parent->addSubview(parent), message);
    // b sits under a, which sits under parent, so putting parent under b would close a loop.
    EXPECT_DEBUG_DEATH(b->addSubview(parent), message);
    EXPECT_DEBUG_DEATH(a->insertSubview(parent, 0), message);

    // In a debug build the dying calls ran in a child process; in a release build they ran here
    // and must have been refused, so either way the tree is unchanged.
    EXPECT_EQ(parent->superview(), nullptr);
    EXPECT_EQ(order(*b), std::vector<View*>{});
    EXPECT_EQ(order(*a), std::vector<View*>{b.get()});
}

// Passing an element of a view's own subviews() (or another view's): the list changes under the
// reference while the view is moved.
TEST_F(ViewTreeTest, AViewPassedStraightFromASubviewsListMovesIntact) {
    using Parent = std::shared_ptr<View>;
    // Each case moves one of three subviews tagged 1, 2 and 3 by passing a reference taken
    // straight from a subviews() list, and gives the tag order expected in `from` and `to`
    // afterwards.
    struct Case {
        const char* name;
        std::function<void(const Parent& from, const Parent& to)> move;
        std::vector<int> from; // the tags of `from`'s subviews afterwards
        std::vector<int> to;
    };
    // For example, adding the first again takes 1 out of 1, 2, 3 and appends it, giving 2, 3, 1.
    // The argument refers into the very list being edited, so the view has to survive its own
    // removal.
    const std::vector<Case> cases{
        {"add the first again",
         [](auto& from, auto&) { from->addSubview(from->subviews()[0]); },
         {2, 3, 1},
         {}},
        {"add the last again",
         [](auto& from, auto&) { from->addSubview(from->subviews().back()); },
         {1, 2, 3},
         {}},
        {"insert the last first",
         [](auto& from, auto&) { from->insertSubview(from->subviews()[2], 0); },
         {3, 1, 2},
         {}},
        {"insert the first above the last",
         [](auto& from, auto&) { from->insertSubviewAbove(from->subviews()[0], *from->subviews()[2]); },
         {2, 3, 1},
         {}},
        {"insert the last below the first",
         [](auto& from, auto&) { from->insertSubviewBelow(from->subviews()[2], *from->subviews()[0]); },
         {3, 1, 2},
         {}},
        {"add to another view",
         [](auto& from, auto& to) { to->addSubview(from->subviews()[0]); },
         {2, 3},
         {1}},
        {"add the last to another view",
         [](auto& from, auto& to) { to->addSubview(from->subviews().back()); },
         {1, 2},
         {3}},
        {"insert into another view",
         [](auto& from, auto& to) { to->insertSubview(from->subviews()[1], 0); },
         {1, 3},
         {2}},
    };
    auto tags = [](const View& view) {
        std::vector<int> result;
        for (auto& subview : view.subviews())
            result.push_back(subview->tag());
        return result;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto from = std::make_shared<View>();
        auto to = std::make_shared<View>();
        // Only weak pointers are kept, so the test owns none of the three views, and a view
        // dropped during the move shows up as an expired pointer.
        std::vector<std::weak_ptr<View>> made;
        for (int tag : {1, 2, 3}) {
            auto view = std::make_shared<View>();
            view->setTag(tag);
            from->addSubview(view);
            made.push_back(view);
        }
        c.move(from, to);
        EXPECT_EQ(tags(*from), c.from);
        EXPECT_EQ(tags(*to), c.to);
        for (auto& weak : made) {
            auto view = weak.lock();
            ASSERT_NE(view, nullptr); // none destroyed
            auto owner = view->superview();
            ASSERT_NE(owner, nullptr);
            // In exactly one list: its superview's.
            auto count = [&](const View& v) {
                // Counts entries equal to this view's shared_ptr, which catches both a lost view
                // and a duplicated one.
                return std::count(v.subviews().begin(), v.subviews().end(), view);
            };
            EXPECT_EQ(count(*from) + count(*to), 1);
            EXPECT_EQ(count(*owner), 1);
        }
    }
}

TEST_F(ViewTreeTest, SuperviewLinkIsWeakAndSubviewsAreOwned) {
    std::weak_ptr<View> weakChild;
    {
        auto owner = std::make_shared<View>();
        auto child = std::make_shared<View>();
        weakChild = child;
        owner->addSubview(child);
        // After the reset, the only strong reference is the one in owner's subviews.
        child.reset();
        EXPECT_FALSE(weakChild.expired()); // the superview owns it
        a->addSubview(weakChild.lock());   // a now owns it; owner can go
    }
    EXPECT_EQ(weakChild.lock()->superview(), a);

    {
        auto owner = std::make_shared<View>();
        owner->addSubview(b);
    }
    // The fixture keeps b alive, and because the upward link is weak, owner's destruction leaves b
    // with no superview rather than a dangling one.
    EXPECT_EQ(b->superview(), nullptr); // the superview went away
}

TEST_F(ViewTreeTest, ViewWithTagSearchesDepthFirstIncludingItself) {
    parent->addSubview(a);
    parent->addSubview(b);
    a->addSubview(c);
    c->setTag(2);
    b->setTag(2);
    a->setTag(1);
    // The search visits a view, then each subview's subtree in order: parent, a, c, b. So c's tag
    // 2 is met before b's.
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
    // outer has no window, so inner gets only the superview hooks.
    EXPECT_EQ(events, (std::vector<std::string>{"inner willSuper set", "inner didSuper"}));
    events.clear();

    auto window = TestWindow::make();
    window->addSubview(outer);
    EXPECT_EQ(inner->window(), window);
    EXPECT_EQ(window->window(), window);
    // The order is willSuper on the moved view, willWindow down the subtree parent first,
    // didWindow in the same order, and didSuper last; a window is its own window().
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
    // Removal mirrors adding: the hooks are handed no target, and didMoveToWindow sees no window.
    EXPECT_EQ(events, (std::vector<std::string>{"outer willSuper none", "outer willWindow none",
                                                "inner willWindow none", "outer didWindow out",
                                                "inner didWindow out", "outer didSuper"}));
}

TEST_F(ViewTreeTest, AViewOutsideAStdSharedPtrTakesNoSubviews) {
    // Lives on the stack, so no std::shared_ptr holds it and it may not take subviews.
    View onStack;
    EXPECT_DEBUG_DEATH(onStack.addSubview(a),
                       "check failed: a view takes subviews only while a std::shared_ptr holds it");
    EXPECT_TRUE(onStack.subviews().empty());
    EXPECT_EQ(a->superview(), nullptr);
}

TEST_F(ViewTreeTest, TheTreeIsTouchedOnTheMainThreadOnly) {
    // Runs the work on a new thread and joins it, so the check sees a call made off the main
    // thread.
    auto offMain = [](const std::function<void()>& work) {
        std::thread worker(work);
        worker.join();
    };
    EXPECT_DEBUG_DEATH(offMain([&] { parent->addSubview(a); }),
                       "check failed: views are used on the main thread only");
    EXPECT_DEBUG_DEATH(offMain([&] { a->setNeedsLayout(); }),
                       "check failed: views are used on the main thread only");
}
