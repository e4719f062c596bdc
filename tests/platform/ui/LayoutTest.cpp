#include "platform/ui/View.h"
#include "tests/fixtures/ui/UITestEnvironment.h"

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
