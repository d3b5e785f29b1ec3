// The sheets as paper shows them: awkward orders printed by the sheetprint tool into PDF files,
// read back with poppler's pdftotext: every word on the page, no word printed over another.
#include "multitexture/multiplan.h"
#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QDir>
#include <QImage>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <map>
#include <set>

namespace {

// An L-shaped room of six corners, measured on three diagonals.
const char *const LRoom = "Last=6;0_1=400;1_2=300;2_3=200;3_4=300;4_5=200;0_5=600;0_2=500;"
                          "0_3=360.5551;0_4=632.4555;";
constexpr int SeamsAccepted = 63;
// A 2000 x 50 corridor across a 200 cm roll (texture 2): ten strips.
const char *const Corridor =
    "Last=4;0_1=2000;1_2=50;2_3=2000;0_3=50;0_2=2000.6249;Shov(1,0,0,1,0,0);";

// A 2000 x 50 corridor along a 320 cm roll: one strip.
const char *const CorridorAlong =
    "Last=4;0_1=2000;1_2=50;2_3=2000;0_3=50;0_2=2000.6249;";

// A regular polygon of n corners on a circle of radius r, its corners stored.
std::pair<QString, QString> Polygon(int n, double r)
{
    QString script = QStringLiteral("Last=%1;").arg(n);
    QString corners;
    std::vector<std::pair<double, double>> at;
    for (int i = 0; i < n; ++i) {
        const double angle = -2 * std::numbers::pi * i / n;
        at.emplace_back(r + r * std::cos(angle), r + r * std::sin(angle));
        corners += QStringLiteral("%1;%2;").arg(at.back().first, 0, 'f', 4).arg(at.back().second,
                                                                              0, 'f', 4);
    }
    const double side = std::hypot(at[1].first - at[0].first, at[1].second - at[0].second);
    for (int i = 0; i + 1 < n; ++i)
        script += QStringLiteral("%1_%2=%3;").arg(i).arg(i + 1).arg(side, 0, 'f', 4);
    script += QStringLiteral("0_%1=%2;").arg(n - 1).arg(side, 0, 'f', 4);
    return {script, corners};
}

struct AwkwardOrder {
    const char *name;
    QVariantMap columns; // of its zakaz row, beside the defaults below
    std::vector<int> sheets; // the sheets read
    const char *title = "K1-1"; // the order as the sheets' title lines name it, whole
    // a length as it is measured, and the figure its built corners' noise printed instead
    std::pair<const char *, const char *> side{};
    int corners = 0; // of the outline, each named on both figures of the fax
    int points = 0;  // corners and cut-out points, each named on every sheet that names them
    // the straight sides' lengths the picture sheet prints, each once, and each curve's radius
    QStringList sides{};
};

// One word of a PDF page and its box in points.
struct Word {
    QRectF box;
    QString text;
};
struct Page {
    QSizeF size;
    std::vector<Word> words;
};

QString Unescaped(QString text)
{
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

std::vector<Page> PdfWords(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), path,
                                                QStringLiteral("-")});
    process.waitForFinished(60000);
    const QString xml = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression pagePattern(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">(.*?)</page>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression wordPattern(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
        "yMax=\"([-\\d.]+)\">(.*?)</word>"));
    std::vector<Page> pages;
    for (auto page = pagePattern.globalMatch(xml); page.hasNext();) {
        const auto p = page.next();
        Page read{QSizeF(p.captured(1).toDouble(), p.captured(2).toDouble()), {}};
        for (auto word = wordPattern.globalMatch(p.captured(3)); word.hasNext();) {
            const auto w = word.next();
            read.words.push_back(
                {QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                        QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())),
                 Unescaped(w.captured(5))});
        }
        pages.push_back(read);
    }
    return pages;
}

// A word that reads upward: its box is clearly taller than wide, its room for ascent and
// descent left and right. One letter stands taller than wide either way.
template <typename Box>
bool Upward(const Box &box, const QString &text)
{
    return text.size() > 1 && box.height() > 1.5 * box.width();
}

// A text as the canvas recorded drawing it: its box in device pixels and whether it was drawn
// on white.
struct DrawnText {
    QRect box;
    bool white = false;
    QString text;
};

// The texts sheetprint --texts listed for each page of a sheet.
std::vector<std::vector<DrawnText>> DrawnTexts(const QString &path)
{
    std::vector<std::vector<DrawnText>> pages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(' ');
        if (fields.size() < 7)
            continue;
        const auto page = static_cast<std::size_t>(fields[0].toInt());
        pages.resize(std::max(pages.size(), page));
        pages[page - 1].push_back(
            {QRect(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[4].toInt()),
             fields[5] == "1", fields.mid(6).join(' ')});
    }
    return pages;
}

// A line, leader, ring or point mark sheetprint --texts listed for a page, in device pixels.
struct RecordedLine {
    QString kind;
    QLineF line; // a ring's or mark's centre at both ends
    double radius = 0;
};

std::vector<std::vector<RecordedLine>> RecordedLines(const QString &path)
{
    std::vector<std::vector<RecordedLine>> pages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(' ');
        if (f.size() != 7)
            continue;
        const auto page = static_cast<std::size_t>(f[0].toInt());
        pages.resize(std::max(pages.size(), page));
        pages[page - 1].push_back({f[1], QLineF(f[2].toDouble(), f[3].toDouble(),
                                                f[4].toDouble(), f[5].toDouble()),
                                   f[6].toDouble()});
    }
    return pages;
}

double Reach(const QLineF &segment, QPointF point) // the segment's nearest approach
{
    const QPointF d = segment.p2() - segment.p1();
    const double length2 = QPointF::dotProduct(d, d);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(point - segment.p1(), d) /
                                                  length2, 0.0, 1.0)
                                 : 0.0;
    return QLineF(segment.p1() + t * d, point).length();
}

// Leaders that cross a line of the drawing, another leader, a ring or the middle of another
// point's mark (its reserve keeps labels a pen's width off),
// or run within 1 mm of a line and nearly along it, where they read as a wall or an edge.
// sheetprint prints at 1200 dpi.
QStringList LeaderFaults(const std::vector<RecordedLine> &page)
{
    constexpr double PxPerMm = 1200 / 25.4;
    QStringList faults;
    for (const RecordedLine &leader : page) {
        if (leader.kind != "leader")
            continue;
        const QLineF &l = leader.line;
        const auto where = [&](const RecordedLine &other) {
            return QStringLiteral("leader (%1,%2)-(%3,%4) %5 (%6,%7)")
                .arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2())
                .arg(other.kind).arg(other.line.x1()).arg(other.line.y1());
        };
        for (const RecordedLine &other : page) {
            if (&other == &leader)
                continue;
            const QLineF &o = other.line;
            if (other.kind == "line" || other.kind == "leader" || other.kind == "axis") {
                QPointF at;
                if (l.intersects(o, &at) == QLineF::BoundedIntersection &&
                    QLineF(at, l.p1()).length() > 2 && QLineF(at, l.p2()).length() > 2)
                    faults << where(other) + " crossed";
                const double sine = std::abs(l.dx() * o.dy() - l.dy() * o.dx()) /
                                    std::max(l.length() * o.length(), 1e-9);
                if (o.length() > 0 && sine < 0.17 && Reach(o, l.center()) < PxPerMm)
                    faults << where(other) + " beside";
            } else {
                const double start = QLineF(l.p1(), o.p1()).length();
                const double far = std::max(start, QLineF(l.p2(), o.p1()).length());
                const double r = other.radius;
                if (other.kind == "ring" && Reach(l, o.p1()) < r - 2 && far > r + 2)
                    faults << where(other) + " crossed";
                if (other.kind == "mark" && start > r + 2 && Reach(l, o.p1()) < r / 2)
                    faults << where(other) + " crossed";
            }
        }
    }
    return faults;
}

