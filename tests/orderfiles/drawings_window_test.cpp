// Drawings of other programs and SVG files opened as new orders with the real main window.
#include "windowfixture.h"

#include "drawingfixtures.h"

#include "orderfiles/drawingorder.h"
#include "orderfiles/orderfilescontroller.h"
#include "orderfiles/orderimport.h"
#include "orderfiles/pickdialogs.h"
#include "orderfiles/tdlgsvgloag.h"
#include "orderfiles/tzagrzakaz.h"
#include "plan/plancontroller.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <limits>

namespace {

// Runs the real main window over a database that already holds the small drawing catalogue. A test
// writes a drawing with Write, arms answers for the dialogs it expects, calls ImportOrderFile and
// then looks at the zakaz rows and at the messages collected in dialogs. The answers must be armed
// before the import, because the dialogs open while that call runs.
class DrawingsWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        MakeDatabase();
        // The rows need the tables of MakeDatabase and go in before Start, so the window already
        // starts with the catalogue filled.
        WithDatabase(FillDrawingCatalogue);
        Start();
    }
    // Puts the bytes in the program's directory unchanged: without QIODevice::Text no line break
    // is translated, and the explicit size carries the zero bytes that fill a Trevnik drawing. A
    // second call with the same name replaces the file. The file is closed on return, so the path
    // can be imported at once.
    QString Write(const char *name, const std::string &bytes)
    {
        const QString path = ProgramDir() + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    // The texture and colour picked, the first of each.
    static void PickFirst()
    {
        // Only arms the answers and returns; the clicks happen during the import that follows. The
        // colour's answer is armed from inside the texture's, before the click that moves the
        // import on to the colour, so each dialog type meets its own answer.
        AnswerNext<TFormZagrFakt>([](TFormZagrFakt &texture) {
            texture.ComboBox->setCurrentIndex(0);
            AnswerNext<TFormZagrColor>([](TFormZagrColor &colour) {
                colour.ComboBox->setCurrentIndex(0);
                colour.Button1->click();
            });
            texture.Button1->click();
        });
    }
    QVariant Value(const QString &sql) const
    {
        return platform::QueryValue(form->Session().ADOConnection, sql);
    }
    // Rows of status 5 are left out here and in the queries of the tests, so that one order
    // expected means one row read by Value.
    int Orders() const { return Value("select count(*) from zakaz where status<>5").toInt(); }
    // The expected messages start with the session's own text for the slot, so a test spells out
    // only the detail that the import appends to it.
    QString Message(int slot) const
    {
        return form->Session().MsgText[static_cast<std::size_t>(slot)];
    }
    // Imports the SVG file with AB typed.
    void ImportSvg(const QString &path, const QString &ab)
    {
        // The preview comes first, then the texture and the colour, so PickFirst has to be armed
        // before Button1 lets the import go on. The typed text is captured by value because the
        // answer runs later, inside ImportOrderFile.
        AnswerNext<TDlgSvgLoag>([ab](TDlgSvgLoag &dialog) {
            dialog.Edit1->setText(ab);
            PickFirst();
            dialog.Button1->click();
        });
        form->OrderFiles().ImportOrderFile(path);
    }
};

TEST_F(DrawingsWindowTest, TvqDrawingBecomesANewOrderWithItsPlanBuilt)
{
    PickFirst();
    // The apostrophe in the client's name would break an SQL statement put together without
    // quoting; the name must come back whole from the nik column.
    form->OrderFiles().ImportOrderFile(Write("room.tvq", TvqFixture("O'Neil")));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    ASSERT_EQ(Orders(), 1);
    // The file holds thousandths of a centimetre: 350000 becomes 350.0000 and the diagonal 494975
    // becomes 494.9750. The matrix is walked row by row and its zeros give no step, so sixteen
    // floats leave five lengths between Last and Shov.
    EXPECT_EQ(Value("select bform from zakaz where status<>5").toString(),
              "Last=4;0_1=350.0000;0_2=494.9750;0_3=350.0000;1_2=350.0000;2_3=350.0000;"
              "Shov(0,0,0,1,0,0);");
    EXPECT_EQ(Value("select nik from zakaz where status<>5").toString(), "O'Neil");
    EXPECT_EQ(Value("select numzak from zakaz where status<>5").toInt(), 12);
    EXPECT_EQ(Value("select id_faktura from zakaz where status<>5").toInt(), 11);
    EXPECT_EQ(Value("select id_color from zakaz where status<>5").toInt(), 21);
    EXPECT_TRUE(form->Plan().State().FigureReady);
}

