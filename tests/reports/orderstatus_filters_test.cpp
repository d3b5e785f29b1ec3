#include "platform/dataset.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "reports/tcontrzakform.h"
#include "session/ordersession.h"
#include "session/schema.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

double Day(int day, double hours = 0)
{
    return platform::DayNumber(QDate(2025, 1, 1).addDays(day)) + hours / 24;
}

// Dealers and cities whose beginnings differ only in case, in Latin and Cyrillic, one beginning
// with the Kelvin sign (it folds to "k"), with LIKE's wildcards in them, with the characters
// next to the letters in ASCII, empty and missing; orders of one day (the key decides among
// them), one without a date, one deleted, one without its colour, one multi-texture.
class StatusFiltersTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString path = m_dir.filePath("kvdb.sqlite");
        {
            QSqlDatabase db = platform::CreateDatabaseFile(path, "filters fixture");
            session::CreateSchema(db);
            Fill(db);
            db.close();
        }
        QSqlDatabase::removeDatabase("filters fixture");
        session.OpenConnection(path);
    }
    static void Fill(QSqlDatabase db)
    {
        platform::ExecStatement(db, QString::fromUtf8(
            "insert into faktura(id_server, name) values(1, 'Сатин'), (2, 'сатин глянец'), "
            "(3, 'Gloss'), (4, 'gloss mat')"));
        platform::ExecStatement(db, QString::fromUtf8(
            "insert into mcolor(id_server, name) values(5, 'Белый'), (6, 'Ivory')"));
        const char *const dealers[] = {"Rossi", "rossi", "ROSSI & co", "Ros_si", "Ro%ssi", "Иванов",
            "иванов", "Ёжик", "Ежов", "@home", "[x]", "`q", "", nullptr, "Roß", "Rossi", "Rossi",
            "Козлов", "K12", "k1", "КОВАЛЬ", "\u212Aelvin"};
        const char *const cities[] = {"Roma", "Рим", "Ростов", "Milano", "milano", "Москва", "москва"};
        const char *const builders[] = {"Anna", "anna", "Анна"};
        const QString insert = QStringLiteral(
            "insert into zakaz(id_zakaz, nik, gorod, numzak, zakdate, namesost, sopl, pform, dang, "
            "id_faktura, id_color, dateproiz, dateizg, nsatzak, spayk, status, prim) "
            "values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QVariant none;
        for (int id = 1; id <= 22; ++id) {
            const int state = 1 + id % 3;
            const double day = id <= 3 ? Day(10) : Day(id * 9 % 31, id % 5); // 1 to 3: one moment
            platform::ExecStatement(db, insert,
                {id, dealers[id - 1] ? QVariant(QString::fromUtf8(dealers[id - 1])) : none,
                 QString::fromUtf8(cities[id % 7]), id == 9 ? none : QVariant(id * 7 % 130),
                 id == 14 ? none : QVariant(day), QString::fromUtf8(builders[id % 3]),
                 0.1 * id + 0.05, 1.3 * id, 3 + id % 4, 1 + id % 4, id == 17 ? 99 : 5 + id % 2,
                 state >= 2 ? QVariant(day + 2) : none, state == 3 ? QVariant(day + 9) : none,
                 state, id == 18 ? 1 : 0, id == 16 ? 1 : 0,
                 id % 4 == 0 ? QVariant(QStringLiteral("note %1").arg(id)) : none});
        }
    }

    // What the window shows: every cell of every row, then the three totals.
    QStringList Shown(TContrZakForm &window)
    {
        while (window.Query->canFetchMore())
            window.Query->fetchMore();
        QStringList shown;
        for (int row = 0; row < window.Query->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < reports::StatusColumnCount; ++column)
                cells << window.Query->index(row, column).data().toString();
            shown << cells.join(QLatin1Char('|'));
        }
        shown << window.Edit4->text() << window.Edit5->text() << window.Edit9->text();
        return shown;
    }

    QTemporaryDir m_dir;
    platform::FakeDialogs dialogs;
    session::OrderSession session{dialogs};
};

using Edit = QLineEdit *TContrZakForm::*;
struct FilterCase {
    std::vector<std::pair<Edit, const char *>> texts;
};