// The axis arrows' strokes that cross or come within 1 mm of a wall, an element's line, a ring
// or a point's mark: an arrow along a wall read as one.
QStringList AxisFaults(const std::vector<RecordedLine> &page)
{
    constexpr double PxPerMm = 1200 / 25.4;
    QStringList faults;
    for (const RecordedLine &axis : page) {
        if (axis.kind != "axis")
            continue;
        const QLineF &a = axis.line;
        for (const RecordedLine &other : page) {
            const QLineF &o = other.line;
            bool near = false;
            if (other.kind == "line") {
                near = a.intersects(o, nullptr) == QLineF::BoundedIntersection;
                for (const QPointF &end : {a.p1(), a.p2()})
                    near = near || Reach(o, end) < PxPerMm;
                for (const QPointF &end : {o.p1(), o.p2()})
                    near = near || Reach(a, end) < PxPerMm;
            } else if (other.kind == "ring" || other.kind == "mark") {
                near = Reach(a, o.p1()) < other.radius + PxPerMm;
            }
            if (near)
                faults << QStringLiteral("axis (%1,%2)-(%3,%4) by %5 (%6,%7)")
                              .arg(a.x1()).arg(a.y1()).arg(a.x2()).arg(a.y2())
                              .arg(other.kind).arg(o.x1()).arg(o.y1());
        }
    }
    return faults;
}

// How often each text stands on the page, a name after a comma counted as itself.
// A point's name: A to Z, then the letter again with the round: A1, ..., Z1, A2.
QString PointName(int index)
{
    const QString letter(QChar('A' + index % 26));
    return index < 26 ? letter : letter + QString::number(index / 26);
}

// The index a point's name stands for; -1 for any other text.
int PointIndex(const QString &name)
{
    if (name.isEmpty() || name[0] < QChar('A') || name[0] > QChar('Z'))
        return -1;
    const int letter = name[0].unicode() - 'A';
    if (name.size() == 1)
        return letter;
    bool number = false;
    const int round = name.mid(1).toInt(&number);
    return number && round > 0 && PointName(letter + 26 * round) == name ? letter + 26 * round
                                                                         : -1;
}

// How often each text is drawn; a run of points named by its first and last point ("A1–T1")
// counts for each point of the run.
std::map<QString, int> TextCounts(const std::vector<DrawnText> &texts)
{
    std::map<QString, int> counts;
    for (const DrawnText &drawn : texts) {
        QString text = drawn.text;
        if (text.startsWith(", "))
            text = text.mid(2);
        const QStringList ends = text.split(QChar(0x2013));
        const int first = ends.size() == 2 ? PointIndex(ends[0]) : -1;
        const int last = ends.size() == 2 ? PointIndex(ends[1]) : -1;
        if (first >= 0 && last > first) {
            for (int k = first; k <= last; ++k)
                ++counts[PointName(k)];
            continue;
        }
        ++counts[text];
    }
    return counts;
}

// Texts a later label on white hides, as "label hides text": the PDF still holds them, so
// poppler reads them, but paper does not show them. The boxes' room for ascent and descent
// does not count.
QStringList HiddenUnderWhite(const std::vector<DrawnText> &texts)
{
    const auto body = [](const DrawnText &drawn) {
        const QRect &box = drawn.box;
        if (Upward(box, drawn.text)) {
            const int margin = box.width() / 5;
            return box.adjusted(margin, 1, -margin, -1);
        }
        const int margin = box.height() / 5;
        return box.adjusted(1, margin, -1, -margin);
    };
    QStringList hidden;
    for (std::size_t later = 0; later < texts.size(); ++later)
        if (texts[later].white)
            for (std::size_t earlier = 0; earlier < later; ++earlier)
                if (body(texts[later]).intersects(body(texts[earlier])))
                    hidden << texts[later].text + " hides " + texts[earlier].text;
    return hidden;
}

// The box of the glyphs' body: the fonts' ascent and descent leave a quarter above and below,
// or left and right of a word that reads upward.
QRectF Body(const QRectF &box, const QString &text)
{
    if (Upward(box, text)) { // its ends are glyphs too: "Parti 1" covered read "Parti"
        const double quarter = box.width() / 4;
        return box.adjusted(quarter, 0.5, -quarter, -0.5);
    }
    const double quarter = box.height() / 4;
    return box.adjusted(0.5, quarter, -0.5, -quarter);
}

class SheetPrintFixture : public testing::Test {
protected:
    SheetPrintFixture()
    {
        // SHEETPRINT_KEEP=1 leaves the printed sheets to look at
        m_dir.setAutoRemove(!qEnvironmentVariableIsSet("SHEETPRINT_KEEP"));
    }
    static void SetUpTestSuite()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
    }
    // A program folder whose database holds the order, and the tool run on it in the language
    // (the program's own choice when none is given).
    QString PrintOrder(const AwkwardOrder &order, std::optional<int> lang = {})
    {
        {
            QSettings settings(m_dir.filePath("RurEzovizAzoroZezudaDil/settings.ini"),
                               QSettings::IniFormat);
            settings.clear();
            if (lang)
                settings.setValue("Software/RurEzovizAzoroZezudaDi/Lang", QString::number(*lang));
        }
        const QString path = m_dir.filePath(QStringLiteral("kvdb.sqlite"));
        QFile::remove(path); // one order in the database: the newest
        {
            QSqlDatabase db = platform::CreateDatabaseFile(path, QStringLiteral("awkward"));
            session::CreateSchema(db);
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(1, 'Lumen gloss', 320, 0.07)");
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(2, 'Narrow', 200, 0.07)");
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(3, 'Roll 100', 100, 0.07)");
            QVariantMap columns{{"nik", "K1"},          {"numzak", 1},
                                {"zakdate", 45000.5},   {"nsatzak", 1},
                                {"steps", SeamsAccepted}, {"BForm", LRoom},
                                {"id_faktura", 1},      {"company", "Rossi Srl"}};
            for (auto it = order.columns.begin(); it != order.columns.end(); ++it)
                columns[it.key()] = it.value();
            QStringList marks;
            for (int k = 0; k < columns.size(); ++k)
                marks << QStringLiteral("?");
            platform::ExecStatement(db,
                                    QStringLiteral("insert into zakaz(%1) values(%2)")
                                        .arg(columns.keys().join(','), marks.join(',')),
                                    columns.values());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("awkward"));
        const QString out =
            m_dir.filePath(lang ? QStringLiteral("sheets%1").arg(*lang) : QStringLiteral("sheets"));
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(QLatin1String(name), m_dir.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(SHEETPRINT_PATH),
                   {QStringLiteral("--texts"), m_dir.path(), out});
        tool.waitForFinished(120000);
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        // it names what it wrote, and writes no white sheet
        EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()).trimmed(),
                  "sheet0.pdf sheet1.pdf sheet4.pdf sheet5.pdf sheet6.pdf sheet7.pdf sheet8.pdf");
        EXPECT_FALSE(QFile::exists(out + "/sheet2.pdf"));
        EXPECT_FALSE(QFile::exists(out + "/sheet3.pdf"));
        return out;
    }