// A catalogue that offers nothing to pick says so, and a declined pick ends quietly; no row
// either way.
TEST_F(DrawingsWindowTest, NothingToPickOrADeclinedPickStoresNoOrder)
{
    const QString path = Write("room.tvq", TvqFixture("K9"));
    // No answer for the colour is armed: declining the texture must end the import before that
    // question, and without a message.
    AnswerNext<TFormZagrFakt>([](TFormZagrFakt &texture) { texture.reject(); });
    form->OrderFiles().ImportOrderFile(path);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();

    // Without its faktwc row the texture is still offered, but it has no colour. The texture
    // question therefore still needs an answer, and the refusal comes after it.
    platform::ExecStatement(form->Session().ADOConnection, "delete from faktwc");
    AnswerNext<TFormZagrFakt>([](TFormZagrFakt &texture) {
        texture.ComboBox->setCurrentIndex(0);
        texture.Button1->click();
    });
    form->OrderFiles().ImportOrderFile(path);
    EXPECT_EQ(dialogs.LastText(),
              "La textura non ha nessun colore da scegliere: l ordine non e caricato.");

    // With no texture left there is no question at all, so nothing is armed before this import.
    platform::ExecStatement(form->Session().ADOConnection, "delete from faktura");
    form->OrderFiles().ImportOrderFile(path);
    EXPECT_EQ(dialogs.LastText(),
              "Il catalogo non ha nessuna textura da scegliere: l ordine non e caricato.");
    // Three imports, two messages: the declined one added none.
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(Orders(), 0);
}

TEST_F(DrawingsWindowTest, TruncatedDrawingsEndWithBadDataAndNoRow)
{
    const std::string tvq = TvqFixture("x");
    // With the one-letter name the whole drawing is 179 bytes. Dropping the last byte cuts the
    // final float of the matrix and gives the 178 that the message names.
    form->OrderFiles().ImportOrderFile(Write("short.tvq", tvq.substr(0, tvq.size() - 1)));
    std::string dorvik;
    for (int line = 0; line < 40; ++line)
        dorvik += "4\r\n";
    form->OrderFiles().ImportOrderFile(Write("short.new", dorvik));
    EXPECT_EQ(dialogs.Texts(),
              QStringList({Message(orderfiles::BadDataSlot) +
                               "\nIl file è troncato: contiene 178 byte e il suo disegno non è "
                               "completo.",
                           Message(orderfiles::BadDataSlot) +
                               "\nManca la riga 41: il file finisce prima del disegno."}));
    // Text is no figure, so the file is refused before the preview; that is why it is imported
    // directly and not through ImportSvg, which would arm an answer.
    form->OrderFiles().ImportOrderFile(Write("empty.svg", "<svg><text>plan</text></svg>"));
    EXPECT_EQ(dialogs.LastText(),
              Message(orderfiles::ImportsErrorSlot) +
                  "\nIl file non contiene nessuna figura leggibile (polygon, rect, circle, ellipse o "
                  "path).");
    EXPECT_EQ(Orders(), 0);
}

