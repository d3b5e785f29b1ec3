// Hostile files handed to "Загрузить заказ", one table a reader: each refusal names the line (or
// the measurement) and what is wrong in the interface language, and stores nothing.
#include "windowfixture.h"

#include "drawingfixtures.h"

#include "orderfiles/orderfile.h"
#include "orderfiles/orderfilescontroller.h"
#include "orderfiles/orderimport.h"

#include <QFile>
#include <QScopeGuard>

#include <functional>

namespace {

// One refused file and the complete text expected for it. ru and it are compared for equality and
// not searched for, so a changed comma in a message fails the row.
struct RefusedFile {
    const char *name;
    const char *file; // its extension chooses the reader
    QByteArray bytes;
    QString ru; // said under the lead message
    QString it;
    // An index into the session's MsgText. Rows that leave it out expect BadDataSlot; the SVG rows
    // refused for their content pass ImportsErrorSlot, while the SVG row refused for its size
    // keeps the default.
    int lead = orderfiles::BadDataSlot; // the reader's own message
};

class RefusalsWindowTest : public WindowFixture {
protected:
    // The base fixture comes first, then the database, then the catalogue written into it.
    // ExpectRefused starts the window later, so the data is in place by then.
    void SetUp() override
    {
        WindowFixture::SetUp();
        MakeDatabase();
        WithDatabase(FillDrawingCatalogue);
    }
    // Each file opened as the user opens it, under Russian and under Italian.
    void ExpectRefused(const std::vector<RefusedFile> &files)
    {
        // The override is static and would outlive this test. The guard also runs when an ASSERT
        // leaves the function early, so the next test doesn't inherit Italian.
        const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
        // 0 selects the ru column and 2 the it column. The override is set between Stop and Start,
        // so the new window comes up in that language.
        for (const int lang : {0, 2}) {
            Stop();
            TFormMain::TestLanguageOverride = lang;
            Start();
            for (const RefusedFile &file : files) {
                // Taken from the running session, so the lead is already in the language of this
                // pass. The check for emptiness matters because an unfilled slot would otherwise
                // match a dialog that has no lead either.
                const QString lead = form->Session().MsgText[static_cast<std::size_t>(file.lead)];
                ASSERT_FALSE(lead.isEmpty());
                const QString path = ProgramDir() + file.file;
                QFile out(path);
                // WriteOnly truncates, so the Italian pass writes the same names afresh. The file
                // is closed before the import, which puts the buffered bytes on disk for the
                // reader.
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(file.bytes);
                out.close();
                // Emptied before the import so that the comparison with a one-element list also
                // proves that exactly one dialog came up for this file.
                dialogs.shown.clear();
                form->OrderFiles().ImportOrderFile(path);
                EXPECT_EQ(dialogs.Texts(),
                          QStringList({lead + "\n" + (lang == 0 ? file.ru : file.it)}))
                    << file.name << " in language " << lang << ": "
                    << dialogs.LastText().toStdString();
                // Orders with status 5 are left out of the count; any other row means the refused
                // file was stored. Nothing in this loop deletes orders, so one stored by a row
                // fails the rows after it too.
                EXPECT_EQ(platform::QueryValue(form->Session().ADOConnection,
                                               "select count(*) from zakaz where status<>5")
                              .toInt(),
                          0)
                    << file.name;
            }
        }
    }
    // An order file as our writer writes it, its lines changed by edit.
    static QByteArray OrderFile(const std::function<void(QStringList &)> &edit)
    {
        QStringList lines(57, "null");
        lines[1] = "5";
        lines[6] = "45000";
        lines[10] = "1";
        // Text fields carry their own apostrophes. The sides 300, 400, 300, 400 with the diagonal
        // 0_2=500 make a rectangle, since 300² + 400² = 500².
        lines[11] = "'Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;'";
        lines[15] = "7";
        lines[16] = "0";
        lines[17] = "0";
        lines[36] = "'Matt'";
        lines[40] = "'White'";
        // Runs after the defaults are in, so a row can replace any of them or shorten the whole
        // list, as the row cut to 30 lines does.
        edit(lines);
        return orderfiles::OrderFileBytes(lines);
    }
};

TEST_F(RefusalsWindowTest, OrderFilesNameTheLineAndWhatIsWrongWithIt)
{
    // The size row holds 20 << 20 = 20,971,520 bytes, shown as 20.0 MB because a megabyte is 1024
    // x 1024 here. The corner text is "1.5;" 240,000 times, 960,000 characters against the 10,452
    // allowed. The cuts are "1;1;" 130,000 times and are reported as 130,000, so two numbers make
    // one cut.
    ExpectRefused(
        {{"letterInANumber", "a.nts", OrderFile([](QStringList &l) { l[10] = "1O"; }),
          "Строка 11: «1O» — не число, не текст в апострофах и не null.",
          "Riga 11: \"1O\" non è né un numero, né un testo tra apostrofi, né null."},
         {"textWhereANumberIsDue", "b.nts", OrderFile([](QStringList &l) { l[1] = "'five'"; }),
          "Строка 2: здесь должно быть число, а стоит «'five'».",
          "Riga 2: qui serve un numero, non \"'five'\"."},
         {"shrinkOutOfRange", "c.nts", OrderFile([](QStringList &l) { l[17] = "0.75"; }),
          "Строка 18: «0.75» — не число от 0 до 0.5.",
          "Riga 18: \"0.75\" non è un numero da 0 a 0.5."},
         {"sideNan", "d.nts",
          OrderFile([](QStringList &l) { l[11] = "'Last=4;0_1=nan;1_2=300.0000;'"; }),
          "Строка 12: в построении «0_1=nan;» значение не число или вне допустимых пределов.",
          "Riga 12: il passo di costruzione \"0_1=nan;\" contiene un valore che non è un numero "
          "o è fuori dai limiti."},
         {"emptyField", "e.nts", OrderFile([](QStringList &l) { l[16] = ""; }),
          "Строка 17 пуста, а в ней должно быть значение.",
          "La riga 17 è vuota dove serve un valore."},
         {"cutAfterThirtyLines", "f.nts",
          OrderFile([](QStringList &l) { l = l.mid(0, 30); }),
          "Файл кончается после строки 30, а в файле заказа не меньше 47 строк.",
          "Il file finisce dopo la riga 30; un file d ordine ha almeno 47 righe."},
         {"empty", "g.nts", QByteArray(), "Файл пуст.", "Il file è vuoto."},
         {"noOrderFile", "h.nts", QByteArray("\x01\x02random bytes\xff"),
          "Это не файл заказа: его байты не дают строк заказа.",
          "Non è un file d ordine: i suoi byte non danno righe d ordine."},
         {"twentyMegabytes", "i.nts", QByteArray(20 << 20, 'x'),
          "Файл занимает 20.0 МБ, а файл этого вида — не больше 1 МБ.",
          "Il file occupa 20.0 MB; un file di questo tipo ne occupa al massimo 1 MB."},
         // under the size limit, but every start after it built 32,258 additions for 18 s
         {"scriptOf32258Additions", "j.nts", OrderFile([](QStringList &l) {
              // The opening apostrophe stands here and the closing one is added after the loop, so
              // the field is still a quoted text and its additions get counted. At 25 to 29
              // characters an addition, the script comes to about 924,000 characters.
              QString script = "'Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;";
              for (int id = 1; id <= 32258; ++id)
                  script += QStringLiteral("Form%1(1,0,4,0,1,1,1,9,9);").arg(id);
              l[11] = script + "'";
          }),
          "Строка 12: сценарий построения содержит 32258 добавлений и элементов монтажа, а у "
          "потолка их не больше 500.",
          "Riga 12: lo script di costruzione contiene 32258 aggiunte ed elementi di montaggio; un "
          "soffitto ne ha al massimo 500."},
         {"cornersOfAlmostAMegabyte", "k.nts",
          OrderFile([](QStringList &l) { l[42] = "'" + QString("1.5;").repeated(240000) + "'"; }),
          "Строка 43: текст длиннее 10452 символов.",
          "Riga 43: il testo supera i 10452 caratteri."},
         // within the column's length, but every start after it said the layout needed more
         // than 10000 seams
         {"manualCutsOf520000Characters", "l.nts",
          OrderFile([](QStringList &l) { l[18] = "'" + QString("1;1;").repeated(130000) + "'"; }),
          "Строка 19: заданных отрезов 130000, а раскрой вмещает не больше 10000.",
          "Riga 19: 130000 modelli assegnati; un taglio ne contiene al massimo 10000."}});
}

// These drawings are text, so refusals point to a line, also to the first one that is absent. A
// negative corner count is reported by its value instead.
TEST_F(RefusalsWindowTest, DorvikDrawingsNameTheLineAndWhatIsWrongWithIt)
{
    const std::string room = DorvikFixture("517,7");
    std::string firstSixty; // the header's 50 lines and two and a half measurements
    for (std::size_t at = 0, line = 0; line < 60; ++line) {
        const std::size_t end = room.find('\n', at) + 1;
        firstSixty += room.substr(at, end - at);
        at = end;
    }
    std::string negative; // the corner count on line 38 below 0
    for (std::size_t at = 0, line = 0; at < room.size(); ++line) {
        const std::size_t next = room.find('\n', at);
        // A last line without a line end runs to the end of the text; at then equals the size and
        // the loop stops.
        const std::size_t end = next == std::string::npos ? room.size() : next + 1;
        negative += line == 37 ? std::string("-100\n") : room.substr(at, end - at);
        at = end;
    }
    ExpectRefused({{"letterInALength", "a.new", QByteArray::fromStdString(DorvikFixture("5l7,7")),
                    "Строка 69: «5l7,7» — не число от -100000 до 100000.",
                    "Riga 69: \"5l7,7\" non è un numero da -100000 a 100000."},
                   {"noShapeCount", "b.new", QByteArray(40, '\n'),
                    "Строки 41 нет: файл кончается раньше, чем чертёж.",
                    "Manca la riga 41: il file finisce prima del disegno."},
                   {"cutInAMeasurement", "c.new", QByteArray::fromStdString(firstSixty),
                    "Строки 61 нет: файл кончается раньше, чем чертёж.",
                    "Manca la riga 61: il file finisce prima del disegno."},
                   {"negativeCornerCount", "e.new", QByteArray::fromStdString(negative),
                    "Число углов -100 отрицательно.", "Il numero di angoli -100 è negativo."},
                   {"twoMegabytes", "d.new", QByteArray(2 << 20, '4'),
                    "Файл занимает 2.0 МБ, а файл этого вида — не больше 1 МБ.",
                    "Il file occupa 2.0 MB; un file di questo tipo ne occupa al massimo 1 MB."}});
}

// This format is binary and has no lines to name, so a refusal gives the measurement by its
// corners, the size of the cut file in bytes, or the wrong count.
TEST_F(RefusalsWindowTest, TrevnikDrawingsNameTheMeasurementOrWhereTheFileEnds)
{
    const std::string room = TvqFixture("x");
    std::string negative = room;
    // Four 0xff bytes are -1 as a signed 32-bit number in either byte order. Four bytes replace
    // four, so what follows keeps its offset.
    negative.replace(4, 4, std::string(4, '\xff')); // the corner count -1
    // The diagonal is stored as 200000000 and reported as 200000, a thousandth of it, and the
    // limits in the message are in that reported unit.
    ExpectRefused(
        {{"diagonalOfAKilometreAndMore", "a.tvq",
          QByteArray::fromStdString(TvqFixture("x", 200000000.0f)),
          "Промер AC: длина 200000 вне пределов от 0.0001 до 100000.",
          "Misura AC: la lunghezza 200000 è fuori dai limiti da 0.0001 a 100000."},
         {"cutInTheLastLength", "b.tvq", QByteArray::fromStdString(room.substr(0, 178)),
          "Файл обрывается: в нём 178 байт, а чертёж в нём не полон.",
          "Il file è troncato: contiene 178 byte e il suo disegno non è completo."},
         {"negativeCornerCount", "c.tvq", QByteArray::fromStdString(negative),
          "Число углов -1 отрицательно.", "Il numero di angoli -1 è negativo."},
         {"twoMegabytes", "d.tvq", QByteArray(2 << 20, '\0'),
          "Файл занимает 2.0 МБ, а файл этого вида — не больше 1 МБ.",
          "Il file occupa 2.0 MB; un file di questo tipo ne occupa al massimo 1 MB."}});
}

// A room of 2000 by 2000 holding count - 1 squares of 4, one every 10 units.
QByteArray SmallSquares(int count)
{
    // The room counts as one of count, so 600 gives 599 squares and the refusal says 599
    // additions. With four points a shape that is 2,400 points, well below the 10,201 for a
    // drawing, so the limit on additions is the one reached.
    QByteArray svg = "<svg>\n<rect width='2000' height='2000'/>\n";
    // A hundred squares fill a row: k = 99 lands at (1000, 10), k = 100 at (10, 20), and k = 599
    // at (1000, 60). They stay inside the room and 6 units apart.
    for (int k = 1; k < count; ++k)
        svg += QStringLiteral("<rect x='%1' y='%2' width='4' height='4'/>\n")
                   .arg(10 + k % 100 * 10)
                   .arg(10 + k / 100 * 10)
                   .toUtf8();
    return svg + "</svg>";
}

TEST_F(RefusalsWindowTest, SvgFilesNameTheOutlineOrSayThereIsNone)
{
    // A circle gets about one point per 30 units of its rim: radius 1000 gives 6283 / 30, so 209
    // points, over the 201 of an outline but far below the 10,201 of a drawing. The row of squares
    // expects no line number, since its script is made from the drawing and is not a line of the
    // file.
    ExpectRefused(
        {{"noShape", "a.svg", "<svg>\n<text>plan</text>\n</svg>",
          "В файле нет ни одной фигуры, которую можно прочитать (polygon, rect, circle, ellipse "
          "или path).",
          "Il file non contiene nessuna figura leggibile (polygon, rect, circle, ellipse o path).",
          orderfiles::ImportsErrorSlot},
         // the middle corner lies halfway: the outline keeps two
         {"outlineOnALine", "b.svg", "<svg>\n<g>\n<path d='M0 0L10 0L20 0Z'/>\n</g>\n</svg>",
          "Строка 3: у контура меньше трёх различных углов.",
          "Riga 3: il contorno ha meno di tre angoli distinti.", orderfiles::ImportsErrorSlot},
         // 1.9 KB that held the window for 12 s, and more cut-outs than an order holds
         {"hundredHugeCircles", "d.svg", QByteArray("<circle r=\"99999\"/>\n").repeated(100),
          "Чертёж содержит больше 10201 точек — столько нет ни у одного потолка: он не загружен.",
          "Il disegno contiene più di 10201 punti, più di qualsiasi soffitto: non è stato "
          "importato.",
          orderfiles::ImportsErrorSlot},
         // a circle of 209 points: an order's outline has 201 corners at most, and one of more
         // was stored as an order without an outline
         {"outlineOfMoreCornersThanAnOrder", "f.svg", "<circle r=\"1000\"/>",
          "Чертёж содержит больше 201 точек — столько нет ни у одного потолка: он не загружен.",
          "Il disegno contiene più di 201 punti, più di qualsiasi soffitto: non è stato "
          "importato.",
          orderfiles::ImportsErrorSlot},
         // 130,000 segments of a unit were cut at the bound and then refused as an outline of
         // fewer than three corners
         {"pathOfAHundredThousandSegments", "g.svg",
          "<svg>\n<path d='M0 0" + QByteArray(" h1 v1").repeated(65000) + "'/>\n</svg>",
          "Строка 2: фигура содержит больше 10000 точек — столько нет ни у одного потолка: файл "
          "не загружен.",
          "Riga 2: la figura contiene più di 10000 punti, più di qualsiasi soffitto: il file non "
          "è stato importato.",
          orderfiles::ImportsErrorSlot},
         {"sixHundredSquares", "e.svg", SmallSquares(600),
          "сценарий построения содержит 599 добавлений и элементов монтажа, а у потолка их не "
          "больше 500.",
          "lo script di costruzione contiene 599 aggiunte ed elementi di montaggio; un soffitto ne "
          "ha al massimo 500.",
          orderfiles::ImportsErrorSlot},
         // refused before it is read, as every file is
         {"seventeenMegabytes", "c.svg", QByteArray(17 << 20, ' '),
          "Файл занимает 17.0 МБ, а файл этого вида — не больше 16 МБ.",
          "Il file occupa 17.0 MB; un file di questo tipo ne occupa al massimo 16 MB."}});
}

} // namespace
