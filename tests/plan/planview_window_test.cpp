// The plan page's own controls driven through the real main window: the error minimiser, zoom,
// decimals, grid, queried corners, the build on request and its Cancel.
#include "windowfixture.h"

#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "cutting/cutcontroller.h"
#include "cutting/seamspage.h"
#include "multitexture/multipage.h"
#include "multitexture/multitexturecontroller.h"
#include "orders/orderspage.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"

#include "outline/sidecolumns.h"
#include "platform/dataset.h"
#include "platform/tforminfo.h"
#include "platform/timage.h"
#include "session/stagebits.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>
#include <numbers>
#include <utility>

namespace {

using session::BitValue;
using session::StepBit;

const int Entered = BitValue(StepBit::HeaderAccepted) | BitValue(StepBit::CornerCountEntered)
    | BitValue(StepBit::GeometryEntered);
const int Built = BitValue(StepBit::OutlineBuilt) | BitValue(StepBit::CalculationsAvailable);
const int MinimiserOn = BitValue(StepBit::MinimiserOn);

// The script of an outline measured on the given pairs, four decimals as the program writes them;
// `longer` stretches the first side by that share.
QString Script(const std::vector<plan::PlanPoint> &corners,
               const std::vector<std::pair<int, int>> &pairs, double longer = 0)
{
    QString script = QString("Last=%1;").arg(corners.size());
    for (const auto &[i, j] : pairs) {
        double length = plan::Distance(corners[i], corners[j]);
        if (i == 0 && j == 1)
            length *= 1 + longer;
        script += QString("%1_%2=%3;").arg(i).arg(j).arg(length, 0, 'f', 4);
    }
    return script;
}

const std::vector<plan::PlanPoint> Square = {{0, 0}, {0, 300}, {300, 300}, {300, 0}};
const std::vector<std::pair<int, int>> SquarePairs = {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {0, 2}};
const QString SquareStored = "0.0000;0.0000;0.0000;300.0000;300.0000;300.0000;300.0000;0.0000;";

// An ellipse of n corners walked clockwise, measured on its sides and to the corner after next.
std::pair<std::vector<plan::PlanPoint>, std::vector<std::pair<int, int>>> Ellipse(int n)
{
    std::vector<plan::PlanPoint> corners;
    std::vector<std::pair<int, int>> pairs;
    for (int k = 0; k < n; ++k) {
        const double a = -2 * std::numbers::pi * k / n;
        corners.push_back({600 * std::cos(a), 400 * std::sin(a)});
    }
    for (int i = 0; i < n; ++i) {
        pairs.emplace_back(std::min(i, (i + 1) % n), std::max(i, (i + 1) % n));
        pairs.emplace_back(std::min(i, (i + 2) % n), std::max(i, (i + 2) % n));
    }
    return {corners, pairs};
}

class PlanViewTest : public WindowFixture {
protected:
    TFormMain &StartWith(const QString &script, int steps = Entered, const QString &dKoord = {})
    {
        return StartWithOrder(script, steps, dKoord);
    }
    // Every column of the order row, as text.
    QStringList Row() const
    {
        QSqlQuery query(form->Session().ADOConnection);
        query.exec("select * from zakaz");
        query.next();
        QStringList values;
        for (int k = 0; k < query.record().count(); ++k)
            values << query.record().fieldName(k) + "=" + query.value(k).toString();
        return values;
    }
    QString ErrorCaption() const { return form->TabBaseForm->LabelPogr->text(); }
    QStringList TreeTexts() const
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(Named<QTreeWidget>(form.get(), "TreeView")); *it; ++it)
            texts << (*it)->text(0).trimmed();
        return texts;
    }
    // The light grey of the grid lines, more of it than the edges of the texts hold.
    bool GridDrawn() const
    {
        const QImage &plan = form->TabBaseForm->Image->Picture;
        int grey = 0;
        for (int y = 0; y < plan.height(); ++y)
            for (int x = 0; x < plan.width(); ++x)
                grey += plan.pixelColor(x, y) == QColor(200, 200, 200);
        return grey > 2000;
    }
};