TEST_F(DrawingsWindowTest, DorvikDrawingCarriesItsClientAndDate)
{
    PickFirst();
    form->OrderFiles().ImportOrderFile(Write("room.new", DorvikFixture("517,7")));
    // the seam line 6 lies beyond the four corners
    EXPECT_EQ(dialogs.Texts(), QStringList({Message(orderfiles::CheckDesignSlot)}));
    ASSERT_EQ(Orders(), 1);
    // Dorvik lengths keep the digits of the file and only change the comma to a point: 420,5 gives
    // 420.5, not the four decimals of a Trevnik length.
    EXPECT_EQ(Value("select bform from zakaz where status<>5").toString(),
              "Last=4;0_1=420.5;1_2=300;2_3=420.5;0_3=300;0_2=517.7;Shov(0,0,6,1,0,0);");
    EXPECT_EQ(Value("select company from zakaz where status<>5").toString(), "Rossi");
    EXPECT_EQ(Value("select prim from zakaz where status<>5").toString(), "first \nsecond ");
    // The date is stored as a count of days from 30 December 1899: 1 January 2024 is 45292, and 64
    // days later 5 March is 45356. Reading the file's 05.03 as 3 May would give another number.
    EXPECT_DOUBLE_EQ(Value("select zakdate from zakaz where status<>5").toDouble(), 45356);
}

// A length beyond any room is named where the file holds it: the Dorvik line counted from 1,
// the Trevnik measurement by its corners; nothing is stored.
TEST_F(DrawingsWindowTest, ALengthOutOfRangeIsRefusedNamingWhereItIs)
{
    // C's number parsing takes all three of these, so a check that the text is a number is not
    // enough; the range has to be tested too.
    for (const char *diagonal : {"nan", "inf", "1e308"}) {
        dialogs.shown.clear();
        form->OrderFiles().ImportOrderFile(Write("room.new", DorvikFixture(diagonal)));
        // the header's 50 lines, then four lines a measurement: the fifth one's length
        EXPECT_EQ(dialogs.Texts(),
                  QStringList({Message(orderfiles::BadDataSlot) + "\nRiga 69: \"" + diagonal +
                               "\" non è un numero da -100000 a 100000."}))
            << diagonal;
    }
    // The first is still a finite float and the second is not; both must be refused. Only the
    // start of the message is compared, which leaves the printed form of the length open.
    for (const float diagonal : {3.4e38f, std::numeric_limits<float>::infinity()}) {
        dialogs.shown.clear();
        form->OrderFiles().ImportOrderFile(Write("room.tvq", TvqFixture("x", diagonal)));
        EXPECT_EQ(dialogs.Texts().size(), 1);
        EXPECT_TRUE(dialogs.LastText().startsWith(Message(orderfiles::BadDataSlot) +
                                                  "\nMisura AC: la lunghezza "))
            << dialogs.LastText().toStdString();
    }
    // The same refusal must follow the session's language: with index 0 its detail is in Russian,
    // with the line still counted from 1.
    form->Session().LangIndex = 0;
    form->OrderFiles().ImportOrderFile(Write("room.new", DorvikFixture("1e308")));
    EXPECT_EQ(dialogs.LastText(),
              Message(orderfiles::BadDataSlot) +
                  "\nСтрока 69: «1e308» — не число от -100000 до 100000.");
    EXPECT_EQ(Orders(), 0);
}

// A drawing beyond what an order holds is refused before the texture and the colour are asked
// (and before a Dorvik drawing's "check design"): 259,592 measurements of a Trevnik drawing were
// refused only after both questions.
TEST_F(DrawingsWindowTest, ADrawingBeyondTheBoundsIsRefusedBeforeAnyQuestion)
{
    struct Beyond {
        const char *file;
        std::string bytes;
        // The measurements plus two, for the Last and Shov statements around them.
        int statements;
    };
    // 145 corners measured both ways give 145 * 144 = 20880 lengths, so 20882 statements; 20700
    // Dorvik lengths give 20702. Both pass the bound of 20602.
    const Beyond drawings[] = {{"pairs.tvq", TvqEveryPairFixture(145), 145 * 144 + 2},
                               {"many.new", DorvikMeasurementsFixture(20700), 20702}};
    for (const Beyond &drawing : drawings) {
        dialogs.shown.clear();
        bool asked = false;
        // Armed only to notice a question that should not come. Rejecting ends the import if it
        // does come, so the test fails on asked and does not hang in an open dialog.
        AnswerNext<TFormZagrFakt>([&asked](TFormZagrFakt &texture) {
            asked = true;
            texture.reject();
        });
        form->OrderFiles().ImportOrderFile(Write(drawing.file, drawing.bytes));
        EXPECT_FALSE(asked) << drawing.file;
        EXPECT_EQ(dialogs.Texts(),
                  QStringList({Message(orderfiles::BadDataSlot) +
                               "\nlo script di costruzione contiene " +
                               QString::number(drawing.statements) +
                               " istruzioni; quello di un soffitto ne contiene al massimo 20602."}))
            << drawing.file;
        // The armed answer has not been used. Left in place, it would reject the texture of a
        // later import and write to asked after that variable is gone.
        qDeleteAll(PendingAnswers().children());
    }
    // one under the bound is asked and stored
    PickFirst();
    // 20600 lengths and the two other statements make exactly 20602, the largest script allowed.
    form->OrderFiles().ImportOrderFile(Write("fewer.new", DorvikMeasurementsFixture(20600)));
    EXPECT_EQ(Orders(), 1) << dialogs.LastText().toStdString();
}

