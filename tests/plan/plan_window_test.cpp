// The plan rebuild driven through the real main window: orders whose scripts hold the
// measurements are loaded from the list, and the built corners, the order row, the captions, the
// measurement tree and the shown messages are read back.
#include "windowfixture.h"

#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "outline/outlinecontroller.h"
#include "plan/plancontroller.h"
#include "plan/builderror.h"
#include "plan/planpage.h"

#include "outline/script.h"
#include "outline/sidecolumns.h"
#include "plan/contourset.h"
#include "plan/plandrawing.h"
#include "platform/dataset.h"
#include "platform/commitlog.h"
#include "platform/errors.h"
#include "platform/sqlitedb.h"
#include "platform/timage.h"
#include "session/stagebits.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <sqlite3.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>

namespace {

using session::BitValue;
using session::StepBit;

struct Corner {
    double x;
    double y;
};

// The script of an outline measured on the given pairs, lengths taken from the corners and
// written with four decimals as the program writes them; `off` scales single pairs.
QString Script(const std::vector<Corner> &corners, const std::vector<std::pair<int, int>> &pairs,
               const std::map<std::pair<int, int>, double> &off = {})
{
    QString script = QString("Last=%1;").arg(corners.size());
    for (const auto &[i, j] : pairs) {
        double length = std::hypot(corners[j].x - corners[i].x, corners[j].y - corners[i].y);
        if (const auto it = off.find({i, j}); it != off.end())
            length *= it->second;
        script += QString("%1_%2=%3;").arg(i).arg(j).arg(length, 0, 'f', 4);
    }
    return script;
}

const int Entered = BitValue(StepBit::HeaderAccepted) | BitValue(StepBit::CornerCountEntered)
    | BitValue(StepBit::GeometryEntered);
const int Built = BitValue(StepBit::OutlineBuilt) | BitValue(StepBit::CalculationsAvailable);

// Clockwise with x right and y up, corner 1 straight above corner 0: as the build turns them.
const std::vector<Corner> Square = {{0, 0}, {0, 300}, {300, 300}, {300, 0}};
const std::vector<std::pair<int, int>> SquarePairs = {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {0, 2}};
const std::vector<Corner> LRoom = {{0, 0}, {0, 400}, {200, 400}, {200, 200}, {500, 200},
                                   {500, 0}};
// a fan of diagonals from A, and one more at each reflex or mirrored corner to tell its two
// possible positions apart
const std::vector<std::pair<int, int>> LRoomPairs = {
    {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 5}, {0, 2}, {0, 3}, {0, 4}, {1, 3}, {2, 4}};

class PlanWindowTest : public WindowFixture {
protected:
    // The order goes into a fresh database; the window starts and loads it from the list.
    TFormMain &StartWith(const QString &script, int steps = Entered, const QString &dKoord = {})
    {
        return StartWithOrder(script, steps, dKoord);
    }

    QString ErrorCaption() const { return Named<QLabel>(form.get(), "LabelPogr")->text(); }
    QColor ErrorCaptionColour() const
    {
        return Named<QLabel>(form.get(), "LabelPogr")->palette().color(QPalette::WindowText);
    }
    QStringList TreeTexts() const
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(Named<QTreeWidget>(form.get(), "TreeView")); *it; ++it)
            texts << (*it)->text(0);
        return texts;
    }
    // The L room built and drawn at 800 by 600: its picture and the picture's background.
    std::pair<QImage, QImage> BuiltLRoom()
    {
        StartWith(Script(LRoom, LRoomPairs, {{{0, 1}, 1.02}}));
        EXPECT_TRUE(form->Plan().State().FigureReady);
        form->TabBaseForm->Image->SetSizes(800, 600, 800, 600);
        form->Plan().ButtonReDrawClick();
        return {form->TabBaseForm->Image->Picture.copy(), form->Plan().PlanBackground().copy()};
    }
    void ExpectCorners(const std::vector<Corner> &expected) const
    {
        ASSERT_EQ(form->Plan().State().Corners.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_NEAR(form->Plan().State().Corners[k].x, expected[k].x, 1e-3) << "corner " << k;
            EXPECT_NEAR(form->Plan().State().Corners[k].y, expected[k].y, 1e-3) << "corner " << k;
        }
    }
};

struct RoomCase {
    const char *name;
    std::vector<Corner> corners;
    std::vector<std::pair<int, int>> pairs;
};

class PlanRoomTest : public PlanWindowTest, public testing::WithParamInterface<RoomCase> {};

