#include "readback.h"
#include "windowfixture.h"

#include "platform/sqlitedb.h"
#include "reports/reportscontroller.h"
#include "reports/tcontrzakform.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

using reports::StatusColumn;

namespace {

double Day(int y, int m, int d, double hours = 0)
{
    return platform::DayNumber(QDate(y, m, d)) + hours / 24;
}

// A dozen orders with known figures: six listed, one deleted, one without colour, one of a
// texture the catalogue lacks, one in no state the window knows.
class OrderStatusTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        MakeDatabase();
        WithDatabase([](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into faktura(id_server, name) values(1, 'Satin'), (2, 'Gloss')");
            platform::ExecStatement(db, "insert into mcolor(id_server, name) values(3, 'White'), (4, 'Ivory')");
            const QString insert =
                "insert into zakaz(id_zakaz, nik, gorod, numzak, zakdate, namesost, sopl, pform, dang, "
                "id_faktura, id_color, dateproiz, dateizg, nsatzak, spayk, status, prim) "
                "values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
            const QVariant none;
            const QVariantList rows[] = {
                {1, "Rossi", "Roma", 12, Day(2025, 3, 1), "Anna", 10, 12, 4, 1, 3, none, none, 1, 0, 0, "first"},
                {2, "Rossi", "Roma", 120, Day(2025, 3, 5), "Bruno", 20, 18, 6, 2, 3, Day(2025, 3, 10), none, 2, 0, 0, none},
                {3, "Russo", "Milano", 125, Day(2025, 3, 10), "Anna", 15.5, 16, 5, 1, 4, Day(2025, 3, 12), Day(2025, 3, 20), 3, 0, 0, none},
                {4, "Bianchi", "Roma", 7, Day(2025, 4, 1), "Carla", 30, 22, 8, 2, 4, none, none, 1, 1, 0, none},
                {5, "Bianchi", "Napoli", 8, Day(2025, 4, 2, 18), "Anna", 5, 9, 4, 1, 3, Day(2025, 4, 3), none, 2, 0, 0, none},
                {6, "Rossi", "Roma", 13, Day(2025, 3, 2), "Anna", 100, 100, 100, 1, 3, none, none, 1, 0, 1, none},
                {7, "Rossi", "Roma", 14, Day(2025, 3, 2), "Anna", 100, 100, 100, 1, none, none, none, 1, 0, 0, none},
                {8, "O'Neil", "Torino", 30, Day(2025, 5, 1), "Anna", 8, 11, 4, 2, 3, Day(2025, 5, 2), Day(2025, 5, 9), 3, 0, 0, none},
                {9, "Verdi", "Roma", 40, Day(2025, 5, 3), "Anna", 100, 100, 100, 9, 3, none, none, 1, 0, 0, none},
                {10, "Verdi", "Roma", 41, Day(2025, 5, 3), "Anna", 100, 100, 100, 1, 3, none, none, 0, 0, 0, none},
            };
            for (const QVariantList &row : rows)
                platform::ExecStatement(db, insert, row);
        });
        Start();
        window = std::make_unique<TContrZakForm>(form->Session(), [this](const QString &path) {
            shown << path;
            return true;
        });
    }
    void TearDown() override
    {
        window.reset();
        WindowFixture::TearDown();
    }
    std::vector<int> Listed() const
    {
        while (window->Query->canFetchMore())
            window->Query->fetchMore();
        std::vector<int> ids;
        for (int row = 0; row < window->Query->rowCount(); ++row)
            ids.push_back(window->Query->Value(row, reports::ColOrderKey).toInt());
        return ids;
    }
    std::vector<int> ListedBy(QLineEdit *edit, const char *text)
    {
        edit->setText(QString::fromUtf8(text));
        std::vector<int> ids = Listed();
        edit->clear();
        return ids;
    }
    std::unique_ptr<TContrZakForm> window;
    QStringList shown;
};

using Ids = std::vector<int>;

} // namespace

