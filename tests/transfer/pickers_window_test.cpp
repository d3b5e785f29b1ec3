// The outline pickers over a real database, on their own and opened from the additions dialog
// of the real main window: the list, the preview and its labels, and what "Load" hands over.
#include "windowfixture.h"

#include "additions/additionscontroller.h"
#include "additions/tformeditf.h"
#include "plan/plancontroller.h"
#include "platform/dataset.h"
#include "platform/timage.h"
#include "session/stagebits.h"
#include "transfer/pickerorders.h"
#include "transfer/tformloadfig.h"
#include "transfer/tformloapoly.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Runs the two outline pickers over orders written to a real database and checks their list,
// preview, labels and the values they hand over. StartWithOrders fills the table before the window
// starts, OpenOrders loads a picker's list, and SelectRow moves its cursor, upon which the picker
// rebuilds the outline and its labels. The hand-over tests nest two dialog handlers, the additions
// dialog outside and the picker inside, and read the page's values before closing it. The last
// test compares the picker's outline with the plan the main window built from the same order.
const int Entered = session::BitValue(session::StepBit::HeaderAccepted) |
                    session::BitValue(session::StepBit::CornerCountEntered) |
                    session::BitValue(session::StepBit::GeometryEntered);

// Looks for pure blue, the colour by which the tests tell a drawn outline from a cleared preview;
// a blended shade does not count. An empty picture gives false.
bool HasBlue(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == QColor(0, 0, 255))
                return true;
    return false;
}

// The outline as a picker levels it: first side up from the origin, smallest x and y 0.
std::vector<plan::PlanPoint> Levelled(const std::vector<plan::PlanPoint> &outline)
{
    // The outline must have at least one point, since the first one seeds both minima. For the
    // corners (0,0), (500,0), (500,300), (0,300) the quarter turn gives (0,0), (0,500),
    // (-300,500), (-300,0), and the shift by 300 then gives (300,0), (300,500), (0,500), (0,0).
    std::vector<plan::PlanPoint> points = transfer::LevelOutline(outline);
    double minX = points[0].x;
    double minY = points[0].y;
    for (const plan::PlanPoint &p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    // A second pass, because the minima are final only after the first has seen the whole outline.
    for (plan::PlanPoint &p : points)
        p = {p.x - minX, p.y - minY};
    return points;
}

// Stored corners carry 4 decimals: the plan's own points agree to them.
void ExpectNear(const std::vector<plan::PlanPoint> &actual,
                const std::vector<plan::PlanPoint> &expected)
{
    // Fatal, so that the loop cannot index past the shorter outline. It leaves this helper but not
    // the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // The margin is ten times the last stored decimal, which leaves room for the rounding of
        // several corners to add up in a turn.
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << i;
    }
}