TEST_P(PlanRoomTest, IsBuiltOnLoadingAndStoredWithItsStageBits)
{
    const RoomCase &room = GetParam();
    StartWith(Script(room.corners, room.pairs));
    ASSERT_TRUE(form->Session().Orders().OrderLocated);
    EXPECT_TRUE(form->Plan().State().FigureReady);
    ExpectCorners(room.corners);
    // stored as built, before the shift to the axes: here corner A is at the origin already
    const std::vector<outline::CornerPoint> stored =
        outline::ReadCornerCoordinates(RowValue("DKoord").toString().toStdString());
    ASSERT_EQ(stored.size(), room.corners.size());
    for (std::size_t k = 0; k < stored.size(); ++k) {
        EXPECT_NEAR(stored[k].x, room.corners[k].x, 2e-4) << "corner " << k;
        EXPECT_NEAR(stored[k].y, room.corners[k].y, 2e-4) << "corner " << k;
    }
    EXPECT_EQ(RowValue("steps").toInt(), Entered | Built);
    EXPECT_FALSE(form->Plan().State().AutoBuild);
    EXPECT_FALSE(form->Plan().State().FigureChanged);
    // the outline alone is the contour set, normalised to the axes
    ASSERT_EQ(form->Plan().State().Contours.size(), 1u);
    EXPECT_EQ(form->Plan().State().Contours[0], form->Plan().State().Corners);
    EXPECT_EQ(form->Plan().State().ContourNames, QStringList{form->Session().MsgText[61]});
    EXPECT_EQ(form->Plan().State().WorkContourCount, 1);
    EXPECT_EQ(form->Plan().State().SideTable.size(), room.corners.size());
    EXPECT_EQ(ErrorCaption(), form->Session().MsgText[16] + " 0 %");
    EXPECT_EQ(RowValue("deltaform").toDouble(), 0.0);
    EXPECT_TRUE(dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Plan, PlanRoomTest,
    testing::Values(RoomCase{"square", Square, SquarePairs},
                    RoomCase{"lShapedRoom", LRoom, LRoomPairs}),
    [](const auto &row) { return std::string(row.param.name); });

// The square stored exactly, its side AB measured a share too long: only AB is off.
struct ErrorCase {
    const char *name;
    double abShare;
    QString shown;     // the error with one decimal
    QString abNode;    // the node text of AB
    bool captionRed;   // above the allowed 1 %
    bool planTextRed;  // 1 % or more
};

class PlanErrorTest : public PlanWindowTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(PlanErrorTest, ShowsTheErrorInTheCaptionOnThePlanAndInTheTree)
{
    const ErrorCase &c = GetParam();
    StartWith(Script(Square, SquarePairs, {{{0, 1}, c.abShare}}), Entered | Built,
              "0.0000;0.0000;0.0000;300.0000;300.0000;300.0000;300.0000;0.0000;");
    ASSERT_TRUE(form->Plan().State().FigureReady);
    ExpectCorners(Square); // the stored corners, not placed again
    form->TabBaseForm->Image->SetSizes(800, 600, 800, 600);
    form->Plan().RebuildPlan();
    EXPECT_EQ(ErrorCaption(), form->Session().MsgText[16] + c.shown + " %");
    EXPECT_EQ(ErrorCaptionColour(), c.captionRed ? QColor(Qt::red) : QColor(Qt::black));
    EXPECT_NEAR(RowValue("deltaform").toDouble(), std::abs(c.abShare - 1) * 100 / c.abShare,
                1e-3);
    const QStringList nodes = TreeTexts();
    EXPECT_TRUE(nodes.contains(c.abNode)) << nodes.join('|').toStdString();
    EXPECT_TRUE(nodes.contains("BC:300.0" + QString(44, ' '))) << nodes.join('|').toStdString();
    // the bold error text in the lower left corner of the plan
    const QImage &plan = form->TabBaseForm->Image->Picture;
    bool red = false, black = false;
    for (int y = plan.height() - 15; y < plan.height(); ++y)
        for (int x = 15; x < 120; ++x) {
            const QColor pixel = plan.pixelColor(x, y);
            red = red || (pixel.red() > 200 && pixel.green() < 60);
            black = black || (pixel.red() < 60 && pixel.green() < 60 && pixel.blue() < 60);
        }
    EXPECT_EQ(red, c.planTextRed);
    EXPECT_EQ(black, !c.planTextRed);
}

INSTANTIATE_TEST_SUITE_P(
    Plan, PlanErrorTest,
    testing::Values(ErrorCase{"onePercentOff", 1.01, "1.0", "AB:303.0=> 300.0 [-1.0 %]" +
                                  QString(14, ' '), false, false},
                    ErrorCase{"twoPercentOff", 1.02, "2.0", "AB:306.0=> 300.0 [-2.0 %]" +
                                  QString(14, ' '), true, true},
                    ErrorCase{"onePercentShort", 0.99, "1.0", "AB:297.0=> 300.0 [+1.0 %]" +
                                  QString(13, ' '), true, true}),
    [](const auto &row) { return std::string(row.param.name); });

// The plan of a build is drawn on a thread of its own while the row is written, that of a
// rebuild from the stored corners right away: either is the plan drawn here layer by layer (the
// outline, a picture addition, the measurements, the error), the mouse tools' background is it
// without the measurements, and the grid it laid out is kept.
TEST_F(PlanWindowTest, ThePlanDrawnBesideTheWriteIsThePlanDrawnLayerByLayer)
{
    MakeDatabase();
    WithDatabase([](QSqlDatabase db) {
        QImage photo(100, 200, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
        platform::ExecStatement(db, "insert into nvqimage(data) values(?)", {png}); // number 1
        platform::ExecStatement(
            db, "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm) "
                "values('K1', 1, 45000, 1, ?, ?)",
            {Entered, Script(LRoom, LRoomPairs, {{{0, 1}, 1.02}})
                          + "Form1(16,2,4,0,50.0000,50.0000,0.0000,100.0000,0.5000,1);"});
    });
    Start();
    ASSERT_TRUE(form->Plan().State().FigureReady);
    form->TabBaseForm->Image->SetSizes(800, 600, 800, 600);
    const session::Settings &settings = form->Session().Settings();
    // built: "Построение"; beside: a rebuild whose write is held, with work of the caller's own
    // while the picture is drawn (as an addition's edit lays out the cut)
    struct Case {
        bool grid, built, beside;
    };
    for (const auto &[grid, built, beside] :
         {Case{false, true, false}, Case{true, true, false}, Case{true, false, false},
          Case{false, false, false}, Case{true, false, true}, Case{false, false, true}}) {
        form->Plan().ShowGrid(grid);
        const QString editStep = form->TabBaseForm->EditStep->text();
        const bool combineAnd = form->Plan().State().PlanCanvasAnd;
        QImage expected = form->TabBaseForm->Image->Picture.copy();
        QImage expectedPreview = form->Orders().Preview().copy();
        if (built) {
            form->Plan().ButtonReDrawClick();
        } else if (beside) {
            const QImage lastPicture = expected;
            const QImage lastPreview = expectedPreview;
            int runs = 0;
            platform::HeldPosts held(*form->Session().TableZakaz);
            form->Plan().RebuildPlan({}, [&] {
                ++runs;
                // the build is there, its picture not yet
                EXPECT_TRUE(form->Plan().State().FigureReady);
                EXPECT_TRUE(form->TabBaseForm->Image->Picture == lastPicture);
                EXPECT_TRUE(form->Orders().Preview() == lastPreview);
            });
            held.Write();
            EXPECT_EQ(runs, 1);
        } else {
            form->Plan().RebuildPlan();
        }
        const plan::PlanState &state = form->Plan().State();
        ASSERT_TRUE(state.FigureReady);
        ASSERT_GT(RowValue("deltaform").toDouble(), 0.0);

        plan::PlanDrawingInput input;
        input.contours = state.Contours;
        input.levelContours = state.LevelContours;
        input.corners = state.Corners;
        input.distMatrix = form->Outline().State().DistMatrix;
        input.drawScale = state.DrawScale;
        input.gridOnPlan = grid;
        input.showDimensions = settings.ShowDimensions;
        input.maxBuildError = settings.MaxBuildError;
        input.decimalDigits = settings.DecimalDigits;
        input.editStep = editStep;
        input.figureHeight = state.FigureHeight;
        input.labelsCombineAnd = combineAnd;
        const std::optional<plan::PlanGrid> laid = plan::DrawPlanOutline(expected, input);
        plan::DrawPlanPreview(expectedPreview, input.contours, state.FigureWidth,
                              state.FigureHeight);
        const std::function<void(QImage &)> pictures = form->Additions().PlanPicturesDrawing(
            outline::DecodeFormText(RowValue("BForm").toString().toStdString()), state.Contours,
            state.DrawScale);
        ASSERT_TRUE(pictures);
        pictures(expected);
        const QImage background = expected.copy();
        plan::DrawPlanMeasurements(expected, input);
        plan::DrawBuildErrorText(expected, ErrorCaption(),
                                 !(RowValue("deltaform").toDouble() < 1.0));
        const std::string shown = "grid " + std::to_string(grid) + ", built " +
                                  std::to_string(built) + ", beside " + std::to_string(beside);
        EXPECT_TRUE(form->Plan().PlanBackground() == background) << shown;
        EXPECT_TRUE(form->TabBaseForm->Image->Picture == expected) << shown;
        EXPECT_FALSE(background == expected); // the measurements are drawn at all
        EXPECT_TRUE(form->Orders().Preview() == expectedPreview) << shown;
        ASSERT_EQ(laid.has_value(), grid);
        if (laid) {
            EXPECT_EQ(state.GridStep, laid->step);
            EXPECT_EQ(state.GridCountX, laid->countX);
            EXPECT_EQ(state.GridCountY, laid->countY);
            EXPECT_EQ(form->TabBaseForm->EditStep->text(), laid->editStep.value_or(editStep));
        }
    }
}

// A write refused while the plan is being drawn: the window keeps the last build, and the next
// build draws in full.
TEST_F(PlanWindowTest, AWriteRefusedWhileThePlanIsDrawnKeepsTheLastBuild)
{
    const auto [shown, background] = BuiltLRoom();
    const QString stored = RowValue("DKoord").toString();
    platform::RowChanges refused;
    refused.Set("nosuchfield", 1);
    form->Plan().SetAutoBuild(true);
    EXPECT_THROW(form->Plan().RebuildPlan(refused), platform::DatabaseError);
    EXPECT_TRUE(form->TabBaseForm->Image->Picture == shown);
    EXPECT_TRUE(form->Plan().PlanBackground() == background);
    EXPECT_EQ(RowValue("DKoord").toString(), stored);
    form->Plan().ButtonReDrawClick();
    EXPECT_TRUE(form->TabBaseForm->Image->Picture == shown);
    EXPECT_TRUE(form->Plan().PlanBackground() == background);
}

// Work beside the plan's drawing runs once on every way out of a build. When it throws, the
// window shows the build the row holds; a picture resized while it runs keeps its new size.
TEST_F(PlanWindowTest, WorkBesideTheDrawingRunsOnceAndLeavesThePictureOfTheBuild)
{
    const auto [shown, background] = BuiltLRoom();
    form->Plan().ShowGrid(true); // the next picture differs
    EXPECT_THROW(form->Plan().RebuildPlan({}, [] { throw platform::ProgramError("beside"); }),
                 platform::ProgramError);
    const QImage withGrid = form->TabBaseForm->Image->Picture.copy();
    const QImage withGridBackground = form->Plan().PlanBackground().copy();
    EXPECT_FALSE(withGrid == shown);
    EXPECT_FALSE(withGridBackground == background);
    form->Plan().RebuildPlan();
    EXPECT_TRUE(form->TabBaseForm->Image->Picture == withGrid);
    EXPECT_TRUE(form->Plan().PlanBackground() == withGridBackground);
    int runs = 0;
    form->Plan().RebuildPlan({}, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(form->TabBaseForm->Image->Picture == withGrid);

    // resized as a message box let a resize in: its rebuild follows the build, at the new size
    form->Plan().RebuildPlan({}, [this] {
        form->TabBaseForm->Image->SetSizes(600, 400, 600, 400);
        form->Plan().RebuildPlan();
    });
    QCoreApplication::processEvents();
    const QImage resized = form->TabBaseForm->Image->Picture.copy();
    EXPECT_EQ(resized.size(), QSize(600, 400));
    form->Plan().RebuildPlan();
    EXPECT_TRUE(form->TabBaseForm->Image->Picture == resized);
    EXPECT_EQ(form->Plan().PlanBackground().size(), QSize(600, 400));

    // no order to build: the work runs all the same
    platform::ExecStatement(form->Session().ADOConnection, "delete from zakaz");
    form->SourceZakazDataChange();
    ASSERT_FALSE(form->Session().Orders().OrderLocated);
    form->Plan().RebuildPlan({}, [&runs] { ++runs; });
    EXPECT_EQ(runs, 2);
}

// The shown tree, as the display has it, against the tree painted afresh: the captions a build
// and a measurement change are painted, not left as they were.
TEST_F(PlanWindowTest, TheShownTreePaintsTheCaptionsOfABuildAndOfAMeasurement)
{
    StartWith(Script(Square, SquarePairs, {{{0, 1}, 1.02}}), Entered | Built,
              "0.0000;0.0000;0.0000;300.0000;300.0000;300.0000;300.0000;0.0000;");
    ASSERT_TRUE(form->Plan().State().FigureReady);
    auto *tree = Named<QTreeWidget>(form.get(), "TreeView");
    form->resize(1200, 800);
    form->PageControl1->setCurrentWidget(form->TabBaseForm);
    form->TabBaseForm->PageControlBaseForm->setCurrentIndex(0);
    form->show();
    tree->expandAll();
    QApplication::processEvents();
    const auto expectPainted = [&](const char *step) {
        QApplication::processEvents();
        EXPECT_FALSE(tree->model()->signalsBlocked()) << step;
        QWidget *viewport = tree->viewport();
        const QPoint at = viewport->mapTo(form.get(), QPoint(0, 0));
        const QImage shown = form->screen()
                                 ->grabWindow(form->winId(), at.x(), at.y(), viewport->width(),
                                              viewport->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage fresh = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), fresh.size()) << step;
        EXPECT_TRUE(shown == fresh) << step;
    };
    const QString abBuilt = "AB:306.0=> 300.0 [-2.0 %]" + QString(14, ' ');
    form->Plan().RebuildPlan();
    ASSERT_TRUE(TreeTexts().contains(abBuilt));
    expectPainted("after the build");

    Named<QLineEdit>(form.get(), "EditOrtView")->setText("BC");
    Named<QLineEdit>(form.get(), "EditOrt")->setText("301");
    form->Outline().ButtonApplyClick();
    ASSERT_FALSE(TreeTexts().contains(abBuilt)); // the plain captions until the next build
    expectPainted("after the measurement");

    form->Plan().ButtonReDrawClick();
    expectPainted("after the next build");
}

// Which stage bits let the build run, and that a build never clears a bit.
struct GateCase {
    const char *name;
    QString script;
    int steps;
    bool ready;
    int stepsAfter;
};

class PlanGateTest : public PlanWindowTest, public testing::WithParamInterface<GateCase> {};

TEST_P(PlanGateTest, BuildsOnlyWithGeometryAndKeepsTheBitsOfAFailedBuild)
{
    const GateCase &c = GetParam();
    StartWith(c.script, c.steps);
    EXPECT_EQ(form->Plan().State().FigureReady, c.ready);
    EXPECT_EQ(RowValue("steps").toInt(), c.stepsAfter);
    if (c.ready)
        return;
    EXPECT_EQ(ErrorCaption(), "");
    EXPECT_TRUE(RowValue("DKoord").toString().isEmpty());
    for (const plan::PlanPoint &corner : form->Plan().State().Corners)
        EXPECT_EQ(corner.x, 0.0);
    // nothing drawn: the plan is the bare background
    const QImage &plan = form->TabBaseForm->Image->Picture;
    EXPECT_EQ(plan.pixelColor(plan.width() / 2, plan.height() / 2), QColor(240, 240, 240));
}

const int Header = BitValue(StepBit::HeaderAccepted) | BitValue(StepBit::CornerCountEntered);
const int OutlineOnly = BitValue(StepBit::OutlineBuilt);
const std::vector<std::pair<int, int>> SidesOnly = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};

INSTANTIATE_TEST_SUITE_P(
    Plan, PlanGateTest,
    testing::Values(
        GateCase{"noGeometryNoBuild", Script(Square, SquarePairs), Header, false, Header},
        GateCase{"geometryBuildsAndSetsBothBits", Script(Square, SquarePairs), Entered, true,
                 Entered | Built},
        GateCase{"outlineBitAloneGetsTheOther", Script(Square, SquarePairs),
                 Entered | OutlineOnly, true, Entered | Built},
        GateCase{"failedBuildLeavesBitsClear", Script(Square, SidesOnly), Entered, false,
                 Entered},
        GateCase{"failedBuildLeavesBitsSet", Script(Square, SidesOnly), Entered | Built, false,
                 Entered | Built}),
    [](const auto &row) { return std::string(row.param.name); });

// An order stored by another database with a script beyond any ceiling's: the start builds its
// outline alone and says why on the page, at once and without a box. 32,258 additions held every
// start for 18 s before.
TEST_F(PlanWindowTest, AStoredScriptBeyondACeilingsBuildsTheOutlineAloneAndSaysWhy)
{
    QString script = "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;";
    for (int id = 1; id <= 32258; ++id)
        script += QStringLiteral("Form%1(1,0,4,0,1,1,1,9,9);").arg(id);
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    const std::pair<int, QString> languages[] = {
        {0, "Добавления не построены: сценарий построения содержит 32258 добавлений и элементов "
            "монтажа, а у потолка их не больше 500."},
        {2, "Le aggiunte non sono costruite: lo script di costruzione contiene 32258 aggiunte ed "
            "elementi di montaggio; un soffitto ne ha al massimo 500."}};
    for (const auto &[lang, said] : languages) {
        Stop();
        TFormMain::TestLanguageOverride = lang;
        if (lang == 0)
            StartWith(script);
        else
            Start();
        const plan::PlanState &plan = form->Plan().State();
        EXPECT_TRUE(plan.FigureReady);
        ASSERT_EQ(plan.Contours.size(), 1u);
        EXPECT_EQ(plan.Contours[0].size(), 4u);
        EXPECT_EQ(form->TabBaseForm->LabelErr->text(), said);
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
        // seen on the plan page of a 1280-pixel window: it stood behind the additions tool
        // bar's overflow button before
        form->PageControl1->setCurrentWidget(form->TabBaseForm);
        form->resize(1280, 800);
        form->show();
        QCoreApplication::processEvents();
        QLabel *label = form->TabBaseForm->LabelErr;
        ASSERT_TRUE(label->isVisible());
        const QRect shown = label->visibleRegion().boundingRect();
        EXPECT_EQ(shown, label->rect());
        EXPECT_GE(shown.width() * (shown.height() / label->fontMetrics().lineSpacing()),
                  label->fontMetrics().horizontalAdvance(said));
    }
}

// Five hundred cut-outs typed beyond the walls: the page names the first five and leaves the
// plan its room; all of them filled it with their sentences and left the plan a strip.
TEST_F(PlanWindowTest, CutOutsBeyondTheWallsAreNamedFirstFiveAndThePlanKeepsItsRoom)
{
    QString script = Script(Square, SquarePairs);
    for (int id = 1; id <= 500; ++id)
        script += QStringLiteral("Form%1(6,2,0,0,100,-100,0,20,2,12);").arg(id);
    StartWith(script);
    form->PageControl1->setCurrentWidget(form->TabBaseForm);
    form->resize(1280, 800);
    form->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->Plan().State().FigureReady);
    const QString circle = "-cut-AB=[l1=100.0,l2=-100.0,a=0.0,R=20.0,N=12]\"";
    const QString text = form->TabBaseForm->LabelErr->text();
    EXPECT_EQ(text.count(circle), plan::ProblemsShown) << text.toStdString();
    EXPECT_TRUE(text.endsWith(" …")) << text.toStdString();
    // the plan keeps most of the page's height
    EXPECT_GT(form->TabBaseForm->Image->height(), form->TabBaseForm->height() / 2);
}