// The plan builds the outline clockwise: the hole must land inside whichever way the file
// draws the room.
TEST_F(DrawingsWindowTest, SvgSquareWithHoleBothWaysRound)
{
    // AB typed as twice its drawn length: a room of 800 x 600 with a hole of 200 x 200
    const struct {
        const char *name;
        const char *svg;
        // The length for the first drawn side: 400 across in the clockwise file and 300 down in
        // the other. Hence 800 and 600, the same scale of two for both.
        const char *ab;
    } files[] = {
        {"clockwise.svg", "<svg><path d='M0 0H400V300H0Z M100 100H200V200H100Z'/></svg>", "800"},
        {"counter.svg", "<svg><path d='M0 0V300H400V0Z M100 100H200V200H100Z'/></svg>", "600"}};
    int orders = 0;
    for (const auto &[name, svg, ab] : files) {
        if (orders == 1) // every SVG order is number 1 of the client "svg"
            AnswerNext<TZagrZakaz>([](TZagrZakaz &clash) { clash.Button2->click(); });
        ImportSvg(Write(name, svg), ab);
        ASSERT_EQ(Orders(), ++orders) << name << ": " << dialogs.LastText().toStdString();
        // Contour 0 is the outline of the room and contour 1 the hole. They are read inside the
        // loop because the next import builds another plan.
        const plan::ContourSet &contours = form->Plan().State().Contours;
        ASSERT_EQ(contours.size(), 2u) << name;
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const plan::PlanPoint &p : contours[0]) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_NEAR(maxX - minX + maxY - minY, 1400, 0.5) << name; // 800 x 600 or 600 x 800
        // At twice the drawn size the hole lies 200 from three walls and 400 from the fourth. A
        // margin of 150 holds however the plan turns the room, yet fails for a hole that is
        // mirrored outside or left unscaled.
        for (const plan::PlanPoint &p : contours[1]) {
            EXPECT_GT(p.x, minX + 150) << name;
            EXPECT_LT(p.x, maxX - 150) << name;
            EXPECT_GT(p.y, minY + 150) << name;
            EXPECT_LT(p.y, maxY - 150) << name;
        }
    }
    EXPECT_EQ(Value("select count(*) from zakaz where nik='svg'").toInt(), 2);
}

// Coordinates beyond any room pass the reader as numbers: the step they make is named.
TEST_F(DrawingsWindowTest, AnSvgBeyondAnyRoomNamesTheStepItMakes)
{
    // AB is left blank, so no typed length brings the rectangle down to a size that an order
    // accepts.
    ImportSvg(Write("huge.svg", "<rect width='1e11' height='1e11'/>"), "");
    EXPECT_TRUE(dialogs.LastText().startsWith(Message(orderfiles::BadDataSlot) +
                                              "\nIl disegno dà il passo di costruzione \"0_1="))
        << dialogs.LastText().toStdString();
    EXPECT_EQ(Orders(), 0);
}

// The texture's shrink and roll width reach the order as the catalogue holds them: a shrink read
// as a whole number was 0 (no shrink at all) or 1 (the import refused as bad data).
struct CatalogueValues {
    const char *name;
    const char *kpr; // as the catalogue row holds it
    // The same shrink as a number, to compare with the kusad and kusady of the stored order.
    double shrink;
};

