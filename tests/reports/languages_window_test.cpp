/*
 * Starts the program's main window in each of five interface languages and has it make its
 * workbooks through the same handlers the user's clicks reach. The viewer is replaced by one that
 * records the path, so each step can read back the workbook made last and check that its text
 * cells are not blank. Dialogs are answered by handlers registered before the call that opens
 * them. Templates and database must be in place before the window starts.
 */
#include "readback.h"
#include "windowfixture.h"

#include "reports/reportscontroller.h"
#include "reports/tcontrzakform.h"
#include "reports/totchform.h"
#include "reports/tzagrcalc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// Every workbook the reports make, made in one interface language from the shipped templates.
class LanguageWalkTest : public WindowFixture, public testing::WithParamInterface<int> {
protected:
    void StartInLanguage()
    {
        const QString templates = QString::fromUtf8(TEMPLATES_DIR "/");
        for (const QString &name : QDir(templates).entryList({"*.xlsx"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(templates + name, ProgramDir() + name));
        // QFile::copy does not create folders, so the subfolder must exist before its two
        // templates are copied.
        QDir().mkpath(ProgramDir() + QString::fromUtf8("Шаблоны"));
        for (const char *name : {"Шаблоны/фактуры.xlsx", "Шаблоны/цвета.xlsx"})
            ASSERT_TRUE(QFile::copy(
                templates + QString::fromUtf8(name), ProgramDir() + QString::fromUtf8(name)));
        MakeDatabase();
        const double today = platform::DayNumber(QDate::currentDate());
        WithDatabase([today](QSqlDatabase db) {
            // One texture, one colour and the link between them, so that the order below refers
            // only to catalogue rows that exist.
            platform::ExecStatement(
                db, "insert into faktura(id_server, name, price) values(1, 'Film', 20)");
            platform::ExecStatement(db, "insert into mcolor(id_server, name) values(3, 'White')");
            platform::ExecStatement(
                db, "insert into faktwc(id_server, id_faktura, id_color) values(1, 1, 3)");
            platform::ExecStatement(db,
                "insert into zakaz(nik, numzak, company, zakdate, nsatzak, steps, id_faktura, "
                "id_color, id_garpun, sopl, sform, namezamer, namesost, nameizg) "
                "values('K1', 7, 'ACME', ?, 1, 39, 1, 3, 1, 12.5, 13, 'Anna', 'Bruno', 'Dino')",
                {today});
        });
        // The override is static and would outlast this test, so it is set just for the start and
        // cleared right after.
        TFormMain::TestLanguageOverride = GetParam();
        Start();
        TFormMain::TestLanguageOverride.reset();
        // Output left by an earlier run is removed, so that the workbooks checked are the ones
        // made here.
        QDir(form->Reports().CalculationFolder()).removeRecursively();
        for (const char *name : {"temp.xlsx", "temp1.xlsx"})
            QFile::remove(QFileInfo(form->Reports().TotalsFile()).dir().filePath(name));
        form->Reports().SetWorkbookViewer([this](const QString &path) {
            shown << path;
            return true;
        });
    }
    // The cells of the workbook shown last; every one of them holds a text or a number.
    void ExpectFilled(const QStringList &cells)
    {
        // Stops before back() is called on an empty list, which is what happens when a report
        // showed no workbook.
        ASSERT_FALSE(shown.isEmpty());
        const QFileInfo file(shown.back());
        // A file named only ".xlsx" has an empty complete base name, which is how a title without
        // text would show.
        EXPECT_FALSE(file.completeBaseName().isEmpty()) << file.filePath().toStdString();
        EXPECT_FALSE(file.dir().dirName().isEmpty());
        READ_BACK_OR_SKIP(read, shown.back(), cells);
        // A lone blank counts as unfilled too, because a label without text may still leave its
        // separating blank in the cell.
        for (const QString &cell : cells)
            EXPECT_TRUE(read.contains(cell) && read.at(cell).value != "None" &&
                read.at(cell).value != "''" && read.at(cell).value != "' '")
                << cell.toStdString() << " of " << shown.back().toStdString();
    }
    QStringList shown;
};

} // namespace

// No heading, label, question or file name is left blank, whatever the language: a language
// without a text of its own takes the English one.
TEST_P(LanguageWalkTest, EveryWorkbookHasItsTextsAndItsName)
{
    StartInLanguage();
    bool asked = false;
    AnswerNext<TZagrCalc>([&asked](TZagrCalc &dialog) {
        // Set only when the dialog really opens with a label and choices; otherwise asked stays
        // false and the check after the click fails.
        asked = !dialog.Label1->text().trimmed().isEmpty() && dialog.ComboBox->count() > 0;
        dialog.Button1->click();
    });
    form->Reports().ButtonCalcClick();
    EXPECT_TRUE(asked);
    ExpectFilled({"1!A3", "1!A4", "1!A8"});

    AnswerNext<TOtchForm>([](TOtchForm &dialog) {
        EXPECT_FALSE(dialog.ComboBox->itemText(0).isEmpty());
        dialog.CheckBoxDateSol->setChecked(true);
        dialog.Button1->click();
    });
    form->Reports().N3Click();
    QStringList headings;
    // Rows 3 to 5 of column A on seven sheets: 21 heading cells.
    for (int sheet = 1; sheet <= 7; ++sheet)
        for (int row = 3; row <= 5; ++row)
            headings << QString("%1!A%2").arg(sheet).arg(row);
    // the harpoon, the state and "total" of the orders sheet, the material's total, the date line
    ExpectFilled(headings + QStringList{"1!G8", "1!H8", "1!D9", "2!D12", "4!B8"});

    form->Reports().N7Click();
    ExpectFilled({"1!A25", "1!A26"});
    form->Reports().N8Click();
    ExpectFilled({"1!A25", "1!A26"});

    // The window is closed by the handler itself once its button has run, so nothing is left
    // waiting for the user.
    AnswerNext<TContrZakForm>([](TContrZakForm &window) {
        window.SpeedButton1Click();
        window.reject();
    });
    form->Reports().N20Click();
    ExpectFilled({"1!A3", "1!I3", "1!J3"});
    // One each from the calculation, N3, N7, N8 and N20; a report that showed nothing, or showed
    // its workbook twice, changes the count.
    EXPECT_EQ(shown.size(), 5);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
}

std::string LanguageName(const testing::TestParamInfo<int> &language)
{
    // Indexed by the test parameter, so it needs an entry for each value of the range 0 to 4
    // below.
    static const char *const names[] = {"Russian", "English", "Italian", "French", "Spanish"};
    return names[language.param];
}

INSTANTIATE_TEST_SUITE_P(Reports, LanguageWalkTest, testing::Range(0, 5), LanguageName);