TEST_F(OrderStatusTest, OpensOnEveryListedOrderNewestFirstWithItsTotals)
{
    EXPECT_EQ(Listed(), (Ids{8, 5, 4, 3, 2, 1}));
    EXPECT_EQ(window->Edit4->text(), "88.50");
    EXPECT_EQ(window->Edit5->text(), "88.00");
    EXPECT_EQ(window->Edit9->text(), "31");
    EXPECT_EQ(window->Query->index(1, reports::ColDate).data().toString(), "02.04.2025");
    EXPECT_EQ(window->Query->index(1, reports::ColArea).data().toString(), "5.00");
    EXPECT_EQ(window->Query->index(5, reports::ColNotes).data().toString(), "first");
    EXPECT_EQ(window->Query->index(0, reports::ColProduction).data().toString(), "02.05.2025");
    EXPECT_EQ(window->Query->index(2, reports::ColProduction).data().toString(), "");
    // rows in the colour of their state
    EXPECT_EQ(window->Query->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(240, 20, 10));
    EXPECT_EQ(window->Query->index(1, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 150, 40));
    EXPECT_EQ(window->Query->index(0, 12).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
}

// A note another program wrote too long after the start's cut is read as long as its column:
// a note of millions of characters held the window for minutes.
TEST_F(OrderStatusTest, ANoteWrittenTooLongIsReadAsLongAsItsColumn)
{
    WithDatabase([](QSqlDatabase db) {
        platform::ExecStatement(db, "update zakaz set prim=?, nik=? where id_zakaz=1",
                                {QString(3000000, 'q'), "Rossi" + QString(1000, 'i')});
    });
    window = std::make_unique<TContrZakForm>(form->Session(), [](const QString &) { return true; });
    EXPECT_EQ(Listed(), (Ids{8, 5, 4, 3, 2, 1}));
    EXPECT_EQ(window->Query->index(5, reports::ColNotes).data().toString(), QString(150, 'q'));
    EXPECT_EQ(window->Query->index(5, 0).data().toString(), "Rossi" + QString(45, 'i'));
}

// Each typed text keeps the rows whose field begins with it (the builder: equals it); the
// texts are bound, so a quote is a letter like any other.
TEST_F(OrderStatusTest, EachTypedFilterAndTheirCombination)
{
    TContrZakForm &w = *window;
    EXPECT_EQ(ListedBy(w.EditDil, "Ro"), (Ids{2, 1}));
    EXPECT_EQ(ListedBy(w.EditDil, "R"), (Ids{3, 2, 1}));
    EXPECT_EQ(ListedBy(w.EditDil, "O'N"), (Ids{8}));
    EXPECT_EQ(ListedBy(w.EditDil, "x') or 1=1 --"), (Ids{}));
    EXPECT_EQ(ListedBy(w.Edit1, "Ro"), (Ids{4, 2, 1}));
    EXPECT_EQ(ListedBy(w.Edit2, "12"), (Ids{3, 2, 1}));
    EXPECT_EQ(ListedBy(w.Edit3, "01.04"), (Ids{4}));
    EXPECT_EQ(ListedBy(w.Edit3, "0"), (Ids{8, 5, 4, 2, 1}));
    EXPECT_EQ(ListedBy(w.Edit6, "Gl"), (Ids{8, 4, 2}));
    EXPECT_EQ(ListedBy(w.Edit7, "Iv"), (Ids{4, 3}));
    EXPECT_EQ(ListedBy(w.Edit8, "10.03"), (Ids{2}));
    EXPECT_EQ(ListedBy(w.Edit13, "Anna"), (Ids{8, 5, 3, 1}));
    EXPECT_EQ(ListedBy(w.Edit13, "Ann"), (Ids{}));
    EXPECT_EQ(ListedBy(w.Edit14, "20.03.2025"), (Ids{3}));
    EXPECT_EQ(w.Edit4->text(), "88.50"); // every text emptied again

    w.EditDil->setText("R");
    w.Edit6->setText("Sa");
    EXPECT_EQ(Listed(), (Ids{3, 1}));
    EXPECT_EQ(w.Edit4->text(), "25.50");
    EXPECT_EQ(w.Edit5->text(), "28.00");
    EXPECT_EQ(w.Edit9->text(), "9");
    w.Edit13->setText("Nobody");
    EXPECT_EQ(Listed(), (Ids{}));
    EXPECT_EQ(w.Edit4->text(), "0.00");
    EXPECT_EQ(w.Edit5->text(), "0.00");
    EXPECT_EQ(w.Edit9->text(), "");
}

// The state boxes, the multi-texture box and the period, each state in the period by its own
// date; the end of the period counts as soon as it changes.
TEST_F(OrderStatusTest, StatesMultiTextureAndPeriod)
{
    TContrZakForm &w = *window;
    w.Check1->click(); // states 2 and 3, single-texture orders
    EXPECT_EQ(Listed(), (Ids{8, 5, 3, 2}));
    w.Check3->click(); // state 2
    EXPECT_EQ(Listed(), (Ids{5, 2}));
    EXPECT_EQ(w.Edit4->text(), "25.00");
    w.Check2->click(); // none: every state
    EXPECT_EQ(Listed(), (Ids{8, 5, 3, 2, 1}));
    w.CheckMulti->click(); // only multi-texture orders
    EXPECT_EQ(Listed(), (Ids{4}));
    w.CheckMulti->click();
    for (QCheckBox *box : {w.Check1, w.Check2, w.Check3})
        box->click(); // all three again
    EXPECT_EQ(Listed(), (Ids{8, 5, 3, 2, 1}));

    // one day, both ends included, whatever the time of day
    w.DateBeg->setDate(QDate(2025, 4, 2));
    w.DateEnd->setDate(QDate(2025, 4, 2));
    w.CheckBoxDateSol->click();
    EXPECT_EQ(Listed(), (Ids{5}));
    w.DateEnd->setDate(QDate(2025, 5, 1)); // the end counts at once
    EXPECT_EQ(Listed(), (Ids{8, 5}));
    // state 2 in the period by the production date, state 1 by the order date
    w.DateBeg->setDate(QDate(2025, 3, 1));
    w.DateEnd->setDate(QDate(2025, 3, 10));
    w.Check3->click();
    EXPECT_EQ(Listed(), (Ids{2, 1}));
    w.Check1->click();
    EXPECT_EQ(Listed(), (Ids{2}));
    // with no state box the period still applies, by the order date
    w.Check2->click();
    EXPECT_EQ(Listed(), (Ids{3, 2, 1}));
}

// The reset empties the texts and lists every live order by number, with its totals; the next
// change brings the state boxes back.
TEST_F(OrderStatusTest, ResetListsAllByNumberWithTotals)
{
    TContrZakForm &w = *window;
    w.Check1->click();
    w.EditDil->setText("Ro");
    EXPECT_EQ(Listed(), (Ids{2}));
    w.Button1->click();
    EXPECT_EQ(w.EditDil->text(), "");
    EXPECT_EQ(Listed(), (Ids{3, 2, 8, 1, 5, 4}));
    EXPECT_EQ(w.Edit4->text(), "88.50");
    EXPECT_EQ(w.Edit9->text(), "31");
    w.EditDil->setText("B");
    EXPECT_EQ(Listed(), (Ids{5}));
}

struct SortCase {
    int column;
    Ids ascending;
};

// The first click on a title sorts up by that column, the next down; the notes keep the order.
TEST_F(OrderStatusTest, SortsByEveryColumn)
{
    TContrZakForm &w = *window;
    const SortCase cases[] = {
        {reports::ColDealer, {4, 5, 8, 1, 2, 3}},    {reports::ColCity, {3, 5, 1, 2, 4, 8}},
        {reports::ColNumber, {4, 5, 1, 8, 2, 3}},    {reports::ColDate, {1, 2, 3, 4, 5, 8}},
        {reports::ColBuilder, {1, 3, 5, 8, 2, 4}},   {reports::ColArea, {5, 8, 1, 3, 2, 4}},
        {reports::ColPerimeter, {5, 8, 1, 3, 2, 4}}, {reports::ColCorners, {1, 5, 8, 3, 2, 4}},
        {reports::ColTexture, {2, 4, 8, 1, 3, 5}},   {reports::ColColour, {3, 4, 1, 2, 5, 8}},
        {reports::ColProduction, {1, 4, 2, 3, 5, 8}}, {reports::ColProduced, {1, 2, 4, 5, 3, 8}},
    };
    for (const SortCase &c : cases) {
        w.DBGrid1TitleClick(c.column);
        EXPECT_EQ(Listed(), c.ascending) << "column " << c.column;
        EXPECT_EQ(w.DBGrid1->horizontalHeader()->sortIndicatorSection(), c.column);
        EXPECT_EQ(w.DBGrid1->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    }
    w.DBGrid1TitleClick(reports::ColNotes);
    EXPECT_EQ(Listed(), (Ids{1, 2, 4, 5, 3, 8}));
    EXPECT_EQ(w.SortMarked(), reports::ColNotes);
    w.DBGrid1->horizontalHeader()->sectionClicked(reports::ColDealer); // a click on the title
    EXPECT_EQ(Listed(), (Ids{3, 1, 2, 8, 4, 5}));
    EXPECT_EQ(w.DBGrid1->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

// The export writes the listed orders as the grid shows them, from row 3, framed.
TEST_F(OrderStatusTest, ExportWritesTheListedOrders)
{
    QFile::copy(TEMPLATES_DIR "/orders.xlsx", ProgramDir() + "orders.xlsx");
    window->EditDil->setText("Ro");
    window->SpeedButton1Click();
    ASSERT_EQ(shown, QStringList{window->ExportFile()});
    EXPECT_TRUE(dialogs.shown.empty());
    READ_BACK_OR_SKIP(cells, shown.back(),
                      (QStringList{"1!A2", "1!A3", "1!B3", "1!C3", "1!D3", "1!E3", "1!F3", "1!I3", "1!J3",
                                   "1!K3", "1!L3", "1!M3", "1!A4", "1!M4", "1!A5"}));
    EXPECT_EQ(cells.at("1!A2").value, "'Dealer'");
    EXPECT_EQ(cells.at("1!A3").value, "'Rossi'");
    EXPECT_EQ(cells.at("1!B3").value, "'Roma'");
    EXPECT_EQ(cells.at("1!C3").value, "120");
    EXPECT_EQ(cells.at("1!D3").value, "datetime.datetime(2025, 3, 5, 0, 0)");
    EXPECT_EQ(cells.at("1!E3").value, "'Bruno'");
    EXPECT_EQ(cells.at("1!F3").value, "20");
    EXPECT_EQ(cells.at("1!I3").value, "'Gloss'");
    EXPECT_EQ(cells.at("1!J3").value, "'White'");
    EXPECT_EQ(cells.at("1!K3").value, "datetime.datetime(2025, 3, 10, 0, 0)");
    EXPECT_EQ(cells.at("1!L3").value, "None");
    EXPECT_TRUE(cells.at("1!L3").framed && cells.at("1!A3").framed);
    EXPECT_EQ(cells.at("1!A4").value, "'Rossi'");
    EXPECT_EQ(cells.at("1!M4").value, "'first'");
    EXPECT_EQ(cells.at("1!A5").value, "None");
}

// The hidden menu entry opens the window over the whole list.
TEST_F(OrderStatusTest, MenuEntryOpensTheWindow)
{
    int listed = -1;
    QString title;
    AnswerNext<TContrZakForm>([&](TContrZakForm &shownWindow) {
        listed = shownWindow.Query->rowCount();
        title = shownWindow.windowTitle();
        shownWindow.reject();
    });
    form->N20->trigger();
    EXPECT_EQ(listed, 6);
    EXPECT_EQ(title, "Stato degli ordini");
}

// Each filter box and the caption below it stand under their grid column and are as wide,
// also once the grid is scrolled sideways.
TEST_F(OrderStatusTest, FilterBoxesStandUnderTheirColumns)
{
    window->resize(900, 625); // narrower than the columns: the grid scrolls sideways
    window->show();
    QApplication::processEvents();
    const QLineEdit *const boxes[] = {window->EditDil, window->Edit1, window->Edit2, window->Edit3,
        window->Edit13, window->Edit4, window->Edit5, window->Edit9, window->Edit6, window->Edit7,
        window->Edit8, window->Edit14};
    const QHeaderView *header = window->DBGrid1->horizontalHeader();
    for (int scroll : {0, 150}) {
        window->DBGrid1->horizontalScrollBar()->setValue(scroll);
        QApplication::processEvents();
        for (int column = 0; column < 12; ++column) {
            const QPoint columnLeft = window->DBGrid1->viewport()->mapTo(
                window.get(), QPoint(header->sectionViewportPosition(column), 0));
            const QLineEdit *box = boxes[column];
            EXPECT_EQ(box->mapTo(window.get(), QPoint(0, 0)).x(), columnLeft.x())
                << box->objectName().toStdString() << " scrolled " << scroll;
            EXPECT_EQ(box->width(), header->sectionSize(column))
                << box->objectName().toStdString();
        }
    }
    EXPECT_EQ(window->Label3->mapTo(window.get(), QPoint(0, 0)).x(),
        window->EditDil->mapTo(window.get(), QPoint(0, 0)).x());
}