private:
    QTemporaryDir m_dir;
};

// An awkward order printed in one language (0 Russian, 1 English, 2 Italian, 3 French,
// 4 Spanish).
struct PrintCase {
    AwkwardOrder order;
    int lang = 2;
};
void PrintTo(const PrintCase &row, std::ostream *out)
{
    *out << row.order.name << " in language " << row.lang;
}
class SheetPrintTest : public SheetPrintFixture, public testing::WithParamInterface<PrintCase> {};

// The words of a page joined by blanks.
QString TextOf(const Page &page)
{
    QStringList words;
    for (const Word &word : page.words)
        words << word.text;
    return words.join(' ');
}

TEST_F(SheetPrintFixture, AFurtherPageOfASheetNamesTheOrderAndItsPage)
{
    // the ordinary room's panel tables go on on a second page; by the notice's own test no
    // value is out of sight
    const QString out = PrintOrder({"ordinaryRoom", {{"numzak", 7}}, {}});
    const std::vector<Page> pages = PdfWords(out + "/sheet5.pdf");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(TextOf(pages[1]).startsWith("K1-7 <15.03.2023 12:00:00>"))
        << TextOf(pages[1]).toStdString();
    EXPECT_TRUE(TextOf(pages[1]).endsWith("Pagina 2 di 2")) << TextOf(pages[1]).toStdString();
    EXPECT_TRUE(TextOf(pages[1]).contains("Parti 1 x y G 0.0 320.0 H 200.0 320.0"))
        << TextOf(pages[1]).toStdString();
    EXPECT_FALSE(TextOf(pages[0]).contains("Valore invisibile"));
    // forty corners on one strip: rows below the notice's limit
    const QString forty =
        PrintOrder({"fortyCorners",
                    {{"BForm", Polygon(40, 300).first}, {"DKoord", Polygon(40, 300).second}},
                    {}});
    const std::vector<Page> panels = PdfWords(forty + "/sheet5.pdf");
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_TRUE(TextOf(panels[0]).contains("Valore invisibile"));
    EXPECT_TRUE(TextOf(panels[0]).contains("vedi in coordinate"));
    EXPECT_TRUE(TextOf(panels[1]).contains("Pagina 2 di 2"));
}

// A word that says something: two letters of any script. Numbers, corner names and units of
// one letter are the same in every language.
bool Worded(const QString &word)
{
    int letters = 0;
    for (const QChar c : word)
        letters += c.isLetter() ? 1 : 0;
    return letters >= 2;
}

// Where a page carries words: the heights of its worded lines, in points.
std::vector<double> WordedLines(const Page &page)
{
    std::vector<double> heights;
    for (const Word &word : page.words)
        if (Worded(word.text))
            heights.push_back(word.box.center().y());
    std::ranges::sort(heights);
    return heights;
}

// The numbers of a page, sorted: the same order prints the same ones in every language.
QStringList Numbers(const Page &page)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    QStringList numbers;
    for (const Word &word : page.words)
        if (number.match(word.text).hasMatch())
            numbers << word.text;
    numbers.sort();
    return numbers;
}

// Every sheet of an ordinary and of an awkward order in each language carries what the English
// one carries: the same pages, the same numbers, and words on every line where English has them.
TEST_F(SheetPrintFixture, EveryLanguagePrintsTheWordsEnglishPrints)
{
    const AwkwardOrder orders[] = {
        {"ordinaryRoom", {}, {}},
        {"fortyCornersWithoutTexture",
         {{"BForm", Polygon(40, 300).first}, {"DKoord", Polygon(40, 300).second},
          {"id_faktura", QVariant()}},
         {}}};
    for (const AwkwardOrder &order : orders) {
        const QString english = PrintOrder(order, 1);
        for (const int lang : {0, 2, 3, 4}) {
            const QString other = PrintOrder(order, lang);
            for (const int sheet : {0, 1, 4, 5, 6, 7, 8}) {
                const QString name = QStringLiteral("/sheet%1.pdf").arg(sheet);
                const std::vector<Page> theirs = PdfWords(english + name);
                const std::vector<Page> ours = PdfWords(other + name);
                ASSERT_EQ(ours.size(), theirs.size())
                    << order.name << " sheet " << sheet << " language " << lang;
                for (std::size_t p = 0; p < ours.size(); ++p) {
                    const std::string where = std::string(order.name) + " sheet " +
                                              std::to_string(sheet) + " page " +
                                              std::to_string(p + 1) + " language " +
                                              std::to_string(lang);
                    EXPECT_EQ(Numbers(ours[p]), Numbers(theirs[p])) << where;
                    if (lang == 0) { // the language was taken at all
                        EXPECT_TRUE(TextOf(ours[p]).contains(QRegularExpression("[А-Яа-я]{3}")))
                            << where;
                    }
                    const std::vector<double> lines = WordedLines(ours[p]);
                    for (const double y : WordedLines(theirs[p]))
                        EXPECT_TRUE(std::ranges::any_of(lines, [y](double at) {
                            return std::abs(at - y) < 3;
                        })) << where << ": nothing worded at " << y << " pt\n"
                            << TextOf(theirs[p]).toStdString() << "\n"
                            << TextOf(ours[p]).toStdString();
                }
            }
        }
    }
}

// Thirty lamps and a chandelier in the L room: the mounting legend goes on over a second page.
QString ThirtyLamps()
{
    QString script = LRoom;
    for (int i = 0; i < 30; ++i)
        script += QStringLiteral("Form%1(20,0,1,0,%2,%3,4);").arg(i + 1).arg(40 + 10 * i).arg(
            60 + 5 * (i % 4));
    return script + "Form31(21,1,1,0,150,200,30,0,0);";
}

// Every page of a sheet that takes more than one names its order and its page.
TEST_F(SheetPrintFixture, EveryFurtherPageNamesTheOrderAndItsPage)
{
    const QString lamps = PrintOrder({"thirtyLamps", {{"BForm", ThirtyLamps()}}, {}});
    const std::vector<Page> mounting = PdfWords(lamps + "/sheet8.pdf");
    ASSERT_EQ(mounting.size(), 2u);
    EXPECT_TRUE(TextOf(mounting[1]).startsWith("K1-1 <15.03.2023 12:00:00>"))
        << TextOf(mounting[1]).toStdString();
    EXPECT_TRUE(TextOf(mounting[1]).contains("Pagina 2 di 2")) << TextOf(mounting[1]).toStdString();
    EXPECT_TRUE(TextOf(mounting[1]).contains("31: ")); // the legend goes on below the title
    const QString corners = PrintOrder(
        {"twoHundredCorners",
         {{"BForm", Polygon(200, 300).first}, {"DKoord", Polygon(200, 300).second}},
         {}});
    const std::vector<Page> coordinates = PdfWords(corners + "/sheet6.pdf");
    ASSERT_GE(coordinates.size(), 2u);
    for (std::size_t p = 0; p < coordinates.size(); ++p) {
        EXPECT_TRUE(TextOf(coordinates[p]).contains("K1-1")) << p;
        EXPECT_TRUE(TextOf(coordinates[p]).contains(
            QString("Pagina %1 di %2").arg(p + 1).arg(coordinates.size())))
            << TextOf(coordinates[p]).toStdString();
    }
}