TEST_F(PlanViewTest, TheMinimiserLowersATwoPercentErrorAndOnlyItsBitComesAndGoes)
{
    StartWith(Script(Square, SquarePairs, 0.02), Entered | Built, SquareStored);
    ASSERT_TRUE(form->Plan().State().FigureReady);
    form->TabBaseForm->Image->SetSizes(800, 600, 800, 600);
    form->Plan().RebuildPlan();
    const double before = RowValue("deltaform").toDouble();
    EXPECT_NEAR(before, 2 * 100 / 102.0, 1e-3); // AB built 300, measured 306
    EXPECT_EQ(ErrorCaption(), form->Session().MsgText[16] + "2.0 %");

    form->Plan().ToolButton52Click();
    EXPECT_EQ(RowValue("steps").toInt(), Entered | Built | MinimiserOn);
    EXPECT_TRUE(form->Plan().State().MinimiseActive);
    EXPECT_TRUE(form->TabBaseForm->ToolButton52->isChecked());
    EXPECT_NE(RowValue("DKoord").toString(), SquareStored);
    const double after = RowValue("deltaform").toDouble();
    EXPECT_LT(after, before * 0.75);
    EXPECT_EQ(ErrorCaption(), form->Session().MsgText[16] + QString::number(after, 'f', 1) + " %");
    // the corners of the plan are those stored
    const std::vector<outline::CornerPoint> stored =
        outline::ReadCornerCoordinates(RowValue("DKoord").toString().toStdString());
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_NEAR(plan::Distance(form->Plan().State().Corners[0], form->Plan().State().Corners[1]),
                std::hypot(stored[1].x - stored[0].x, stored[1].y - stored[0].y), 1e-3);

    form->Plan().ToolButton52Click(); // off: built from the distances again
    EXPECT_EQ(RowValue("steps").toInt(), Entered | Built);
    EXPECT_FALSE(form->Plan().State().MinimiseActive);
    EXPECT_FALSE(form->TabBaseForm->ToolButton52->isChecked());
    EXPECT_FALSE(form->Plan().State().AutoBuild);
    // five lengths fix four corners: placed from them, the long side fits too
    EXPECT_NEAR(RowValue("deltaform").toDouble(), 0, 1e-3);
    const std::vector<plan::PlanPoint> &corners = form->Plan().State().Corners;
    EXPECT_NEAR(plan::Distance(corners[0], corners[1]), 306, 1e-3);
}

TEST_F(PlanViewTest, TheMinimiserLeavesAnOutlineThatFitsAlone)
{
    // built corners 0.01 cm off the stored square: 0.003 % summed is below what it works for
    StartWith(Script(Square, SquarePairs), Entered | Built,
              "0.0000;0.0000;0.0000;300.0000;300.0000;300.0000;300.0100;0.0000;");
    ASSERT_TRUE(form->Plan().State().FigureReady);
    const std::vector<plan::PlanPoint> corners = form->Plan().State().Corners;
    form->Plan().ToolButton52Click();
    EXPECT_EQ(form->Plan().State().Corners, corners);
    EXPECT_EQ(RowValue("DKoord").toString(),
              "0.0000;0.0000;0.0000;300.0000;300.0000;300.0000;300.0100;0.0000;");
    EXPECT_EQ(RowValue("steps").toInt(), Entered | Built | MinimiserOn);
}

TEST_F(PlanViewTest, TheZoomBoxRedrawsAtOnceAndIgnoresWhatIsNoZoom)
{
    StartWith(Script(Square, SquarePairs));
    PlanPage &page = *form->TabBaseForm;
    page.ScrollBox->resize(600, 400);
    page.ComboBoxMash->setCurrentText("150%");
    form->Plan().ComboBoxMashChange();
    EXPECT_EQ(form->Session().Settings().ZoomFactor, 1.5);
    EXPECT_EQ(page.Image->width(), 880);
    EXPECT_EQ(page.Image->height(), 580);
    EXPECT_EQ(page.Image->Picture.size(), QSize(900, 600));
    // drawn on the new bitmap: 300 cm fill the height less its margins
    EXPECT_NEAR(form->Plan().State().DrawScale, (600 - 100) / 300.0, 0.05);
    EXPECT_EQ(page.Image->Picture.pixelColor(450, 300), QColor(Qt::white));

    const double scale = form->Plan().State().DrawScale;
    // above 400 % the bitmap would not fit in memory
    for (const char *text : {"abc", "", "%150", "0%", "500%"}) {
        page.ComboBoxMash->setCurrentText(text);
        form->Plan().ComboBoxMashChange();
        EXPECT_EQ(form->Session().Settings().ZoomFactor, 1.5) << text;
        EXPECT_EQ(page.Image->Picture.size(), QSize(900, 600)) << text;
        EXPECT_EQ(form->Plan().State().DrawScale, scale) << text;
    }
    // nor does showing the plan page again take the 500 %
    form->ButtonBFClick();
    EXPECT_EQ(form->Session().Settings().ZoomFactor, 1.5);
}

