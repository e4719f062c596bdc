#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"
#include "tests/fixtures/ui/TestWindow.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using gfx::Rect;

namespace {

// Lays its only subview out to fill its bounds, and logs each pass.
class FillingView : public ui::View {
public:
    FillingView(std::vector<std::string>& passes, std::string name)
        : m_passes(passes), m_name(std::move(name)) {}
    void layoutSubviews() override {
        m_passes.push_back(m_name);
        for (auto& subview : subviews())
            subview->setFrame(bounds());
    }

private:
    std::vector<std::string>& m_passes;
    std::string m_name;
};

} // namespace

class LayoutTest : public testing_support::UITestEnvironment {
protected:
    LayoutTest() {
        outer->addSubview(inner);
        advance(0);
        passes.clear();
    }

    std::vector<std::string> passes;
    std::shared_ptr<FillingView> outer = std::make_shared<FillingView>(passes, "outer");
    std::shared_ptr<FillingView> inner = std::make_shared<FillingView>(passes, "inner");
};

TEST_F(LayoutTest, AResizeIsLaidOutOnceOnTheNextTurnTopDown) {
    inner->setNeedsLayout();
    outer->setFrame({0, 0, 200, 100});
    outer->setFrame({0, 0, 300, 100});
    EXPECT_TRUE(passes.empty()); // not inside the call
    EXPECT_TRUE(outer->needsLayout());

    advance(0);
    EXPECT_EQ(passes, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(inner->frame(), (Rect{0, 0, 300, 100}));
    EXPECT_FALSE(outer->needsLayout());
    EXPECT_FALSE(inner->needsLayout());

    passes.clear();
    outer->setCenter({500, 500}); // moving is no reason to lay out
    advance(0);
    EXPECT_TRUE(passes.empty());
}

TEST_F(LayoutTest, LayoutIfNeededRunsAtOnceAndOnlyOnMarkedViews) {
    outer->setNeedsLayout();
    outer->layoutIfNeeded();
    EXPECT_EQ(passes, (std::vector<std::string>{"outer"})); // inner's size did not change
    outer->layoutIfNeeded();
    EXPECT_EQ(passes.size(), 1u);
    advance(0); // the pass already happened
    EXPECT_EQ(passes.size(), 1u);
}

TEST_F(LayoutTest, SubviewsAddedAreLaidOut) {
    auto another = std::make_shared<FillingView>(passes, "another");
    outer->addSubview(another);
    advance(0);
    EXPECT_EQ(passes, (std::vector<std::string>{"outer", "another"}));
}

namespace {

// Notes each layout in a shared journal, as "layout" entries between the turn's phases.
class JournalView : public ui::View {
public:
    explicit JournalView(std::vector<std::string>& journal) : m_journal(journal) {}
    void layoutSubviews() override {
        ++layouts;
        m_journal.push_back("layout");
    }
    int layouts = 0;

private:
    std::vector<std::string>& m_journal;
};

} // namespace

TEST_F(LayoutTest, ThousandsOfViewsAskingGetOnePassAfterTheAnimationsAndBeforeDrawing) {
    std::vector<std::string> journal;
    auto window = testing_support::TestWindow::make();
    std::vector<std::shared_ptr<JournalView>> views;
    for (int group = 0; group < 40; ++group) {
        auto container = std::make_shared<JournalView>(journal);
        window->addSubview(container);
        views.push_back(container);
        for (int i = 0; i < 99; ++i) {
            auto leaf = std::make_shared<JournalView>(journal);
            container->addSubview(leaf);
            views.push_back(leaf);
        }
    }
    advance(0);
    ASSERT_EQ(views.size(), 4000u);
    for (auto& view : views)
        view->layouts = 0;
    journal.clear();

    auto& loop = core::RunLoop::main();
    loop.addTurnObserver(core::TurnPhase::Animation, [&] { journal.push_back("animation"); });
    loop.addTurnObserver(core::TurnPhase::Display, [&] { journal.push_back("display"); });
    for (auto& view : views)
        view->setNeedsLayout();
    loop.runOnce();

    // One turn: the animation tick, every view laid out once in one pass, then drawing; and
    // nothing left for a later turn.
    ASSERT_EQ(journal.size(), 4002u);
    EXPECT_EQ(journal.front(), "animation");
    EXPECT_EQ(journal.back(), "display");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "layout"), 4000);
    for (auto& view : views)
        EXPECT_EQ(view->layouts, 1);
    journal.clear();
    loop.runOnce();
    EXPECT_EQ(journal, (std::vector<std::string>{"animation", "display"}));
}

TEST_F(LayoutTest, ViewsMarkedDuringThePassAreLaidOutInItAndEndlessLayoutDoesNotHangTheTurn) {
    // Asks for layout again, for its superview and itself, each time it is laid out.
    class Restless : public ui::View {
    public:
        void layoutSubviews() override {
            ++layouts;
            if (layouts >= limit)
                return;
            superview()->setNeedsLayout();
            setNeedsLayout();
        }
        int layouts = 0;
        int limit = 0;
    };
    auto restless = std::make_shared<Restless>();
    outer->addSubview(restless);
    advance(0);
    restless->layouts = 0;
    passes.clear();

    restless->limit = 3; // settles within the pass
    restless->setNeedsLayout();
    core::RunLoop::main().runOnce();
    EXPECT_EQ(restless->layouts, 3);
    EXPECT_EQ(passes, (std::vector<std::string>{"outer", "outer"})); // top down each time

    restless->limit = 1000000; // never settles: the turn ends all the same
    restless->setNeedsLayout();
    core::RunLoop::main().runOnce();
    int firstTurn = restless->layouts;
    EXPECT_GT(firstTurn, 3);
    EXPECT_LT(firstTurn, 100);
    core::RunLoop::main().runOnce(); // and it goes on in the next one
    EXPECT_GT(restless->layouts, firstTurn);
}

TEST_F(LayoutTest, AMarkedSubtreeTakenOutOfItsTreeIsLaidOutOnItsOwn) {
    auto leaf = std::make_shared<FillingView>(passes, "leaf");
    inner->addSubview(leaf);
    advance(0);
    passes.clear();
    leaf->setNeedsLayout();
    inner->removeFromSuperview();
    advance(0);
    EXPECT_EQ(passes, (std::vector<std::string>{"outer", "leaf"}));
}