// Words of the page that print over another, as "a over b".
QStringList Overprints(const std::vector<Word> &words)
{
    QStringList over;
    for (std::size_t a = 0; a < words.size(); ++a)
        for (std::size_t b = a + 1; b < words.size(); ++b)
            if (Body(words[a].box, words[a].text).intersects(Body(words[b].box, words[b].text)))
                over << words[a].text + " over " + words[b].text;
    return over;
}

TEST_F(SheetPrintFixture, ManySeamsTableTheirStripsInBlocksThatFitThePaper)
{
    const QString out = PrintOrder({"corridor", {{"BForm", Corridor}, {"id_faktura", 2}}, {}});
    const std::vector<Page> pages = PdfWords(out + "/sheet5.pdf");
    // the drawing in pieces on three pages, the tables below its last piece; four strips a
    // block, each further block on a page of its own
    ASSERT_EQ(pages.size(), 5u);
    QString headings;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::vector<Word> table; // below the drawing, from the first "x" label
        double top = pages[p].size.height();
        for (const Word &word : pages[p].words)
            if (word.text == "x")
                top = std::min(top, word.box.top() - 20);
        for (const Word &word : pages[p].words)
            if (word.box.top() >= top) {
                table.push_back(word);
                EXPECT_LE(word.box.right(), pages[p].size.width()) << word.text.toStdString();
                if (word.text == "Parti")
                    headings += "|";
            }
        EXPECT_EQ(Overprints(table), QStringList()) << "page " << p + 1;
    }
    EXPECT_EQ(headings, "||||||||||"); // every strip's table has its heading
    EXPECT_TRUE(TextOf(pages[4]).contains("Pagina 5 di 5"));
}

// A page of a PDF rendered in grey, or in colour, at `dpi`.
QImage Rendered(const QString &pdf, int page, int dpi, bool colour = false)
{
    const QString prefix = pdf + QStringLiteral("-page%1%2").arg(page).arg(colour ? "c" : "");
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {colour ? QStringLiteral("-png") : QStringLiteral("-gray"),
                       QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                       QString::number(page), QStringLiteral("-l"), QString::number(page),
                       QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + (colour ? QStringLiteral(".png") : QStringLiteral(".pgm")));
}

// The longest line of dark pixels on the page below `fromCm`, across or down it, in cm.
double LongestLine(const QImage &page, int dpi, Qt::Orientation orientation, double fromCm)
{
    const int first = static_cast<int>(fromCm * dpi / 2.54);
    const bool across = orientation == Qt::Horizontal;
    const int lines = across ? page.height() : page.width();
    const int length = across ? page.width() : page.height();
    int longest = 0;
    for (int line = across ? first : 0; line < lines; ++line) {
        int run = 0;
        for (int at = across ? 0 : first; at < length; ++at) {
            const QPoint p = across ? QPoint(at, line) : QPoint(line, at);
            run = qGray(page.pixel(p)) < 170 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest * 2.54 / dpi;
}

TEST_F(SheetPrintFixture, TheCorridorsStripsPrintAtAReadableSize)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const QString out = PrintOrder({"corridor", {{"BForm", Corridor}, {"id_faktura", 2}}, {}});
    constexpr int Dpi = 100;
    // the cutting sheet's strips are 50 cm high on the sheet, the film-panels sheet's 50 cm
    // long: 3 cm on paper, where they were 0.3 and 0.25 cm
    for (int page = 1; page <= 3; ++page)
        EXPECT_GE(LongestLine(Rendered(out + "/sheet4.pdf", page, Dpi), Dpi, Qt::Vertical, 4),
                  2.9)
            << "cutting sheet, page " << page;
    for (int page = 1; page <= 3; ++page)
        EXPECT_GE(LongestLine(Rendered(out + "/sheet5.pdf", page, Dpi), Dpi, Qt::Horizontal,
                              page == 1 ? 7 : 2),
                  2.9)
            << "film-panels sheet, page " << page;
    EXPECT_EQ(PdfWords(out + "/sheet4.pdf").size(), 3u);
}

// Forty-eight round cut-outs of twenty points in the L room, 40 cm apart.
QString RoundCutOuts()
{
    QString script(LRoom);
    for (int k = 0; k < 48; ++k)
        script += QStringLiteral("Form%1(6,2,0,0,%2,%3,0,10,2,20);")
                      .arg(k + 1)
                      .arg(40 + 40 * (k % 8))
                      .arg(40 + 40 * (k / 8));
    return script;
}

// The cut-outs' additions ran over the fax's footer and left its figures a sliver at the foot of
// the page (hundreds of them pushed the figures off the paper); their points, too many for
// details, are named one by one where a name finds room, never as a run, the rest said left out.
TEST_F(SheetPrintFixture, ManyCutOutsContinueTheFaxListAndKeepItsFigures)
{
    const QString out = PrintOrder({"fortyEightRoundCutOuts", {{"BForm", RoundCutOuts()}}, {}});
    const std::vector<Page> pages = PdfWords(out + "/sheet0.pdf");
    const std::vector<std::vector<DrawnText>> drawn = DrawnTexts(out + "/sheet0.texts");
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(drawn.size(), 2u);
    for (const Page &page : pages) {
        const QRectF paper(QPointF(0, 0), page.size);
        for (const Word &word : page.words)
            EXPECT_TRUE(paper.contains(word.box)) << word.text.toStdString() << " off the page";
        EXPECT_EQ(Overprints(page.words).join("; ").toStdString(), "");
    }
    // the list goes on where page 1 ends, down to the last cut-out
    EXPECT_TRUE(TextOf(pages[1]).contains("[l1=320.0,l2=240.0,a=0.0,R=10.0,N=20]"))
        << TextOf(pages[1]).toStdString();
    // the room's corners on both figures, the cut-outs' runs on the second, none point by point
    const std::map<QString, int> counts = TextCounts(drawn[0]);
    QStringList unnamed;
    for (int k = 0; k < 6; ++k) {
        const auto found = counts.find(PointName(k));
        if (found == counts.end() || found->second < 2)
            unnamed << PointName(k);
    }
    EXPECT_EQ(unnamed.join(' ').toStdString(), "");
    int notes = 0;
    for (const DrawnText &text : drawn[0]) {
        EXPECT_FALSE(text.text.contains(QChar(0x2013))) << text.text.toStdString();
        // the note of the names left out, in the program's language (Italian)
        if (text.text.startsWith("Etichette senza spazio sulla figura: ")) {
            ++notes;
            EXPECT_GT(text.text.section(' ', 5, 5).chopped(1).toInt(), 0) << text.text.toStdString();
        }
    }
    EXPECT_EQ(notes, 1);
}

// The sheets whose pages carry the order's title line: the warranty card is the customer's.
const std::vector<int> TitledSheets{0, 1, 4, 5, 6, 8};

TEST_P(SheetPrintTest, EveryWordOnThePageNoneOverAnotherAndNoneHidden)
{
    const auto &[order, lang] = GetParam();
    const QString out = PrintOrder(order, lang);
    for (const int sheet : order.sheets) {
        const QString name = QStringLiteral("%1/sheet%2").arg(out).arg(sheet);
        const std::vector<Page> pages = PdfWords(name + ".pdf");
        const std::vector<std::vector<DrawnText>> drawn = DrawnTexts(name + ".texts");
        const std::vector<std::vector<RecordedLine>> lines = RecordedLines(name + ".lines");
        ASSERT_FALSE(pages.empty()) << "sheet " << sheet;
        EXPECT_EQ(drawn.size(), pages.size()) << "sheet " << sheet;
        const bool titled = std::ranges::find(TitledSheets, sheet) != TitledSheets.end();
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::string where =
                "sheet " + std::to_string(sheet) + " page " + std::to_string(p + 1);
            const QRectF paper(QPointF(0, 0), pages[p].size);
            const std::vector<Word> &words = pages[p].words;
            for (const Word &word : words)
                EXPECT_TRUE(paper.contains(word.box))
                    << where << ": \"" << word.text.toStdString() << "\" off the page";
            EXPECT_EQ(Overprints(words).join("; ").toStdString(), "") << where;
            if (titled) {
                EXPECT_TRUE(TextOf(pages[p]).contains(order.title))
                    << where << ": " << TextOf(pages[p]).toStdString();
            }
            if (p < drawn.size()) {
                EXPECT_EQ(HiddenUnderWhite(drawn[p]).join("; ").toStdString(), "") << where;
            }
            if (p < lines.size()) {
                EXPECT_EQ(LeaderFaults(lines[p]).join("; ").toStdString(), "") << where;
                EXPECT_EQ(AxisFaults(lines[p]).join("; ").toStdString(), "") << where;
            }
        }
        if (drawn.empty())
            continue;
        // every corner named where the sheet names corners, twice on the fax's two figures;
        // every straight side measured on the picture sheet: on the figure or in a detail, on
        // the page or a page of details
        std::map<QString, int> counts;
        for (const std::vector<DrawnText> &page : drawn)
            for (const auto &[text, times] : TextCounts(page))
                counts[text] += times;
        const auto count = [&](const QString &text) {
            const auto found = counts.find(text);
            return found == counts.end() ? 0 : found->second;
        };
        QStringList unnamed;
        if (sheet == 0 || sheet == 1 || sheet == 8)
            for (int k = 0; k < order.points; ++k)
                if (count(PointName(k)) < (sheet == 0 && k < order.corners ? 2 : 1))
                    unnamed << PointName(k);
        EXPECT_EQ(unnamed.join(' ').toStdString(), "") << "sheet " << sheet << " unnamed";
        if (sheet == 1) {
            std::map<QString, int> sides;
            for (const QString &side : order.sides)
                ++sides[side];
            QStringList unmeasured;
            for (const auto &[length, times] : sides)
                if (count(length) < times)
                    unmeasured << QStringLiteral("%1 x%2 of %3").arg(length).arg(
                        times - count(length)).arg(times);
            EXPECT_EQ(unmeasured.join("; ").toStdString(), "") << "picture sheet unmeasured";
        }
    }
}