TEST_F(PlanViewTest, DecimalsStayWithinZeroToFourAndTheTreeFollows)
{
    StartWith(Script(Square, SquarePairs));
    ASSERT_EQ(form->Session().Settings().DecimalDigits, 1);
    EXPECT_TRUE(TreeTexts().contains("AB:300.0"));
    form->Plan().ToolButton8Click();
    EXPECT_EQ(form->Session().Settings().DecimalDigits, 2);
    EXPECT_TRUE(TreeTexts().contains("AB:300.00"));
    for (int k = 0; k < 3; ++k)
        form->Plan().ToolButton8Click();
    EXPECT_EQ(form->Session().Settings().DecimalDigits, 4);
    EXPECT_TRUE(TreeTexts().contains("AB:300.0000"));
    EXPECT_EQ(form->TabBaseForm->StringGridPoints->item(2, 2)->text(), "0.0000");
    for (int k = 0; k < 6; ++k)
        form->Plan().ToolButton7Click();
    EXPECT_EQ(form->Session().Settings().DecimalDigits, 0);
    EXPECT_TRUE(TreeTexts().contains("AB:300"));
    EXPECT_EQ(form->TabBaseForm->StringGridPoints->item(2, 2)->text(), "0");
}

TEST_F(PlanViewTest, TheGridSwitchShowsTheGridAndItsStepAtOnce)
{
    StartWith(Script(Square, SquarePairs));
    PlanPage &page = *form->TabBaseForm;
    page.Image->SetSizes(800, 600, 800, 600);
    form->Plan().RebuildPlan();
    EXPECT_FALSE(GridDrawn());

    form->Plan().ToolButton33Click();
    EXPECT_TRUE(form->Plan().State().GridOnPlan);
    EXPECT_TRUE(page.ToolButton33->isChecked());
    EXPECT_FALSE(page.Panel4->isHidden());
    EXPECT_TRUE(GridDrawn());
    EXPECT_EQ(page.EditStep->text(), "15"); // 300 cm high: 100 * 3 * 0.05
    EXPECT_EQ(form->Plan().State().GridStep, 15);

    page.EditStep->setText("50");
    form->Plan().EditStepKeyUp(Qt::Key_Tab); // only Return redraws
    EXPECT_EQ(form->Plan().State().GridStep, 15);
    form->Plan().EditStepKeyUp(Qt::Key_Return);
    EXPECT_EQ(form->Plan().State().GridStep, 50);

    form->Plan().ToolButton33Click();
    EXPECT_FALSE(form->Plan().State().GridOnPlan);
    EXPECT_FALSE(page.ToolButton33->isChecked());
    EXPECT_TRUE(page.Panel4->isHidden());
    EXPECT_EQ(page.EditStep->text(), "");
    EXPECT_FALSE(GridDrawn());
}

