// Pictures through the real window: the images window storing files, the additions dialog
// taking a picture from it, and picture additions taken with the mouse on the additions picture.
#include "windowfixture.h"

#include "../pictures/jpegsample.h"
#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "additions/picturedrag.h"
#include "additions/tformeditf.h"
#include "catalogue/cataloguecontroller.h"
#include "catalogue/tformdbimages.h"
#include "outline/measuringcontroller.h"
#include "outline/outlinecontroller.h"
#include "outline/rulercontrols.h"
#include "outline/script.h"
#include "pictures/picturefile.h"
#include "plan/assembly.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"
#include "platform/dataset.h"
#include "platform/timage.h"
#include "platform/tforminfo.h"
#include "session/stagebits.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>

#include <sys/stat.h>

namespace {

// A 300 x 400 room measured all round and on a diagonal.
const QString Room = "Last=4;0_1=300.0000;1_2=400.0000;2_3=300.0000;0_3=400.0000;0_2=500.0000;";
const int Entered = session::BitValue(session::StepBit::HeaderAccepted) |
                    session::BitValue(session::StepBit::CornerCountEntered) |
                    session::BitValue(session::StepBit::GeometryEntered);

QByteArray BmpOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class PicturesWindowTest : public WindowFixture {
protected:
    void StartWith(const QString &script)
    {
        MakeDatabase();
        WithDatabase([&](QSqlDatabase db) {
            platform::ExecStatement(
                db,
                "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
            platform::ExecStatement(db,
                                    "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, "
                                    "BForm, id_faktura) values('K1', 1, 45000, 1, ?, ?, 1)",
                                    {Entered, script});
            // a 100 x 200 picture: ratio 0.5; its number is 1
            platform::ExecStatement(db, "insert into nvqimage(data) values(?)",
                                    {BmpOf(picturetest::PhotoLike(100, 200))});
        });
        Start();
        ASSERT_TRUE(form->Plan().State().FigureReady);
        // 900 pixels square: the 400 cm of the room at 2 pixels a cm
        form->TabForms->ImageForms->SetSizes(900, 900, 900, 900);
        form->Additions().DrawAdditions();
        ASSERT_DOUBLE_EQ(form->Additions().State().FormsScale, 2);
    }

    QString Script() const { return RowValue("BForm").toString(); }
    outline::FormTokens Picture() const
    {
        for (const std::string &item : plan::StatementItems(Script().toStdString()))
            if (auto tokens = outline::ReadFormTokens(item); tokens && tokens->kind == 16)
                return *tokens;
        ADD_FAILURE() << "no picture statement";
        return {};
    }
    int UndoSteps() const { return form->Outline().State().EditHistory.StepIndex(); }

    // The plan picture at 2 pixels a cm too.
    void SizePlan()
    {
        form->TabBaseForm->Image->SetSizes(900, 900, 900, 900);
        form->Plan().RebuildPlan();
        ASSERT_DOUBLE_EQ(form->Plan().State().PlanScale, 2);
    }
    const plan::ContourSet &Contours(additions::PictureSurface surface) const
    {
        if (surface == additions::PictureSurface::Plan)
            return form->Plan().State().Contours;
        return form->Additions().State().Frame.contours;
    }
    // The pixel of a point given in the picture's own axes (across, along), in cm.
    QPoint PixelIn(double across, double along,
                   additions::PictureSurface surface = additions::PictureSurface::Forms) const
    {
        const additions::PicturePlace place =
            *additions::PlacePicture(Contours(surface), Picture());
        const plan::PlanPoint point{
            place.anchor.x + place.across.x * across + place.along.x * along,
            place.anchor.y + place.across.y * across + place.along.y * along};
        if (surface == additions::PictureSurface::Plan)
            return additions::FormsMapping{form->Plan().State().PlanScale,
                                           form->TabBaseForm->Image->Picture.height()}
                .Pixel(point);
        return form->Additions().FormsMapping().Pixel(point);
    }
    // A move of the mouse by cm along the picture's axes, in pixels at 2 a cm.
    QPoint Step(double across, double along,
                additions::PictureSurface surface = additions::PictureSurface::Forms) const
    {
        const additions::PicturePlace place =
            *additions::PlacePicture(Contours(surface), Picture());
        const double x = place.across.x * across + place.along.x * along;
        const double y = place.across.y * across + place.along.y * along;
        return {static_cast<int>(std::lround(2 * x)), static_cast<int>(std::lround(-2 * y))};
    }
    void Press(QPoint at) { form->Additions().ImageFormsMouseDown(at.x(), at.y()); }
    void Move(QPoint at) { form->Additions().ImageFormsMouseMove(at.x(), at.y()); }
    void Release(QPoint at) { form->Additions().ImageFormsMouseUp(at.x(), at.y()); }
    QListWidget *List() const { return form->TabBaseForm->Additions.ListBoxForms; }
};

const QString PictureAt50 = Room + "Form1(16,2,4,0,50.0000,50.0000,0.0000,100.0000,0.5000,1);";

TEST_F(PicturesWindowTest, AFirstPressSelectsThePictureAndWritesNothing)
{
    StartWith(Room + "Form7(9,0,4,2,30.0000,40.0000);" +
              "Form8(16,2,4,0,50.0000,50.0000,0.0000,100.0000,0.5000,1);");
    List()->setCurrentRow(0);
    const QPoint inside = PixelIn(25, 50);
    Press(inside);
    EXPECT_EQ(List()->currentRow(), 1);
    const additions::AdditionsState &state = form->Additions().State();
    EXPECT_EQ(state.EditF.EditF16_a, "100");
    EXPECT_EQ(state.EditF.EditF16_b, "0.5");
    EXPECT_EQ(state.PicDrag.PicDragMode, 1);
    // the outline is shown over the drawing, which itself stays as drawn
    const QImage shown = form->TabForms->ImageForms->Shown();
    EXPECT_EQ(shown.pixelColor(PixelIn(0, 0) + QPoint(1, -1)), QColor(255, 0, 0));
    EXPECT_NE(form->TabForms->ImageForms->Picture.pixelColor(PixelIn(0, 0) + QPoint(1, -1)),
              QColor(255, 0, 0));
    const QString before = Script();
    Move(inside + QPoint(30, 0));
    Release(inside + QPoint(30, 0));
    EXPECT_EQ(Script(), before);
    EXPECT_EQ(UndoSteps(), 0);
}

// A second press arms the drag: 20 cm to the right of the side at its corner is 20 more across
// it, under the same id, one undo step; the statement is unchanged until the release.
TEST_F(PicturesWindowTest, ADragMovesThePictureAcrossItsSide)
{
    StartWith(PictureAt50);
    const QImage &drawing = form->TabForms->ImageForms->Picture;
    const QPoint beside = PixelIn(60, 50), leftBehind = PixelIn(5, 50);
    const QColor floor = drawing.pixelColor(beside);
    const QPoint inside = PixelIn(25, 30);
    Press(inside);
    Press(inside);
    Move(inside + Step(10, 0));
    Move(inside + Step(20, 0));
    EXPECT_EQ(Script(), PictureAt50);
    // the outline follows the mouse: its corner P0 is 20 cm to the right
    const QImage shown = form->TabForms->ImageForms->Shown();
    EXPECT_EQ(shown.pixelColor(PixelIn(20, 0) + QPoint(1, -1)), QColor(255, 0, 0));
    Release(inside + Step(20, 0));
    const outline::FormTokens moved = Picture();
    EXPECT_EQ(moved.id, 1);
    EXPECT_DOUBLE_EQ(moved.Value(0), 50);
    EXPECT_DOUBLE_EQ(moved.Value(1), 70);
    EXPECT_DOUBLE_EQ(moved.Value(3), 100);
    EXPECT_DOUBLE_EQ(moved.Value(5), 1);
    EXPECT_EQ(UndoSteps(), 1);
    // the drawing shows it at once where it was dropped, and no longer where it was
    EXPECT_NE(drawing.pixelColor(beside), floor);
    EXPECT_EQ(drawing.pixelColor(leftBehind), floor);
    form->Outline().ToolUndoClick();
    EXPECT_EQ(Script(), PictureAt50);
}

TEST_F(PicturesWindowTest, TheTopRightHandleChangesTheHeightAndKeepsTheRatio)
{
    StartWith(PictureAt50);
    const QPoint corner = PixelIn(49, 99); // within five pixels of the top right corner
    Press(corner);
    Press(corner);
    Move(corner + QPoint(0, -20)); // 10 cm up
    EXPECT_EQ(form->Additions().State().EditF.EditF16_a, "110.0");
    Release(corner + QPoint(0, -20));
    const outline::FormTokens resized = Picture();
    EXPECT_DOUBLE_EQ(resized.Value(0), 50);
    EXPECT_DOUBLE_EQ(resized.Value(1), 50);
    EXPECT_DOUBLE_EQ(resized.Value(3), 110);
    EXPECT_DOUBLE_EQ(resized.Value(4), 0.5);
}

TEST_F(PicturesWindowTest, AMovedOffsetKeepsTheShownDecimals)
{
    StartWith(Room + "Form1(16,2,4,0,2.3400,50.0000,0.0000,100.0000,0.5000,1);");
    form->Session().SetDecimalDigits(1);
    const QPoint inside = PixelIn(25, 30);
    Press(inside);
    Press(inside);
    Move(inside + Step(0, 10));
    Release(inside + Step(0, 10));
    EXPECT_EQ(Script(), Room + "Form1(16,2,4,0,12.3000,50.0000,0.0000,100.0000,0.5000,1);");
}

TEST_F(PicturesWindowTest, ADoubleClickStrictlyInsideOpensThePictureInTheDialog)
{
    StartWith(Room + "Form7(9,0,4,2,30.0000,40.0000);" +
              "Form8(16,2,4,0,50.0000,50.0000,0.0000,100.0000,0.5000,1);");
    bool opened = false;
    AnswerNext<TFormEditF>([&opened](TFormEditF &dialog) {
        opened = true;
        dialog.Button2->click();
    });
    const QPoint edge = PixelIn(0, 50);
    form->Additions().ImageFormsDblClick(edge.x(), edge.y());
    EXPECT_FALSE(opened);
    qDeleteAll(PendingAnswers().children());

    QString shownHeight;
    AnswerNext<TFormEditF>([&](TFormEditF &dialog) {
        opened = true;
        shownHeight = Named<QLineEdit>(&dialog, "EditF16_a")->text();
        dialog.Button2->click();
    });
    const QPoint inside = PixelIn(25, 50);
    form->Additions().ImageFormsDblClick(inside.x(), inside.y());
    EXPECT_TRUE(opened);
    EXPECT_EQ(shownHeight, "100");
    EXPECT_EQ(List()->currentRow(), 1);
    EXPECT_EQ(form->Additions().State().PicDrag.PicDragMode, 0);
}

// ---- the same on the plan picture ----

// The plan picture takes pictures as the additions drawing does: its outline is drawn over the
// plan as drawn before its measurements, and the drop rewrites the statement and redraws it.
TEST_F(PicturesWindowTest, ADragOnThePlanMovesThePictureAndRedrawsIt)
{
    StartWith(PictureAt50);
    SizePlan();
    constexpr auto OnPlan = additions::PictureSurface::Plan;
    TImage &image = *form->TabBaseForm->Image;
    const QPoint inside = PixelIn(25, 30, OnPlan);
    form->Additions().ImageMouseDown(inside.x(), inside.y());
    form->Additions().ImageMouseDown(inside.x(), inside.y());
    EXPECT_EQ(form->Additions().State().PicDrag.PicDragMode, 2);
    const QPoint dropped = inside + Step(20, 0, OnPlan);
    form->Additions().ImageMouseMove(dropped.x(), dropped.y());
    EXPECT_EQ(Script(), PictureAt50);
    const QImage shown = image.Shown();
    EXPECT_EQ(shown.pixelColor(PixelIn(20, 0, OnPlan) + QPoint(1, -1)), QColor(255, 0, 0));
    EXPECT_NE(image.Picture.pixelColor(PixelIn(20, 0, OnPlan) + QPoint(1, -1)),
              QColor(255, 0, 0));
    // the additions drawing shows no outline of a drag on the plan
    EXPECT_EQ(form->TabForms->ImageForms->Shown(), form->TabForms->ImageForms->Picture);

    const QImage &drawing = form->TabForms->ImageForms->Picture;
    const QPoint beside = PixelIn(60, 50), besideOnPlan = PixelIn(60, 50, OnPlan);
    const QPoint leftBehind = PixelIn(5, 50, OnPlan);
    const QColor floor = drawing.pixelColor(beside);
    const QColor planFloor = image.Picture.pixelColor(besideOnPlan);
    EXPECT_NE(image.Picture.pixelColor(leftBehind), planFloor); // the plan shows the picture
    form->Additions().ImageMouseUp(dropped.x(), dropped.y());
    const outline::FormTokens moved = Picture();
    EXPECT_EQ(moved.id, 1);
    EXPECT_DOUBLE_EQ(moved.Value(0), 50);
    EXPECT_DOUBLE_EQ(moved.Value(1), 70);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(image.Shown(), image.Picture); // the outline goes with the drop
    // both pictures show it where it was dropped, and no longer where it was
    EXPECT_NE(image.Picture.pixelColor(besideOnPlan), planFloor);
    EXPECT_EQ(image.Picture.pixelColor(leftBehind), planFloor);
    EXPECT_NE(drawing.pixelColor(beside), floor);
}

TEST_F(PicturesWindowTest, APressOnThePlanWithTheRulerDownTakesNoPicture)
{
    StartWith(PictureAt50);
    SizePlan();
    form->Measuring().ToolLine3Click();
    ASSERT_TRUE(form->TabBaseForm->Ruler.Tool->isChecked());
    const QPoint inside = PixelIn(25, 30, additions::PictureSurface::Plan);
    form->Additions().ImageMouseDown(inside.x(), inside.y());
    EXPECT_FALSE(form->Additions().State().PicDrag.DragActive);
    EXPECT_EQ(List()->currentRow(), -1);
}

TEST_F(PicturesWindowTest, ADoubleClickOnThePlanOpensThePictureUnderTheMouse)
{
    StartWith(Room + "Form7(9,0,4,2,30.0000,40.0000);" +
              "Form8(16,2,4,0,50.0000,50.0000,0.0000,100.0000,0.5000,1);");
    SizePlan();
    int opened = 0;
    AnswerNext<TFormEditF>([&opened](TFormEditF &dialog) {
        ++opened;
        dialog.Button2->click();
    });
    const QPoint outside = PixelIn(60, 50, additions::PictureSurface::Plan);
    form->Additions().ImageDblClick(outside.x(), outside.y());
    EXPECT_EQ(opened, 0);
    const QPoint inside = PixelIn(25, 50, additions::PictureSurface::Plan);
    // the first click of the double-click is a press: it selects the picture
    form->Additions().ImageMouseDown(inside.x(), inside.y());
    form->Additions().ImageDblClick(inside.x(), inside.y());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(List()->currentRow(), 1);
    EXPECT_FALSE(form->Additions().State().PicDrag.DragActive);
}

// ---- the images window ----

class ImagesWindowTest : public PicturesWindowTest {
protected:
    catalogue::TFormDBImages &Images() { return form->Catalogue().FormDBImages(); }
    QString FileWith(const QByteArray &bytes, const char *name)
    {
        const QString path = m_files.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    int Count() const
    {
        return platform::QueryValue(form->Session().ADOConnection,
                                    "select count(*) from nvqimage")
            .toInt();
    }
    QByteArray Stored(int id) const
    {
        return platform::QueryValue(form->Session().ADOConnection,
                                    "select data from nvqimage where id_image = ?", {id})
            .toByteArray();
    }
    void Load(const QString &path, int filterIndex)
    {
        dialogs.paths.push_back(path);
        dialogs.filterIndexes.push_back(filterIndex);
        Images().Button1Click();
    }

    QTemporaryDir m_files;
};

TEST_F(ImagesWindowTest, ABmpIsKeptAsItCameAndAJpegAsTheBmpOfItsPixels)
{
    StartWith(Room);
    const QByteArray bmp = BmpOf(picturetest::PhotoLike(64, 48));
    Load(FileWith(bmp, "plan.bmp"), 0);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Images().CurrentImageId(), 2);
    EXPECT_EQ(Stored(2), bmp);

    const QByteArray jpeg = picturetest::EncodeJpeg(picturetest::PhotoLike(640, 480));
    Load(FileWith(jpeg, "photo.jpg"), 1);
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Images().CurrentImageId(), 3);
    const QByteArray kept = Stored(3);
    EXPECT_TRUE(kept.startsWith("BM"));
    const pictures::PictureResult back = pictures::DecodeBmp(kept);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back.image, *pictures::DecodeJpeg(jpeg).image);
    EXPECT_EQ(Images().DBGrid1->rowCount(), 3);
    EXPECT_FALSE(Images().DBImage1->pixmap().isNull());
    // the file dialog opens among the user's files, not in the program's folder
    ASSERT_FALSE(dialogs.folders.empty());
    EXPECT_FALSE(dialogs.folders.back().isEmpty());
    EXPECT_FALSE(dialogs.folders.back().startsWith(ProgramDir()));
}