// The two triangles of a rectangle, each its own texture: a split without free points.
QString TwoTriangles()
{
    multitexture::PlanPart first{0, 1, 0, 0, 0, 0, 0, {0, 1, 2}};
    multitexture::PlanPart second{1, 2, 0, 0, 0, 0, 0, {0, 2, 3}};
    return QString::fromStdString(multitexture::RebuildText({}, {first, second}));
}

// The sheets the print page shows: the drawing and the coordinate table draw nothing.
const std::vector<int> AllSheets{0, 1, 4, 5, 6, 7, 8};

// A closed outline through the corners (clockwise, plan y up): its sides measured, its corners
// stored.
std::pair<QString, QString> Outline(const std::vector<std::pair<double, double>> &at)
{
    const std::size_t n = at.size();
    QString script = QStringLiteral("Last=%1;").arg(n);
    QString corners;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const double side = std::hypot(at[j].first - at[i].first, at[j].second - at[i].second);
        script += QStringLiteral("%1_%2=%3;").arg(std::min(i, j)).arg(std::max(i, j)).arg(
            side, 0, 'f', 4);
        corners += QStringLiteral("%1;%2;").arg(at[i].first, 0, 'f', 4).arg(at[i].second, 0, 'f',
                                                                             4);
    }
    return {script, corners};
}

// An 800 x 500 attic with seven 30 x 25 beam boxes down from the far wall and seven 25 x 15 up
// from the near one, 100 cm apart: 60 corners, sides of 15, 25 and 30 cm. With lamps, one 10 cm
// beside each box.
AwkwardOrder Attic(bool lamps)
{
    std::vector<std::pair<double, double>> at{{0, 0}, {0, 500}};
    for (int c = 100; c <= 700; c += 100)
        for (const auto &corner : {std::pair(c - 15.0, 500.0), std::pair(c - 15.0, 475.0),
                                   std::pair(c + 15.0, 475.0), std::pair(c + 15.0, 500.0)})
            at.push_back(corner);
    at.insert(at.end(), {{800, 500}, {800, 0}});
    for (int c = 700; c >= 100; c -= 100)
        for (const auto &corner : {std::pair(c + 12.5, 0.0), std::pair(c + 12.5, 15.0),
                                   std::pair(c - 12.5, 15.0), std::pair(c - 12.5, 0.0)})
            at.push_back(corner);
    auto [script, stored] = Outline(at);
    if (lamps) {
        int id = 1;
        for (int c = 100; c <= 700; c += 100, id += 2)
            script += QStringLiteral("Form%1(20,0,1,0,%2,490,4);Form%3(20,0,1,0,%4,7,4);")
                          .arg(id)
                          .arg(c + 25)
                          .arg(id + 1)
                          .arg(c + 22.5);
    }
    QStringList sides{"500.0", "500.0", "85.0", "85.0", "87.5", "87.5"};
    for (int box = 0; box < 7; ++box) {
        sides << "25.0" << "30.0" << "25.0" << "15.0" << "25.0" << "15.0";
        if (box < 6)
            sides << "70.0" << "75.0";
    }
    return {lamps ? "atticOfBeamBoxesAndLamps" : "atticOfBeamBoxes",
            {{"BForm", script}, {"DKoord", stored}},
            AllSheets,
            "K1-1",
            {},
            60,
            60,
            sides};
}