// "12.5" in a grid step box was drawn as 12 without a word: on each page it is refused naming
// the box, in Russian and Italian, and the box shows the step drawn again.
TEST_F(PlanViewTest, EveryGridStepBoxRefusesAFractionNamingIt)
{
    StartWith(Script(Square, SquarePairs));
    form->TabBaseForm->Image->SetSizes(800, 600, 800, 600);
    form->Plan().RebuildPlan();
    form->Plan().ToolButton33Click();
    form->Additions().ToolButton37Click();
    form->Cut().ToolButton40Click();
    form->Multi().ToolButton20Click();
    struct Box {
        QLineEdit *edit;
        QString caption; // the caption's name in the texts
        std::function<void()> enter;
        std::function<double()> step;
    };
    const std::vector<Box> boxes{
        {form->TabBaseForm->EditStep, "LabelStep",
         [&] { form->Plan().EditStepKeyUp(Qt::Key_Return); },
         [&] { return form->Plan().State().GridStep; }},
        {form->TabForms->EditStep1, "Label142",
         [&] { form->Additions().EditStep1KeyUp(Qt::Key_Return); },
         [&] { return form->Additions().State().GridStep; }},
        {form->TabSquare->EditStep2, "Label143",
         [&] { form->Cut().EditStep2KeyUp(Qt::Key_Enter); },
         [&] { return form->Cut().State().GridStep; }},
        {form->TabMulti->EditStep3, "Label82", [&] { form->Multi().EditStep3KeyUp(); }, {}}};
    for (const int language : {0, 2}) {
        form->ApplyLanguage(language);
        for (const Box &box : boxes) {
            const QString shown = box.edit->text();
            const double step = box.step ? box.step() : 0;
            for (const char *typed : {"12.5", "12,5"}) {
                dialogs.shown.clear();
                box.edit->setText(typed);
                box.enter();
                ASSERT_EQ(dialogs.shown.size(), 1u) << typed;
                const QString said = dialogs.shown[0].text;
                const auto *caption = form->findChild<QLabel *>(box.caption);
                ASSERT_NE(caption, nullptr);
                EXPECT_TRUE(said.contains(caption->text().simplified())) << said.toStdString();
                EXPECT_TRUE(said.contains(typed)) << said.toStdString();
                EXPECT_TRUE(said.contains("100000")) << said.toStdString();
                // a ceiling of no parts draws no multi-texture grid: no step to show again
                EXPECT_EQ(box.edit->text(), box.step ? shown : QString())
                    << box.caption.toStdString();
                if (box.step) {
                    EXPECT_EQ(box.step(), step) << box.caption.toStdString();
                }
            }
            dialogs.shown.clear();
            box.edit->setText("40");
            box.enter();
            EXPECT_TRUE(dialogs.shown.empty()) << box.caption.toStdString();
            if (box.step) {
                EXPECT_EQ(box.step(), 40) << box.caption.toStdString();
            }
        }
    }
}

TEST_F(PlanViewTest, TickingAQueriedCornerStoresItAndFlipsTheCorner)
{
    // an L-shaped room: F has no diagonal, its neighbours E and A are joined by one
    const std::vector<plan::PlanPoint> room = {{0, 0},     {0, 400},   {200, 400},
                                               {200, 200}, {500, 200}, {500, 0}};
    const std::vector<std::pair<int, int>> pairs = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 5},
                                                    {0, 2}, {0, 3}, {0, 4}, {1, 3}, {2, 4}};
    StartWith(Script(room, pairs));
    ASSERT_TRUE(form->Plan().State().FigureReady);
    QListWidget *queried = form->TabBaseForm->QAngtBox;
    ASSERT_EQ(queried->count(), 1);
    // turned, F would stand beyond the wall DE: the item says so before it is ticked
    EXPECT_EQ(queried->item(0)->text(), form->Session().MsgText[399].arg("F (AE)"));
    EXPECT_FALSE(form->TabBaseForm->PanelAngQ->isHidden());
    // the question heads the list, shown and hidden with it
    EXPECT_TRUE(form->TabBaseForm->PanelAngQ->isAncestorOf(
        form->TabBaseForm->findChild<QLabel *>("Label170")));
    queried->item(0)->setCheckState(Qt::Checked); // the list's signal runs the handler
    // the corner itself, and the side each placed corner stands on
    EXPECT_TRUE(RowValue("QAng").toString().startsWith("#5,@"));
    // F mirrored across the line from E to A: 2 (F.EA / EA.EA) EA - F
    EXPECT_NEAR(form->Plan().State().Corners[5].x, 862.0690 - 500, 1e-3);
    EXPECT_NEAR(form->Plan().State().Corners[5].y, 344.8276, 1e-3);
    EXPECT_EQ(queried->item(0)->checkState(), Qt::Checked);
}

