#include "windowfixture.h"

#include "platform/eightbittext.h"

#include "platform/sqlitedb.h"
#include "reports/reportscontroller.h"
#include "reports/settlement.h"
#include "reports/settlementpage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FileLines(const QString &path)
{
    const QString text = platform::DecodeEightBitText(FileBytes(path));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // every line, the last included, ends in CR LF
    return lines;
}

// Two clients; client 45 has four live orders of the last days, none of them numbered on the
// server yet, and the other client one; the newest order (client 45's) is loaded.
class SettlementTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        MakeDatabase();
        const double today = std::floor(platform::DayNumber(QDate::currentDate()));
        WithDatabase([today](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into client(id_server, nik, company) values(45, 'AC', 'ACME'), (46, 'BE', 'Beta')");
            platform::ExecStatement(db, "insert into mcolor(id_server, name) values(123, 'Bianco')");
            platform::ExecStatement(db, "insert into faktura(id_server, name) values(1, 'Satin')");
            const QString insert =
                "insert into zakaz(id_zakaz, id_server, id_client, nik, numzak, dvers, zakdate, nsatzak, "
                "id_color, id_faktura, sopl, pform, dang, dscut, dcut, id_garpun, kusad, steps) "
                "values(?, 0, ?, ?, ?, ?, ?, 1, 123, 1, ?, ?, ?, ?, ?, ?, ?, 39)";
            const QVariantList rows[] = {
                {1, 45, "AC", 1, "", today - 120, 10, 12, 4, 2, 1, 1, 0.06},   // before the period
                {2, 45, "AC", 2, "", today - 100, 12.5, 14.2, 6, 4.7, 0.94, 1, 0.06},
                {3, 45, "AC", 3, "a-very-long-version", today - 3, 8, 11, 5, 0, 0, 3, 0},
                {4, 46, "BE", 1, "", today - 2, 5, 9, 4, 0, 0, 1, 0},
                {5, 45, "AC", 4, "", today - 1, 7, 10, 4, 1, 1, 2, 1.5},
            };
            for (const QVariantList &row : rows)
                platform::ExecStatement(db, insert, row);
        });
        Start();
        form->Session().EditSettings().SettlementDir = ProgramDir();
        form->Reports().TabSchetShow();
    }
    QListWidget &List() { return *form->TabSchet->ListBoxSchet; }
    QVariant Stored(const char *column, int idZakaz)
    {
        return platform::QueryValue(form->Session().ADOConnection,
                                    QString("select %1 from zakaz where id_zakaz = ?").arg(column), {idZakaz});
    }
};

} // namespace

TEST_F(SettlementTest, ListsTheCurrentClientsOrdersOfThePeriod)
{
    ASSERT_EQ(List().count(), 3);
    EXPECT_EQ(List().item(0)->text(), "AC-4");
    EXPECT_EQ(List().item(1)->text(), "AC-3-a-very-long-ver"); // twenty characters
    EXPECT_EQ(List().item(2)->text(), "AC-2");                 // exactly 100 days back
    EXPECT_EQ(form->TabSchet->DBGrid2->currentIndex().row(), 0);
    EXPECT_EQ(form->Reports().SettlementClients()[0].company, "ACME");
}

// The ticked orders get the number as typed, the date and their settlement stage; the other
// orders, the other client's unnumbered one included, keep theirs. The document lists them in
// Windows-1251, as the accounting programs read it.
TEST_F(SettlementTest, NumbersTheTickedOrdersOnlyAndWritesTheDocument)
{
    platform::ExecStatement(form->Session().ADOConnection,
        "update client set company = ? where id_server = 45",
        {QString::fromUtf8("ООО «Ёлка» №5")});
    form->Reports().TabSchetShow();
    List().item(0)->setCheckState(Qt::Checked);
    List().item(2)->setCheckState(Qt::Checked);
    form->TabSchet->EditNumSchet->setText("7/B");
    form->TabSchet->DateSchet->setDate(QDate(2026, 12, 10));
    form->TabSchet->Button1->click();

    const QString path = ProgramDir() + QString::fromUtf8("Документ 7B 10.12.26.txt");
    const QStringList expected = {"10.12.26 ", "0000045 ", QString::fromUtf8("ООО «Ёлка» №5"), " ",
        "AC-4", QString::fromUtf8("П000000"),
        QDate::currentDate().addDays(-1).toString("dd.MM.yy"), "Bianco", "0000123", "7.0", "10.0",
        "4", "1.0", "1.0", // a shrink of 1.5 divides by nothing
        "AC-2", QString::fromUtf8("П000000"),
        QDate::currentDate().addDays(-100).toString("dd.MM.yy"), "Bianco", "0000123", "12.5",
        "14.2", "6", "5.0", "1.0"}; // 4.7 and 0.94 on 94% of the film
    EXPECT_EQ(FileLines(path), expected);
    EXPECT_TRUE(FileBytes(path).startsWith(
        "10.12.26 \r\n0000045 \r\n\xce\xce\xce \xab\xa8\xeb\xea\xe0\xbb \xb9"
        "5\r\n"
        " \r\nAC-4\r\n\xcf"
        "000000\r\n"));
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.LastText(), QString::fromUtf8("Файл ") + path + QString::fromUtf8(" сохранен!"));
    const double day = platform::DayNumber(QDate(2026, 12, 10));
    for (const int id : {5, 2}) {
        EXPECT_EQ(Stored("numschet", id).toString(), "7/B");
        EXPECT_DOUBLE_EQ(Stored("schetdate", id).toDouble(), day);
        EXPECT_EQ(Stored("steps", id).toInt(), 39 | 1024);
    }
    for (const int id : {1, 3, 4}) {
        EXPECT_TRUE(Stored("numschet", id).isNull() || Stored("numschet", id).toString().isEmpty()) << id;
        EXPECT_EQ(Stored("steps", id).toInt(), 39) << id;
    }
    EXPECT_EQ(form->Session().TableZakaz->AsInteger("steps"), 39 | 1024); // the loaded order shows it
    ASSERT_EQ(List().count(), 3);
    EXPECT_EQ(List().item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(List().item(0)->text(), QString::fromUtf8("AC-4    использован 10.12.2026 в документе 7/B"));
}

