// The contour editor through the real main window: opened on the order's built plan, edited
// with its list, its tools and the mouse, saved, and the order built again from the saved script.
#include "windowfixture.h"

#include "../pictures/jpegsample.h"
#include "contours/contourscontroller.h"
#include "contours/tformfdesign.h"
#include "contours/tformnewdot.h"
#include "plan/plancontroller.h"
#include "platform/dataset.h"
#include "platform/timage.h"

#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// A 300 x 400 room measured all round and on a diagonal.
const QString Room = "Last=4;0_1=300.0000;1_2=400.0000;2_3=300.0000;0_3=400.0000;0_2=500.0000;";

bool Inside(const std::vector<plan::PlanPoint> &polygon, plan::PlanPoint p)
{
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const plan::PlanPoint &a = polygon[i], &b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

class ContoursWindowTest : public WindowFixture {
protected:
    void StartWithRoom()
    {
        StartWithOrder(Room, 7);
        ASSERT_TRUE(form->Plan().State().FigureReady);
    }
    // Runs the editor, `work` inside it; closes it afterwards unless work did.
    void InEditor(const std::function<void(TFormFDesign &)> &work)
    {
        bool shown = false;
        AnswerNext<TFormFDesign>([&](TFormFDesign &editor) {
            shown = true;
            work(editor);
            if (editor.isVisible())
                editor.ToolButton12Click();
        });
        form->Contours().ToolButton64Click();
        EXPECT_TRUE(shown);
    }
    static void Click(TFormFDesign &editor, plan::PlanPoint at)
    {
        const QPoint pixel = contours::ToPixel(at, editor.DrawScale(),
                                               editor.ImageForms->Picture.height());
        editor.ImageFormsMouseMove(pixel.x(), pixel.y());
        editor.ImageFormsMouseDown(pixel.x(), pixel.y());
        editor.ImageFormsMouseUp(pixel.x(), pixel.y());
    }
    // Every contour deleted, then contour 0 and a square hole drawn point by point.
    static void DrawRoomWithHole(TFormFDesign &editor, bool clockwise)
    {
        std::vector<plan::PlanPoint> room{{0, 0}, {0, 300}, {400, 300}, {400, 0}};
        if (!clockwise)
            std::reverse(room.begin() + 1, room.end());
        editor.ToolContClick();
        for (const plan::PlanPoint &point : room)
            Click(editor, point);
        editor.ToolContClick();
        editor.ToolContClick();
        for (const plan::PlanPoint &point :
             std::vector<plan::PlanPoint>{{100, 50}, {100, 100}, {150, 100}, {150, 50}})
            Click(editor, point);
        editor.ToolContClick();
    }
};

TEST_F(ContoursWindowTest, OpensOnTheBuiltPlanAndListsItsPoints)
{
    StartWithRoom();
    InEditor([](TFormFDesign &editor) {
        ASSERT_EQ(editor.Model().size(), 1u);
        EXPECT_EQ(editor.Model()[0].size(), 4u);
        const QStringList lines = editor.ListedPoints();
        ASSERT_EQ(lines.size(), 4);
        EXPECT_TRUE(lines[0].startsWith("A: x="));
        EXPECT_EQ(editor.History().StepIndex, 0);
        EXPECT_FALSE(editor.ToolUndo->isEnabled());
    });
    EXPECT_TRUE(dialogs.shown.empty()); // nothing edited: no question on closing
}

struct Orientation {
    const char *name;
    bool clockwise;
};
class SavedHole : public ContoursWindowTest, public testing::WithParamInterface<Orientation> {};

// The script replaces the order's, DKoord goes in the same write, and the plan built again
// from it holds the hole inside the outline whichever way round the outline was drawn.
TEST_P(SavedHole, LandsInsideTheRebuiltOutline)
{
    StartWithRoom();
    platform::ExecStatement(form->Session().ADOConnection, "update zakaz set DKoord = 'old'");
    dialogs.answers = {true, true, true}; // delete all, then the save's question
    InEditor([&](TFormFDesign &editor) {
        editor.ToolButton9Click();
        DrawRoomWithHole(editor, GetParam().clockwise);
        ASSERT_EQ(editor.Model().size(), 2u);
        editor.ToolButton5Click();
        EXPECT_EQ(editor.History().StepIndex, 0);
    });
    EXPECT_TRUE(RowValue("BForm").toString().startsWith("Last=4;0_1="));
    EXPECT_EQ(RowValue("steps").toInt(), 31);
    EXPECT_NE(RowValue("DKoord").toString(), "old"); // cleared, then the rebuild's own
    const plan::ContourSet &built = form->Plan().State().Contours;
    ASSERT_EQ(built.size(), 2u);
    ASSERT_EQ(built[1].size(), 4u);
    for (const plan::PlanPoint &corner : built[1]) {
        // a corner of the hole nudged towards its middle, so that it is strictly inside
        plan::PlanPoint middle{0, 0};
        for (const plan::PlanPoint &p : built[1])
            middle = {middle.x + p.x / 4, middle.y + p.y / 4};
        EXPECT_TRUE(Inside(built[0], {corner.x + (middle.x - corner.x) * 0.01,
                                      corner.y + (middle.y - corner.y) * 0.01}));
    }
}

INSTANTIATE_TEST_SUITE_P(Contours, SavedHole,
                         testing::Values(Orientation{"clockwise", true},
                                         Orientation{"counterClockwise", false}),
                         [](const auto &row) { return std::string(row.param.name); });

// Coordinates typed for a point, a rescale by AB, undo and redo: the list always shows the model.
TEST_F(ContoursWindowTest, EditsAreUndoneAndRedoneInTheirOrderAndTheListFollows)
{
    StartWithRoom();
    dialogs.inputs = {"600"};
    dialogs.answers = {false}; // no save on closing
    InEditor([](TFormFDesign &editor) {
        const std::string opening = editor.ContourText();
        editor.ListBoxDot->setCurrentRow(2);
        editor.EditX->setText("500");
        editor.EditY->setText("350.5");
        editor.BitBtn4Click();
        EXPECT_TRUE(editor.ListedPoints()[2].endsWith("x=500.00, y=350.50"));
        const std::string typed = editor.ContourText();
        const double ab = *contours::SideAB(editor.Model());
        editor.ToolButton1Click(); // AB becomes 600
        EXPECT_NEAR(*contours::SideAB(editor.Model()), 600, 1e-9);
        EXPECT_NEAR(ab, 300, 1e-9);
        editor.ToolUndoClick();
        EXPECT_EQ(editor.ContourText(), typed);
        EXPECT_TRUE(editor.ListedPoints()[2].endsWith("x=500.00, y=350.50"));
        editor.ToolUndoClick();
        EXPECT_EQ(editor.ContourText(), opening);
        EXPECT_FALSE(editor.ListedPoints()[2].endsWith("x=500.00, y=350.50"));
        editor.ToolRedoClick();
        // an edit after the undo: the rescale stays in the history, after the typed point
        editor.ListBoxDot->setCurrentRow(0);
        editor.BitBtn6Click();
        EXPECT_EQ(editor.ListedPoints().size(), 3);
        const std::string deleted = editor.ContourText();
        EXPECT_TRUE(editor.ToolRedo->isEnabled());
        editor.ToolUndoClick();
        EXPECT_EQ(editor.ContourText(), typed);
        editor.ToolRedoClick();
        EXPECT_NEAR(*contours::SideAB(editor.Model()), 600, 1e-9);
        editor.ToolRedoClick();
        EXPECT_EQ(editor.ContourText(), deleted);
        EXPECT_EQ(editor.Model()[0].size(), 3u);
        EXPECT_FALSE(editor.ToolRedo->isEnabled());
    });
    EXPECT_EQ(RowValue("BForm").toString(), Room); // closed with No: nothing written
}

// A point, the length of AB or the grid's width typed as no number ("3O", "1e5O", 1e300) shows
// the data error and leaves the drawing and its history as they were.
TEST_F(ContoursWindowTest, ANumberTypedAsNoNumberChangesNothing)
{
    StartWithRoom();
    dialogs.answers = {false}; // no save on closing
    const QString datasError = form->Session().MsgText[18];
    InEditor([&](TFormFDesign &editor) {
        const std::string opening = editor.ContourText();
        const double scale = editor.DrawScale();
        editor.ListBoxDot->setCurrentRow(2);
        for (const auto &[x, y] : {std::pair{"5OO", "100"}, {"100", "1e5O"}, {"1e300", "0"},
                                   {"nan", "0"}}) {
            dialogs.shown.clear();
            editor.EditX->setText(x);
            editor.EditY->setText(y);
            editor.BitBtn4Click();
            EXPECT_EQ(dialogs.Texts(), QStringList({datasError})) << x << " " << y;
        }
        for (const char *typed : {"6OO", "600cm", "1e300", "-600", "0"}) {
            dialogs.shown.clear();
            dialogs.inputs = {typed, typed};
            editor.ToolButton1Click();
            editor.ToolButton10Click();
            EXPECT_EQ(dialogs.Texts().count(datasError), 2) << typed; // beside the two prompts
        }
        EXPECT_EQ(editor.ContourText(), opening);
        EXPECT_EQ(editor.History().StepIndex, 0);
        EXPECT_EQ(editor.DrawScale(), scale);
        dialogs.shown.clear();
        dialogs.inputs = {"600,0"}; // a decimal comma is a number
        editor.ToolButton1Click();
        EXPECT_NEAR(*contours::SideAB(editor.Model()), 600, 1e-9);
        EXPECT_FALSE(dialogs.Texts().contains(datasError));
    });
    EXPECT_EQ(RowValue("BForm").toString(), Room);
}

TEST_F(ContoursWindowTest, APictureIsLaidUnderTheDrawingOrSaysWhyNot)
{
    StartWithRoom();
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.jpg");
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(picturetest::EncodeJpeg(picturetest::PhotoLike(1600, 1200)));
    file.close();
    dialogs.paths = {dir.filePath("none.jpg"), photo};
    dialogs.filterIndexes = {1, 1};
    InEditor([](TFormFDesign &editor) {
        editor.ToolImgClick();
        EXPECT_FALSE(editor.ToolImg->isChecked());
        editor.ToolImgClick();
        EXPECT_TRUE(editor.ToolImg->isChecked());
        // the house of the photograph shows through the hatch of the outline's fill; the sun
        // may not: the photograph fitted to a tall box is cut at its right, and how tall the box
        // is depends on whether the progress window let the editor lay itself out first
        const QImage &drawn = editor.ImageForms->Picture;
        int house = 0;
        for (int y = 0; y < drawn.height(); y += 2)
            for (int x = 0; x < drawn.width(); x += 2) {
                const QColor c = drawn.pixelColor(x, y);
                if (std::abs(c.red() - 150) < 12 && std::abs(c.green() - 40) < 12
                    && std::abs(c.blue() - 30) < 12)
                    ++house;
            }
        EXPECT_GT(house, 1000);
        editor.ToolImgClick();
        EXPECT_FALSE(editor.ToolImg->isChecked());
    });
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.LastText().endsWith("none.jpg"));
}