TEST_F(PlanViewTest, TheMinimiserStoresAFlippedCornerWhereTheRebuildFlipsItBack)
{
    // the L-shaped room with its queried corner F ticked: the plan shows F mirrored
    const std::vector<plan::PlanPoint> room = {{0, 0},     {0, 400},   {200, 400},
                                               {200, 200}, {500, 200}, {500, 0}};
    const std::vector<std::pair<int, int>> pairs = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 5},
                                                    {0, 2}, {0, 3}, {0, 4}, {1, 3}, {2, 4}};
    StartWith(Script(room, pairs));
    form->TabBaseForm->QAngtBox->item(0)->setCheckState(Qt::Checked);
    const std::vector<plan::PlanPoint> flipped = form->Plan().State().Corners;
    ASSERT_NEAR(flipped[5].y, 344.8276, 1e-3);

    form->Plan().ToolButton52Click(); // the room fits: no corner moves
    // stored as measured, so that the rebuild mirrors F once, not twice
    const std::vector<outline::CornerPoint> stored =
        outline::ReadCornerCoordinates(RowValue("DKoord").toString().toStdString());
    ASSERT_EQ(stored.size(), 6u);
    EXPECT_NEAR(stored[5].x - stored[0].x, 500, 1e-3);
    EXPECT_NEAR(stored[5].y - stored[0].y, 0, 1e-3);
    ASSERT_EQ(form->Plan().State().Corners.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(form->Plan().State().Corners[i].x, flipped[i].x, 1e-3) << i;
        EXPECT_NEAR(form->Plan().State().Corners[i].y, flipped[i].y, 1e-3) << i;
    }
}

TEST_F(PlanViewTest, TickingAChainsBendTurnsItAndTheStoredOutlineBendsItOnce)
{
    // 300 x 400 with a niche on the top wall and one on the right, measured as a chain of
    // triangles: E placed from C and D may take its other side, the niche CF turned in and the
    // right one following (11.25 m² for 13.25, every corner right)
    const std::vector<plan::PlanPoint> room = {{0, 0},     {0, 400},   {100, 400}, {100, 450},
                                               {250, 450}, {250, 400}, {300, 400}, {300, 150},
                                               {350, 150}, {350, 50},  {300, 50},  {300, 0}};
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < 12; ++i)
        pairs.emplace_back(std::min(i, (i + 1) % 12), std::max(i, (i + 1) % 12));
    for (int i = 0; i < 10; ++i)
        pairs.emplace_back(i, i + 2);
    StartWith(Script(room, pairs));
    ASSERT_TRUE(form->Plan().State().FigureReady);
    const auto area = [](const std::vector<plan::PlanPoint> &corners) {
        double twice = 0;
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const plan::PlanPoint &a = corners[k];
            const plan::PlanPoint &b = corners[(k + 1) % corners.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        return std::abs(twice) / 2;
    };
    EXPECT_NEAR(area(form->Plan().State().Corners), 132500, 1);
    QListWidget *queried = form->TabBaseForm->QAngtBox;
    QStringList items;
    for (int k = 0; k < queried->count(); ++k)
        items << queried->item(k)->text();
    // each item names the corners its tick moves: the bend E takes D with it, and the corners
    // after it follow
    ASSERT_EQ(items, (QStringList{QStringLiteral("D (BG) \u2192 D, E"),
                                  QStringLiteral("E (CD) \u2192 D, E, F, G, H, I, J, K"),
                                  QStringLiteral("G (EF) \u2192 G, H, I, J"),
                                  QStringLiteral("I (GL) \u2192 I, J")}));
    queried->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(RowValue("QAng").toString().startsWith("#4,@"));
    const std::vector<plan::PlanPoint> bent = form->Plan().State().Corners;
    EXPECT_NEAR(area(bent), 112500, 1);

    form->Plan().ToolButton52Click(); // the room fits: no corner moves
    // stored as built before the bend, so that the rebuild bends it once
    ASSERT_EQ(form->Plan().State().Corners.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_NEAR(form->Plan().State().Corners[i].x, bent[i].x, 1e-3) << i;
        EXPECT_NEAR(form->Plan().State().Corners[i].y, bent[i].y, 1e-3) << i;
    }

    // the niche D turned over the bend as well keeps no longer every measurement: the outline is
    // built and the label says which, where before only a crossing was said
    queried->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(RowValue("QAng").toString().startsWith("#3,#4,@"));
    EXPECT_TRUE(form->Plan().State().FigureReady);
    const QString caption = form->TabBaseForm->findChild<QLabel *>("Label170")->text();
    const QString said = form->TabBaseForm->LabelAngQ->text();
    const QString missed = form->Session().MsgText[401];
    ASSERT_FALSE(missed.isEmpty());
    EXPECT_TRUE(said.contains(missed.left(missed.indexOf("%3")).arg("D, E", caption)))
        << said.toStdString();
    // unticked again, the item whose tick would do so says it beforehand, and that the bend
    // ticked after it takes the corners it places along
    queried->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(form->TabBaseForm->LabelAngQ->text().contains(missed.left(10)));
    EXPECT_EQ(queried->item(0)->text(),
              form->Session().MsgText[400].arg(
                  QStringLiteral("D (BG) \u2192 D, E, F, G, H, I, J, K, L")));

    // each item one line high, whatever its note: the list does not move under the mouse; the
    // note is elided in the item and read whole in its tooltip
    form->resize(1280, 800);
    form->show();
    form->ButtonBFClick();
    QTabWidget *tabs = form->TabBaseForm->PageControlBaseForm;
    tabs->setCurrentWidget(tabs->findChild<QWidget *>("TabSheet9"));
    QApplication::processEvents();
    const QRect warned = queried->visualItemRect(queried->item(0));
    EXPECT_EQ(warned.height(), queried->visualItemRect(queried->item(1)).height());
    EXPECT_LT(warned.height(), 2 * queried->fontMetrics().height());
    EXPECT_EQ(queried->item(0)->toolTip(), queried->item(0)->text());
}