const FilterCase Cases[] = {
    {{}},
    {{{&TContrZakForm::EditDil, "R"}}},      {{{&TContrZakForm::EditDil, "ro"}}},
    {{{&TContrZakForm::EditDil, "ROSS"}}},   {{{&TContrZakForm::EditDil, "Ros_"}}},
    {{{&TContrZakForm::EditDil, "Ro%s"}}},   {{{&TContrZakForm::EditDil, "%"}}},
    {{{&TContrZakForm::EditDil, "_"}}},      {{{&TContrZakForm::EditDil, "Roß"}}},
    {{{&TContrZakForm::EditDil, "И"}}},      {{{&TContrZakForm::EditDil, "и"}}},
    {{{&TContrZakForm::EditDil, "Ё"}}},      {{{&TContrZakForm::EditDil, "Е"}}},
    {{{&TContrZakForm::EditDil, "@"}}},      {{{&TContrZakForm::EditDil, "["}}},
    {{{&TContrZakForm::EditDil, "`"}}},      {{{&TContrZakForm::EditDil, "k1"}}},
    {{{&TContrZakForm::EditDil, "к"}}},      {{{&TContrZakForm::EditDil, "Ко"}}},
    {{{&TContrZakForm::EditDil, "k"}}},      {{{&TContrZakForm::EditDil, "КОВ%"}}},
    {{{&TContrZakForm::EditDil, "K12"}}},    {{{&TContrZakForm::EditDil, "Rossi "}}},
    {{{&TContrZakForm::Edit1, "ro"}}},       {{{&TContrZakForm::Edit1, "Р"}}},
    {{{&TContrZakForm::Edit1, "м"}}},        {{{&TContrZakForm::Edit2, "1"}}},
    {{{&TContrZakForm::Edit3, "1"}}},        {{{&TContrZakForm::Edit3, "11.01"}}},
    {{{&TContrZakForm::Edit6, "с"}}},        {{{&TContrZakForm::Edit6, "GL"}}},
    {{{&TContrZakForm::Edit7, "Iv"}}},       {{{&TContrZakForm::Edit7, "Бел"}}},
    {{{&TContrZakForm::Edit8, "1"}}},        {{{&TContrZakForm::Edit14, "2"}}},
    {{{&TContrZakForm::Edit13, "Анна"}}},    {{{&TContrZakForm::Edit13, "anna"}}},
    {{{&TContrZakForm::EditDil, "r"}, {&TContrZakForm::Edit6, "gl"}}},
    {{{&TContrZakForm::EditDil, "R"}, {&TContrZakForm::Edit1, "m"}, {&TContrZakForm::Edit7, "I"}}},
};

// Every filter of the table, under the first order, up by date and up by dealer, and with the
// state, period and multi-texture boxes used.
QStringList RunAll(TContrZakForm &window, const std::function<QStringList()> &shown)
{
    QStringList all;
    auto runCases = [&] {
        for (const FilterCase &c : Cases) {
            for (const auto &[edit, text] : c.texts)
                (window.*edit)->setText(QString::fromUtf8(text));
            all << QStringLiteral("--") << shown();
            for (const auto &[edit, text] : c.texts)
                (window.*edit)->clear();
        }
    };
    runCases();
    window.DBGrid1TitleClick(reports::ColDate); // up by date
    runCases();
    window.DBGrid1TitleClick(reports::ColDealer);
    runCases();
    window.DBGrid1TitleClick(reports::ColDate); // down by date again
    window.Check1->click();
    runCases();
    window.DateBeg->setDate(QDate(2025, 1, 5));
    window.DateEnd->setDate(QDate(2025, 1, 20));
    window.CheckBoxDateSol->click();
    runCases();
    window.CheckMulti->click();
    runCases();
    window.Button1->click();
    all << QStringLiteral("-- reset") << shown();
    return all;
}

} // namespace

// The indexes behind the window's statements change how fast they run, never what they give:
// the same rows in the same order and the same totals as the orders read one by one.
TEST_F(StatusFiltersTest, IndexesKeepEveryRowOrderAndTotal)
{
    auto run = [this] {
        TContrZakForm window(session, [](const QString &) { return true; });
        return RunAll(window, [&] { return Shown(window); });
    };
    const QStringList indexed = run();
    for (const char *index : {"zakaz_status_date", "zakaz_status_sums", "zakaz_list", "faktura_server",
                              "mcolor_server"})
        platform::ExecStatement(session.ADOConnection, QStringLiteral("drop index if exists ") +
                                                           QLatin1String(index));
    const QStringList scanned = run();
    ASSERT_EQ(indexed.size(), scanned.size());
    for (qsizetype i = 0; i < indexed.size(); ++i)
        ASSERT_EQ(indexed[i], scanned[i]) << "line " << i;
}

