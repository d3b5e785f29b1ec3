#include "plan/builderror.h"

#include "outline/cornername.h"
#include "plan/corners.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace plan {

namespace {

constexpr double CountedAbove = 0.01; // per cent: smaller errors are rounding, not mistakes
constexpr double ShownAbove = 0.01;   // cm: a node shows its built length beyond this
constexpr double PlanTextRedFrom = 1.0; // per cent, fixed whatever the allowed error

bool SameInput(const BuildErrorInput &a, const BuildErrorInput &b)
{
    const auto sameNode = [](const TreeNodePair &x, const TreeNodePair &y) {
        return x.i == y.i && x.j == y.j;
    };
    return a.errorMode == b.errorMode && a.maxBuildError == b.maxBuildError
        && a.decimalDigits == b.decimalDigits && a.captionText == b.captionText
        && a.corners == b.corners
        && std::equal(a.treeNodes.begin(), a.treeNodes.end(), b.treeNodes.begin(),
                      b.treeNodes.end(), sameNode)
        && SameDistances(a.distMatrix, b.distMatrix);
}

// The check, its tree texts written over those given: those of a result nobody holds any more.
BuildErrorResult Check(const BuildErrorInput &input, std::vector<std::optional<QString>> texts)
{
    BuildErrorResult result;
    const int n = static_cast<int>(input.corners.size());
    const std::shared_ptr<const SolverDistances> read =
        SharedSolverDistances(input.distMatrix, n, result.problems);
    const SolverDistances &measurements = *read;
    const auto corner = [&](int k) { return input.corners[static_cast<std::size_t>(k)]; };
    for (const MeasuredPair &pair : measurements.pairs) {
        const double built = Distance(corner(pair.i), corner(pair.j));
        const double error = std::abs(built - pair.length) * 100 / pair.length;
        result.checks.push_back({pair.i, pair.j, pair.length, built, error});
        result.sum += error;
        if (error > result.largest)
            result.largest = error;
        if (error > CountedAbove)
            ++result.countAbove;
    }
    if (result.countAbove == 0) {
        result.value = 0;
        result.caption = input.captionText + QStringLiteral(" 0 %");
    } else {
        // the mean divides the sum over all pairs by the pairs that count
        result.value = input.errorMode != 0 ? result.largest : result.sum / result.countAbove;
        result.caption = input.captionText + FixedText(result.value, input.decimalDigits)
            + QStringLiteral(" %");
        result.drawOnPlan = true;
        result.planTextRed = !(result.value < PlanTextRedFrom);
        result.captionRed = result.value > input.maxBuildError;
    }
    const int digits = input.decimalDigits;
    texts.resize(input.treeNodes.size()); // 20,000 nodes at 200 corners, each written below
    for (std::size_t k = 0; k < input.treeNodes.size(); ++k) {
        const TreeNodePair &node = input.treeNodes[k];
        if (node.i < 0 || node.j < 0 || node.i >= n || node.j >= n
            || !(measurements.At(node.i, node.j) > 0)) {
            texts[k].reset();
            continue;
        }
        const double measured = measurements.At(node.i, node.j);
        const double built = Distance(corner(node.i), corner(node.j));
        const double d = measured - built;
        const std::string name = outline::PairName(node.i, node.j);
        const QString measuredText = FixedText(measured, digits);
        // written into one string of its final size: the pieces added one by one grew it four
        // times, for 600 nodes a build at 200 corners
        QString text;
        text.reserve(static_cast<qsizetype>(name.size()) + measuredText.size() + 64);
        text += QLatin1StringView(name.data(), static_cast<qsizetype>(name.size()));
        text += QLatin1Char(':');
        text += measuredText;
        if (std::abs(d) > ShownAbove) {
            const QString percent = FixedText(-d * 100 / measured, digits);
            text += QLatin1StringView("=> ");
            text += FixedText(built, digits);
            text += QLatin1StringView(d > 0 ? " [" : " [+");
            text += percent;
            text += QLatin1StringView(" %]");
            text.resize(text.size() + (d > 0 ? 14 : 13), QLatin1Char(' '));
        } else {
            text.resize(text.size() + 44, QLatin1Char(' '));
        }
        texts[k] = std::move(text);
    }
    result.treeTexts = std::move(texts);
    return result;
}

} // namespace

std::shared_ptr<const BuildErrorResult> KeptBuildErrorCheck(BuildErrorInput &&input)
{
    struct Kept {
        BuildErrorInput input;
        std::shared_ptr<BuildErrorResult> result; // handed out read only
    };
    thread_local Kept last;
    if (!last.result || !SameInput(last.input, input)) {
        // the last check's tree texts, 20,000 at 200 corners, written over when the window has
        // let them go: made whole and dropped whole at every build before
        std::vector<std::optional<QString>> spare;
        if (last.result && last.result.use_count() == 1) {
            spare = std::move(last.result->treeTexts);
            last.result.reset(); // (a check that throws leaves none kept, not one emptied)
        }
        auto result = std::make_shared<BuildErrorResult>(Check(input, std::move(spare)));
        last = {std::move(input), std::move(result)};
    }
    return last.result;
}

BuildErrorResult CheckBuildError(const BuildErrorInput &input)
{
    return Check(input, {});
}

QString ProblemsText(const QStringList &problems)
{
    QStringList shown = problems.mid(0, ProblemsShown);
    if (problems.size() > ProblemsShown)
        shown << QStringLiteral("…");
    return shown.join(QLatin1Char(' '));
}

} // namespace plan
