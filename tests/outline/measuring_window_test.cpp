// The ruler and protractor of the plan, additions and cutting pictures, driven through the real
// main window: tool buttons pressed, vertices clicked, and the read-outs and pictures looked at.
#include "windowfixture.h"

#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "cutting/cutcontroller.h"
#include "cutting/seamspage.h"
#include "multitexture/multipage.h"
#include "orders/orderslistmodel.h"
#include "outline/measuringcontroller.h"
#include "outline/outlinecontroller.h"
#include "outline/rulercontrols.h"
#include "plan/plancontroller.h"
#include "plan/plandrawing.h"
#include "plan/planpage.h"
#include "platform/dataset.h"
#include "platform/timage.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTableView>
#include <QVariantMap>

#include <cmath>

namespace {

using plan::PlanPoint;

// A(0,0) B(0,300) C(400,300) D(400,0) once built.
const QString Room = "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;";
// The room with a fifth corner E(200,-100) under the side DA.
const QString Pentagon =
    "Last=5;0_1=300;1_2=400;2_3=300;3_4=223.6068;0_4=223.6068;0_2=500;0_3=400;";
const int Entered = 7;

const QRgb Red = QColor(Qt::red).rgb();
const QRgb Green = QColor(0, 128, 0).rgb();

int Count(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

class MeasuringWindowTest : public WindowFixture {
protected:
    // The orders go into a fresh database with a texture of a 320 cm roll; the window starts
    // and loads the first of them.
    std::vector<int> StartWith(const std::vector<QVariantMap> &orders)
    {
        MakeDatabase();
        std::vector<int> ids;
        WithDatabase([&](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(1, 'Film', 320, 0.07)");
            int day = 45000 + static_cast<int>(orders.size());
            for (QVariantMap columns : orders) {
                columns.insert({{"nik", "K1"}, {"numzak", 1}, {"zakdate", day--},
                                {"nsatzak", 1}, {"steps", Entered}, {"id_faktura", 1}});
                platform::ExecStatement(
                    db,
                    "insert into zakaz(" + columns.keys().join(',') + ") values(" +
                        QStringList(columns.size(), "?").join(',') + ")",
                    columns.values());
                ids.push_back(platform::QueryValue(db, "select last_insert_rowid()").toInt());
            }
        });
        Start();
        // pictures of the size a user sees, and the order drawn on them
        Plan().ScrollBox->resize(820, 640);
        form->LoadOrder();
        Seams().ImageWork->SetSizes(800, 600, 800, 600);
        form->Cut().RebuildCutLayout();
        form->TabForms->ImageForms->SetSizes(800, 600, 800, 600);
        form->Additions().DrawAdditions();
        return ids;
    }


    PlanPage &Plan() const { return *form->TabBaseForm; }
    SeamsPage &Seams() const { return *form->TabSquare; }
    const std::vector<outline::RulerPick> &Picks() const
    {
        return form->Measuring().State().RulerPicks;
    }

    // The pixel of a plan point, and a click on it.
    QPoint PlanPixel(const PlanPoint &point) const
    {
        return plan::PlanPixel(point, form->Plan().State().PlanScale,
                               Plan().Image->Picture.height());
    }
    void ClickPlan(const PlanPoint &point)
    {
        const QPoint pixel = PlanPixel(point);
        form->Measuring().ImageMouseDown(pixel.x(), pixel.y());
        form->Measuring().ImageMouseUp(pixel.x(), pixel.y());
    }
    // The pixel of work point (x, y) on the cutting picture: its room measure, x / k and y / k.
    QPoint CutPixel(const PlanPoint &work, double k) const
    {
        const double s = form->Cut().State().CutScale;
        return {static_cast<int>(work.x * s / k) + 50,
                Seams().ImageWork->Picture.height() - 50 - static_cast<int>(work.y * s / k)};
    }
    void ClickCut(const PlanPoint &work, double k)
    {
        const QPoint pixel = CutPixel(work, k);
        form->Measuring().ImageWorkMouseDown(pixel.x(), pixel.y());
        form->Measuring().ImageWorkMouseUp(pixel.x(), pixel.y());
    }
    QString Memo(const QPlainTextEdit *memo) const { return memo->toPlainText(); }
};

TEST_F(MeasuringWindowTest, PlanRulerMeasuresBetweenPicksAndSurvivesARebuild)
{
    StartWith({{{"BForm", Room}}});
    ASSERT_TRUE(form->Plan().State().FigureReady);
    outline::RulerControls &tools = Plan().Ruler;
    form->Measuring().ToolLine3Click();
    EXPECT_TRUE(tools.Tool->isChecked());
    EXPECT_FALSE(tools.Panel->isHidden());
    EXPECT_EQ(Count(Plan().Image->Picture, Red), 0); // switching on draws nothing yet

    ClickPlan({0, 0});
    EXPECT_EQ(Picks(), (std::vector<outline::RulerPick>{{0, 0}}));
    EXPECT_TRUE(form->Measuring().State().MeasureFirstPicked);
    EXPECT_EQ(Plan().Image->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(Memo(tools.Memo), "");
    const QImage onePick = Plan().Image->Picture;
    EXPECT_GT(Count(onePick, Red), 10);
    EXPECT_EQ(Count(onePick, Green), 0);
    const QPoint b = PlanPixel({0, 300});
    form->Measuring().ImageMouseMove(b.x(), b.y()); // the rubber band up to B
    EXPECT_GT(Count(Plan().Image->Picture, Green), 10);

    ClickPlan({400, 300});
    EXPECT_EQ(Memo(tools.Memo), "AC=500.0");
    EXPECT_FALSE(form->Measuring().State().MeasureFirstPicked);
    EXPECT_FALSE(Plan().Image->testAttribute(Qt::WA_SetCursor));
    ClickPlan({400, 0});
    ClickPlan({0, 300});
    EXPECT_EQ(Memo(tools.Memo), "AC=500.0\nDB=500.0");

    // any rebuild ends with the measuring form while the ruler is down
    form->Plan().ToolButton8Click(); // one decimal more
    const QImage rebuilt = Plan().Image->Picture;
    EXPECT_GT(Count(rebuilt, Red), 20);
    EXPECT_GT(Count(rebuilt, Green), 20);

    form->Measuring().Button6Click();
    EXPECT_TRUE(Picks().empty());
    EXPECT_EQ(Memo(tools.Memo), "");
    EXPECT_EQ(Count(Plan().Image->Picture, Red), 0);

    ClickPlan({0, 0});
    form->Measuring().ToolLine3Click(); // off: the plan as built, the picks gone
    EXPECT_FALSE(tools.Tool->isChecked());
    EXPECT_TRUE(tools.Panel->isHidden());
    EXPECT_TRUE(Picks().empty());
    EXPECT_FALSE(form->Measuring().State().MeasureFirstPicked);
    EXPECT_EQ(Count(Plan().Image->Picture, Red), 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MeasuringWindowTest, AnotherPageShownStartsTheMeasurementAfresh)
{
    StartWith({{{"BForm", Room}}});
    form->PageControl1->setCurrentIndex(1);
    form->Measuring().ToolLine3Click();
    ClickPlan({0, 0});
    ASSERT_TRUE(form->Measuring().State().MeasureFirstPicked);
    form->PageControl1->setCurrentIndex(3);
    EXPECT_TRUE(Picks().empty());
    EXPECT_FALSE(form->Measuring().State().MeasureFirstPicked);
}

TEST_F(MeasuringWindowTest, AProtractorClickEndsAHalfDonePairButKeepsItsPick)
{
    StartWith({{{"BForm", Room}}});
    form->Measuring().ToolLine3Click();
    ClickPlan({0, 0});
    form->Measuring().ToolAng3Click();
    EXPECT_TRUE(Plan().Ruler.Protractor->isChecked());
    EXPECT_FALSE(form->Measuring().State().MeasureFirstPicked);
    EXPECT_EQ(Picks().size(), 1u);
    ClickPlan({400, 300});
    EXPECT_TRUE(form->Measuring().State().MeasureFirstPicked);
    EXPECT_EQ(Memo(Plan().Ruler.Memo), ""); // both tools down: a triangle, no memo
    form->Measuring().ToolAng3Click(); // off: rebuilt, and the ruler's form with the pair
    EXPECT_EQ(Picks().size(), 2u);
    EXPECT_TRUE(Plan().Ruler.Panel->isHidden()); // each plan tool hides it
    EXPECT_GT(Count(Plan().Image->Picture, Green), 20);
    const QPoint c = PlanPixel({400, 300});
    form->Measuring().ImageMouseUp(c.x(), c.y());
    EXPECT_EQ(Memo(Plan().Ruler.Memo), "AC=500.0");
}

TEST_F(MeasuringWindowTest, CuttingRulerShowsRoomLengthsThroughTheShrink)
{
    StartWith({{{"BForm", Room}, {"kusad", 0.2}}});
    const plan::ContourSet &work = form->Cut().State().Layout.film.workContours;
    ASSERT_EQ(work.size(), 1u);
    ASSERT_EQ(work[0].size(), 4u);
    // the plan's ruler picks do not reach the cutting picture
    form->Measuring().ToolLine3Click();
    ClickPlan({0, 0});
    form->Measuring().ToolLine2Click();
    EXPECT_TRUE(Picks().empty());
    EXPECT_TRUE(Seams().Ruler.Tool->isChecked());
    EXPECT_FALSE(Seams().Ruler.Panel->isHidden());

    const double k = 0.8;
    const PlanPoint a = work[0][0];
    const PlanPoint b = work[0][1];
    ClickCut(a, k);
    EXPECT_EQ(Seams().ImageWork->cursor().shape(), Qt::CrossCursor);
    ClickCut(b, k);
    EXPECT_EQ(Picks(), (std::vector<outline::RulerPick>{{0, 0}, {0, 1}}));
    // AB runs along the roll, where the order has no shrink: its 300 cm of film are shown
    // divided by 1 - Kusad like every length of the picture
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 300, 0.02);
    EXPECT_EQ(Memo(Seams().Ruler.Memo), "AB=375.0");
    EXPECT_GT(Count(Seams().ImageWork->Picture, Red), 10);

    form->Cut().RebuildCutLayout(); // a new layout is shown in measuring form too
    EXPECT_GT(Count(Seams().ImageWork->Picture, Red), 10);

    form->Measuring().ToolLine2Click();
    EXPECT_TRUE(Seams().Ruler.Panel->isHidden());
    EXPECT_TRUE(Picks().empty());
    EXPECT_EQ(Count(Seams().ImageWork->Picture, Red), 0);
    EXPECT_EQ(Memo(Seams().Ruler.Memo), "AB=375.0"); // until the next measurement or reset
    form->Measuring().ToolLine2Click();
    ClickCut(a, k);
    form->Measuring().Button5Click();
    EXPECT_TRUE(Picks().empty());
    EXPECT_EQ(Memo(Seams().Ruler.Memo), "");
    EXPECT_TRUE(dialogs.shown.empty());
}

// The multi-texture picture's mouse is served by the cutting picture's handlers: a press there
// with the cutting ruler down picks as the same press on the cutting picture does.
TEST_F(MeasuringWindowTest, TheMultiTexturePictureMeasuresAsTheCuttingPicture)
{
    StartWith({{{"BForm", Room}, {"kusad", 0.2}}});
    const plan::ContourSet &work = form->Cut().State().Layout.film.workContours;
    ASSERT_EQ(work.size(), 1u);
    TImage &multi = *form->TabMulti->ImageMulti;
    multi.SetSizes(Seams().ImageWork->width(), Seams().ImageWork->height(),
                   Seams().ImageWork->width(), Seams().ImageWork->height());
    const auto click = [&multi](const QPoint &pixel) {
        QTest::mousePress(&multi, Qt::LeftButton, {}, pixel);
        QTest::mouseRelease(&multi, Qt::LeftButton, {}, pixel);
    };
    click(CutPixel(work[0][0], 0.8)); // no tool down: nothing picked
    EXPECT_TRUE(Picks().empty());
    form->Measuring().ToolLine2Click();
    click(CutPixel(work[0][0], 0.8));
    click(CutPixel(work[0][1], 0.8));
    EXPECT_EQ(Picks(), (std::vector<outline::RulerPick>{{0, 0}, {0, 1}}));
    EXPECT_EQ(Memo(Seams().Ruler.Memo), "AB=375.0");
}

TEST_F(MeasuringWindowTest, AdditionsRulerPicksWithoutRedrawingThePlan)
{
    StartWith({{{"BForm", Room}}});
    AdditionsPage &page = *form->TabForms;
    form->Measuring().ToolLineClick();
    EXPECT_TRUE(page.Ruler.Tool->isChecked());
    EXPECT_FALSE(page.Ruler.Panel->isHidden());
    const QImage plan = Plan().Image->Picture;
    // the picks map the mouse with the scale the additions drawing left
    const double scale = form->Additions().State().FormsScale;
    ASSERT_GT(scale, 0);
    form->Measuring().ImageFormsMouseDown(50, 600 - 50); // A
    EXPECT_EQ(page.ImageForms->cursor().shape(), Qt::CrossCursor);
    form->Measuring().ImageFormsMouseDown(50, 600 - 50 - static_cast<int>(300 * scale)); // B
    form->Measuring().ImageFormsMouseUp(50, 250);
    EXPECT_EQ(Memo(page.Ruler.Memo), "AB=300.0");
    EXPECT_FALSE(page.ImageForms->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(Plan().Image->Picture, plan); // no plan tool down

    form->Measuring().Button4Click();
    EXPECT_TRUE(Picks().empty());
    EXPECT_EQ(Memo(page.Ruler.Memo), "");
    EXPECT_EQ(Plan().Image->Picture, plan);
    form->Measuring().ToolAngClick();
    form->Measuring().ToolLineClick();
    EXPECT_FALSE(page.Ruler.Panel->isHidden()); // the protractor is still down
    form->Measuring().ToolAngClick();
    EXPECT_TRUE(page.Ruler.Panel->isHidden());
}

TEST_F(MeasuringWindowTest, PicksOfAnotherOrderOrOfAVanishedPointAreDropped)
{
    const std::vector<int> ids = StartWith({{{"BForm", Pentagon}}, {{"BForm", Room}}});
    ASSERT_EQ(form->Plan().State().Contours.at(0).size(), 5u);
    form->Measuring().ToolLine3Click();
    const PlanPoint e = form->Plan().State().Contours[0][4];
    ClickPlan(e);
    ASSERT_EQ(Picks(), (std::vector<outline::RulerPick>{{0, 4}}));

    // fewer corners: the rebuild's measuring form leaves out E, which is gone
    Plan().Outline.EditUD->setText("4");
    form->Outline().ButtonApplyAngClick();
    ASSERT_EQ(form->Plan().State().Contours.at(0).size(), 4u);
    EXPECT_TRUE(Picks().empty());
    ClickPlan({0, 0});
    ClickPlan({0, 300});
    EXPECT_EQ(Memo(Plan().Ruler.Memo), "AB=300.0");

    ClickPlan({0, 0});
    SelectOrder(ids[1]);
    EXPECT_TRUE(Picks().empty());
    EXPECT_FALSE(form->Measuring().State().MeasureFirstPicked);
    EXPECT_TRUE(Plan().Ruler.Tool->isChecked());
    EXPECT_EQ(Count(Plan().Image->Picture, Red), 0); // the new order's plan in measuring form
    // nothing said in a box: that the new order's corner E may be turned is said beside its list
    EXPECT_EQ(dialogs.Texts(), QStringList{});
}

} // namespace
