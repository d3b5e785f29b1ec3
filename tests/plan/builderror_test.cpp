/*
 * Checks how far a built plan departs from its measured lengths, by feeding small hand-computed
 * figures to plan::CheckBuildError and comparing the numbers, colours and padded texts. The
 * percentage is (built - measured) / measured * 100, so a side built too long is positive.
 * Rectangle() varies only the measured length of AB, which leaves that side as the one source of
 * error. The last test expects plan::KeptBuildErrorCheck to agree with a direct check after a
 * change to its input.
 */
#include "plan/builderror.h"

#include <gtest/gtest.h>

#include <tuple>

using plan::BuildErrorInput;
using plan::DistanceMatrix;

namespace {

DistanceMatrix Matrix(int n, const std::vector<std::tuple<int, int, double>> &pairs)
{
    // A zero stands for a pair that was not measured, so pairs left out of the list need no entry.
    DistanceMatrix d(n + 1, std::vector<double>(n + 1, 0.0));
    for (const auto &[i, j, v] : pairs)
        d[i][j] = d[j][i] = v;
    return d;
}

// A rectangle built 303 x 400.
BuildErrorInput Rectangle(double measuredAB)
{
    BuildErrorInput input;
    input.corners = {{0, 0}, {0, 303}, {400, 303}, {400, 0}};
    input.distMatrix = Matrix(4, {{0, 1, measuredAB}, {1, 2, 400}, {2, 3, 303}, {3, 0, 400}});
    input.captionText = QStringLiteral("Construction Error:");
    input.treeNodes = {{0, 1}, {1, 2}, {0, 2}, {7, 9}};
    return input;
}

TEST(BuildError, SideOnePercentLongShowsInCaptionAndTree)
{
    const plan::BuildErrorResult r = plan::CheckBuildError(Rectangle(300));
    // AB is measured 300 and built 303, and 3 / 300 is 1 %. The other three sides match, so one
    // pair counts.
    EXPECT_EQ(r.countAbove, 1);
    EXPECT_DOUBLE_EQ(r.value, 1.0);
    EXPECT_EQ(r.caption, "Construction Error:1.0 %");
    EXPECT_TRUE(r.drawOnPlan);
    EXPECT_TRUE(r.planTextRed);  // 1 % is not below the fixed 1.0
    EXPECT_FALSE(r.captionRed);  // nor above the allowed 1.0
    ASSERT_EQ(r.treeTexts.size(), 4u);
    EXPECT_EQ(r.treeTexts[0], "AB:300.0=> 303.0 [+1.0 %]" + QString(13, ' '));
    EXPECT_EQ(r.treeTexts[1], "BC:400.0" + QString(44, ' '));
    EXPECT_FALSE(r.treeTexts[2].has_value()); // the diagonal was not measured
    EXPECT_FALSE(r.treeTexts[3].has_value()); // no such corners
}

TEST(BuildError, SideBuiltShorterShowsMinus)
{
    const plan::BuildErrorResult r = plan::CheckBuildError(Rectangle(306));
    // -3 / 306 is -0.98 %, shown as -1.0 but still below the fixed 1.0, so the plan text is not
    // red. The padding is one space longer than after a plus, though both texts have 25
    // characters: it does not follow the character count.
    EXPECT_EQ(r.treeTexts[0], "AB:306.0=> 303.0 [-1.0 %]" + QString(14, ' '));
    EXPECT_TRUE(r.planTextRed == false);
}

TEST(BuildError, ExactPlanShowsZero)
{
    const plan::BuildErrorResult r = plan::CheckBuildError(Rectangle(303.009));
    // 0.009 / 303.009 is about 0.003 %, too small to count. With no pair counted the value is 0
    // and the caption takes another form, with a space and no decimals.
    EXPECT_EQ(r.countAbove, 0);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.caption, "Construction Error: 0 %");
    EXPECT_FALSE(r.drawOnPlan);
    EXPECT_EQ(r.treeTexts[0], "AB:303.0" + QString(44, ' ')); // 0.009 cm off is not shown
}