TEST_F(PlanViewTest, FortyOneCornersAreBuiltOnlyOnRequest)
{
    const auto [corners, pairs] = Ellipse(41);
    StartWith(Script(corners, pairs));
    EXPECT_FALSE(form->Plan().State().FigureReady);
    EXPECT_FALSE(form->TabBaseForm->ButtonReDraw->isHidden());
    EXPECT_TRUE(RowValue("DKoord").toString().isEmpty());
    form->Plan().ButtonReDrawClick();
    EXPECT_TRUE(form->Plan().State().FigureReady);
    EXPECT_FALSE(form->Plan().State().AutoBuild);
    EXPECT_EQ(RowValue("steps").toInt(), Entered | Built);
    EXPECT_FALSE(RowValue("DKoord").toString().isEmpty());
}

// The order page's preview has no zoom: the names it has no room for are counted under it, in
// the page's language, and a room whose names all fit says nothing.
TEST_F(PlanViewTest, ThePreviewSaysHowManyNamesItHasNoRoomFor)
{
    const auto [corners, pairs] = Ellipse(41);
    StartWith(Script(corners, pairs));
    form->TabInput->ImageSForm->SetSizes(240, 180, 240, 180); // a narrow window's
    QLabel &said = *form->TabInput->LabelPreviewWait;
    for (const int language : {0, 2}) {
        form->ApplyLanguage(language);
        form->Plan().ButtonReDrawClick();
        ASSERT_TRUE(form->Plan().State().FigureReady);
        const QString text = said.text();
        EXPECT_TRUE(text.contains(language == 0 ? "эскизе" : "anteprima")) << text.toStdString();
        const int count = text.section(':', 1).section('.', 0, 0).trimmed().toInt();
        EXPECT_GT(count, 0) << text.toStdString();
        EXPECT_LE(count, 41) << text.toStdString();
    }
}

TEST_F(PlanViewTest, ARoomWhoseNamesAllFitThePreviewSaysNothingUnderIt)
{
    StartWith(Script(Square, SquarePairs), Entered | Built, SquareStored);
    ASSERT_TRUE(form->Plan().State().FigureReady);
    form->TabInput->ImageSForm->SetSizes(240, 180, 240, 180);
    form->Plan().RebuildPlan();
    EXPECT_TRUE(form->TabInput->LabelPreviewWait->text().isEmpty());
}