// An order stored elsewhere with a script larger than any ceiling's is not read: 40 MB of script
// held its every opening for 13 s and each page for 10 s. It opens unbuilt and says why, once a
// run in a box and on the plan page; every page leaves its row as stored, and the next order
// opens and builds as ever.
TEST_F(PlanWindowTest, AStoredScriptLargerThanACeilingsIsLeftUnreadAndTheOrderUnbuilt)
{
    const QString square = Script(Square, SquarePairs);
    // the square's script with one measure retyped until the script passes the bound by a byte
    const QString large = square + "0_2=424." +
                          QString(outline::MaxScriptBytes - square.size() - 8, QChar('0')) + ";";
    ASSERT_EQ(large.size(), outline::MaxScriptBytes + 1);
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    const std::pair<int, QString> languages[] = {
        {0, "Заказ не построен: сценарий построения занимает 2097153 байт, а у потолка не "
            "больше 2097152. Сценарий оставлен в базе данных как есть и не читается."},
        {2, "L'ordine non è costruito: lo script di costruzione occupa 2097153 byte; quello di un "
            "soffitto ne occupa al massimo 2097152. Lo script resta nel database com'è e non "
            "viene letto."}};
    MakeDatabase();
    WithDatabase([&](QSqlDatabase db) {
        platform::ExecStatement(
            db, "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
        int number = 0;
        for (const QString &script : {square, large})
            platform::ExecStatement(db,
                                    "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, "
                                    "BForm, id_faktura) values('K1', ?, 45000, 1, ?, ?, 1)",
                                    {++number, Entered | Built, script});
    });
    const int squareOrder = 1;
    const int largeOrder = 2;
    const auto stored = [this](int idZakaz) {
        QSqlQuery row(form->Session().ADOConnection);
        row.prepare("select * from zakaz where id_zakaz = ?");
        row.addBindValue(idZakaz);
        EXPECT_TRUE(row.exec() && row.next());
        QVariantList values;
        for (int k = 0; k < row.record().count(); ++k)
            values << row.value(k);
        return values;
    };
    for (const auto &[lang, said] : languages) {
        SCOPED_TRACE(lang);
        Stop();
        dialogs.shown.clear();
        TFormMain::TestLanguageOverride = lang;
        Start();
        const QVariantList before = stored(largeOrder);
        ASSERT_EQ(platform::QueryValue(form->Session().ADOConnection,
                                       "select BForm from zakaz where id_zakaz = ?", {largeOrder}),
                  large);
        for (int opening = 0; opening < 2; ++opening) {
            SelectOrder(largeOrder);
            QCoreApplication::processEvents();
            const plan::PlanState &plan = form->Plan().State();
            EXPECT_FALSE(plan.FigureReady);
            EXPECT_TRUE(plan.Contours.empty());
            EXPECT_EQ(form->TabBaseForm->LabelErr->text(), said);
            EXPECT_FALSE(form->TabBaseForm->LabelErr->isHidden());
            EXPECT_FALSE(form->TabForms->isEnabled());
            // every page shown, and none writes over what was never read
            for (int page = 0; page < form->PageControl1->count(); ++page) {
                form->PageControl1->setCurrentIndex(page);
                QCoreApplication::processEvents();
            }
            form->PageControl1->setCurrentIndex(0);
            SelectOrder(squareOrder);
            EXPECT_TRUE(form->Plan().State().FigureReady);
            EXPECT_EQ(form->Plan().State().Corners.size(), 4u);
            EXPECT_TRUE(form->TabBaseForm->LabelErr->isHidden());
            EXPECT_TRUE(form->TabForms->isEnabled());
        }
        // once a run, whatever shows after it
        ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.LastText().toStdString();
        EXPECT_EQ(dialogs.shown.front().text, said);
        EXPECT_EQ(stored(largeOrder), before);
    }
}

TEST_F(PlanWindowTest, ScalesA300By200FigureOnAn800By600Picture)
{
    // 200 up the first side, 300 across
    const std::vector<Corner> room = {{0, 0}, {0, 200}, {300, 200}, {300, 0}};
    StartWith(Script(room, SquarePairs));
    form->TabBaseForm->Image->SetSizes(800, 600, 800, 600);
    form->Plan().RebuildPlan();
    ASSERT_TRUE(form->Plan().State().FigureReady);
    EXPECT_NEAR(form->Plan().State().FigureWidth, 300, 1e-6);
    EXPECT_NEAR(form->Plan().State().FigureHeight, 200, 1e-6);
    EXPECT_NEAR(form->Plan().State().DrawScale, 500.0 / 300.0, 1e-9);
    EXPECT_EQ(form->Plan().State().PlanScale, form->Plan().State().DrawScale);
    // the bottom side runs from pixel (50, 550) to (550, 550), drawn in blue; its length label
    // sits left of its middle
    const QColor bottom = form->TabBaseForm->Image->Picture.pixelColor(100, 550);
    EXPECT_GT(bottom.blue(), 200);
    EXPECT_LT(bottom.red(), 100);
    // inside the outline the picture is white
    EXPECT_EQ(form->TabBaseForm->Image->Picture.pixelColor(300, 400), QColor(Qt::white));
}

TEST_F(PlanWindowTest, ATriangleThatCannotCloseShowsItsMessage)
{
    StartWith("Last=3;0_1=100.0000;1_2=100.0000;0_2=300.0000;");
    EXPECT_FALSE(form->Plan().State().FigureReady);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.LastText(), form->Session().MsgText[14] + " ABC " + form->Session().MsgText[15]);
    EXPECT_EQ(ErrorCaption(), "");
    EXPECT_EQ(RowValue("steps").toInt(), Entered);
}

