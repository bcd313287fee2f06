// Labels that share one size: every member reads at the smallest size any member needs, a
// member's new size replaces its old one, and a member that leaves no longer holds the others
// down.
#include <gtest/gtest.h>

#include "engine/ui/UIText.h"

namespace {

TEST(TextFitGroupTest, MembersReadAtTheSmallestSizeAnyOfThemNeeds) {
    engine::UITextFitGroup row;
    engine::UIText view, menu, revive;
    EXPECT_EQ(row.Fit(&menu, 30), 30) << "alone, a label keeps its own size";
    EXPECT_EQ(row.Fit(&view, 22), 22) << "the long caption needs less";
    EXPECT_EQ(row.Fit(&menu, 30), 22) << "and the short one follows it";
    EXPECT_EQ(row.Fit(&revive, 26), 22);
    EXPECT_EQ(row.Fit(&view, 28), 26) << "a member's new size replaces its old one";
    row.Leave(&revive);
    EXPECT_EQ(row.Fit(&menu, 30), 28);
    row.Leave(&view);
    row.Leave(&view);  // leaving twice is harmless
    EXPECT_EQ(row.Fit(&menu, 30), 30);
}

}  // namespace