// A typed beginning is matched as LIKE matches it, with letters of every script in either case
// as the other searches fold them, "%" and "_" as wildcards; orders of one day by their key.
TEST_F(StatusFiltersTest, TypedBeginningsMatchAsLikeDoes)
{
    TContrZakForm window(session, [](const QString &) { return true; });
    auto ids = [&](QLineEdit *edit, const char *text) {
        edit->setText(QString::fromUtf8(text));
        while (window.Query->canFetchMore())
            window.Query->fetchMore();
        std::vector<int> listed;
        for (int row = 0; row < window.Query->rowCount(); ++row)
            listed.push_back(window.Query->Value(row, reports::ColOrderKey).toInt());
        edit->clear();
        return listed;
    };
    using Ids = std::vector<int>;
    EXPECT_EQ(ids(window.EditDil, ""),
              (Ids{10, 20, 13, 6, 9, 19, 12, 5, 22, 15, 8, 1, 2, 3, 18, 11, 4, 21, 7, 14}));
    EXPECT_EQ(ids(window.EditDil, "ross"), (Ids{1, 2, 3}));
    EXPECT_EQ(ids(window.EditDil, "ROSS"), (Ids{1, 2, 3}));
    EXPECT_EQ(ids(window.EditDil, "ROSSI "), (Ids{3}));
    EXPECT_EQ(ids(window.EditDil, "Ros_"), (Ids{1, 2, 3, 4}));
    EXPECT_EQ(ids(window.EditDil, "Ro%s"), (Ids{5, 1, 2, 3, 4}));
    EXPECT_EQ(ids(window.EditDil, "И"), (Ids{6, 7}));
    EXPECT_EQ(ids(window.EditDil, "и"), (Ids{6, 7}));
    EXPECT_EQ(ids(window.EditDil, "Ё"), (Ids{8}));
    EXPECT_EQ(ids(window.EditDil, "к"), (Ids{18, 21}));
    EXPECT_EQ(ids(window.EditDil, "k"), (Ids{20, 19, 22}));
    EXPECT_EQ(ids(window.EditDil, "коваль"), (Ids{21}));
    EXPECT_EQ(ids(window.Edit1, "р"), (Ids{9, 22, 15, 8, 1, 2}));
    EXPECT_EQ(ids(window.Edit6, "САТИН"), (Ids{20, 13, 9, 12, 5, 8, 1, 4, 21}));
    EXPECT_EQ(ids(window.Edit7, "бел"), (Ids{10, 20, 6, 12, 22, 8, 2, 18, 4, 14}));
    EXPECT_EQ(ids(window.Edit1, "MI"), (Ids{10, 3, 18, 11, 4}));
}

// The dealer's filter reads the index only over the ranges where a folded match can start; it
// must list every order that the folded pattern matches when each order is read, whatever the
// letters: several spellings of one folded letter, signs beside the ASCII letters, beginnings
// with more spellings than ranges, wildcards, characters outside the Basic Plane.
TEST_F(StatusFiltersTest, DealerRangesLoseNoFoldedMatch)
{
    const char *const more[] = {"ſam", "Straße", "STRASSE", "ǅemal", "Ǆ", "ǆx", "ΣΊΣΥΦΟΣ",
        "ςα", "σ", "@x", "Ax", "[y", "`z", "кккккКк", "ККККККК", "😀ab", "\uD7FF1", "\uFFFF",
        "ﬀ", "ff", "Ǉ"};
    int id = 100;
    for (const char *name : more)
        platform::ExecStatement(session.ADOConnection,
            QStringLiteral("insert into zakaz(id_zakaz, nik, zakdate, id_faktura, id_color, "
                           "nsatzak, status) values(?, ?, ?, 1, 5, 1, 0)"),
            {id++, QString::fromUtf8(name), Day(id % 7)});
    auto listed = [&](const reports::BoundStatement &statement) {
        QSqlQuery query(session.ADOConnection);
        query.prepare(statement.sql);
        for (const QVariant &param : statement.params)
            query.addBindValue(param);
        EXPECT_TRUE(query.exec()) << statement.sql.toStdString();
        std::vector<int> ids;
        while (query.next())
            ids.push_back(query.value(reports::ColOrderKey).toInt());
        return ids;
    };
    const char *const typed[] = {"k", "K", "ſ", "s", "S", "st", "STRASS", "ǅ", "ǆE", "Σ", "ς",
        "σα", "@", "A", "[", "`", "к", "кккккк", "кКкКкКк", "ККККККК%", "%k", "_x", "😀", "😀A",
        "\uD7FF", "\uFFFF", "ﬀ", "ǈ", "R", "ro_", "Ё", "е"};
    const QString sql = QStringLiteral(
        "select zakaz.id_zakaz from zakaz inner join faktura on zakaz.id_faktura = faktura.id_server "
        "inner join mcolor on zakaz.id_color = mcolor.id_server inner join statuszak "
        "on zakaz.nsatzak = statuszak.id_statzak where zakaz.status=0 and "
        "UFold(zakaz.nik) like UFold(?) order by zakaz.zakdate desc, zakaz.id_zakaz");
    for (const char *text : typed) {
        reports::StatusFilterTexts texts;
        texts.dealer = QString::fromUtf8(text);
        const auto window = listed(reports::StatusListStatement(texts, {}, reports::InitialStatusSort));
        std::vector<int> expected;
        QSqlQuery query(session.ADOConnection);
        query.prepare(sql);
        query.addBindValue(texts.dealer + QLatin1Char('%'));
        ASSERT_TRUE(query.exec());
        while (query.next())
            expected.push_back(query.value(0).toInt());
        EXPECT_EQ(window, expected) << text;
    }
}