TEST_F(PlanWindowTest, AnOrderNotLocatedLeavesThePlanAlone)
{
    StartWith(Script(Square, SquarePairs));
    // the row went away under the list: reloading the list's order finds no row to edit
    platform::ExecStatement(form->Session().ADOConnection, "delete from zakaz");
    form->SourceZakazDataChange();
    ASSERT_FALSE(form->Session().Orders().OrderLocated);
    form->TabBaseForm->Image->SetSizes(200, 200, 200, 200);
    form->TabBaseForm->Image->Picture.fill(Qt::green);
    form->Plan().RebuildPlan();
    EXPECT_EQ(form->TabBaseForm->Image->Picture.pixelColor(5, 5), QColor(Qt::green));
}

TEST(PlanContourSet, ASetWithoutPointsKeepsItsCornersWhereTheyAre)
{
    const plan::FinishedContours finished =
        plan::FinishContourSet({{}, {}}, {}, {{5, 7}, {9, 7}});
    EXPECT_EQ(finished.workContourCount, 0);
    EXPECT_EQ(finished.pointCount, 0);
    EXPECT_EQ(finished.figureWidth, 0);
    EXPECT_EQ(finished.corners, (std::vector<plan::PlanPoint>{{5, 7}, {9, 7}}));
}

TEST(PlanContourSet, ShiftsEverythingByTheSmallestCoordinatesOfTheContours)
{
    const plan::FinishedContours finished = plan::FinishContourSet(
        {{{-10, 5}, {30, 5}, {30, 25}}, {{0, 10}, {5, 10}, {5, 15}}}, {{{-5, 6}, {20, 6}}},
        {{-10, 5}, {30, 5}, {30, 25}});
    EXPECT_EQ(finished.workContourCount, 2);
    EXPECT_EQ(finished.figureWidth, 40);
    EXPECT_EQ(finished.figureHeight, 20);
    EXPECT_EQ(finished.contours[1][0], (plan::PlanPoint{10, 5}));
    EXPECT_EQ(finished.levelContours[0][0], (plan::PlanPoint{5, 1}));
    EXPECT_EQ(finished.corners[0], (plan::PlanPoint{0, 0}));
    ASSERT_EQ(finished.sideTable.size(), 6u);
    EXPECT_EQ(finished.sideTable[4], (std::array<double, 3>{4, 1, 1}));
}

} // namespace