// Keeps the row data and cursor handling that the picker tests share; row numbers in the tests
// refer to the list as sorted, not to the order of the inserts.
class PickersWindowTest : public WindowFixture {
protected:
    // Orders beside the first one, which the window loads: (nik, numzak, date, dvers, status,
    // dkoord, bform).
    void StartWithOrders()
    {
        MakeDatabase();
        WithDatabase([](QSqlDatabase db) {
            // Values are bound instead of written into the statement; steps is 7 for all these
            // orders, so they differ in name, date, state and corners alone.
            const auto order = [&db](const char *nik, int numzak, int date, const char *dvers,
                                     int status, const char *dKoord, const char *script) {
                platform::ExecStatement(
                    db,
                    "insert into zakaz(nik, numzak, zakdate, dvers, status, steps, DKoord, BForm) "
                    "values(?, ?, ?, ?, ?, 7, ?, ?)",
                    {nik, numzak, date, dvers, status, dKoord, script});
            };
            // A 500 by 300 rectangle whose first side runs to the right, so the picker has to turn
            // it.
            order("K1", 1, 45000, "", 0, "0;0;500;0;500;300;0;300;", "Last=4;");
            // No corners at all: this order shares the newest live date and becomes row 0 of the
            // list.
            order("K1", 2, 45001, "b", 0, "", "Last=4;");
            // A single number makes no corner, so this row is listed but has nothing to show.
            order("K2", 7, 45001, "", 0, "5;", "Last=4;");
            // The first side already points up from the origin, so levelling leaves these corners
            // unchanged.
            order("K3", 1, 44000, "", 0, "0;0;0;300;400;300;400;0;", "Last=4;");
            // Its date is the newest of all, so it would head the list if deleted orders were not
            // left out.
            order("K9", 9, 46000, "", 1, "0;0;500;0;500;300;0;300;", "Last=4;"); // deleted
        });
        Start();
    }
    void SelectRow(OutlinePicker &picker, int row)
    {
        // Setting the current index sends the selection model's signals, as a click in the grid
        // would.
        picker.DBGrid1->selectionModel()->setCurrentIndex(
            picker.DBGrid1Model->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Confirms that the data set's cursor, counted from 0, followed the grid; otherwise later
        // checks would read another order.
        ASSERT_EQ(picker.Zakaz->RecNo(), row);
    }
    QString Shown(int slot) const
    {
        // Reads the expected message from the session's own table, so the tests hold in the
        // language the window runs in.
        return form->Session().MsgText[static_cast<std::size_t>(slot)];
    }
};

TEST_F(PickersWindowTest, ListsLiveOrdersNewestFirstAndPreviewsTheRowUnderTheCursor)
{
    StartWithOrders();
    TFormLoaPoly picker(form->Session(), form.get());
    picker.OpenOrders();
    ASSERT_EQ(picker.DBGrid1Model->rowCount(), 4);
    QStringList titles;
    for (int row = 0; row < 4; ++row)
        titles << picker.DBGrid1Model->index(row, 0).data().toString();
    // Dates 45001, 45001, 45000 and 44000 in falling order. The version letter is appended after a
    // second dash, and an empty one adds no dash.
    EXPECT_EQ(titles, (QStringList{"K1-2-b", "K2-7", "K1-1", "K3-1"}));
    // Day 45000 counted from 30 December 1899 is 15 March 2023.
    EXPECT_EQ(picker.DBGrid1Model->index(2, 1).data().toString(), "15.03.2023");
    // The title is cut to 20 characters: 16 of the name, the dash and the first three digits of
    // 12345.
    EXPECT_EQ(PickerOrdersModel::Verszak("ABCDEFGHIJKLMNOP", 12345, "x"), "ABCDEFGHIJKLMNOP-123");

    // the first row has no stored corners: nothing to show
    EXPECT_TRUE(picker.ResultContour().empty());
    EXPECT_TRUE(picker.Label2->text().isEmpty());

    // Row 2 is K1-1, the rectangle stored lying on its 500 side.
    SelectRow(picker, 2);
    ExpectNear(picker.ResultContour(), {{300, 0}, {300, 500}, {0, 500}, {0, 0}});
    EXPECT_EQ(picker.Label2->text(), "Larghezza:300.00 cm"); // the program starts in Italian
    EXPECT_EQ(picker.Label3->text(), "Altezza:500.00 cm");
    // The field for the first side starts with its true length, so loading without an edit means
    // scale 1.
    EXPECT_EQ(picker.Edit1->text(), "500.00");
    EXPECT_DOUBLE_EQ(picker.SideAB, 500);
    EXPECT_TRUE(HasBlue(picker.Image->Picture));

    // a row with too few stored numbers clears what the order before it showed
    SelectRow(picker, 1);
    EXPECT_TRUE(picker.ResultContour().empty());
    EXPECT_TRUE(picker.Label2->text().isEmpty());
    EXPECT_TRUE(picker.Label3->text().isEmpty());
    EXPECT_TRUE(picker.Edit1->text().isEmpty());
    EXPECT_DOUBLE_EQ(picker.SideAB, 0);
    EXPECT_FALSE(HasBlue(picker.Image->Picture));
}

// Stored corners beyond any room: the data error, and nothing shown or handed on.
TEST_F(PickersWindowTest, CornersOutOfRangeAreRefusedWithTheDataError)
{
    MakeDatabase();
    WithDatabase([](QSqlDatabase db) {
        // 1e308 still parses as a finite double, so it is the range check and not the number
        // parser that has to refuse it.
        platform::ExecStatement(db,
                                "insert into zakaz(nik, numzak, zakdate, status, steps, DKoord, "
                                "BForm) values('K1', 1, 45000, 0, 7, ?, 'Last=4;')",
                                {"0;0;1e308;0;1e308;300;0;300;"});
    });
    Start();
    TFormLoaPoly picker(form->Session(), form.get());
    picker.OpenOrders();
    ASSERT_EQ(picker.DBGrid1Model->rowCount(), 1);
    EXPECT_TRUE(picker.ResultContour().empty());
    EXPECT_TRUE(picker.Label2->text().isEmpty());
    EXPECT_DOUBLE_EQ(picker.SideAB, 0);
    EXPECT_EQ(dialogs.LastText(), Shown(18));
}

TEST_F(PickersWindowTest, BothPickersTakeTheirTextsInEveryLanguage)
{
    StartWithOrders();
    // designed in English: Russian names them in Russian
    const char *titles[] = {"Загрузка из заказа", "Load from draft", "Carico da ordine",
                            "Charge de la commandel", "La carga de la orden"};
    const char *loads[] = {"Загрузить", "Load", "Carico", "Charge", "La carga"};
    const char *scaling[] = {"Масштаб:", "Scaling", "Scaling", "Mise a l'echelle", "Escala"};
    for (int lang = 0; lang < 5; ++lang) {
        // The language is set before the pickers are built, and new ones are built in every pass,
        // since the texts checked below are those they have right after construction.
        form->Session().LangIndex = lang;
        TFormLoaPoly polygon(form->Session(), form.get());
        TFormLoadFig figure(form->Session(), form.get());
        for (OutlinePicker *picker : std::initializer_list<OutlinePicker *>{&polygon, &figure}) {
            EXPECT_EQ(picker->windowTitle(), titles[lang]) << lang;
            EXPECT_EQ(picker->Button1->text(), loads[lang]) << lang;
        }
        EXPECT_EQ(polygon.Label6->text(), scaling[lang]) << lang;
        // The Russian label is written with Cyrillic letters that look like A and B, so the two
        // strings differ although they read alike.
        EXPECT_EQ(polygon.Label4->text(), lang == 0 ? QString::fromUtf8("АВ=") : "AB=") << lang;
        // Outside Russian both pickers are expected to share one column heading, so one is checked
        // against the other.
        EXPECT_EQ(figure.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(),
                  lang == 0 ? QString::fromUtf8("Номер заказа") : polygon.DBGrid1->model()
                      ->headerData(0, Qt::Horizontal).toString()) << lang;
        // The sizes are the same in the five languages: longer words do not widen the pickers.
        EXPECT_EQ(figure.width(), 541);
        EXPECT_EQ(figure.height(), 375);
        EXPECT_EQ(polygon.height(), 457);
    }
}

TEST_F(PickersWindowTest, PolygonPageTakesThePickedOutlineScaledAndShifted)
{
    StartWithOrders();
    bool picked = false;
    additions::EditFState state;
    // The outer handler runs when AddAddition opens the dialog and registers the inner one before
    // the button that opens the picker is clicked.
    AnswerNext<TFormEditF>([&](TFormEditF &dialog) {
        AnswerNext<TFormLoaPoly>([&](TFormLoaPoly &picker) {
            picked = true;
            SelectRow(picker, 2);
            // 1000 typed over a first side of 500 gives the factor 2, applied before the shifts: x
            // = 300 * 2 + 10 = 610 and y = 500 * 2 - 5 = 995.
            picker.Edit1->setText("1000"); // the first side doubled
            picker.Edit2->setText("10");
            picker.Edit3->setText("-5");
            picker.Button1->click();
        });
        dialog.BitBtn1->click();
        // Taken after the picker has closed and before the dialog does, while the page still holds
        // the loaded points.
        state = dialog.Values();
        dialog.Button2->click();
    });
    form->Additions().AddAddition(15);
    // Fatal, because without a picker the values below would say nothing about loading.
    ASSERT_TRUE(picked);
    EXPECT_EQ(state.UpDownF15, 0);
    EXPECT_EQ(state.EditAngF15, "A");
    EXPECT_EQ(state.EditF15_N, "4");
    // Four points and a leading row; the loop starts at row 1 and reads x from column 1 and y from
    // column 2.
    ASSERT_EQ(state.StringF15.size(), 5u);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"610.00", "-5.00"}, {"610.00", "995.00"}, {"10.00", "995.00"}, {"10.00", "-5.00"}};
    for (std::size_t r = 1; r < 5; ++r) {
        EXPECT_EQ(state.StringF15[r][1], expected[r - 1].first) << r;
        EXPECT_EQ(state.StringF15[r][2], expected[r - 1].second) << r;
    }
}

