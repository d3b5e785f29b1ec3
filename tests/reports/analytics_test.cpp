/*
 * Runs the analytic report against a small set of orders and checks it in three steps: the SQL
 * condition that picks the orders, the heading lines, and the cells of the saved workbook. The
 * fixture fills the tables before each test, and the expected numbers are sums and counts over
 * those rows, so a change to one order shifts several checks. Texts come from numbered slots,
 * which lets a cell reveal the slot it was filled from. The workbook tests save the filled
 * template and read it back from disk.
 */
#include "readback.h"
#include "reportsdb.h"

#include "reports/analytics.h"
#include "reports/workbook.h"

#include <QDate>

using reports::ReportOptions;

namespace {

double Day(int y, int m, int d)
{
    return platform::DayNumber(QDate(y, m, d));
}

// Slots as their numbers, so that a cell shows which slot it took.
std::vector<QString> Slots()
{
    // Every slot ends in a blank, as a label that a value is appended to: slot 104 and a company
    // give "s104 O'Neil Srl".
    std::vector<QString> msg(320);
    for (size_t i = 0; i < msg.size(); ++i)
        msg[i] = QStringLiteral("s%1 ").arg(i);
    return msg;
}

// Five live orders and a deleted one, each there for an edge: 1 is new, 2 in production, 3
// produced, 4 has an empty client and a colour no longer live, 5 names a texture the catalogue
// lacks, and 6 has status 1 and must appear nowhere.
class AnalyticsTest : public ReportsDb {
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        Add("faktura", {{"id_server", 1}, {"name", "Satin"}});
        Add("faktura", {{"id_server", 2}, {"name", "Gloss"}});
        Add("mcolor", {{"id_server", 3}, {"name", "White"}});
        Add("mcolor", {{"id_server", 4}, {"name", "Ivory"}});
        // Status 1 takes a row out of the live catalogue; order 4 still refers to this colour.
        Add("mcolor", {{"id_server", 5}, {"name", "Old"}, {"status", 1}});
        Add("faktwc", {{"id_faktura", 1}, {"id_color", 3}});
        Add("faktwc", {{"id_faktura", 1}, {"id_color", 4}});
        Add("faktwc", {{"id_faktura", 2}, {"id_color", 3}});
        Add("faktwc", {{"id_faktura", 1}, {"id_color", 5}, {"status", 1}});
        const QVariant none;
        Add("zakaz", {{"id_zakaz", 1}, {"nik", "AC"}, {"company", "ACME"}, {"numzak", 1}, {"zakdate", Day(2025, 3, 1)},
                      {"nsatzak", 1}, {"sopl", 10}, {"susad", 9}, {"splen", 11}, {"splenm", 12}, {"pusad", 5},
                      {"id_garpun", 1}, {"id_faktura", 1}, {"id_color", 3}, {"dang", 4}, {"dscut", 1}, {"dcut", 0.5},
                      {"namezamer", "Anna"}, {"namesost", "Bruno"}});
        // Only dateproiz is set, which makes this order one in production. The lower-case "anna"
        // must be counted together with the "Anna" of order 1.
        Add("zakaz", {{"id_zakaz", 2}, {"nik", "AC"}, {"company", "ACME"}, {"numzak", 2}, {"dvers", "b"},
                      {"zakdate", Day(2025, 3, 5)}, {"nsatzak", 2}, {"sopl", 30}, {"susad", 28}, {"splen", 31},
                      {"splenm", 33}, {"pusad", 7}, {"id_garpun", 2}, {"id_faktura", 1}, {"id_color", 4},
                      {"dateproiz", Day(2025, 3, 6)}, {"namezamer", "anna"}, {"namesost", "Carla"}, {"nameizg", "Dino"}});
        // Client fields are null here and empty strings in order 4; the clients sheet must put
        // both into one group. With dateizg set, the order counts as produced.
        Add("zakaz", {{"id_zakaz", 3}, {"nik", none}, {"company", none}, {"numzak", 3}, {"zakdate", Day(2025, 3, 7)},
                      {"nsatzak", 3}, {"sopl", 10}, {"id_garpun", 3}, {"id_faktura", 2}, {"id_color", 3},
                      {"dateproiz", Day(2025, 3, 8)}, {"dateizg", Day(2025, 3, 9)}, {"nameizg", "Dino"}});
        Add("zakaz", {{"id_zakaz", 4}, {"nik", ""}, {"company", ""}, {"numzak", 4}, {"zakdate", Day(2025, 3, 8)},
                      {"nsatzak", 1}, {"sopl", 5}, {"id_garpun", 4}, {"id_faktura", 1}, {"id_color", 5}});
        // The apostrophe would end a quoted SQL string early, so this company can only be found
        // when its name is bound.
        Add("zakaz", {{"id_zakaz", 5}, {"nik", "Z"}, {"company", "O'Neil Srl"}, {"numzak", 5}, {"zakdate", Day(2025, 4, 1)},
                      {"nsatzak", 1}, {"sopl", 2}, {"id_garpun", 1}, {"id_faktura", 9}, {"id_color", 3}});
        // Dated inside the March periods and with the largest area, so letting it through would
        // change both the order lists and the totals.
        Add("zakaz", {{"id_zakaz", 6}, {"nik", "AC"}, {"company", "ACME"}, {"numzak", 6}, {"zakdate", Day(2025, 3, 2)},
                      {"nsatzak", 1}, {"sopl", 100}, {"status", 1}});
    }
    int Listed(const ReportOptions &options)
    {
        // The condition is a bare expression to go after "where"; its values travel apart in
        // params and must be bound in the same call.
        const reports::BoundStatement c = reports::ReportCondition(options);
        return platform::QueryValue(db, "select count(*) from zakaz where " + c.sql, c.params).toInt();
    }
};