TEST_F(PlanViewTest, TheMinimiserSwitchedOnWithNothingBuiltOnlyComesOn)
{
    const auto [corners, pairs] = Ellipse(41);
    StartWith(Script(corners, pairs));
    ASSERT_FALSE(form->Plan().State().FigureReady);
    form->Plan().ToolButton52Click();
    EXPECT_TRUE(form->Plan().State().MinimiseActive);
    EXPECT_TRUE(form->TabBaseForm->ToolButton52->isChecked());
    EXPECT_EQ(RowValue("steps").toInt(), Entered | MinimiserOn);
    EXPECT_TRUE(RowValue("DKoord").toString().isEmpty());
    EXPECT_FALSE(form->Plan().State().FigureReady);
    // switched off it builds from the distances, whatever the corner count
    form->Plan().ToolButton52Click();
    EXPECT_FALSE(form->Plan().State().MinimiseActive);
    EXPECT_TRUE(form->Plan().State().FigureReady);
    EXPECT_EQ(RowValue("steps").toInt(), Entered | Built);
}

TEST_F(PlanViewTest, ACancelledBuildLeavesTheRowAsItWas)
{
    const auto [corners, pairs] = Ellipse(41);
    StartWith(Script(corners, pairs));
    const QStringList row = Row();
    TFormInfo *info = form->Session().FormInfo;
    int clicks = 0;
    QTimer::singleShot(0, info, [info, &clicks] {
        ++clicks;
        info->ButtonCancel->click();
    });
    form->Plan().ButtonReDrawClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Row(), row);
    EXPECT_FALSE(form->Plan().State().FigureReady);
    EXPECT_FALSE(form->Plan().State().AutoBuild);
    EXPECT_FALSE(form->TabBaseForm->ButtonReDraw->isHidden());
    EXPECT_FALSE(info->isVisible());
    EXPECT_TRUE(dialogs.shown.empty());

    form->Plan().ButtonReDrawClick(); // asked again, it is built
    EXPECT_TRUE(form->Plan().State().FigureReady);
    EXPECT_EQ(RowValue("steps").toInt(), Entered | Built);
}

// A side polygon of 25 points inside the square, each measured to the three after it.
QString WithSidePolygon(const QString &script)
{
    const int n = 25;
    QString statement = QString("Form1(7,2,%1,0,100,100,100").arg(n);
    const auto point = [](int k) {
        const double a = -2 * std::numbers::pi * k / 25;
        return plan::PlanPoint{50 * std::cos(a), 50 * std::sin(a)};
    };
    for (int k = 0; k < n; ++k)
        for (int step = 1; step <= 3; ++step)
            statement += QString(",%1,%2,%3")
                             .arg(k)
                             .arg((k + step) % n)
                             .arg(plan::Distance(point(k), point((k + step) % n)), 0, 'f', 4);
    return script + statement + ",555,555,1);";
}

TEST_F(PlanViewTest, ACancelledSidePolygonLeavesTheOrderAndThePlanAsTheyWere)
{
    const QString square = Script(Square, SquarePairs);
    StartWith(square, Entered | Built, SquareStored);
    ASSERT_EQ(form->Plan().State().Contours.size(), 1u);
    const QStringList row = Row();
    const QImage plan = form->TabBaseForm->Image->Picture;
    platform::RowChanges edit;
    edit.Set("BForm", WithSidePolygon(square));
    TFormInfo *info = form->Session().FormInfo;
    QTimer::singleShot(0, info, [info] { info->ButtonCancel->click(); });
    form->Plan().RebuildPlan(edit);
    EXPECT_EQ(Row(), row);
    EXPECT_EQ(form->Plan().State().Contours.size(), 1u);
    EXPECT_TRUE(form->TabBaseForm->Image->Picture == plan);
    EXPECT_FALSE(form->TabBaseForm->ButtonReDraw->isHidden());
    EXPECT_FALSE(info->isVisible());
    EXPECT_TRUE(dialogs.shown.empty());

    form->Plan().RebuildPlan(edit); // not cancelled, it is built
    EXPECT_EQ(form->Plan().State().Contours.size(), 2u);
    EXPECT_EQ(RowValue("BForm").toString(), WithSidePolygon(square));
}

} // namespace

