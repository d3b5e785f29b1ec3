#include "readback.h"
#include "windowfixture.h"

#include "platform/tforminfo.h"
#include "reports/calculation.h"
#include "reports/reportscontroller.h"
#include "reports/reporttexts.h"
#include "session/programfolders.h"
#include "texts/texttable.h"
#include "reports/totchform.h"
#include "reports/tzagrcalc.h"
#include "reports/workbook.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {

constexpr int OrderSlot = 261;

class ReportsWindowTest : public WindowFixture {
protected:
    // The shipped templates beside the program, an order of client K1 with its quantities, and
    // the window started on it; the workbooks shown are collected, not opened.
    void StartWithTemplates(bool withTemplates = true)
    {
        if (withTemplates)
            for (const char *name : {"calculation.xlsx", "calcolazione.xlsx", "калькуляция.xlsx",
                                     "Шаблоны/фактуры.xlsx", "Шаблоны/цвета.xlsx"}) {
                const QString target = ProgramDir() + QString::fromUtf8(name);
                QDir().mkpath(QFileInfo(target).absolutePath());
                QFile::remove(target);
                ASSERT_TRUE(QFile::copy(QString::fromUtf8(TEMPLATES_DIR "/") + QString::fromUtf8(name), target));
            }
        MakeDatabase();
        WithDatabase([](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr, price) "
                                        "values(1, 'Film', 320, 0.07, 25.5)");
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(2, 'Gloss', 320, 0.07)");
            platform::ExecStatement(db, "insert into mcolor(id_server, name) values(3, 'White')");
            platform::ExecStatement(db, "insert into faktwc(id_server, id_faktura, id_color) values(1, 1, 3)");
            platform::ExecStatement(
                db, "insert into zakaz(nik, numzak, dvers, zakdate, nsatzak, steps, id_faktura, "
                    "id_color, sopl, pform, dang, dscut, dcut, sform) "
                    "values('K:1', 7, 'b', 40887, 1, 39, 1, 3, 12.5, 14.2, 6, 1.5, 0.75, 13)");
        });
        Start();
        // the workbooks of an earlier test in this process's home go, in every language's folder
        for (int lang = 0; lang < texts::LanguageCount; ++lang) {
            const QString folder = session::DocumentsFolder() +
                reports::LocalPath(reports::LanguageTexts(lang)[253]);
            QDir(folder).removeRecursively();
            QFile::remove(folder);
        }
        QFile::remove(form->Reports().TotalsFile());
        form->Reports().SetWorkbookViewer([this](const QString &path) {
            shownWorkbooks << path;
            return true;
        });
    }
    QString CalculationPath() const
    {
        return form->Reports().CalculationFolder() + "K1-7-b.xlsx";
    }
    QStringList shownWorkbooks;
};

} // namespace