class DrawingShrinkTest : public DrawingsWindowTest,
                          public testing::WithParamInterface<CatalogueValues> {};

TEST_P(DrawingShrinkTest, EveryDrawingKeepsTheTexturesShrink)
{
    const CatalogueValues &c = GetParam();
    // Replaces the whole-number roll width of the fixture with 152.5, so that a width cut to an
    // integer would show as well.
    platform::ExecStatement(form->Session().ADOConnection,
                            QString("update faktura set kpr=%1, sfakt=152.5").arg(c.kpr));
    // Answers the questions without dialogs, which lets the test look at the picks themselves
    // before the window's imports use them. Index 0 is the only texture and the only colour in the
    // catalogue.
    struct FirstPick : orderfiles::ImportQuestions {
        void Notice(int) override {}
        std::optional<int> PickTexture(const QString &, const QStringList &) override { return 0; }
        std::optional<int> PickColour(const QString &, const QStringList &) override { return 0; }
        orderfiles::ClashAnswer AskClash() override { return {}; }
        std::optional<QString> AskVersion(const QString &) override { return {}; }
    } questions;
    orderfiles::ImportEnd end{};
    const std::optional<orderfiles::DrawingPicks> picks = orderfiles::PickTextureAndColour(
        form->Session().ADOConnection, questions, "texture", "colour", end);
    ASSERT_TRUE(picks);
    EXPECT_EQ(picks->texture.kpr, c.kpr);
    EXPECT_EQ(picks->texture.sfakt, "152.5");
    EXPECT_EQ(picks->texture.idServer, "11");

    PickFirst();
    // One import of each kind, with the clients O'Neil, Rossi and svg. No answer to an order clash
    // is armed, as all three are expected to be stored side by side.
    form->OrderFiles().ImportOrderFile(Write("room.tvq", TvqFixture("O'Neil")));
    PickFirst();
    form->OrderFiles().ImportOrderFile(Write("room.new", DorvikFixture("494.975")));
    ImportSvg(Write("room.svg", "<rect width='5' height='4'/>"), "500");
    // The list need not be empty: the Dorvik drawing brings its "check design" notice. Only a
    // refusal as bad data counts as a failure here.
    for (const QString &shown : dialogs.Texts())
        EXPECT_FALSE(shown.startsWith(Message(orderfiles::BadDataSlot))) << shown.toStdString();
    ASSERT_EQ(Orders(), 3) << dialogs.LastText().toStdString();
    QSqlQuery rows(form->Session().ADOConnection);
    ASSERT_TRUE(rows.exec("select nik, kusad, kusady, susad, sform from zakaz where status<>5"));
    while (rows.next()) {
        const std::string nik = rows.value(0).toString().toStdString();
        // Compared exactly: the value must be the double nearest to the catalogue's text, with no
        // rounding on the way, and the same in both columns.
        EXPECT_EQ(rows.value(1).toDouble(), c.shrink) << nik;
        EXPECT_EQ(rows.value(2).toDouble(), c.shrink) << nik;
        // the film is laid out shrunk: its area is less than the ceiling's
        EXPECT_GT(rows.value(4).toDouble(), 0) << nik;
        EXPECT_LT(rows.value(3).toDouble(), rows.value(4).toDouble()) << nik;
    }
}

// 0.065 has a third decimal that rounding to hundredths would lose, and 0.5 is where rounding to a
// whole number could go either way.
INSTANTIATE_TEST_SUITE_P(Drawings, DrawingShrinkTest,
                         testing::Values(CatalogueValues{"sevenHundredths", "0.07", 0.07},
                                         CatalogueValues{"threeDigits", "0.065", 0.065},
                                         CatalogueValues{"half", "0.5", 0.5}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(DrawingsWindowTest, SvgPreviewCancelledStoresNothing)
{
    // Cancelling the preview must end the import before the texture question, so no pick is armed.
    AnswerNext<TDlgSvgLoag>([](TDlgSvgLoag &dialog) { dialog.Button2->click(); });
    form->OrderFiles().ImportOrderFile(Write("room.svg", "<rect width='5' height='4'/>"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Orders(), 0);
}

} // namespace