namespace {

TEST_F(PlanWindowTest, AnOrderWithoutAScriptIsNotBuiltFromThePreviousOrdersDistances)
{
    TFormMain &main = StartWith(Script(Square, SquarePairs));
    ASSERT_TRUE(main.Plan().State().FigureReady);
    // a newer order with the geometry bit but no script: it comes first in the list
    platform::ExecStatement(main.Session().ADOConnection,
                            "insert into zakaz(nik, numzak, zakdate, nsatzak, steps) "
                            "values('K1', 2, 45001, 1, ?)",
                            {Entered});
    main.Orders().RelocateOrdersList(
        platform::QueryValue(main.Session().ADOConnection, "select id_zakaz from zakaz where numzak=2")
            .toInt());
    EXPECT_FALSE(main.Plan().State().FigureReady);
    EXPECT_TRUE(main.Outline().State().DistMatrix.empty() || main.Outline().State().DistMatrix[0][1] == 0);
}

// 44 corners round an oval, every other one further in, each measured to the three before.
void OvalOf44(std::vector<Corner> &corners, std::vector<std::pair<int, int>> &pairs)
{
    for (int k = 0; k < 44; ++k) {
        const double a = 2 * std::numbers::pi * k / 44;
        const double r = k % 2 == 0 ? 1 : 0.9;
        corners.push_back({500 + 480 * r * std::sin(a), 350 + 330 * r * std::cos(a)});
        for (int step = 1; step <= 3; ++step)
            pairs.emplace_back(std::min(k, (k + step) % 44), std::max(k, (k + step) % 44));
    }
}

// A measurement refreshes only the tree nodes that can change: after several, built or (above 40
// corners) not, the tree shows what a tree made again from the row and refreshed whole shows.
TEST_F(PlanWindowTest, TheTreeAfterSeveralMeasurementsIsTheTreeOfOneWholeRefresh)
{
    std::vector<Corner> corners;
    std::vector<std::pair<int, int>> pairs;
    OvalOf44(corners, pairs);
    TFormMain &main = StartWith(Script(corners, pairs));
    int builds = 1; // a build after a build captions the same nodes again
    const auto measure = [&](const char *pair, const char *length, bool build) {
        Named<QLineEdit>(&main, "EditOrtView")->setText(pair);
        Named<QLineEdit>(&main, "EditOrt")->setText(length);
        main.Outline().ButtonApplyClick();
        for (int k = 0; build && k < builds; ++k)
            main.Plan().ButtonReDrawClick();
    };
    struct Round {
        const char *name;
        bool builds, lastBuilds;
        int buildsEach = 1;
    };
    for (const Round &round : {Round{"none built", false, false}, Round{"each built", true, true},
                               Round{"the last not built", true, false},
                               Round{"built twice, the last not built", true, false, 2}}) {
        SCOPED_TRACE(round.name);
        builds = round.buildsEach;
        measure("AB", "90", round.builds); // a build marks the errors in the tree
        measure("CD", "75", round.builds);
        measure("AE", "200", round.builds);
        measure("AF", "300", round.lastBuilds);
        const QStringList stepwise = TreeTexts();
        main.Outline().ToolUndoClick(); // the tree is made again from the row
        measure("AF", "300", round.lastBuilds);
        EXPECT_EQ(TreeTexts(), stepwise);
    }
}

// A measurement of a room built on the button, then its build: each writes the order once, into
// the log of the window's connection, and the row holds what the window shows.
TEST_F(PlanWindowTest, AMeasurementAndItsBuildEachWriteTheOrderOnce)
{
    std::vector<Corner> corners; // built on the button
    std::vector<std::pair<int, int>> pairs;
    OvalOf44(corners, pairs);
    TFormMain &main = StartWith(Script(corners, pairs));
    main.Plan().ButtonReDrawClick();
    ASSERT_TRUE(main.Plan().State().FigureReady);
    QSqlDatabase connection = main.Session().ADOConnection;
    EXPECT_EQ(platform::QueryValue(connection, "PRAGMA journal_mode").toString(), "wal");
    sqlite3 *handle = platform::SqliteHandle(connection);
    int commits = 0;
    sqlite3_commit_hook(
        handle,
        [](void *count) {
            ++*static_cast<int *>(count);
            return 0; // the commit goes on
        },
        &commits);
    const auto unhook = qScopeGuard([handle] { sqlite3_commit_hook(handle, nullptr, nullptr); });
    const QString storedCorners = RowValue("DKoord").toString();
    const double ab = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y) + 0.5;
    Named<QLineEdit>(&main, "EditOrtView")->setText("AB");
    Named<QLineEdit>(&main, "EditOrt")->setText(QString::number(ab, 'f', 4));
    main.Outline().ButtonApplyClick();
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(RowValue("BForm").toString().contains("0_1=" + QString::number(ab, 'f', 4)));
    main.Plan().ButtonReDrawClick();
    EXPECT_EQ(commits, 2);
    ASSERT_TRUE(main.Plan().State().FigureReady);
    const QString builtCorners = RowValue("DKoord").toString();
    EXPECT_FALSE(builtCorners.isEmpty());
    EXPECT_NE(builtCorners, storedCorners);
    ASSERT_TRUE(main.Session().Commits()->WaitSynced());
    // each edit's log starts over once the last one is in the file and no one reads an earlier
    // state: the start's check of the file, reading on a thread of its own, holds it a while
    while (main.DatabaseCheckRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // one more edit, then the log stays as long as the largest edit's pages; each commit waits
    // for the one before it to be in the file, else it is logged after it
    const auto edit = [&](double length) {
        Named<QLineEdit>(&main, "EditOrtView")->setText("AB");
        Named<QLineEdit>(&main, "EditOrt")->setText(QString::number(length, 'f', 4));
        main.Outline().ButtonApplyClick();
        ASSERT_TRUE(main.Session().Commits()->WaitSynced());
        main.Plan().ButtonReDrawClick();
        ASSERT_TRUE(main.Session().Commits()->WaitSynced());
    };
    edit(ab + 0.05);
    const auto logBytes = [this] { return QFileInfo(DatabasePath() + "-wal").size(); };
    const qint64 logged = logBytes();
    EXPECT_GT(logged, 0);
    for (int round = 1; round <= 4; ++round)
        edit(ab + 0.1 * round);
    EXPECT_EQ(commits, 12);
    EXPECT_LE(logBytes(), logged);
}

// The coordinates tab shows every corner's name and both coordinates without scrolling, at four
// decimals too: its Y column stood beyond the tab.
TEST_F(PlanWindowTest, TheCoordinatesTabShowsItsColumnsWhole)
{
    TFormMain &main = StartWith(Script(LRoom, LRoomPairs));
    for (int more = 0; more < 3; ++more)
        main.Plan().ToolButton8Click(); // four decimals
    main.resize(1280, 800);
    main.show();
    main.PageControl1->setCurrentWidget(main.TabBaseForm);
    main.TabBaseForm->PageControlBaseForm->setCurrentIndex(1);
    QApplication::processEvents();
    const QTableWidget *points = main.TabBaseForm->StringGridPoints;
    ASSERT_EQ(points->columnCount(), 3);
    ASSERT_GT(points->rowCount(), 6);
    EXPECT_TRUE(points->item(2, 1)->text().endsWith(".0000"));
    for (int c = 0; c < 3; ++c) {
        EXPECT_LE(points->columnViewportPosition(c) + points->columnWidth(c),
                  points->viewport()->width()) << c;
        for (int r = 0; r < points->rowCount(); ++r) {
            if (const QTableWidgetItem *cell = points->item(r, c)) {
                EXPECT_LT(points->fontMetrics().horizontalAdvance(cell->text()),
                          points->columnWidth(c)) << r << ", " << c;
            }
        }
    }
}

// The point grids keep their cells' items from build to build: after a rebuild they hold what a
// fresh load of the order shows.
TEST_F(PlanWindowTest, ThePointGridsAfterARebuildHoldWhatAFreshLoadShows)
{
    TFormMain &main = StartWith(Script(LRoom, LRoomPairs));
    const auto cells = [](const QTableWidget *grid) {
        QStringList texts{QString::number(grid->rowCount())};
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                texts << (grid->item(r, c) ? grid->item(r, c)->text() : QString("-"));
        return texts;
    };
    const QTableWidget *points = Named<QTableWidget>(&main, "StringGridPoints");
    const QTableWidget *angles = Named<QTableWidget>(&main, "StringGridAng");
    const QStringList loaded = cells(points);
    main.Plan().ToolButton8Click(); // a decimal more
    const QStringList editedPoints = cells(points);
    const QStringList editedAngles = cells(angles);
    EXPECT_NE(editedPoints, loaded);
    // another order and back: the grids are emptied and filled again
    const QVariant room =
        platform::QueryValue(main.Session().ADOConnection, "select id_zakaz from zakaz");
    platform::ExecStatement(main.Session().ADOConnection,
                            "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm) "
                            "values('K1', 2, 45001, 1, ?, ?)",
                            {Entered, Script(Square, SquarePairs)});
    main.Orders().RelocateOrdersList(
        platform::QueryValue(main.Session().ADOConnection,
                             "select id_zakaz from zakaz where numzak=2")
            .toInt());
    ASSERT_TRUE(main.Plan().State().FigureReady);
    main.Orders().RelocateOrdersList(room.toInt());
    EXPECT_EQ(cells(points), editedPoints);
    EXPECT_EQ(cells(angles), editedAngles);
}

// A rebuild whose row write fails shows the error and leaves the row, the plan and the tree as
// they were: nothing is half-built.
TEST_F(PlanWindowTest, ARefusedRowWriteLeavesTheRowAndThePlanAsTheyWere)
{
    TFormMain &main = StartWith(Script(Square, SquarePairs));
    ASSERT_TRUE(main.Plan().State().FigureReady);
    const std::vector<plan::PlanPoint> corners = main.Plan().State().Corners;
    const QString script = RowValue("BForm").toString();
    const QStringList tree = TreeTexts();
    platform::ExecStatement(main.Session().ADOConnection,
                            "create trigger refuse before update on zakaz "
                            "begin select raise(abort, 'refused'); end");
    QLineEdit *pair = Named<QLineEdit>(&main, "EditOrtView");
    QLineEdit *length = Named<QLineEdit>(&main, "EditOrt");
    pair->setText("AB");
    length->setText("250");
    platform::Guarded(dialogs, [&] { main.Outline().ButtonApplyClick(); }); // as the button's slot runs it
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.LastText().contains("refused")) << dialogs.LastText().toStdString();
    EXPECT_EQ(RowValue("BForm").toString(), script);
    EXPECT_TRUE(main.Plan().State().FigureReady);
    EXPECT_EQ(main.Plan().State().Corners, corners);
    EXPECT_EQ(main.Outline().State().EditHistory.StepIndex(), 0); // no undo step for an edit not made
    EXPECT_EQ(main.Outline().State().DistMatrix[0][1], 300);
    EXPECT_EQ(TreeTexts(), tree);
}