// The first calculation asks for a template and makes the workbook from it; the next asks
// whether to load it again, which keeps what the user wrote into it, or to make it anew.
TEST_F(ReportsWindowTest, CalculationMadeThenReloadedThenMadeAnew)
{
    StartWithTemplates();
    const std::vector<QString> &msg = form->Session().MsgText;
    QString question;
    bool secondButtonShown = true;
    QStringList offered;
    AnswerNext<TZagrCalc>([&](TZagrCalc &dialog) {
        question = dialog.Label1->text();
        secondButtonShown = dialog.Button2->isVisible();
        for (int i = 0; i < dialog.ComboBox->count(); ++i)
            offered << dialog.ComboBox->itemText(i);
        EXPECT_EQ(dialog.Button1->text(), "OK");
        EXPECT_EQ(dialog.windowTitle(), "Informazione");
        dialog.Button1->click();
    });
    form->Reports().ButtonCalcClick();
    EXPECT_EQ(question, msg[260]);
    EXPECT_FALSE(secondButtonShown);
    // the interface's own template first, then those named "calculation..."
    EXPECT_EQ(offered, (QStringList{"calcolazione.xlsx", "calculation.xlsx"}));
    ASSERT_EQ(shownWorkbooks, QStringList{CalculationPath()});
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    {
        READ_BACK_OR_SKIP(cells, CalculationPath(),
                          (QStringList{"1!A3", "1!A4", "1!A8", "1!C8", "1!D8", "1!D9", "1!D10", "1!D11",
                                       "1!D12", "1!D22", "1!A9"}));
        EXPECT_EQ(cells.at("1!A3").value, "'" + msg[OrderSlot] + "K:1-7-b'");
        EXPECT_EQ(cells.at("1!A4").value, "'" + msg[262] + "10.12.2011'");
        EXPECT_EQ(cells.at("1!A8").value, "'" + msg[263] + "Film/White'");
        EXPECT_EQ(cells.at("1!C8").value, "25.5");
        EXPECT_EQ(cells.at("1!D8").value, "12.5");
        EXPECT_EQ(cells.at("1!D9").value, "14.2");
        EXPECT_EQ(cells.at("1!D10").value, "6");
        EXPECT_EQ(cells.at("1!D11").value, "1.5");
        EXPECT_EQ(cells.at("1!D12").value, "0.75");
        EXPECT_EQ(cells.at("1!D22").value, "0");
        EXPECT_EQ(cells.at("1!A9").value, "'Perimetro (profilo)'"); // the chosen template's
    }

    // the user prices the perimeter in the workbook
    reports::Workbook edited = reports::Workbook::Open(CalculationPath());
    edited.SetNumber(9, 3, 4.75);
    edited.Save(CalculationPath());
    AnswerNext<TZagrCalc>([&](TZagrCalc &dialog) {
        question = dialog.Label1->text();
        secondButtonShown = dialog.Button2->isVisible();
        EXPECT_EQ(dialog.Button1->text(), msg[258]);
        dialog.Button1->click(); // load again
    });
    form->Reports().ButtonCalcClick();
    EXPECT_EQ(question, msg[256] + "K:1-7-b" + msg[257]);
    EXPECT_TRUE(secondButtonShown);
    {
        READ_BACK_OR_SKIP(cells, CalculationPath(), (QStringList{"1!C9", "1!D8"}));
        EXPECT_EQ(cells.at("1!C9").value, "4.75");
        EXPECT_EQ(cells.at("1!D8").value, "12.5");
    }

    AnswerNext<TZagrCalc>([](TZagrCalc &dialog) { dialog.Button2->click(); }); // anew
    form->Reports().ButtonCalcClick();
    {
        READ_BACK_OR_SKIP(cells, CalculationPath(), (QStringList{"1!C9", "1!D8"}));
        EXPECT_EQ(cells.at("1!C9").value, "None");
        EXPECT_EQ(cells.at("1!D8").value, "12.5");
    }

    const QByteArray before = [this] {
        QFile file(CalculationPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    AnswerNext<TZagrCalc>([](TZagrCalc &dialog) { dialog.Button3->click(); });
    form->Reports().ButtonCalcClick();
    QFile after(CalculationPath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(shownWorkbooks.size(), 3);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The lines written beside a template's headings are in the template's language: the
// interface's own template is offered first, and another language's template chosen writes
// that language's lines.
TEST_F(ReportsWindowTest, TheCalculationSpeaksTheLanguageOfItsTemplate)
{
    struct Case {
        int lang;
        int chosen; // the item picked in the list
        QStringList offered;
        const char *orderLine, *heading;
    };
    const Case cases[] = {
        {0, 0, {"калькуляция.xlsx", "calculation.xlsx"}, "Заказ: K:1-7-b", "Периметр (профиль)"},
        {0, 1, {"калькуляция.xlsx", "calculation.xlsx"}, "Order: K:1-7-b", "Perimeter (profile)"},
        {2, 1, {"calcolazione.xlsx", "calculation.xlsx"}, "Order: K:1-7-b", "Perimeter (profile)"},
        {1, 0, {"calculation.xlsx"}, "Order: K:1-7-b", "Perimeter (profile)"},
        // no template of its own beside the program: the English one
        {3, 0, {"calculation.xlsx"}, "Order: K:1-7-b", "Perimeter (profile)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lang * 10 + c.chosen);
        QFile::remove(DatabasePath());
        TFormMain::TestLanguageOverride = c.lang;
        const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
        StartWithTemplates();
        QStringList offered;
        QString question;
        AnswerNext<TZagrCalc>([&](TZagrCalc &dialog) {
            question = dialog.Label1->text();
            for (int i = 0; i < dialog.ComboBox->count(); ++i)
                offered << dialog.ComboBox->itemText(i);
            dialog.ComboBox->setCurrentIndex(c.chosen);
            dialog.Button1->click();
        });
        form->Reports().ButtonCalcClick();
        EXPECT_EQ(question, form->Session().MsgText[260]);
        EXPECT_FALSE(question.isEmpty());
        EXPECT_EQ(offered, c.offered);
        READ_BACK_OR_SKIP(cells, CalculationPath(), (QStringList{"1!A3", "1!A9"}));
        EXPECT_EQ(cells.at("1!A3").value, QString("'%1'").arg(QString::fromUtf8(c.orderLine)));
        EXPECT_EQ(cells.at("1!A9").value, QString("'%1'").arg(QString::fromUtf8(c.heading)));
        Stop();
    }
}

// A workbook made under Italian is the order's under Russian too: it is offered to load again,
// and no Russian folder is made for it.
TEST_F(ReportsWindowTest, AWorkbookMadeUnderAnotherLanguageIsFoundAgain)
{
    StartWithTemplates();
    AnswerNext<TZagrCalc>([](TZagrCalc &dialog) { dialog.Button1->click(); });
    form->Reports().ButtonCalcClick();
    const QString italian = CalculationPath();
    ASSERT_TRUE(QFile::exists(italian));
    Stop();
    TFormMain::TestLanguageOverride = 0;
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    Start();
    form->Reports().SetWorkbookViewer([this](const QString &path) {
        shownWorkbooks << path;
        return true;
    });
    ASSERT_NE(CalculationPath(), italian);
    QString question;
    AnswerNext<TZagrCalc>([&](TZagrCalc &dialog) {
        question = dialog.Label1->text();
        dialog.Button1->click(); // load again
    });
    form->Reports().ButtonCalcClick();
    EXPECT_EQ(question, form->Session().MsgText[256] + "K:1-7-b" + form->Session().MsgText[257]);
    EXPECT_EQ(shownWorkbooks.last(), italian);
    EXPECT_FALSE(QFile::exists(CalculationPath()));
    // nor the Russian folder: before, it was made empty beside the Italian one
    EXPECT_FALSE(QFileInfo::exists(form->Reports().CalculationFolder()));
    // its lines stay in the language of its headings
    READ_BACK_OR_SKIP(cells, italian, (QStringList{"1!A3", "1!A4", "1!A9"}));
    EXPECT_EQ(cells.at("1!A3").value, "'Ordine: K:1-7-b'");
    EXPECT_EQ(cells.at("1!A4").value, "'Data: 10.12.2011'");
    EXPECT_EQ(cells.at("1!A9").value, "'Perimetro (profilo)'");
}

// A workbook that the desktop has no application for is said with the file written.
TEST_F(ReportsWindowTest, AWorkbookTheDesktopCannotShowIsNamed)
{
    StartWithTemplates();
    form->Reports().SetWorkbookViewer([](const QString &) { return false; });
    AnswerNext<TZagrCalc>([](TZagrCalc &dialog) { dialog.Button1->click(); });
    form->Reports().ButtonCalcClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.LastText().endsWith(QDir::toNativeSeparators(CalculationPath())))
        << dialogs.LastText().toStdString();
    EXPECT_TRUE(QFile::exists(CalculationPath()));
}

// Each failing step is said once, and no workbook is made or shown.
TEST_F(ReportsWindowTest, FailuresNameTheirStepAndHandNothingOver)
{
    StartWithTemplates(false); // no template beside the program
    AnswerNext<TZagrCalc>([](TZagrCalc &dialog) {
        EXPECT_EQ(dialog.ComboBox->count(), 0);
        dialog.Button1->click();
    });
    form->Reports().ButtonCalcClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.LastText().startsWith("Impossibile leggere il modello "));
    EXPECT_TRUE(dialogs.LastText().endsWith("calcolazione.xlsx"));
    EXPECT_FALSE(QFile::exists(CalculationPath()));

    form->Reports().N7Click();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(dialogs.LastText().endsWith(QString::fromUtf8("фактуры.xlsx")));
    EXPECT_FALSE(QFile::exists(form->Reports().TotalsFile()));

    // the calculation folder cannot be made: a file stands in its place
    QDir(form->Reports().CalculationFolder()).removeRecursively();
    QFile blocker(form->Reports().CalculationFolder().chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    form->Reports().ButtonCalcClick();
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_TRUE(dialogs.LastText().startsWith(form->Session().MsgText[254]));
    EXPECT_TRUE(shownWorkbooks.isEmpty());
}

// The totals of the live orders per texture and per colour, into the working file, shown.
TEST_F(ReportsWindowTest, TextureAndColourTotalsFillTheWorkingFile)
{
    StartWithTemplates();
    platform::ExecStatement(form->Session().ADOConnection,
                            "insert into zakaz(nik, numzak, id_faktura, id_color, sform) "
                            "values('K2', 1, 2, 3, 20), ('K2', 2, null, null, 1.5)");
    form->Reports().N7Click();
    ASSERT_EQ(shownWorkbooks, QStringList{form->Reports().TotalsFile()});
    {
        READ_BACK_OR_SKIP(cells, shownWorkbooks.back(),
                          (QStringList{"1!A25", "1!B25", "1!A26", "1!B26", "1!A27", "1!B27", "1!A28",
                                       "1!B28"}));
        EXPECT_EQ(cells.at("1!A25").value, "'Gloss'");
        EXPECT_EQ(cells.at("1!B25").value, "20");
        EXPECT_EQ(cells.at("1!A26").value, "'Film'");
        EXPECT_EQ(cells.at("1!B26").value, "13");
        EXPECT_EQ(cells.at("1!A27").value, "' '");
        EXPECT_EQ(cells.at("1!B27").value, "0");
        EXPECT_EQ(cells.at("1!A28").value, "'Итого'");
        EXPECT_EQ(cells.at("1!B28").value, "33");
    }
    // the first workbook still open in a spreadsheet program: the next goes beside it
    const QString lock =
        QFileInfo(form->Reports().TotalsFile()).dir().filePath(".~lock.temp.xlsx#");
    QFile(lock).open(QIODevice::WriteOnly);
    form->Reports().N8Click();
    QFile::remove(lock);
    const QString beside = QFileInfo(form->Reports().TotalsFile()).dir().filePath("temp1.xlsx");
    EXPECT_EQ(shownWorkbooks.back(), beside);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.LastText().endsWith(beside)) << dialogs.LastText().toStdString();
    dialogs.shown.clear();
    {
        READ_BACK_OR_SKIP(cells, shownWorkbooks.back(), (QStringList{"1!A24", "1!A25", "1!B25", "1!A27"}));
        EXPECT_EQ(cells.at("1!A24").value, "'Colour'");
        EXPECT_EQ(cells.at("1!A25").value, "'White'");
        EXPECT_EQ(cells.at("1!B25").value, "33");
        EXPECT_EQ(cells.at("1!A27").value, "'Итого'");
    }
    QFile::remove(beside);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(form->Session().FormInfo->isVisible());
}

// The hidden menu entries and the page button reach their handlers.
TEST_F(ReportsWindowTest, EntriesReachTheirHandlers)
{
    StartWithTemplates();
    form->N7->trigger();
    form->N8->trigger();
    EXPECT_EQ(shownWorkbooks.size(), 2);
    AnswerNext<TZagrCalc>([](TZagrCalc &dialog) { dialog.Button3->click(); });
    form->ButtonCalc->setEnabled(true);
    form->ButtonCalc->click();
    EXPECT_EQ(shownWorkbooks.size(), 2);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The analytic report: the dialog offers the live orders' companies, and OK fills the report
// of the language's template into the working file.
TEST_F(ReportsWindowTest, AnalyticReportFromItsDialog)
{
    StartWithTemplates();
    ASSERT_TRUE(QFile::copy(TEMPLATES_DIR "/reports.xlsx", ProgramDir() + "reports.xlsx"));
    platform::ExecStatement(form->Session().ADOConnection,
                            "update zakaz set company = 'ACME', zakdate = ? ",
                            {platform::DayNumber(QDate::currentDate())});
    QStringList companies;
    AnswerNext<TOtchForm>([&](TOtchForm &dialog) {
        for (int i = 0; i < dialog.ComboBox->count(); ++i)
            companies << dialog.ComboBox->itemText(i);
        EXPECT_EQ(dialog.windowTitle(), "Rpporti formazione");
        EXPECT_EQ(dialog.DateEnd->date(), QDate::currentDate());
        EXPECT_EQ(dialog.DateBeg->date(), QDate::currentDate().addDays(-7));
        dialog.Button2->click();
    });
    form->N3->trigger();
    EXPECT_EQ(companies, (QStringList{form->Session().MsgText[92], "ACME"}));
    EXPECT_TRUE(shownWorkbooks.isEmpty());

    AnswerNext<TOtchForm>([](TOtchForm &dialog) {
        dialog.Check3->setChecked(false); // kept for the next run
        dialog.CheckBoxDateSol->setChecked(true);
        dialog.ComboBox->setCurrentIndex(1);
        dialog.Button1->click();
    });
    form->N3->trigger();
    ASSERT_EQ(shownWorkbooks, QStringList{form->Reports().ReportFile()});
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(form->Session().FormInfo->isVisible());
    EXPECT_FALSE(form->Reports().OtchForm().Check3->isChecked());
    READ_BACK_OR_SKIP(cells, shownWorkbooks.back(), (QStringList{"1!A3", "1!A4", "1!C8", "7!A3"}));
    const std::vector<QString> &msg = form->Session().MsgText;
    EXPECT_EQ(cells.at("1!A3").value, "'" + msg[97] + "'");
    EXPECT_EQ(cells.at("1!A4").value, "'sulla Azienda ACME'"); // the blank the Italian text lacks
    EXPECT_EQ(cells.at("1!C8").value, "'K:1-7-b'");
    EXPECT_EQ(cells.at("7!A3").value, "'" + msg[97] + "'");

    // the report still open in another program: the next goes to the next numbered name, and
    // the user is told which
    QProcess holder;
    holder.setStandardInputFile(shownWorkbooks.back());
    holder.start("sleep", {"30"});
    ASSERT_TRUE(holder.waitForStarted());
    const QByteArray before = [&] {
        QFile file(shownWorkbooks.back());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    AnswerNext<TOtchForm>([](TOtchForm &dialog) { dialog.Button1->click(); });
    form->N3->trigger();
    holder.kill();
    holder.waitForFinished();
    const QString second = QFileInfo(form->Reports().ReportFile()).dir().filePath("temp2.xlsx");
    ASSERT_EQ(shownWorkbooks.size(), 2);
    EXPECT_EQ(shownWorkbooks.back(), second);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.LastText().endsWith(second)) << dialogs.LastText().toStdString();
    QFile first(form->Reports().ReportFile());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), before);
    QFile::remove(second);
}

// The status dialog no command shows, in the interface language; its names drop apostrophes.
TEST_F(ReportsWindowTest, StatusDialogKeptInTheLanguage)
{
    StartWithTemplates();
    TFormQStatusAll &dialog = form->Reports().FormQStatusAll();
    EXPECT_EQ(dialog.windowTitle(), "Modificare lo stato");
    const QList<QRadioButton *> items = dialog.RadioStatus->findChildren<QRadioButton *>();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "Nuovo");
    EXPECT_EQ(items[2]->text(), "Prodotto");
    EXPECT_EQ(dialog.RadioStatus->title(), QString::fromUtf8("Статус"));
    QTest::keyClicks(dialog.Editzam, "O'Neil");
    EXPECT_EQ(dialog.Editzam->text(), "ONeil");
}

namespace {

// Clicks Cancel of the progress window as soon as it shows and takes events, once.
struct CancelOnceShown : QObject {
    explicit CancelOnceShown(TFormInfo &window) : progress(window)
    {
        window.installEventFilter(this);
    }
    ~CancelOnceShown() override { progress.removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !armed) {
            armed = true;
            QTimer::singleShot(0, this, [this] {
                clicked = progress.isVisible();
                progress.ButtonCancel->click();
            });
        }
        return false;
    }
    TFormInfo &progress;
    bool armed = false, clicked = false;
};

} // namespace