ReportOptions States(bool n, bool p, bool d)
{
    ReportOptions options;
    options.newOrders = n;
    options.inProduction = p;
    options.produced = d;
    return options;
}

// Takes the options by value, so the caller's own stay without a period and can be used again.
ReportOptions InPeriod(ReportOptions options, QDate begin, QDate end)
{
    options.period = true;
    options.begin = begin;
    options.end = end;
    return options;
}

} // namespace

struct PeriodCase {
    const char *name;
    bool newOrders, inProduction, produced;
    // A default QDate is invalid, and the test then leaves the period flag unset.
    QDate begin, end;   // none: no period
    const char *listed; // the orders taken, by key
};

// The database fixture is not itself parameterised, so the parameter comes in through
// WithParamInterface.
class ReportPeriodTest : public AnalyticsTest, public testing::WithParamInterface<PeriodCase> { };

// Each chosen state brings its own date into the period, both days included; an order is in
// when any chosen date falls in it. No box chosen: every live order, with no period applied.
TEST_P(ReportPeriodTest, ChosenStatesAndTheirDates)
{
    const PeriodCase &c = GetParam();
    ReportOptions options = States(c.newOrders, c.inProduction, c.produced);
    if (c.begin.isValid())
        options = InPeriod(options, c.begin, c.end);
    const reports::BoundStatement condition = reports::ReportCondition(options);
    // The inner select sorts the keys so that the joined text has a fixed order. When no order
    // matches, group_concat gives null, which reads as an empty string and equals the "" of the
    // case.
    EXPECT_EQ(platform::QueryValue(db,
                  "select group_concat(id_zakaz) from (select id_zakaz from zakaz "
                  "where " +
                      condition.sql + " order by id_zakaz)",
                  condition.params)
                  .toString(),
        QString(c.listed));
}

const QDate March1(2025, 3, 1), March5(2025, 3, 5), March6(2025, 3, 6), March7(2025, 3, 7),
    March8(2025, 3, 8), March9(2025, 3, 9);