// A 400 x 200 room whose far wall is an arch of fifteen chords rising 60 cm, with 25 cm of
// straight wall at either end.
AwkwardOrder ArchedWall()
{
    std::vector<std::pair<double, double>> at{{0, 0}, {0, 200}, {25, 200}};
    const double half = 175, rise = 60, radius = (half * half + rise * rise) / (2 * rise);
    const double opening = std::asin(half / radius);
    for (int k = 1; k < 15; ++k) {
        const double angle = -opening + 2 * opening * k / 15;
        at.emplace_back(200 + radius * std::sin(angle),
                        200 + rise - radius * (1 - std::cos(angle)));
    }
    at.insert(at.end(), {{375, 200}, {400, 200}, {400, 0}});
    const auto [script, stored] = Outline(at);
    return {"archedWallWithStraightEnds",
            {{"BForm", script}, {"DKoord", stored}},
            AllSheets,
            "K1-1",
            {},
            20,
            20,
            {"200.0", "25.0", "25.0", "200.0", "400.0", "R=285.2"}};
}

// Cut-outs touching one another in a 400 x 300 room: two 60 cm squares edge to edge, a
// triangle standing on the second, a sixteen-sided circle on its tip. With a lamp, one where
// the circle meets the squares.
AwkwardOrder TouchingCutOuts(bool lamp = false)
{
    const auto [room, stored] = Outline({{0, 0}, {0, 300}, {400, 300}, {400, 0}});
    const QString script = room + "Form1(15,2,0,0,4,100,100,100,160,160,160,160,100);"
                                  "Form2(15,2,0,0,4,160,100,160,160,220,160,220,100);"
                                  "Form3(15,2,0,0,3,170,160,190,200,210,160);"
                                  "Form4(6,2,0,0,190,215,0,30,2,16);" +
                           QString(lamp ? "Form5(20,0,1,0,244,166,4);" : "");
    return {lamp ? "touchingCutOutsAndALamp" : "touchingCutOuts",
            {{"BForm", script}, {"DKoord", stored}},
            AllSheets,
            "K1-1",
            {},
            4,
            4 + 4 + 4 + 3 + 16,
            {"300.0", "400.0", "300.0", "400.0", "60.0", "60.0", "60.0", "60.0", "60.0",
             "60.0", "60.0", "60.0", "44.7", "44.7", "40.0", "R=30.0"}};
}

// Two round cut-outs of sixteen sides, 35 and 25 cm across the middle, in the L room.
QString SixteenSidedCutOuts()
{
    return QString(LRoom) + "Form1(6,2,0,0,150,100,0,35,2,16);Form2(6,2,0,0,320,100,0,25,2,16);";
}

// A T-shaped room (the stem 300 wide, the bar 800) with an elliptic cut-out in the stem and a
// rectangular one in the bar, lamps close about both, a round and a hook chandelier, a pipe and
// a split unit: the corner names of the cut-outs crowd the elements' numbers.
std::pair<QString, QString> TRoom()
{
    const std::vector<std::pair<int, int>> corners{{250, 0},   {250, 300}, {0, 300},
                                                   {0, 500},   {800, 500}, {800, 300},
                                                   {550, 300}, {550, 0}};
    QString script = QStringLiteral("Last=8;");
    QString stored;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [x, y] = corners[i];
        const auto [nx, ny] = corners[(i + 1) % corners.size()];
        const std::size_t j = (i + 1) % corners.size();
        script += QStringLiteral("%1_%2=%3;").arg(std::min(i, j)).arg(std::max(i, j)).arg(
            std::hypot(nx - x, ny - y));
        stored += QStringLiteral("%1;%2;").arg(x).arg(y);
    }
    script += "Form1(8,2,0,0,200,150,0,60,35,12,1);Form2(1,2,4,0,380,350,350,70,120,1);";
    // the ellipse stands about (460, 200), the rectangle from (600, 380) to (720, 450)
    const int lamps[][2] = {{360, 120}, {360, 200}, {360, 280}, {560, 120}, {560, 200},
                            {560, 280}, {460, 110}, {460, 290}, {400, 260}, {520, 260},
                            {400, 140}, {520, 140}, {580, 360}, {580, 470}, {660, 360},
                            {660, 470}, {740, 360}, {740, 470}, {100, 400}, {200, 400},
                            {300, 450}, {450, 400}, {440, 245}};
    int id = 3;
    for (const auto &[x, y] : lamps)
        script += QStringLiteral("Form%1(20,0,1,0,%2,%3,4);").arg(id++).arg(x).arg(y);
    script += QStringLiteral("Form%1(21,1,1,0,520,420,30,0,0);").arg(id++);
    script += QStringLiteral("Form%1(23,0,1,0,400,350,5);").arg(id++);
    script += QStringLiteral("Form%1(22,0,1,0,150,450,4);").arg(id++);
    script += QStringLiteral("Form%1(24,0,1,0,700,320,40,20,0);").arg(id++);
    return {script, stored};
}

// A 1250 x 940 hall on a 100 cm roll: thirteen strips, the last 50 cm wide.
const char *const Hall = "Last=4;0_1=940;1_2=1250;2_3=940;0_3=1250;0_2=1564.0013;";

// A 150 x 110 bathroom with lamps a few centimetres from its walls, a pipe and a hook.
const char *const Bathroom =
    "Last=4;0_1=110;1_2=150;2_3=110;0_3=150;0_2=186.0108;"
    "Form1(20,0,1,0,20,7,4);Form2(20,0,1,0,75,8,4);Form3(20,0,1,0,130,7,4);"
    "Form4(20,0,1,0,8,55,4);Form5(20,0,1,0,142,55,4);Form6(23,0,1,0,110,40,3);"
    "Form7(22,0,1,0,40,70,4);Form8(20,0,1,0,75,102,4);Form9(20,0,1,0,20,100,4);"
    "Form10(20,0,1,0,130,100,4);";

const AwkwardOrder TRoomOrder{"tRoomLampsBesideCutOuts",
                              {{"BForm", TRoom().first}, {"DKoord", TRoom().second}},
                              AllSheets};
const AwkwardOrder HallOrder{"hallOnANarrowRoll", {{"BForm", Hall}, {"id_faktura", 3}}, AllSheets};
const AwkwardOrder BathroomOrder{"bathroomLampsNearTheWalls", {{"BForm", Bathroom}}, AllSheets};

std::vector<PrintCase> EveryLanguage(const std::vector<AwkwardOrder> &orders)
{
    std::vector<PrintCase> cases;
    for (const AwkwardOrder &order : orders)
        for (int lang = 0; lang < 5; ++lang)
            cases.push_back({order, lang});
    return cases;
}

