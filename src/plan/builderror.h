#pragma once

#include "plan/solverdistances.h"
#include "plan/planpoint.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace plan {

// One measured pair against the built plan.
struct MeasurementCheck {
    int i = 0; // i < j
    int j = 0;
    double measured = 0; // cm
    double built = 0;    // cm, between the built corners
    double error = 0;    // per cent of the measured length
};

// A node of the measurement tree: the corner pair it stands for.
struct TreeNodePair {
    int i = 0;
    int j = 0;
};

struct BuildErrorInput {
    DistanceMatrix distMatrix;
    std::vector<PlanPoint> corners; // the built corners; their count is the corner count
    int errorMode = 0;              // 0 mean, else maximum
    double maxBuildError = 1.0;     // per cent
    int decimalDigits = 1;
    QString captionText;            // MsgText slot 16 "Construction Error:"
    std::vector<TreeNodePair> treeNodes; // in node index order
};

struct BuildErrorResult {
    std::vector<MeasurementCheck> checks; // every measured pair, in row order
    double sum = 0;                       // of the errors, per cent
    double largest = 0;
    int countAbove = 0;                   // pairs off by more than 0.01 %
    double value = 0;                     // the reported error: deltaform
    QString caption;                      // LabelPogr
    bool drawOnPlan = false;              // the caption goes on the plan picture
    bool planTextRed = false;             // ... in red: the error is 1 % or more
    bool captionRed = false;              // the error exceeds the allowed one
    std::vector<std::optional<QString>> treeTexts; // per node; none: the node keeps its text
    std::vector<QString> problems;        // damaged input, for LabelErr
};

// Compares every measured distance with the built plan and words the result for the caption,
// the plan picture and the measurement tree.
BuildErrorResult CheckBuildError(const BuildErrorInput &input);

// The same check, kept while the next one is asked of the same input: an edit of an addition
// builds the same corners from the same distances. The input is kept, not copied.
std::shared_ptr<const BuildErrorResult> KeptBuildErrorCheck(BuildErrorInput &&input);

// The problems of a build as LabelErr shows them: the first few, then "…". Five hundred cut-outs
// beyond the walls filled the page with their sentences and left the plan a strip.
constexpr int ProblemsShown = 5;
QString ProblemsText(const QStringList &problems);

} // namespace plan