// An entered measurement and the rebuild it causes reach the row in one write.
TEST_F(PlanWindowTest, AMeasurementIsOneWriteOfTheRow)
{
    TFormMain &main = StartWith(Script(Square, SquarePairs));
    platform::ExecStatement(main.Session().ADOConnection, "create table posts(n integer)");
    platform::ExecStatement(main.Session().ADOConnection,
                            "create trigger count_posts after update on zakaz "
                            "begin insert into posts values(1); end");
    Named<QLineEdit>(&main, "EditOrtView")->setText("AB");
    Named<QLineEdit>(&main, "EditOrt")->setText("310");
    main.Outline().ButtonApplyClick();
    EXPECT_TRUE(RowValue("BForm").toString().contains("0_1=310.0000"));
    EXPECT_EQ(platform::QueryValue(main.Session().ADOConnection, "select count(*) from posts").toInt(), 1);
}

// Stored corners at the ends of the number range give no figure of finite size: they are not
// taken, the corners come from the measurements, and the grid draws a picture's worth of lines.
TEST_F(PlanWindowTest, CornersStoredBeyondAnyRoomAreBuiltFromTheMeasurements)
{
    WriteSetting("Setka", "1"); // the grid on
    StartWith(Script(Square, SquarePairs), Entered | Built,
              "1.5e308;-1.5e308;-1.5e308;1.5e308;1.5e308;1.5e308;-1.5e308;-1.5e308;");
    // as for any incomplete stored set: the next build places the corners from the distances
    EXPECT_FALSE(form->Plan().State().FigureReady);
    form->Plan().ButtonReDrawClick();
    ASSERT_TRUE(form->Plan().State().FigureReady);
    ExpectCorners(Square);
    EXPECT_NEAR(form->Plan().State().FigureHeight, 300, 1e-3);
    EXPECT_GE(form->Plan().State().GridStep, 1);
}