// In newAndProducedByEitherDate, March 1 to 7, order 3 was produced on March 9 but ordered on
// March 7, and the new state brings the order date in, so it is listed. Order 2, ordered on March
// 5, stays out because its state was not chosen. In productionBeforeItsDay the same order date
// does not help order 2, as only its production date of March 6 counts. A start after the end
// matches nothing; the two days are not swapped.
INSTANTIATE_TEST_SUITE_P(Reports, ReportPeriodTest,
    testing::Values(PeriodCase{"allStates", true, true, true, {}, {}, "1,2,3,4,5"},
        PeriodCase{"noState", false, false, false, {}, {}, "1,2,3,4,5"},
        PeriodCase{"newOnly", true, false, false, {}, {}, "1,4,5"},
        PeriodCase{"productionAndProduced", false, true, true, {}, {}, "2,3"},
        PeriodCase{"allStatesAnyOfTheirDates", true, true, true, March5, March8, "2,3,4"},
        PeriodCase{"noStateNoPeriod", false, false, false, March5, March8, "1,2,3,4,5"},
        PeriodCase{"productionBeforeItsDay", false, true, false, March5, March5, ""},
        PeriodCase{"productionOnItsDay", false, true, false, March6, March6, "2"},
        PeriodCase{"startAfterEnd", false, true, false, March8, March5, ""},
        PeriodCase{"producedDayBefore", false, false, true, March8, March8, ""},
        PeriodCase{"producedOnItsDay", false, false, true, March9, March9, "3"},
        PeriodCase{"newAndProducedByEitherDate", true, false, true, March1, March7, "1,3"}),
    [](const auto &row) { return std::string(row.param.name); });

// The company bound; the heading lines of states, company and period.
TEST_F(AnalyticsTest, CompanyAndHeadings)
{
    ReportOptions company = States(true, true, true);
    company.company = "O'Neil Srl";
    EXPECT_EQ(Listed(company), 1);
    const reports::ReportHeadings headings = reports::MakeReportHeadings(
        InPeriod(company, QDate(2011, 3, 1), QDate(2011, 3, 31)), Slots());
    EXPECT_EQ(headings.kind, "s94 ");
    EXPECT_EQ(headings.company, "s104 O'Neil Srl");
    EXPECT_EQ(headings.period, "s103 01.03.2011 -  31.03.2011");
    // Each combination of states has a heading slot of its own: 94 for all three, 100 without new
    // orders, 98 without those in production.
    EXPECT_EQ(reports::MakeReportHeadings(States(false, true, true), Slots()).kind, "s100 ");
    EXPECT_EQ(reports::MakeReportHeadings(States(true, false, true), Slots()).kind, "s98 ");
    EXPECT_EQ(
        reports::MakeReportHeadings(InPeriod(States(false, false, false), March5, March8), Slots())
            .period,
        "s103 05.03.2025 -  08.03.2025"); // shown though not applied
    // labels written without their blank get one
    std::vector<QString> italian = Slots();
    italian[103] = "Nel periodo da";
    italian[104] = "sulla Azienda";
    const reports::ReportHeadings glued =
        reports::MakeReportHeadings(InPeriod(company, March5, March8), italian);
    // One blank stands between label and value either way: "s104 " already ends in one and gets no
    // second, while "sulla Azienda" has it added.
    EXPECT_EQ(glued.company, "sulla Azienda O'Neil Srl");
    EXPECT_EQ(glued.period, "Nel periodo da 05.03.2025 -  08.03.2025");
}