const std::vector<AwkwardOrder> AwkwardOrders{
    AwkwardOrder{"ordinaryRoom", {}, AllSheets},
    AwkwardOrder{"eightDigitNumberAfterALongCyrillicName",
                 {{"nik", "Шереметьева-Воронцова"}, {"numzak", 12345678}},
                 AllSheets,
                 "Шереметьева-Воронцова-12345678"},
    AwkwardOrder{"eightDigitNumberAfterALongLatinName",
                 {{"nik", "Bartholomew-Featherstonehaugh"}, {"numzak", 99999999}},
                 AllSheets,
                 "Bartholomew-Featherstonehaugh-99999999"},
    AwkwardOrder{"fiftyCharacterClientName", // cut alike on every sheet
                 {{"nik", "Шереметьева-Воронцова-Долгорукова-Трубецкая-Голицы"},
                  {"numzak", 12345678}},
                 AllSheets,
                 "Шереметьева-Воронцова-Долгору…-12345678"},
    AwkwardOrder{"partOrderOfAMultiTextureCeiling",
                 {{"nik", "Иванов"}, {"dvers", "Parte 1"}},
                 AllSheets,
                 "Иванов-1-Parte 1"},
    AwkwardOrder{"fieldsFilledToTheirColumnSizes",
                 {{"company", "Whitaker & Featherstonehaugh Interior Designs Ltd."},
                  {"ulica", "Via Giuseppe Garibaldi 118, scala B, interno 27a"},
                  {"tel", "+39 02 4000 1200, +39 347 123 4567, int. 12 or 345"},
                  {"prim", "Keys with the concierge, ask for Mr. Whitaker; door code 4471#, "
                           "lift to the 9th floor, flat on the left side\nкод 4471#"}},
                 AllSheets},
    AwkwardOrder{"roomOf433By288",
                 {{"BForm", "Last=4;0_1=288.85;1_2=433.35;2_3=288.85;0_3=433.35;0_2=520.7941;"}},
                 AllSheets,
                 "K1-1",
                 {"288.9", "288.8"}},
    AwkwardOrder{"longCyrillicNamesAndAFiveLineNote",
                 // as long as their columns hold: a longer text is cut to it at the start
                 {{"nik", "Константинопольский-Пётр-Ивано"},
                  {"company", "ООО «Потолки Константинопольского и сыновья»"},
                  {"ulica", "Ул. Максимилиана Константинопольского, 128, корп.4"},
                  {"tel", "+7 (495) 123-45-67, +7 (916) 765-43-21"},
                  {"prim", "Первая строка заметки длиннее всех остальных строк\nВторая\n"
                           "Третья\nЧетвёртая\nПятая"},
                  {"Id_server", "12345678"}},
                 AllSheets,
                 "-1"},
    AwkwardOrder{"fortyCorners",
                 {{"BForm", Polygon(40, 300).first}, {"DKoord", Polygon(40, 300).second}},
                 AllSheets},
    AwkwardOrder{"twoHundredCorners",
                 {{"BForm", Polygon(200, 300).first}, {"DKoord", Polygon(200, 300).second}},
                 AllSheets},
    AwkwardOrder{"corridorOfManySeams", {{"BForm", Corridor}, {"id_faktura", 2}}, AllSheets},
    AwkwardOrder{"corridorAlongTheRoll", {{"BForm", CorridorAlong}}, AllSheets},
    AwkwardOrder{"noTexture", {{"id_faktura", QVariant()}}, AllSheets},
    AwkwardOrder{"noClient", {{"nik", QVariant()}, {"company", QVariant()}}, AllSheets, "-1"},
    AwkwardOrder{"multiTexture",
                 {{"BForm", "Last=4;0_1=600;1_2=400;2_3=600;0_3=400;0_2=721.1103;"},
                  {"spayk", 1},
                  {"fpoint", TwoTriangles()}},
                 AllSheets},
    AwkwardOrder{"thirtyLampsAndAChandelier", {{"BForm", ThirtyLamps()}}, AllSheets},
    // the cut-outs' points too close to name one by one on the fax: each named as a run
    AwkwardOrder{"sixteenSidedCutOuts", {{"BForm", SixteenSidedCutOuts()}}, AllSheets, "K1-1",
                 {}, 6, 6 + 16 + 16},
    TRoomOrder,
    HallOrder,
    BathroomOrder,
    Attic(false),
    Attic(true),
    ArchedWall(),
    TouchingCutOuts(),
    TouchingCutOuts(true)};

const char *const LanguageCodes[] = {"ru", "en", "it", "fr", "es"};

// "Page 1 of m" in each language (0 Russian, 1 English, 2 Italian, 3 French, 4 Spanish).
QString PageOf(int lang, std::size_t page, std::size_t pages)
{
    static const char *const texts[] = {"Страница %1 из %2", "Page %1 of %2", "Pagina %1 di %2",
                                        "Page %1 sur %2", "Pagina %1 de %2"};
    return QString::fromUtf8(texts[lang]).arg(page).arg(pages);
}

// The words an order's typed fields hold: each is printed on the fax and on the picture sheet.
QStringList TypedWords(const AwkwardOrder &order)
{
    QStringList words;
    for (const char *field : {"company", "ulica", "tel", "prim"})
        words << order.columns.value(field).toString().split(QRegularExpression("\\s+"),
                                                             Qt::SkipEmptyParts);
    return words;
}

TEST_P(SheetPrintTest, EveryTypedWordOnPaperEveryPageNumberedOneFigurePerSide)
{
    const auto &[order, lang] = GetParam();
    const QString out = PrintOrder(order, lang);
    for (const int sheet : order.sheets) {
        const std::vector<Page> pages =
            PdfWords(QStringLiteral("%1/sheet%2.pdf").arg(out).arg(sheet));
        std::set<QString> words;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::string where =
                "sheet " + std::to_string(sheet) + " page " + std::to_string(p + 1);
            for (const Word &word : pages[p].words)
                words.insert(word.text);
            // the first page of several is numbered as its further pages are
            if (pages.size() > 1) {
                EXPECT_TRUE(TextOf(pages[p]).contains(PageOf(lang, p + 1, pages.size())))
                    << where << ": " << TextOf(pages[p]).toStdString();
            }
            if (order.side.first) {
                EXPECT_FALSE(words.contains(QString::fromLatin1(order.side.second)))
                    << where << ": " << TextOf(pages[p]).toStdString();
            }
        }
        if (sheet == 0 || sheet == 1) {
            QStringList missing;
            for (const QString &word : TypedWords(order))
                if (!words.contains(word))
                    missing << word;
            EXPECT_EQ(missing.join(' ').toStdString(), "") << "sheet " << sheet;
        }
        if (order.side.first && sheet == 1) {
            EXPECT_TRUE(words.contains(QString::fromLatin1(order.side.first)));
        }
    }
}

