#include "orderfiles/svgreader.h"
#include "orderfiles/tdlgsvgloag.h"
#include "platform/fakedialogs.h"
#include "platform/timage.h"
#include "session/ordersession.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class SvgLoadDialog : public testing::Test {
protected:
    SvgLoadDialog()
    {
        session.LangIndex = 1;
        const char *texts[] = {"Figures parameters:", "Width=", "Height=", "Angles="};
        for (int i = 0; i < 4; ++i)
            session.MsgText[154 + static_cast<std::size_t>(i)] = texts[i];
    }
    platform::FakeDialogs dialogs;
    session::OrderSession session{dialogs};
};

// The rectangle (20,10) to (320,210) and a square inside it.
orderfiles::SvgContours RectangleWithSquare()
{
    return orderfiles::ReadSvgContours(
        "<svg><rect x='20' y='10' width='300' height='200'/>"
        "<polygon points='120,60 170,60 170,110 120,110'/></svg>");
}

TEST_F(SvgLoadDialog, PreviewShowsTheFigureAndItsParameters)
{
    TDlgSvgLoag dialog(session, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Draft loading");
    EXPECT_EQ(dialog.Label2->text(), "AB="); // the corners' Latin letters, not Cyrillic ones
    EXPECT_FALSE(dialog.CheckBox1->isVisibleTo(&dialog));
    orderfiles::SvgContours contours = RectangleWithSquare();
    dialog.ShowContours(contours);
    EXPECT_EQ(dialog.Memo1->toPlainText(),
              "Figures parameters:\nWidth=300.00\nHeight=200.00\nAngles=8");
    // shifted to the outline's corner; scale 453 / 300 = 1.51 pixels per unit
    EXPECT_EQ(contours[1][0], (orderfiles::SvgPoint{100, 50}));
    const QImage &picture = dialog.Image->Picture;
    // the labels cover the corners: the sides are looked at between them
    EXPECT_EQ(picture.pixelColor(100, 10), QColor(0, 0, 255));  // the rectangle's top
    EXPECT_EQ(picture.pixelColor(463, 150), QColor(0, 0, 255)); // its right side
    EXPECT_EQ(picture.pixelColor(236, 95), QColor(0, 0, 255));  // the square's right side
    EXPECT_EQ(picture.pixelColor(480, 300), QColor(Qt::white)); // outside the drawing
}

TEST_F(SvgLoadDialog, TypedLengthOfABScalesEveryContour)
{
    TDlgSvgLoag dialog(session, nullptr);
    orderfiles::SvgContours contours = RectangleWithSquare();
    AnswerNext<TDlgSvgLoag>([](TDlgSvgLoag &shown) {
        shown.Edit1->setText("100");
        shown.Button1->click();
    });
    ASSERT_TRUE(dialog.PreviewSvgContours(contours));
    // AB runs from (0,200) to (0,0) after the shift: 200 units typed as 100
    EXPECT_EQ(contours[0][0], (orderfiles::SvgPoint{0, 100}));
    EXPECT_EQ(contours[1][2], (orderfiles::SvgPoint{75, 50}));

    // the length stays for the next import; cancel leaves the contours unscaled
    orderfiles::SvgContours again = RectangleWithSquare();
    AnswerNext<TDlgSvgLoag>([](TDlgSvgLoag &shown) {
        EXPECT_EQ(shown.Edit1->text(), "100");
        shown.Button2->click();
    });
    EXPECT_FALSE(dialog.PreviewSvgContours(again));
    EXPECT_EQ(again[0][0], (orderfiles::SvgPoint{0, 200}));
}

// "1OO" typed for 100 scaled the drawing by 1: a text that is no length keeps the dialog open
// with the data error, and the corrected length is taken.
TEST_F(SvgLoadDialog, ALengthThatIsNoNumberIsRefusedAndTheDialogStays)
{
    session.MsgText[18] = QStringLiteral("Datas error");
    TDlgSvgLoag dialog(session, nullptr);
    orderfiles::SvgContours contours = RectangleWithSquare();
    AnswerNext<TDlgSvgLoag>([this](TDlgSvgLoag &shown) {
        for (const char *typed : {"1OO", "100cm", "-100", "1e300"}) {
            dialogs.shown.clear();
            shown.Edit1->setText(typed);
            shown.Button1->click();
            EXPECT_TRUE(shown.isVisible()) << typed;
            EXPECT_EQ(dialogs.Texts(), QStringList({"Datas error"})) << typed;
        }
        shown.Edit1->setText("100,0");
        shown.Button1->click();
    });
    ASSERT_TRUE(dialog.PreviewSvgContours(contours));
    EXPECT_EQ(contours[0][0], (orderfiles::SvgPoint{0, 100}));
}

} // namespace