// "1OOO" typed for the first side scaled the polygon by 1: a field that is no number shows the
// data error and the page keeps no points.
TEST_F(PickersWindowTest, PolygonFieldsThatAreNoNumbersAreRefused)
{
    StartWithOrders();
    // In turn: letters O in the first side, a letter O at the end of a shift, a shift that parses
    // but is far too large, and a negative first side with empty shifts.
    const char *const fields[][3] = {
        {"1OOO", "10", "-5"}, {"1000", "1e5O", "0"}, {"1000", "0", "1e300"}, {"-1000", "", ""}};
    for (const auto &typed : fields) {
        // Cleared in each pass, so that the exact comparison below proves one message per attempt.
        dialogs.shown.clear();
        additions::EditFState state;
        AnswerNext<TFormEditF>([&](TFormEditF &dialog) {
            AnswerNext<TFormLoaPoly>([&](TFormLoaPoly &picker) {
                SelectRow(picker, 2);
                picker.Edit1->setText(typed[0]);
                picker.Edit2->setText(typed[1]);
                picker.Edit3->setText(typed[2]);
                picker.Button1->click();
            });
            dialog.BitBtn1->click();
            state = dialog.Values();
            dialog.Button2->click();
        });
        form->Additions().AddAddition(15);
        EXPECT_EQ(dialogs.Texts(), QStringList({Shown(141)})) << typed[0] << typed[1] << typed[2];
        // The picked outline has four corners, so a count of "4" would mean it had been taken over
        // despite the message.
        EXPECT_NE(state.EditF15_N, "4");
    }
}