// A long chain of uneven corners whose side back to A is taken half as long: the search stops at
// its bound, and the page says no outline was found there, not that the measurements contradict
// each other (three times as long, the chain folds into an outline that keeps them all).
TEST_F(PlanViewTest, AChainNoOutlineWasFoundForSaysSoBesideThePlan)
{
    const int n = 60;
    std::vector<plan::PlanPoint> room;
    for (int k = 0; k < n; ++k) {
        const double angle = -2 * std::numbers::pi * k / n;
        const double radius = 500 + 150 * std::sin(1.7 * k * k + 0.3 * k);
        room.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i + 1 < n; ++i)
        pairs.emplace_back(i, i + 1);
    for (int i = 0; i + 2 < n; ++i)
        pairs.emplace_back(i, i + 2);
    QString script = Script(room, pairs);
    script += QString("0_%1=%2;").arg(n - 1).arg(0.5 * plan::Distance(room[0], room[n - 1]), 0,
                                                 'f', 4);
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    const std::pair<int, QString> languages[] = {
        {0, "В своих пределах поиск не нашёл контур, который сходится со всеми промерами без "
            "самопересечения; последними не сошлись промеры AH2, G2H2."},
        {2, "Entro il suo limite la ricerca non ha trovato un contorno che rispetti tutte le "
            "misure senza intersecarsi; per ultime non rispettava le misure AH2, G2H2."}};
    for (const auto &[lang, said] : languages) {
        Stop();
        TFormMain::TestLanguageOverride = lang;
        StartWith(script);
        form->PageControl1->setCurrentWidget(form->TabBaseForm);
        form->resize(1280, 800);
        form->show();
        QCoreApplication::processEvents();
        form->Plan().ButtonReDrawClick(); // "Построение": the chain is past what builds at once
        QCoreApplication::processEvents();
        // still there once the page has been drawn again: it was wiped at once before
        QLabel *label = form->TabBaseForm->LabelErr;
        EXPECT_EQ(label->text(), said);
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    }
}

// A saw-tooth wall of 6 cm teeth at 100 %: the names and lengths that find no place are not
// drawn, the page says how many in the window's language, and zoomed in fewer wait; at the
// largest zoom it asks no more to zoom in.
TEST_F(PlanViewTest, LabelsWithNoPlaceWaitForALargerZoomAndThePageSaysHowMany)
{
    std::vector<plan::PlanPoint> room{{0, 0}, {0, 300}};
    for (int k = 0; k < 50; ++k) {
        room.push_back({6.0 * k + 3, 304});
        room.push_back({6.0 * k + 6, 300});
    }
    room.push_back({320, 300});
    room.push_back({320, 0});
    const int n = static_cast<int>(room.size());
    std::vector<std::pair<int, int>> pairs{{0, n - 1}};
    QString stored;
    for (int i = 0; i < n; ++i) {
        if (i + 1 < n)
            pairs.emplace_back(i, i + 1);
        stored += QString("%1;%2;").arg(room[i].x, 0, 'f', 4).arg(room[i].y, 0, 'f', 4);
    }
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    struct Said {
        int lang;
        QString below;   // below the largest zoom
        QString largest; // at it
    };
    const Said languages[] = {
        {0, "Не поместились при этом масштабе подписей: ",
         "Не помещаются даже при наибольшем масштабе подписей: "},
        {2, "Etichette che non entrano con questo zoom: ",
         "Etichette che non entrano nemmeno con lo zoom massimo: "}};
    for (const Said &language : languages) {
        const int lang = language.lang;
        Stop();
        TFormMain::TestLanguageOverride = lang;
        StartWith(Script(room, pairs), Entered, stored);
        PlanPage &page = *form->TabBaseForm;
        page.ScrollBox->resize(600, 400);
        const auto waiting = [&](const char *zoom, const QString &said) {
            page.ComboBoxMash->setCurrentText(zoom);
            form->Plan().ComboBoxMashChange();
            form->Plan().ButtonReDrawClick();
            const QString text = page.LabelWait->text();
            if (text.isEmpty())
                return 0;
            EXPECT_TRUE(text.startsWith(said)) << text.toStdString();
            return text.mid(said.size()).section('.', 0, 0).toInt();
        };
        const int at100 = waiting("100%", language.below);
        EXPECT_GT(at100, 50) << lang; // most of the teeth's names and lengths
        EXPECT_LT(waiting("400%", language.largest), at100 / 2) << lang;
    }
}