// The current order outside the document is no settled order: its stage stays as it was and it
// is not put into production (written as a rule, the current order was marked whatever was
// ticked, and every order's curves were divided by the current order's shrink).
TEST_F(SettlementTest, TheCurrentOrderUntickedKeepsItsStage)
{
    ASSERT_EQ(form->Session().TableZakaz->AsInteger("id_zakaz"), 5);
    List().item(2)->setCheckState(Qt::Checked); // AC-2 only
    form->TabSchet->EditNumSchet->setText("8");
    form->TabSchet->Button1->click();
    EXPECT_EQ(Stored("steps", 2).toInt(), 39 | 1024);
    EXPECT_EQ(Stored("steps", 5).toInt(), 39);
    EXPECT_EQ(form->Session().TableZakaz->AsInteger("steps"), 39);
    EXPECT_EQ(Stored("nsatzak", 5).toInt(), 1); // not moved into production
}

// A numbering that fails leaves no document and no number; a document that cannot be written
// leaves no number either; the ticks stay for another try.
TEST_F(SettlementTest, AnInterruptedSettlementLeavesNothingHalfWritten)
{
    platform::ExecStatement(form->Session().ADOConnection,
                            "create trigger refuse before update on zakaz when new.id_zakaz = 2 "
                            "begin select raise(abort, 'refused'); end");
    List().item(0)->setCheckState(Qt::Checked);
    List().item(2)->setCheckState(Qt::Checked);
    form->TabSchet->EditNumSchet->setText("8");
    form->TabSchet->DateSchet->setDate(QDate(2026, 12, 10));
    form->TabSchet->Button1->click();
    EXPECT_FALSE(QFile::exists(ProgramDir() + QString::fromUtf8("Документ 8 10.12.26.txt")));
    EXPECT_TRUE(Stored("numschet", 5).isNull() || Stored("numschet", 5).toString().isEmpty());
    EXPECT_EQ(Stored("steps", 5).toInt(), 39);
    EXPECT_EQ(List().item(0)->checkState(), Qt::Checked);
    ASSERT_EQ(dialogs.shown.size(), 1u);

    platform::ExecStatement(form->Session().ADOConnection, "drop trigger refuse");
    form->Session().EditSettings().SettlementDir = ProgramDir() + "missing/";
    form->TabSchet->Button1->click();
    EXPECT_TRUE(Stored("numschet", 5).isNull() || Stored("numschet", 5).toString().isEmpty());
    EXPECT_EQ(List().item(2)->checkState(), Qt::Checked);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.LastText(),
        "Impossibile creare il file " +
            QDir::toNativeSeparators(
                ProgramDir() + QString::fromUtf8("missing/Документ 8 10.12.26.txt")));
}

// The search narrows the clients; one that finds none shows no orders.
TEST_F(SettlementTest, ClientSearchAndAnEmptyClientList)
{
    form->TabSchet->EditsearchR->setText("B"); // no criterion chosen: nothing happens
    EXPECT_EQ(form->Reports().SettlementClients().size(), 2u);
    form->TabSchet->ComboBoxSearchR->setCurrentIndex(1);
    form->TabSchet->EditsearchR->setText("Be");
    ASSERT_EQ(form->Reports().SettlementClients().size(), 1u);
    EXPECT_EQ(form->Reports().SettlementClients()[0].nik, "BE");
    form->TabSchet->EditsearchR->setText("Nobody'");
    EXPECT_TRUE(form->Reports().SettlementClients().empty());
    EXPECT_EQ(List().count(), 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(SettlementFile, NameKeepsTheNumberAsTypedButNoSeparators)
{
    EXPECT_EQ(reports::SettlementFilePath("/d/", "", QDate(2011, 12, 10)),
              QString::fromUtf8("/d/Документ  10.12.11.txt"));
    EXPECT_EQ(reports::SettlementFilePath("/d", "../x\\1", QDate(2011, 12, 10)),
              QString::fromUtf8("/d/Документ ..x1 10.12.11.txt"));
}

// The hidden command shows the page, whose showing lists the current client's orders afresh.
TEST_F(SettlementTest, HiddenCommandShowsThePage)
{
    form->TabSchet->EditNumSchet->setText("old");
    form->Reports().N29Click();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSchet);
    form->Reports().TabSchetShow();
    EXPECT_EQ(form->TabSchet->EditNumSchet->text(), "");
    EXPECT_EQ(form->TabSchet->DateSchet->date(), QDate::currentDate());
    EXPECT_EQ(form->TabSchet->DateZak->date(), QDate::currentDate().addDays(-100));
    // another client chosen while the page is shown lists that client's orders
    form->TabSchet->DBGrid2->setCurrentIndex(form->TabSchet->DBGrid2->model()->index(1, 0));
    ASSERT_EQ(List().count(), 1);
    EXPECT_EQ(List().item(0)->text(), "BE-1");
}