TEST_F(PickersWindowTest, ComplexCutOutTakesSidesAndDiagonalsOrSaysTheDraftIsMissing)
{
    StartWithOrders();
    // the rows are chosen in turn, then "Load"
    const auto load = [this](std::vector<int> rows) {
        additions::EditFState state;
        AnswerNext<TFormEditF>([&, rows](TFormEditF &dialog) {
            AnswerNext<TFormLoadFig>([&, rows](TFormLoadFig &picker) {
                for (int row : rows)
                    SelectRow(picker, row);
                picker.Button1->click();
            });
            dialog.Button4->click();
            state = dialog.Values();
            dialog.Button2->click();
        });
        form->Additions().AddAddition(7);
        return state;
    };
    // the rectangle seen before the row without corners is not handed over for it
    const additions::EditFState missing = load({2, 1});
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, Shown(58));
    EXPECT_NE(missing.EditF8_N, "4");

    dialogs.shown.clear();
    const additions::EditFState taken = load({3});
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(taken.EditF8_N, "4");
    std::vector<std::string> texts;
    std::vector<bool> diagonals;
    for (const additions::SidesNode &node : taken.TreeViewF9) {
        texts.push_back(node.Text);
        diagonals.push_back(node.Diagonal);
    }
    // Four sides and one diagonal fix a four-cornered shape. For the 300 by 400 rectangle AC is
    // the root of 90000 + 160000, which is 500, and it alone is marked as a diagonal.
    EXPECT_EQ(texts, (std::vector<std::string>{"AB:300.00", "AC:500.00", "BC:400.00",
                                               "CD:300.00", "DA:400.00"}));
    EXPECT_EQ(diagonals, (std::vector<bool>{false, true, false, false, false}));
    // The closing side is labelled DA but stored with the lower corner first, as 0 and 3.
    EXPECT_EQ(taken.TreeViewF9.back().Rec.I, 0);
    EXPECT_EQ(taken.TreeViewF9.back().Rec.J, 3);
}

// A room with a bay, a circle cut-out and a level transition: the picker shows the outline the
// order's own plan was built with.
TEST_F(PickersWindowTest, PreviewEqualsTheOrdersOwnPlan)
{
    const QString script = "Last=4;0_1=400.0000;1_2=300.0000;2_3=400.0000;0_3=300.0000;"
                           "0_2=500.0000;Form1(3,0,4,1,50,60,30,0,270,0,140);"
                           "Form2(6,2,2,0,100,100,0,30,2,24);Form3(11,0,0,0,1,20,20,);";
    StartWithOrder(script, Entered);
    // The comparison needs a finished plan, since the contours are read from it right below.
    ASSERT_TRUE(form->Plan().State().FigureReady);
    const plan::ContourSet &built = form->Plan().State().Contours;
    ASSERT_EQ(built.size(), 2u);   // the circle
    ASSERT_EQ(built[0].size(), 10u); // four corners, the bay's four and the transition's two

    TFormLoaPoly picker(form->Session(), form.get());
    picker.OpenOrders();
    // The circle is a contour of its own, and the picker hands on the outline alone, so only the
    // first contour is compared. No row is selected, as opening the list already shows the first
    // one.
    ExpectNear(picker.ResultContour(), Levelled(built[0]));
}

} // namespace