// A stored order whose outline cannot be built says so and why, in the interface language, as a
// triangle that does not close does; the plan stays unbuilt.
struct UnbuildableCase {
    const char *name;
    const char *script;
    int steps;
    const char *dKoord;
    int reasonSlot;
    QStringList reasonArgs; // the length and the pair, for the lengths' reasons
};

class UnbuildableOrderTest : public WindowFixture,
                             public testing::WithParamInterface<UnbuildableCase> {};

TEST_P(UnbuildableOrderTest, SaysTheOutlineCouldNotBeBuiltAndWhy)
{
    const UnbuildableCase &c = GetParam();
    TFormMain &main = StartWithOrder(c.script, c.steps, c.dKoord);
    EXPECT_FALSE(main.Plan().State().FigureReady);
    QString reason = main.Session().MsgText[static_cast<std::size_t>(c.reasonSlot)];
    for (const QString &arg : c.reasonArgs)
        reason = reason.arg(arg);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.LastText(), main.Session().MsgText[303].arg(reason));
    EXPECT_TRUE(dialogs.LastText().startsWith("Il contorno non è stato costruito: "));
    // said once for the order: every page shown and every rebuild said it again before
    for (int page = 0; page < main.PageControl1->count(); ++page)
        main.PageControl1->setCurrentIndex(page);
    main.Plan().RebuildPlan();
    EXPECT_EQ(dialogs.shown.size(), 1u) << dialogs.LastText().toStdString();
}