// A drag moves a point where the mouse last was, as one edit however many moves it had; a new
// point goes where the dialog says, before the point of the number chosen.
TEST_F(ContoursWindowTest, TheMouseMovesAPointAndTheDialogPlacesANewOne)
{
    StartWithRoom();
    dialogs.answers = {false};
    InEditor([](TFormFDesign &editor) {
        const int height = editor.ImageForms->Picture.height();
        const plan::PlanPoint b = editor.Model()[0][1];
        const QPoint at = contours::ToPixel(b, editor.DrawScale(), height);
        editor.ImageFormsMouseMove(at.x(), at.y());
        editor.ImageFormsMouseDown(at.x(), at.y());
        editor.ImageFormsMouseMove(at.x() + 10, at.y());
        editor.ImageFormsMouseMove(at.x() + 20, at.y() - 10);
        editor.ImageFormsMouseUp(at.x() + 25, at.y() - 10); // the release itself is not read
        EXPECT_EQ(editor.History().StepIndex, 1);
        const plan::PlanPoint moved = editor.Model()[0][1];
        EXPECT_NEAR(moved.x, contours::ToModel(at + QPoint(20, -10), editor.DrawScale(), height).x,
                    1e-9);
        EXPECT_TRUE(editor.ListedPoints()[1].startsWith("B: x="));

        editor.ToolNewDotClick();
        AnswerNext<TFormNewDot>([](TFormNewDot &dialog) {
            EXPECT_EQ(dialog.ComboBox1->count(), 2); // contour 1, then a new contour
            EXPECT_EQ(dialog.Edit2->text(), "E");
            dialog.UpDown1->setValue(2); // before C
            EXPECT_EQ(dialog.Edit2->text(), "C");
            dialog.Button1->click();
        });
        const QPoint free = contours::ToPixel({150, 150}, editor.DrawScale(), height);
        editor.ImageFormsMouseMove(free.x(), free.y());
        editor.ImageFormsMouseUp(free.x(), free.y());
        ASSERT_EQ(editor.Model()[0].size(), 5u);
        EXPECT_NEAR(editor.Model()[0][2].x, 150, 1);
        EXPECT_EQ(editor.ListedPoints().size(), 5);
    });
}

} // namespace