struct RefusedFile {
    const char *name;
    QByteArray bytes;
    int filterIndex;
};

TEST_F(ImagesWindowTest, ABrokenOrForeignFileIsRefusedWithAMessageAndNothingStored)
{
    StartWith(Room);
    const QByteArray jpeg = picturetest::EncodeJpeg(picturetest::PhotoLike(320, 240));
    const RefusedFile refused[] = {{"truncated", jpeg.left(jpeg.size() / 2), 1},
                                   {"jpegAsBmp", jpeg, 0},
                                   {"text", "no picture", 1}};
    for (const RefusedFile &file : refused) {
        dialogs.shown.clear();
        Load(FileWith(file.bytes, file.name), file.filterIndex);
        EXPECT_EQ(Count(), 1) << file.name;
        ASSERT_EQ(dialogs.shown.size(), 1u) << file.name;
        EXPECT_TRUE(dialogs.LastText().endsWith(QLatin1String(file.name))) << file.name;
    }
    dialogs.shown.clear();
    Load(m_files.filePath("none.jpg"), 1);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(Count(), 1);
}

// Files whose headers claim far more pixels than their bytes hold: Qt and libjpeg filled the rest
// and took seconds and a gigabyte over each. A device or a pipe has no end to read.
TEST_F(ImagesWindowTest, APictureBombOrAFileWithoutEndIsRefusedWithAMessageAndNothingStored)
{
    StartWith(Room);
    const QString pipe = m_files.filePath("pipe.bmp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile arithmetic(PICTURE_BOMBS "/arith-4608x16385.jpg");
    ASSERT_TRUE(arithmetic.open(QIODevice::ReadOnly));
    const QByteArray bomb = arithmetic.readAll();
    // comments put in carry no pixels, however many bytes they take
    const QString padded = FileWith(picturetest::WithComments(bomb, 148 * 1024), "padded.jpg");
    // nor zeros inside its arithmetic-coded scan, which its decoder makes up anyway
    const qsizetype scanData = bomb.indexOf(QByteArray("\xFF\xDA", 2)) + 10;
    const QString zeros = FileWith(
        bomb.left(scanData) + QByteArray(148'000, '\0') + bomb.mid(scanData), "zeros.jpg");
    const struct {
        QString path;
        int filterIndex;
        pictures::PictureError error;
    } refused[] = {
        {PICTURE_BOMBS "/rle8-10000x10000.bmp", 0, pictures::PictureError::Damaged},
        {PICTURE_BOMBS "/core-18176x2305.bmp", 0, pictures::PictureError::Damaged},
        {PICTURE_BOMBS "/arith-4608x16385.jpg", 1, pictures::PictureError::Damaged},
        {padded, 1, pictures::PictureError::Damaged},
        {zeros, 1, pictures::PictureError::Damaged},
        {"/dev/zero", 0, pictures::PictureError::NotAFile},
        {pipe, 1, pictures::PictureError::NotAFile},
    };
    for (const auto &file : refused) {
        dialogs.shown.clear();
        Load(file.path, file.filterIndex);
        EXPECT_EQ(Count(), 1) << file.path.toStdString();
        EXPECT_EQ(dialogs.Texts(),
                  QStringList({pictures::PictureErrorText(file.error, 2) + file.path}));
    }
}

// A 100-megapixel photograph of 390 KB was decoded whole on the window's thread and kept as a
// 300 MB BMP. It is read behind the progress window and kept at the size the sheets print, or
// not at all when Cancel is pressed.
TEST_F(ImagesWindowTest, ALargePhotographIsKeptScaledOrNothingOnCancel)
{
    StartWith(Room);
    const QString path = m_files.filePath("huge.jpg");
    ASSERT_TRUE(picturetest::WriteHalvesJpeg(QFile::encodeName(path).constData(), 10000, 10000));
    TFormInfo *info = form->Session().FormInfo;
    const QString caption = info->windowTitle();
    // a fast machine reads it before the window would show: shown at once, for the Cancel
    catalogue::TFormDBImages::ProgressAfter = std::chrono::milliseconds(0);
    const auto restore =
        qScopeGuard([] { catalogue::TFormDBImages::ProgressAfter = std::chrono::milliseconds(200); });
    bool shown = false;
    QTimer::singleShot(0, info, [info, &shown] {
        shown = info->isVisible() && info->ButtonCancel->isVisible();
        info->ButtonCancel->click();
    });
    Load(path, 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(info->windowTitle(), caption);

    Load(path, 1);
    ASSERT_EQ(Count(), 2);
    const pictures::PictureResult kept = pictures::DecodeBmp(Stored(2));
    ASSERT_TRUE(kept) << kept.detail;
    EXPECT_EQ(kept.image->size(), QSize(2048, 2048));
    EXPECT_NEAR(qRed(kept.image->pixel(100, 100)), 40, 3);
    EXPECT_FALSE(Images().DBImage1->pixmap().isNull());
    EXPECT_FALSE(info->isVisible());
}

// A BMP whose rows run top down (a scanner's, ImageMagick's) is kept as it came and shown, also
// when read back from the table.
TEST_F(ImagesWindowTest, ABmpStoredTopDownIsKeptAndShown)
{
    StartWith(Room);
    const QByteArray topDown = picturetest::TopDownBmp(picturetest::PhotoLike(300, 200));
    platform::ExecStatement(form->Session().ADOConnection, "insert into nvqimage(data) values(?)",
                            {topDown}); // as an earlier start stored it
    Load(FileWith(topDown, "scan.bmp"), 0);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Stored(3), topDown);
    EXPECT_FALSE(Images().DBImage1->pixmap().isNull());
    Images().DBGrid1Click(1);
    ASSERT_EQ(Images().CurrentImageId(), 2);
    EXPECT_FALSE(Images().DBImage1->pixmap().isNull());
}

TEST_F(ImagesWindowTest, DeletingAsksAndTheNextPictureBecomesCurrent)
{
    StartWith(Room);
    Load(FileWith(BmpOf(picturetest::PhotoLike(10, 10)), "two.bmp"), 0);
    Load(FileWith(BmpOf(picturetest::PhotoLike(12, 10)), "three.bmp"), 0);
    Images().DBGrid1->setCurrentCell(1, 0);
    ASSERT_EQ(Images().CurrentImageId(), 2);
    dialogs.answers.push_back(false);
    Images().Button2Click();
    EXPECT_EQ(Count(), 3);
    dialogs.answers.push_back(true);
    Images().Button2Click();
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Images().CurrentImageId(), 3);
    for (int left = 2; left > 0; --left) {
        dialogs.answers.push_back(true);
        Images().Button2Click();
    }
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Images().CurrentImageId(), std::nullopt);
    dialogs.answers.push_back(true);
    Images().Button2Click(); // an empty table: nothing to delete, nothing added
    EXPECT_EQ(Count(), 0);
}

// The additions dialog's button shows the images window; OK there makes its picture the one of
// the addition, and OK in the dialog writes that picture's ratio and number.
TEST_F(ImagesWindowTest, TheAdditionsDialogTakesThePictureChosenInTheImagesWindow)
{
    StartWith(Room);
    Load(FileWith(BmpOf(picturetest::PhotoLike(300, 100)), "wide.bmp"), 0);
    Images().DBGrid1->setCurrentCell(0, 0); // the window shows picture 1 when it opens
    AnswerNext<TFormEditF>([](TFormEditF &dialog) {
        Named<QLineEdit>(&dialog, "EditF16_a")->setText("50");
        AnswerNext<catalogue::TFormDBImages>([](catalogue::TFormDBImages &images) {
            images.DBGrid1->setCurrentCell(1, 0);
            images.Button3->click();
        });
        dialog.Button5->click();
        EXPECT_FALSE(dialog.DBImage1->pixmap().isNull());
        dialog.Button1->click();
    });
    form->Additions().ToolButton77Click();
    EXPECT_EQ(Script(), Room + "Form1(16,2,4,0,0.0000,0.0000,0.0000,50.0000,3.0000,2);");
}

} // namespace