const char *const SquareScript = "Last=4;0_1=300;1_2=300;2_3=300;0_3=300;0_2=424.2641;";
const char *const StoredSquare = "0;0;0;300;300;300;300;0;";

INSTANTIATE_TEST_SUITE_P(
    Plan, UnbuildableOrderTest,
    testing::Values(
        UnbuildableCase{"negativeSide", "Last=4;0_1=300;1_2=-300;2_3=300;0_3=300;0_2=424.2641;",
                        Entered, "", 304, {"-300", "BC"}},
        UnbuildableCase{"sidesOf1e200",
                        "Last=4;0_1=1e200;1_2=1e200;2_3=1e200;0_3=1e200;0_2=1.5e200;", Entered,
                        "", 305, {"1e+200", "AB"}},
        UnbuildableCase{"storedCornersNotNumbers", SquareScript, Entered | Built,
                        "0;0;zz;yy;300;300;300;0;", 306, {}},
        UnbuildableCase{"storedCornerInfinite", SquareScript, Entered | Built,
                        "0;0;0;300;inf;300;300;0;", 306, {}},
        // a stored value that is no number read as an unmeasured side, and the stored corners
        // drew the room whole
        UnbuildableCase{"sideNotANumber", "Last=4;0_1=nan;1_2=300;2_3=300;0_3=300;0_2=424.2641;",
                        Entered | Built, StoredSquare, 350, {"AB", "nan"}},
        UnbuildableCase{"diagonalInfinite", "Last=4;0_1=300;1_2=300;2_3=300;0_3=300;0_2=inf;",
                        Entered, "", 350, {"AC", "inf"}},
        UnbuildableCase{"sideEmpty", "Last=4;0_1=300;1_2=;2_3=300;0_3=300;0_2=424.2641;",
                        Entered | Built, StoredSquare, 350, {"BC", ""}},
        UnbuildableCase{"lampOffsetNotANumber",
                        "Last=4;0_1=300;1_2=300;2_3=300;0_3=300;0_2=424.2641;"
                        "Form1(20,0,0,1,nan,10,0);",
                        Entered | Built, StoredSquare, 351, {"Form1(20,0,0,1,nan,10,0)"}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(PlanGrid, NeverDrawsMoreLinesThanThePictureHasPixels)
{
    // a typed step of 1 cm on a figure of 3 km: 1 cm is far below a pixel
    const plan::PlanGrid grid = plan::PlanGridLayout("1", 300000, 800, 600, 0.0016);
    EXPECT_LE(grid.countX, 800);
    EXPECT_LE(grid.countY, 600);
    const plan::PlanGrid endless = plan::PlanGridLayout("", INFINITY, 800, 600, 0.001);
    EXPECT_TRUE(std::isfinite(endless.step));
    EXPECT_LE(endless.countX, 800);
}

} // namespace