// Cancel on the progress window, from the reading of the orders on, stops the report with no
// workbook written or shown; the next run is not taken for cancelled.
TEST_F(ReportsWindowTest, CancelledReportLeavesNoFile)
{
    StartWithTemplates();
    ASSERT_TRUE(QFile::copy(TEMPLATES_DIR "/reports.xlsx", ProgramDir() + "reports.xlsx"));
    platform::ExecStatement(form->Session().ADOConnection,
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
        "insert into zakaz(nik, numzak, zakdate, nsatzak, sopl, id_faktura, id_color) "
        "select 'K' || (i % 50), i, 45000 + i, 1 + i % 3, 10, 1, 3 from n");
    const QDir data = QFileInfo(form->Reports().ReportFile()).dir();
    for (const QString &earlier : data.entryList({"temp*"}, QDir::Files))
        QFile::remove(data.filePath(earlier)); // an earlier test's, in this process's home
    TFormInfo *progress = form->Session().FormInfo;
    CancelOnceShown cancel(*progress);
    AnswerNext<TOtchForm>([](TOtchForm &dialog) { dialog.Button1->click(); });
    form->N3->trigger();
    EXPECT_TRUE(cancel.clicked);
    EXPECT_TRUE(shownWorkbooks.isEmpty());
    EXPECT_FALSE(QFile::exists(form->Reports().ReportFile()));
    EXPECT_TRUE(data.entryList({"temp*"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(dialogs.shown.empty());

    AnswerNext<TOtchForm>([](TOtchForm &dialog) { dialog.Button1->click(); });
    form->N3->trigger();
    EXPECT_EQ(shownWorkbooks, QStringList{form->Reports().ReportFile()});
    QFile::remove(form->Reports().ReportFile());
}