TEST(BuildError, MeanDividesBySignificantPairsOnly)
{
    // corner 0 and twelve corners 100 cm away, measured a little shorter
    BuildErrorInput input;
    input.captionText = QStringLiteral("E:");
    input.corners.push_back({0, 0});
    std::vector<std::tuple<int, int, double>> pairs;
    for (int k = 1; k <= 12; ++k) {
        input.corners.push_back({100, 0});
        const double error = k <= 2 ? 0.5 : 0.005;
        // The built length is 100, so measuring 100 / (1 + e / 100) gives an error of e percent:
        // 0.5 for the first two corners, 0.005 for the other ten.
        pairs.emplace_back(0, k, 100 / (1 + error / 100));
    }
    input.distMatrix = Matrix(13, pairs);
    input.decimalDigits = 3;
    plan::BuildErrorResult r = plan::CheckBuildError(input);
    EXPECT_EQ(r.countAbove, 2);
    // All twelve errors enter the sum but only the two that count divide it: (2 * 0.5 + 10 *
    // 0.005) / 2 = 0.525.
    EXPECT_NEAR(r.value, 0.525, 1e-9);
    EXPECT_EQ(r.caption, "E:0.525 %");
    EXPECT_FALSE(r.planTextRed);

    // Mode 1 takes the largest error, 0.5, in place of the mean.
    input.errorMode = 1;
    input.maxBuildError = 0.4;
    r = plan::CheckBuildError(input);
    EXPECT_NEAR(r.value, 0.5, 1e-9);
    EXPECT_TRUE(r.captionRed);
}

} // namespace

namespace {

// Each input that words the check, changed alone after the same check was kept: the kept check
// answers only the same input, and every other input is checked afresh.
TEST(BuildError, AKeptCheckAnswersOnlyTheSameInput)
{
    using Change = void (*)(BuildErrorInput &);
    const std::pair<const char *, Change> changes[] = {
        {"nothing", [](BuildErrorInput &) {}},
        {"a corner", [](BuildErrorInput &in) { in.corners[2].x = 401; }},
        {"a distance", [](BuildErrorInput &in) { in.distMatrix[1][2] = in.distMatrix[2][1] = 399; }},
        {"one side of a distance", [](BuildErrorInput &in) { in.distMatrix[2][1] = 0; }},
        {"a shorter row", [](BuildErrorInput &in) { in.distMatrix[3].resize(2); }},
        {"the error mode", [](BuildErrorInput &in) { in.errorMode = 1; }},
        {"the allowed error", [](BuildErrorInput &in) { in.maxBuildError = 0.5; }},
        {"the decimals", [](BuildErrorInput &in) { in.decimalDigits = 2; }},
        {"the caption", [](BuildErrorInput &in) { in.captionText = QStringLiteral("Fehler:"); }},
        {"a node", [](BuildErrorInput &in) { in.treeNodes[2] = {2, 3}; }},
        // the texts of the last check are written over: none of them may be left behind
        {"a measured node unmeasured",
         [](BuildErrorInput &in) { in.distMatrix[0][1] = in.distMatrix[1][0] = 0; }},
        {"fewer nodes", [](BuildErrorInput &in) { in.treeNodes.resize(1); }},
        {"more nodes", [](BuildErrorInput &in) { in.treeNodes.push_back({2, 3}); }},
    };
    const auto same = [](const plan::BuildErrorResult &a, const plan::BuildErrorResult &b) {
        return a.value == b.value && a.caption == b.caption && a.drawOnPlan == b.drawOnPlan &&
               a.planTextRed == b.planTextRed && a.captionRed == b.captionRed &&
               a.treeTexts == b.treeTexts && a.problems == b.problems &&
               a.checks.size() == b.checks.size();
    };
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        // The unchanged rectangle is kept first in every round, so each change is judged against
        // the same start and not against the change before it.
        ASSERT_TRUE(same(*plan::KeptBuildErrorCheck(Rectangle(300)),
                         plan::CheckBuildError(Rectangle(300))));
        BuildErrorInput changed = Rectangle(300);
        change(changed);
        // The direct check has to run first, since changed is moved from on the next line.
        const plan::BuildErrorResult fresh = plan::CheckBuildError(changed);
        EXPECT_TRUE(same(*plan::KeptBuildErrorCheck(std::move(changed)), fresh));
    }
}

} // namespace