// The attic's fax: its crowded stretches drawn larger in every language, the details numbered
// one after another over the fax's pages, however wide the word of their caption ("Dettaglio 14"
// left the second figure's top wall on the figure, crowded); every corner named by its own name.
TEST_F(SheetPrintFixture, EveryLanguageDrawsEveryCrowdedStretchOfTheAtticLarger)
{
    static const QRegularExpression caption(
        QString::fromUtf8("^(Узел|Detail|Dettaglio|Détail|Detalle) (\\d+)$"));
    for (int lang = 0; lang < 5; ++lang) {
        const QString out = PrintOrder(Attic(false), lang);
        const std::vector<std::vector<DrawnText>> drawn = DrawnTexts(out + "/sheet0.texts");
        ASSERT_FALSE(drawn.empty()) << lang;
        std::set<int> numbers;
        std::map<QString, int> names;
        for (const std::vector<DrawnText> &page : drawn) {
            for (const DrawnText &text : page)
                if (const auto match = caption.match(text.text); match.hasMatch())
                    numbers.insert(match.captured(2).toInt());
            for (const auto &[text, count] : TextCounts(page))
                names[text] += count;
        }
        EXPECT_FALSE(numbers.empty()) << "language " << lang;
        EXPECT_EQ(numbers.empty() ? 0 : *numbers.rbegin(), static_cast<int>(numbers.size()))
            << "language " << lang;
        for (const DrawnText &text : drawn[0])
            EXPECT_FALSE(text.text.contains(QChar(0x2013))) << text.text.toStdString();
        QStringList unnamed;
        for (int k = 0; k < 60; ++k)
            if (names[PointName(k)] < 2)
                unnamed << PointName(k);
        EXPECT_EQ(unnamed.join(' ').toStdString(), "") << "language " << lang;
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetPrintTest, testing::ValuesIn(EveryLanguage(AwkwardOrders)),
                         [](const auto &row) {
                             return std::string(row.param.order.name) + "_" +
                                    LanguageCodes[row.param.lang];
                         });

// The pixels of the mounting elements' green within the box, given in points.
int GreenPixels(const QImage &page, const QRectF &points, int dpi)
{
    const double scale = dpi / 72.0;
    const QRect box = QRectF(points.topLeft() * scale, points.bottomRight() * scale).toRect();
    int green = 0;
    for (int y = std::max(box.top(), 0); y <= std::min(box.bottom(), page.height() - 1); ++y)
        for (int x = std::max(box.left(), 0); x <= std::min(box.right(), page.width() - 1); ++x) {
            const QRgb pixel = page.pixel(x, y);
            green += qGreen(pixel) - qRed(pixel) > 40 && qGreen(pixel) - qBlue(pixel) > 40;
        }
    return green;
}

bool Integer(const QString &word)
{
    static const QRegularExpression integer(QStringLiteral("^\\d+$"));
    return integer.match(word).hasMatch();
}

// The mounting sheet's details, below the legend or on the pages of details after it, show the
// elements within their stretch: the lamp where the circle meets the squares is green in a
// detail too.
TEST_F(SheetPrintFixture, AMountingDetailShowsTheLampInItsStretch)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const QString out = PrintOrder(TouchingCutOuts(true), 1);
    const std::vector<Page> pages = PdfWords(out + "/sheet8.pdf");
    ASSERT_GE(pages.size(), 1u);
    double legend = 0; // the legend's last line, the lamp's
    for (const Word &word : pages[0].words)
        if (word.text == "1:")
            legend = word.box.bottom();
    ASSERT_GT(legend, 0);
    constexpr int Dpi = 150;
    const QImage page = Rendered(out + "/sheet8.pdf", 1, Dpi, true);
    ASSERT_FALSE(page.isNull());
    const QSizeF size = pages[0].size;
    EXPECT_GT(GreenPixels(page, QRectF(0, 0, size.width(), legend - 20), Dpi), 0); // the plan
    int inDetails = GreenPixels(page, QRectF(0, legend, size.width(), size.height() - legend), Dpi);
    for (std::size_t p = 1; p < pages.size(); ++p)
        inDetails += GreenPixels(Rendered(out + "/sheet8.pdf", static_cast<int>(p) + 1, Dpi, true),
                                 QRectF(QPointF(0, 0), pages[p].size), Dpi);
    EXPECT_GT(inDetails, 0);
}

// What a cutter and an installer need of a crowded order: every element the mounting legend
// lists numbered on the plan, no word on an element's ring or cross, every strip named on the
// film-panels drawing and its length on the cutting sheet.
struct NeededCase {
    AwkwardOrder order;
    int strips = 0;
    const char *stripLength = "";
};
void PrintTo(const std::pair<NeededCase, int> &row, std::ostream *out)
{
    *out << row.first.order.name << " in language " << row.second;
}
class NeededLabelsTest : public SheetPrintFixture,
                         public testing::WithParamInterface<std::pair<NeededCase, int>> {};

TEST_P(NeededLabelsTest, EveryNumberNameAndLengthIsOnPaperClearOfItsDrawing)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const auto &[row, lang] = GetParam();
    const QString out = PrintOrder(row.order, lang);

    const std::vector<Page> mounting = PdfWords(out + "/sheet8.pdf");
    ASSERT_FALSE(mounting.empty());
    static const QRegularExpression legendLine(QStringLiteral("^(\\d+):$"));
    int listed = 0;
    double legendTop = mounting[0].size.height();
    for (std::size_t p = 0; p < mounting.size(); ++p)
        for (const Word &word : mounting[p].words)
            if (const auto match = legendLine.match(word.text); match.hasMatch()) {
                listed = std::max(listed, match.captured(1).toInt());
                if (p == 0)
                    legendTop = std::min(legendTop, word.box.top() - 2 * word.box.height());
            }
    QSet<QString> drawn;
    std::vector<Word> plan;
    for (const Word &word : mounting[0].words)
        if (word.box.bottom() < legendTop) {
            plan.push_back(word);
            if (Integer(word.text))
                drawn.insert(word.text);
        }
    for (int n = 1; n <= listed; ++n)
        EXPECT_TRUE(drawn.contains(QString::number(n))) << "element " << n << " not numbered";
    constexpr int Dpi = 150;
    const QImage page = Rendered(out + "/sheet8.pdf", 1, Dpi, true);
    ASSERT_FALSE(page.isNull());
    for (const Word &word : plan)
        EXPECT_EQ(GreenPixels(page, Body(word.box, word.text), Dpi), 0)
            << "\"" << word.text.toStdString() << "\" on an element's drawing";

    if (row.strips == 0)
        return;
    // the film panels: each strip's number in the drawing, above its table
    QSet<QString> named;
    for (const Page &panels : PdfWords(out + "/sheet5.pdf")) {
        double top = panels.size.height();
        for (const Word &word : panels.words)
            if (word.text == "x")
                top = std::min(top, word.box.top() - 20);
        for (const Word &word : panels.words)
            if (word.box.bottom() < top && Integer(word.text))
                named.insert(word.text);
    }
    for (int n = 1; n <= row.strips; ++n)
        EXPECT_TRUE(named.contains(QString::number(n))) << "strip " << n << " not named";
    // the cutting sheet: each strip's length
    int lengths = 0;
    for (const Page &cutting : PdfWords(out + "/sheet4.pdf"))
        for (const Word &word : cutting.words)
            lengths += word.text == row.stripLength;
    EXPECT_GE(lengths, row.strips) << "strips without their length " << row.stripLength;
}

std::vector<std::pair<NeededCase, int>> NeededInEveryLanguage()
{
    const NeededCase orders[] = {
        {TRoomOrder, 0, ""}, {HallOrder, 13, "940.0"}, {BathroomOrder, 0, ""}};
    std::vector<std::pair<NeededCase, int>> cases;
    for (const NeededCase &order : orders)
        for (int lang = 0; lang < 5; ++lang)
            cases.emplace_back(order, lang);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sheets, NeededLabelsTest, testing::ValuesIn(NeededInEveryLanguage()),
                         [](const auto &row) {
                             return std::string(row.param.first.order.name) + "_" +
                                    LanguageCodes[row.param.second];
                         });

} // namespace