// The seven sheets of the shipped template, read back.
TEST_F(AnalyticsTest, SevenSheetsReadBack)
{
    reports::Workbook book = reports::Workbook::Open(TEMPLATES_DIR "/reports.xlsx");
    // Default options take all five live orders and give the same kind heading, slot 94, as
    // choosing all three states. The day is passed in, so the date on the states sheet does not
    // depend on the clock.
    reports::FillAnalyticReport(db, ReportOptions{}, Slots(), QDate(2026, 12, 12), book);
    const QString saved = Dir() + "/report.xlsx";
    book.Save(saved);
    READ_BACK_OR_SKIP(cells, saved, (QStringList{
        "1!A3", "1!A4", "1!A5", "1!A8", "1!B8", "1!C9", "1!F8", "1!F9", "1!F10", "1!F11", "1!F12", "1!G9",
        "1!G11", "1!H10", "1!D13", "1!E13", "1!A14",
        "2!J11", "2!K11", "2!J12", "2!K12", "2!J13", "2!K13", "2!J14", "2!D16", "2!G16", "2!L16",
        "3!D11", "3!H12", "3!H13", "3!H14", "3!M11", "3!M12", "3!D16", "3!E16", "3!K16",
        "4!B8", "4!C9", "4!C10", "4!C11", "4!B17", "4!C17", "4!F18", "4!B20", "4!A21",
        "5!B12", "5!C12", "5!D12", "5!E12", "5!B13", "5!D13", "5!E13", "5!C15", "5!D15",
        "6!A11", "6!B11", "6!D11", "6!C12", "6!D12", "6!C13", "6!B14", "6!A15", "6!B15", "6!C16", "6!A18",
        "7!B12", "7!C12", "7!D12", "7!E12", "7!B13", "7!C13", "7!E13", "7!F14", "7!B15", "7!C15", "7!G15",
        "7!H15", "7!B16", "7!C16"}));
    // Values are compared in Python's notation: texts in quotes, an empty cell as None, a date as
    // datetime.datetime, a formula as its own text.
    auto at = [&cells](const char *cell) { return cells.at(cell).value; };
    EXPECT_EQ(at("1!A3"), "'s94 '");
    EXPECT_EQ(at("1!A4"), "'s92 '");
    EXPECT_EQ(at("1!A5"), "' '");
    EXPECT_EQ(at("1!A8"), "1");
    EXPECT_EQ(at("1!B8"), "datetime.datetime(2025, 3, 1, 0, 0)");
    // Client, number and version joined by dashes; an order without a version ends after the
    // number, as 'AC-1' does on the states sheet.
    EXPECT_EQ(at("1!C9"), "'AC-2-b'");
    EXPECT_EQ(at("1!F8"), "'Satin/White'");
    EXPECT_EQ(at("1!F9"), "'Satin/Ivory'");
    EXPECT_EQ(at("1!F10"), "'Gloss/White'");
    EXPECT_EQ(at("1!F11"), "None"); // a colour no longer live
    EXPECT_EQ(at("1!F12"), "None"); // a texture the catalogue lacks
    EXPECT_EQ(at("1!G9"), "'s107 '");
    EXPECT_EQ(at("1!G11"), "None");
    EXPECT_EQ(at("1!H10"), "'s111 '");
    EXPECT_EQ(at("1!D13"), "'s112 '");
    EXPECT_TRUE(cells.at("1!D13").bold && cells.at("1!E13").bold && cells.at("1!E13").framed);
    // The five orders fill rows 8 to 12, so the total falls on row 13 and its range must end on
    // the last order's row.
    EXPECT_EQ(at("1!E13"), "'=SUM(E8:E12)'");
    EXPECT_EQ(at("1!A14"), "None");
    // material: the harpoon's length by its kind
    EXPECT_EQ(at("2!J11"), "5");
    // Order 1 has harpoon kind 1 and pusad 5, so J takes 5 and K takes 0; order 2 has kind 2 and
    // pusad 7, and the pair is reversed. Kind 3 shows 0 in both, and the unknown kind 4 of order 4
    // leaves its cell empty.
    EXPECT_EQ(at("2!K11"), "0");
    EXPECT_EQ(at("2!J12"), "0");
    EXPECT_EQ(at("2!K12"), "7");
    EXPECT_EQ(at("2!J13"), "0");
    EXPECT_EQ(at("2!K13"), "0");
    EXPECT_EQ(at("2!J14"), "None");
    EXPECT_EQ(at("2!D16"), "'s112 '");
    EXPECT_EQ(at("2!G16"), "'=SUM(G11:G15)'");
    EXPECT_TRUE(cells.at("2!L16").bold);
    // production
    EXPECT_EQ(at("3!D11"), "'Satin'");
    EXPECT_EQ(at("3!H12"), "7");
    EXPECT_EQ(at("3!H13"), "0");
    EXPECT_EQ(at("3!H14"), "None");
    // Order 1 has no production date and gets a blank text; order 2 shows its own as a real date.
    EXPECT_EQ(at("3!M11"), "' '");
    EXPECT_EQ(at("3!M12"), "datetime.datetime(2025, 3, 6, 0, 0)");
    EXPECT_EQ(at("3!D16"), "'Итого'");
    EXPECT_EQ(at("3!E16"), "'=SUM(E11:E15)'");
    EXPECT_FALSE(cells.at("3!K16").bold);
    // states: today's counts and the orders not yet produced
    EXPECT_EQ(at("4!B8"), "'s116 12.12.2026'");
    // Orders 1, 4 and 5 are new, 2 is in production and 3 is produced.
    EXPECT_EQ(at("4!C9"), "3");
    EXPECT_EQ(at("4!C10"), "1");
    EXPECT_EQ(at("4!C11"), "1");
    EXPECT_EQ(at("4!B17"), "'AC-1'");
    EXPECT_EQ(at("4!C17"), "'01.03.25'");
    EXPECT_EQ(at("4!F18"), "'06.03.25'");
    // The list leaves out the produced order 3, so orders 1, 2, 4 and 5 take rows 17 to 20 and row
    // 21 stays empty.
    EXPECT_EQ(at("4!B20"), "'Z-5'");
    EXPECT_EQ(at("4!A21"), "None");
    // clients: largest first, empty and missing names one group, every order counted
    EXPECT_EQ(at("5!B12"), "'ACME'");
    EXPECT_EQ(at("5!C12"), "'AC'");
    EXPECT_EQ(at("5!D12"), "2");
    // 10 + 30 from orders 1 and 2; the deleted order would have made it 140. The nameless group
    // below adds 10 and 5 from orders 3 and 4.
    EXPECT_EQ(at("5!E12"), "40");
    EXPECT_EQ(at("5!B13"), "None");
    EXPECT_EQ(at("5!D13"), "2");
    EXPECT_EQ(at("5!E13"), "15");
    EXPECT_EQ(at("5!C15"), "'Итого'");
    EXPECT_EQ(at("5!D15"), "'=SUM(D12:D14)'");
    // textures, largest first, each with its live colours by name and a blank row
    EXPECT_EQ(at("6!A11"), "1");
    EXPECT_EQ(at("6!B11"), "'Satin'");
    // 10 + 30 + 5: order 4 counts for its texture although its colour is no longer live and gets
    // no row, so the colour rows may add up to less than the texture.
    EXPECT_EQ(at("6!D11"), "45");
    EXPECT_TRUE(cells.at("6!B11").bold);
    EXPECT_EQ(at("6!C12"), "'Ivory'");
    EXPECT_EQ(at("6!D12"), "30");
    EXPECT_EQ(at("6!C13"), "'White'");
    EXPECT_EQ(at("6!B14"), "' '");
    EXPECT_EQ(at("6!A15"), "2");
    EXPECT_EQ(at("6!B15"), "'Gloss'");
    EXPECT_EQ(at("6!C16"), "'White'");
    EXPECT_EQ(at("6!A18"), "None");
    // staff: each person once, on the row of the first role they had
    EXPECT_EQ(at("7!B12"), "'Anna'");
    EXPECT_EQ(at("7!C12"), "2");
    // Orders 1 and 2, 10 + 30, under both spellings of the name.
    EXPECT_EQ(at("7!D12"), "40");
    EXPECT_EQ(at("7!E12"), "0");
    EXPECT_EQ(at("7!B13"), "'Bruno'");
    EXPECT_EQ(at("7!C13"), "' '");
    EXPECT_EQ(at("7!E13"), "1");
    EXPECT_EQ(at("7!F14"), "30");
    EXPECT_EQ(at("7!B15"), "'Dino'");
    EXPECT_EQ(at("7!C15"), "' '");
    // Dino appears in orders 2 and 3, hence 2 orders and an area of 30 + 10. He comes after Anna,
    // Bruno and Carla because his role is the last of the four.
    EXPECT_EQ(at("7!G15"), "2");
    EXPECT_EQ(at("7!H15"), "40");
    EXPECT_EQ(at("7!B16"), "'Итого'");
    EXPECT_EQ(at("7!C16"), "'=SUM(C12:C15)'");
}

// A template of fewer sheets is filled as far as it goes.
TEST_F(AnalyticsTest, ShortTemplateFillsWhatItHas)
{
    reports::Workbook book = reports::Workbook::Open(TEMPLATES_DIR "/calculation.xlsx");
    // Filling must not fail on the sheets this template lacks, and the first sheet must still get
    // its heading and its total on row 13.
    EXPECT_NO_THROW(reports::FillAnalyticReport(db, ReportOptions{}, Slots(), QDate(2026, 12, 12), book));
    const QString saved = Dir() + "/short.xlsx";
    book.Save(saved);
    READ_BACK_OR_SKIP(cells, saved, (QStringList{"1!A3", "1!A8", "1!D13"}));
    EXPECT_EQ(cells.at("1!A3").value, "'s94 '");
    EXPECT_EQ(cells.at("1!D13").value, "'s112 '");
}
