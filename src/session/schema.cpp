/*
 * Builds the tables, indexes and start rows of a SQLite order database, and reads the same
 * definitions back as lists of columns. The two order tables are generated from one array, the
 * others are held as finished SQL. CreateSchema executes these texts, while BoundedTextColumns and
 * NumberColumns parse them with regular expressions, so the wording of a definition decides both
 * what a new file holds and what the upgrade code later cuts or repairs. Tables that exist are not
 * altered here: a column added to a definition reaches an older file only through UpgradeSchema.
 */
#include "session/schema.h"

#include "platform/dataset.h"

#include <QRegularExpression>
#include <QSqlDatabase>

namespace session {

namespace {

// Column definitions of an order row; the key is added per table.
struct Column {
    const char *name;
    // SQL type with its default. The column lists parse this text, so a form their patterns do not
    // know, such as "DOUBLE DEFAULT 1.5", would drop the column from NumberColumns without an
    // error.
    const char *type;
};

// Numbers default to 0 and texts to null, as the order creation relies on; state 1 ("new").
const Column OrderColumnDefs[] = {
    {"Id_server", "INTEGER DEFAULT 0"},   {"Numzak", "INTEGER DEFAULT 0"},
    {"Id_Client", "INTEGER DEFAULT 0"},   {"Id_Art", "INTEGER DEFAULT 0"},
    {"Id_faktura", "INTEGER DEFAULT 0"},  {"Id_Garpun", "INTEGER DEFAULT 0"},
    {"ZakDate", "DATE"},                  {"Id_color", "INTEGER DEFAULT 0"},
    {"NumSchet", "VARCHAR(50)"},          {"SchetDate", "DATE"},
    {"NSatzak", "INTEGER DEFAULT 1"},     {"BForm", "TEXT"},
    {"DeltaForm", "DOUBLE DEFAULT 0"},    {"SForm", "DOUBLE DEFAULT 0"},
    {"PForm", "DOUBLE DEFAULT 0"},        {"DateNew", "DATE"},
    {"Dateproiz", "DATE"},                {"DateIzg", "DATE"},
    {"Steps", "INTEGER DEFAULT 0"},       {"Status", "INTEGER DEFAULT 0"},
    {"CanUpdate", "BOOLEAN DEFAULT 0"},   {"fMultFakt", "INTEGER DEFAULT 0"},
    {"Kusad", "DOUBLE DEFAULT 0"},        {"BDiag", "INTEGER DEFAULT 0"},
    {"SUsad", "DOUBLE DEFAULT 0"},        {"PUsad", "DOUBLE DEFAULT 0"},
    {"PCut", "DOUBLE DEFAULT 0"},         {"PDug", "DOUBLE DEFAULT 0"},
    {"Nang", "INTEGER DEFAULT 0"},        {"MShov", "TEXT"},
    {"prim", "VARCHAR(150)"},             {"id_man", "INTEGER DEFAULT 0"},
    {"id_group", "INTEGER DEFAULT 0"},    {"id_manproiz", "INTEGER DEFAULT 0"},
    {"id_manizg", "INTEGER DEFAULT 0"},   {"Sopl", "DOUBLE DEFAULT 0"},
    {"DKoord", "TEXT"},                   {"Dvers", "VARCHAR(50)"},
    {"DAng", "INTEGER"},                  {"DCut", "DOUBLE"},
    {"DScut", "DOUBLE"},                  {"QAng", "TEXT"},
    {"pdiag", "TEXT"},                    {"fpoint", "TEXT"},
    {"cod", "INTEGER DEFAULT 0"},         {"nik", "VARCHAR(50)"},
    {"name", "VARCHAR(50)"},              {"company", "VARCHAR(50)"},
    {"ulica", "VARCHAR(50)"},             {"dom", "VARCHAR(50)"},
    {"gorod", "VARCHAR(50)"},             {"postind", "VARCHAR(50)"},
    {"strana", "VARCHAR(50)"},            {"email", "VARCHAR(50)"},
    {"tel", "VARCHAR(50)"},               {"telmob", "VARCHAR(50)"},
    {"faks", "VARCHAR(50)"},              {"primcl", "VARCHAR(50)"},
    {"spayk", "BOOLEAN DEFAULT 0"},       {"splen", "DOUBLE DEFAULT 0"},
    {"splenm", "DOUBLE DEFAULT 0"},       {"namezamer", "VARCHAR(50)"},
    {"namesost", "VARCHAR(50)"},          {"nameizg", "VARCHAR(50)"},
    {"kusady", "DOUBLE DEFAULT 0"},       {"shovshift", "DOUBLE DEFAULT 0"},
    {"angcurv", "TEXT"},                  {"fpartxy", "TEXT"},
};

QString OrderTable(const char *table)
{
    // The key stays out of OrderColumnDefs, so the parsed column lists never offer it for repair.
    // As INTEGER PRIMARY KEY it is also the rowid, and AUTOINCREMENT keeps SQLite from handing out
    // a deleted order's number again.
    QStringList columns{QStringLiteral("Id_zakaz INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const Column &column : OrderColumnDefs)
        columns << QStringLiteral("%1 %2").arg(QLatin1String(column.name),
                                               QLatin1String(column.type));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(QLatin1String(table), columns.join(QStringLiteral(", ")));
}

// These texts are parsed as well as executed. Keep the exact opening "CREATE TABLE IF NOT EXISTS
// name (", one space between a column and its type, and commas only between columns. Adjacent
// literals are joined as they stand, so a piece that continues must bring its own space.
const char *const OtherTables[] = {
    "CREATE TABLE IF NOT EXISTS client (Id_Client INTEGER PRIMARY KEY AUTOINCREMENT, "
    "Id_Server INTEGER DEFAULT 0, Cod INTEGER DEFAULT 0, Nik VARCHAR(50), Company VARCHAR(50), "
    "Name VARCHAR(50), Ulica VARCHAR(50), Dom VARCHAR(50), Gorod VARCHAR(50), "
    "postInd VARCHAR(50), Strana VARCHAR(50), Email VARCHAR(50), Tel VARCHAR(50), "
    "TelMob VARCHAR(50), Faks VARCHAR(50), Prim TEXT, status INTEGER DEFAULT 0, "
    "CanUpdate BOOLEAN DEFAULT 0, id_clgroup INTEGER DEFAULT 0, Face INTEGER DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS clgroup (id_index INTEGER PRIMARY KEY AUTOINCREMENT, "
    "id_clgroup INTEGER DEFAULT 0, name VARCHAR(50), status INTEGER DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS faktura (Id_faktura INTEGER PRIMARY KEY AUTOINCREMENT, "
    "Id_Server INTEGER DEFAULT 0, Name VARCHAR(50), Kpr DOUBLE DEFAULT 0, "
    "Status INTEGER DEFAULT 0, CodFakt VARCHAR(50), CanUpdate BOOLEAN DEFAULT 0, "
    "Sfakt DOUBLE DEFAULT 0, price DOUBLE DEFAULT 0, priced DOUBLE DEFAULT 0, "
    "vfakt BOOLEAN DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS mcolor (id_color INTEGER PRIMARY KEY AUTOINCREMENT, "
    "id_server INTEGER DEFAULT 0, name VARCHAR(50), cod INTEGER DEFAULT 0, "
    "status INTEGER DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS faktwc (Id_Num INTEGER PRIMARY KEY AUTOINCREMENT, "
    "id_server INTEGER DEFAULT 0, Id_faktura INTEGER DEFAULT 0, Id_color INTEGER DEFAULT 0, "
    "status INTEGER DEFAULT 0, canupdate BOOLEAN DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS mart (id_art INTEGER PRIMARY KEY AUTOINCREMENT, "
    "id_server INTEGER DEFAULT 0, name VARCHAR(50), status INTEGER DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS statuszak (id_statzak INTEGER PRIMARY KEY, "
    "statuszak VARCHAR(50))",
    "CREATE TABLE IF NOT EXISTS garpun (id_garpun INTEGER PRIMARY KEY AUTOINCREMENT, "
    "garpun VARCHAR(50))",
    "CREATE TABLE IF NOT EXISTS sdparam (upkontr INTEGER DEFAULT 0, upar INTEGER DEFAULT 0, "
    "versnum INTEGER)",
    "CREATE TABLE IF NOT EXISTS printpar (Id_par INTEGER PRIMARY KEY, namefont VARCHAR(100), "
    "line1 DOUBLE, line2 DOUBLE, line3 DOUBLE, line4 DOUBLE, line5 DOUBLE, "
    "styleline1 INTEGER, styleline2 INTEGER, styleline3 INTEGER, styleline4 INTEGER, "
    "styleline5 INTEGER, fstyle1 INTEGER, fstyle2 INTEGER, fstyle3 INTEGER, fstyle4 INTEGER, "
    "fstyle5 INTEGER, datatxt TEXT)",
    "CREATE TABLE IF NOT EXISTS nvqimage (id_image INTEGER PRIMARY KEY AUTOINCREMENT, "
    "data TEXT)",
    "CREATE TABLE IF NOT EXISTS tilusers (id_index INTEGER PRIMARY KEY AUTOINCREMENT, "
    "id_man INTEGER DEFAULT 0, name VARCHAR(50), uslog VARCHAR(50), uspass VARCHAR(16), "
    "id_group INTEGER DEFAULT 0, id_manager INTEGER DEFAULT 0, is_client INTEGER DEFAULT 0, "
    "status INTEGER DEFAULT 0, canupdate BOOLEAN DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS tilgroup (id_group INTEGER PRIMARY KEY AUTOINCREMENT, "
    "id_quot INTEGER DEFAULT 0, nameg VARCHAR(50), status INTEGER DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS nquot (id_quot INTEGER PRIMARY KEY AUTOINCREMENT, "
    "nameq VARCHAR(50))",
};

// The order-status window lists the live orders newest first and sums what it lists at every
// keystroke in its filters. The first index holds the list in that order with every field it
// shows or filters, so the first screen is read without a sort and without the order rows; the
// second holds what the sums and filters need, the dealer first in NOCASE order, so that a typed
// beginning of a dealer reads only the ranges where its spellings begin; with the
// film's area it also sums the totals per texture and colour. The catalogue's keys serve the
// joins on texture and colour.
const char *const Indexes[] = {
    "CREATE INDEX IF NOT EXISTS zakaz_status_date ON zakaz(status, zakdate DESC, id_zakaz, nik, "
    "gorod, numzak, namesost, dateproiz, dateizg, id_faktura, id_color, nsatzak, spayk, sopl, "
    "pform, dang, prim)",
    "CREATE INDEX IF NOT EXISTS zakaz_status_sums ON zakaz(status, nik COLLATE NOCASE, gorod, "
    "numzak, zakdate, namesost, dateproiz, dateizg, id_faktura, id_color, nsatzak, spayk, sopl, "
    "pform, dang, sform)",
    "CREATE INDEX IF NOT EXISTS faktura_server ON faktura(id_server)",
    "CREATE INDEX IF NOT EXISTS mcolor_server ON mcolor(id_server)",
};

// Counts rows, so a single row is enough to keep the start rows out: a table filled in part is not
// completed here. The table name goes into the SQL as it is and must be a fixed name, never input.
bool Empty(QSqlDatabase db, const QString &table)
{
    return platform::QueryValue(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt() == 0;
}

} // namespace

// Puts the key first and then the array's order, as OrderTable does for a new table. In an
// upgraded file added columns stand at the end, so address columns by these names and not by their
// position in the file.
const QStringList &OrderColumns()
{
    static const QStringList columns = [] {
        QStringList names{QStringLiteral("Id_zakaz")};
        for (const Column &column : OrderColumnDefs)
            names << QLatin1String(column.name);
        return names;
    }();
    return columns;
}

// Collects the bounds by matching the definitions, so a changed VARCHAR length is followed without
// a second list to maintain. CutOverlongTexts keeps the order in which the tables first appear
// here.
const std::vector<BoundedColumn> &BoundedTextColumns()
{
    static const std::vector<BoundedColumn> columns = [] {
        std::vector<BoundedColumn> found;
        const QRegularExpression table(QStringLiteral("^CREATE TABLE IF NOT EXISTS (\\w+)"));
        // Not anchored, so globalMatch finds every bounded column of a whole statement: "uspass
        // VARCHAR(16)" in tilusers becomes {tilusers, uspass, 16}. TEXT columns never match, which
        // is why the two memos are added by hand.
        const QRegularExpression text(QStringLiteral("(\\w+) VARCHAR\\((\\d+)\\)"));
        for (const char *statement : OtherTables) {
            const QString definition = QLatin1String(statement);
            const QString name = table.match(definition).captured(1);
            for (const QRegularExpressionMatch &column : text.globalMatch(definition))
                found.push_back({name, column.captured(1), column.captured(2).toInt()});
        }
        // twenty million characters of a note or of the terms held their window for minutes
        found.push_back({QStringLiteral("client"), QStringLiteral("Prim"), MaxMemoLength});
        found.push_back({QStringLiteral("printpar"), QStringLiteral("datatxt"), MaxMemoLength});
        for (const char *orders : {"zakaz", "zakar"})
            for (const Column &column : OrderColumnDefs) {
                // The name and type are joined again so that the same pattern serves both sources:
                // "prim" and "VARCHAR(150)" give {zakaz, prim, 150}, and on the second pass
                // {zakar, prim, 150}.
                const QRegularExpressionMatch match =
                    text.match(QLatin1String(column.name) + QLatin1Char(' ') +
                               QLatin1String(column.type));
                if (match.hasMatch())
                    found.push_back({QLatin1String(orders), match.captured(1),
                                     match.captured(2).toInt()});
            }
        return found;
    }();
    return columns;
}

// Tests the definitions one column at a time, order tables first. RepairStoredNumbers takes from
// this list which columns it may touch and what each may hold, so a definition that fails to match
// is never repaired.
const std::vector<NumberColumn> &NumberColumns()
{
    static const std::vector<NumberColumn> columns = [] {
        // Anchored at both ends, unlike the pattern for texts: "id_art INTEGER PRIMARY KEY
        // AUTOINCREMENT" must fail as a whole, or the key would be listed as an ordinary number.
        // Only defaults made of digits are known.
        const QRegularExpression number(
            QStringLiteral("^(\\w+) (INTEGER|BOOLEAN|DOUBLE|DATE)(?: DEFAULT (\\d+))?$"));
        std::vector<NumberColumn> found;
        const auto add = [&](const QString &table, const QString &definition) {
            const QRegularExpressionMatch match = number.match(definition.trimmed());
            if (!match.hasMatch())
                return; // a text, or a key
            const QString type = match.captured(2);
            // DATE counts as not whole because a date may be stored as a real. For a whole column
            // RepairedNumber refuses a value such as 7.5 instead of rounding it.
            NumberColumn column{table, match.captured(1),
                                type == QLatin1String("INTEGER") || type == QLatin1String("BOOLEAN"),
                                std::nullopt};
            // The default is what a stored null is repaired to: 1 for "NSatzak INTEGER DEFAULT 1".
            // "DAng INTEGER" has none, so its nulls count as sound and stay.
            if (match.hasCaptured(3))
                column.defaultValue = match.captured(3).toLongLong();
            found.push_back(column);
        };
        for (const char *table : {"zakaz", "zakar"})
            for (const Column &column : OrderColumnDefs)
                add(QLatin1String(table),
                    QLatin1String(column.name) + QLatin1Char(' ') + QLatin1String(column.type));
        // The greedy group runs to the last parenthesis, so the one closing VARCHAR(50) does not
        // end it: for statuszak it holds "id_statzak INTEGER PRIMARY KEY, statuszak VARCHAR(50)".
        const QRegularExpression table(QStringLiteral("^CREATE TABLE IF NOT EXISTS (\\w+) \\((.*)\\)$"));
        for (const char *statement : OtherTables) {
            const QRegularExpressionMatch match = table.match(QLatin1String(statement));
            // A plain split works only while no definition has a comma inside its parentheses;
            // DECIMAL(10,2) would fall into two pieces. The space left after each comma is trimmed
            // in add.
            for (const QString &definition : match.captured(2).split(QLatin1Char(',')))
                add(match.captured(1), definition);
        }
        return found;
    }();
    return columns;
}

// Can be run on any start: each CREATE carries IF NOT EXISTS, and start rows go only into empty
// tables. UpgradeSchema calls it first, before it adds the columns that older tables lack.
void CreateSchema(QSqlDatabase db)
{
    platform::ExecStatement(db, OrderTable("zakaz"));
    platform::ExecStatement(db, OrderTable("zakar"));
    for (const char *statement : OtherTables)
        platform::ExecStatement(db, QLatin1String(statement));
    // Indexes need their tables first. They may name only columns that an older file already has
    // at this point: one on kusady or fpartxy, which UpgradeSchema adds later, would fail there
    // with an unknown column.
    for (const char *statement : Indexes)
        platform::ExecStatement(db, QLatin1String(statement));

    // The numbers matter more than the names: RenameStatesAndHarpoons finds states 1 to 3 and
    // harpoons 1 to 5 by number when it writes another language's names.
    if (Empty(db, QStringLiteral("statuszak")))
        platform::ExecStatement(db, QStringLiteral("INSERT INTO statuszak VALUES "
                                                   "(1,'новый'),(2,'в производстве'),(3,'изготовлен')"));
    if (Empty(db, QStringLiteral("garpun")))
        platform::ExecStatement(
            db, QStringLiteral("INSERT INTO garpun VALUES (1,'белый'),(2,'черный'),"
                               "(3,'без гарпуна'),(4,'видимый'),(5,'невидимый')"));
    // Values go in by column position, so a new sdparam column needs a value here too. The 84
    // matches what UpgradeSchema writes when it has to add versnum.
    if (Empty(db, QStringLiteral("sdparam")))
        platform::ExecStatement(db, QStringLiteral("INSERT INTO sdparam VALUES (0,0,84)"));
    if (Empty(db, QStringLiteral("printpar"))) {
        // A plain insert is enough, as the table is known to be empty and no Id_par can collide.
        // Columns not named here have no default and stay null.
        for (int row = 1; row <= 7; ++row)
            platform::ExecStatement(db, QStringLiteral("insert into printpar(Id_par, namefont, "
                                                       "line1, line2, line3, fstyle1, fstyle2) "
                                                       "values(?,'Courier New',0.7,0.3,0.3,10,8)"),
                                    {row});
        InsertWarrantyRows(db);
    }
}

// Safe to repeat in the sense that no duplicates arise: "insert or replace" removes a row with the
// same Id_par and writes a new one. The old row is lost whole, with columns not named here
// becoming null, so call it only where rows 9 to 11 may be reset.
void InsertWarrantyRows(QSqlDatabase db)
{
    platform::ExecStatement(db, QStringLiteral("insert or replace into printpar(Id_par, namefont, "
                                               "line1, line2, line3, fstyle1, fstyle2, datatxt) "
                                               "values(9,'Courier New',0.7,0.3,0.3,10,8,?)"),
                            {WarrantyText()});
    for (int row : {10, 11})
        platform::ExecStatement(db, QStringLiteral("insert or replace into printpar(Id_par, "
                                                   "namefont, line1, line2, line3, fstyle1, "
                                                   "fstyle2, fstyle3) values(?,'Arial',0.7,0.3,"
                                                   "0.3,10,8,10)"),
                                {row});
}

// Used for a new row 9 and by UpgradeSchema, which fills that row only where its text is null or
// empty. A changed wording therefore does not reach files that already hold a text. It is passed
// as a bound value, so quotes in it need no escaping.
QString WarrantyText()
{
    return QStringLiteral(
        "\tИзготовитель гарантирует качество швов натяжных потолков и отсутствие других явных "
        "дефектов, подтверждённых экспертизой изготовителя.\r\n"
        "\tИзготовитель обязуется безвозмездно устранить дефекты плёнки в течение "
        "_______________ лет со дня монтажа, за исключением повреждений, вызванных внешними "
        "воздействиями, таких как:\r\n"
        "\t- тепловое воздействие, в том числе светильники мощностью более 60 Вт в обычных "
        "патронах и более 35 Вт в галогенных светильниках;\r\n"
        "\t- любые механические повреждения, в том числе полученные при самостоятельном монтаже "
        "или демонтаже потолка;\r\n"
        "\t- воздействие химически агрессивных веществ (лаков, красок, растворителей, клеев);\r\n"
        "\t- эксплуатация в неотапливаемом помещении при температуре ниже 0 градусов Цельсия;\r\n"
        "\t- протечки.\r\n"
        "\tВ перечисленных случаях заказчик утрачивает право на гарантийное обслуживание.\r\n"
        "\r\n"
        "\tИзготовитель ____________________ /____________________/\r\n"
        "\r\n"
        "\tЗаказчик ____________________ /____________________/");
}

} // namespace session
