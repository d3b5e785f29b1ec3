/*
 * Draws the contours of an SVG file into a picture, lists the outline's size and the corner total,
 * and scales the contours to a length typed for side AB. The constructor builds the widgets at
 * fixed pixel positions; a preview then runs ShowContours, the modal loop and, after OK,
 * ApplyRealSize, in that order. The caller's contours are changed in place on the way: they stay
 * shifted even when the user cancels, and are scaled only on acceptance. Labels claim cells of a
 * grid that lives for one drawing pass, so whatever is placed first wins.
 */
#include "orderfiles/tdlgsvgloag.h"

#include "orderfiles/svgscript.h"
#include "outline/cornername.h"
#include "platform/design.h"
#include "session/numformat.h"
#include "session/ordersession.h"
#include "texts/textapply.h"

#include <QCheckBox>
#include <QFrame>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <vector>

namespace {

constexpr int FiguresSlot = 154; // "Figures parameters:"
constexpr int WidthSlot = 155;   // "Width="
constexpr int HeightSlot = 156;  // "Height="
constexpr int AnglesSlot = 157;  // "Angles="
constexpr int DatasErrorSlot = 18;
constexpr int ImageMargin = 10;  // pixels left free around the outline

QFrame *Bevel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *frame = design::Named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(geometry);
    return frame;
}

// The size is left open here; the constructor calls adjustSize once the texts are in.
QLabel *PlacedLabel(QWidget *parent, const char *name, int left, int top)
{
    QLabel *label = design::Label(parent, name);
    label->move(left, top);
    return label;
}

// A label whose top left corner stands at the point, on the white background.
void Label(QPainter &painter, QPoint at, const QString &text)
{
    // The 1 x 1 rectangle only fixes the corner: with TextDontClip the text runs on beyond it.
    painter.drawText(QRect(at, QSize(1, 1)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                     text);
}

// The places of the labels drawn so far, in cells of a few pixels: a label goes where it meets
// none of them, and a crowd of points keeps the labels that can be read. Two labels for each of
// 20,000,000 points held the window for minutes.
class LabelPlaces {
public:
    // The extra column and row hold the partial cells at the right and bottom edges: a width of
    // 495 gives 495 / 4 + 1 = 124 columns, and the last pixel, 494, falls in column 123.
    explicit LabelPlaces(QSize picture)
        : m_columns(picture.width() / Cell + 1), m_rows(picture.height() / Cell + 1),
          m_taken(static_cast<std::size_t>(m_columns * m_rows), false)
    {
    }
    // Whether the cell of a point on the picture is free, the cheap test before measuring.
    bool Free(QPoint at) const
    {
        // Inside has to be tested first, or a point off the picture would index outside m_taken.
        return Inside(at) && !m_taken[Index(at.x() / Cell, at.y() / Cell)];
    }
    // Takes the cells of the rectangle when they lie on the picture and are all free.
    bool Take(const QRect &rect)
    {
        // Two opposite corners are enough for an upright rectangle. A label that would stick out
        // of the picture is dropped whole, not cut.
        if (!Inside(rect.topLeft()) || !Inside(rect.bottomRight()))
            return false;
        const int left = rect.left() / Cell, right = rect.right() / Cell;
        const int top = rect.top() / Cell, bottom = rect.bottom() / Cell;
        // All cells are checked before the first is marked, so a refused label leaves nothing
        // taken behind it.
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (m_taken[Index(x, y)])
                    return false;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                m_taken[Index(x, y)] = true;
        return true;
    }

private:
    static constexpr int Cell = 4; // pixels
    bool Inside(QPoint at) const
    {
        // The sign tests are needed because integer division rounds toward zero: -3 / 4 is 0 and
        // would pass for column 0.
        return at.x() >= 0 && at.y() >= 0 && at.x() / Cell < m_columns && at.y() / Cell < m_rows;
    }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * m_columns + x); }
    int m_columns;
    int m_rows;
    std::vector<bool> m_taken;
};

// A label whose top left corner stands at the point, where it finds its place free.
void PlaceLabel(QPainter &painter, LabelPlaces &places, QPoint at, const QString &text)
{
    if (!places.Free(at))
        return;
    const QFontMetrics metrics = painter.fontMetrics();
    // boundingRect measures from the baseline, so the text lies mostly above y = 0; moving it down
    // by the ascent gives the area that is covered when the point is the top left corner.
    const QRect rect = metrics.boundingRect(text).translated(at + QPoint(0, metrics.ascent()));
    if (places.Take(rect))
        Label(painter, at, text);
}

// A file coordinate on the picture, as the preview places it.
int Pixel(double value, double scale)
{
    // Clamped while still a double, because casting a value beyond the range of int is undefined.
    // With a scale of 2 the coordinate 30.4 becomes 70.8 and lands on pixel 70.
    const double pixel = std::trunc(value * scale + ImageMargin);
    return static_cast<int>(std::clamp(pixel, -1e6, 1e6)); // far points only leave the picture
}

} // namespace

// The session is kept by reference and used again on later clicks and previews, so it must outlive
// the dialog.
TDlgSvgLoag::TDlgSvgLoag(const session::OrderSession &session, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("DlgSvgLoag"));
    setFixedSize(697, 552);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    Bevel1 = Bevel(this, "Bevel1", QRect(3, 8, 521, 498));
    Bevel2 = Bevel(this, "Bevel2", QRect(533, 8, 157, 498));
    Image = design::Named(new TImage(this), "Image");
    Image->move(11, 20);
    Image->SetSizes(495, 473, 495, 473);
    Memo1 = design::Named(new QPlainTextEdit(this), "Memo1");
    Memo1->setGeometry(540, 24, 142, 313);
    Memo1->setReadOnly(true);
    QFont memoFont(QStringLiteral("Tahoma"));
    memoFont.setPixelSize(13);
    Memo1->setFont(memoFont);
    Label1 = PlacedLabel(this, "Label1", 562, 352);
    Label3 = PlacedLabel(this, "Label3", 549, 373);
    Label2 = PlacedLabel(this, "Label2", 549, 401);
    Edit1 = design::Named(new QLineEdit(this), "Edit1");
    Edit1->setGeometry(574, 398, 99, Edit1->sizeHint().height());
    Button1 = design::Button(this, "Button1");
    Button1->setGeometry(399, 515, 151, 27);
    Button1->setDefault(true);
    Button2 = design::Button(this, "Button2");
    Button2->setGeometry(147, 515, 151, 27);
    CheckBox1 = design::Named(new QCheckBox(this), "CheckBox1");
    CheckBox1->setGeometry(540, 430, 146, 17);
    CheckBox1->hide();
    Label4 = PlacedLabel(this, "Label4", 557, 448);
    Label4->hide();
    // An unusable length keeps the dialog open, so this button lets exec return Accepted only with
    // a text that ApplyRealSize can take. As the default button it also answers Enter.
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (orderfiles::TypedLengthUsable(Edit1->text().toStdString())) {
            accept();
            return;
        }
        m_session.Dialogs().Message(m_session.MsgText[DatasErrorSlot]); // the length to correct
        Edit1->setFocus();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    const QString table = QStringLiteral("svgload");
    texts::ApplyDesignTexts(this, texts::EmbeddedTable(table));
    m_session.ApplyDialogTexts(this, table);
    // Only now, since the width of a label follows from the text it was just given.
    for (QLabel *label : {Label1, Label2, Label3, Label4})
        label->adjustSize();
}

void TDlgSvgLoag::ShowContours(orderfiles::SvgContours &contours)
{
    using orderfiles::SvgContour;
    // The first contour is the outline, and it alone sets the shift and the scale. Without
    // contours the memo reports the default width and height of 1 and 0 corners, and the picture
    // is left as it was.
    const orderfiles::SvgExtents extents =
        contours.empty() ? orderfiles::SvgExtents{} : orderfiles::ContourExtents(contours.front());
    std::size_t cornerTotal = 0;
    if (!contours.empty()) {
        orderfiles::ShiftSvgContours(contours, extents.minX, extents.minY);
        // The longer extent is fitted to the picture's height less both margins: at 473 pixels, an
        // outline 200 wide and 100 high gets 453 / 200 = 2.265 pixels per unit.
        const double scale = (Image->Picture.height() - 2 * ImageMargin) /
                             (extents.width > extents.height ? extents.width : extents.height);
        QPainter painter(&Image->Picture);
        painter.fillRect(Image->Picture.rect(), Qt::white);
        painter.setPen(QColor(0, 0, 255));
        painter.setBrush(Qt::white);
        painter.setBackground(Qt::white);
        // Opaque mode fills the ground behind each label with white, so the text stays readable
        // where it crosses a line.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setFont(QFont(QStringLiteral("Arial"), 7));
        LabelPlaces places(Image->Picture.size());
        // Runs on across the contours: after an outline of 4 corners the next contour starts with
        // the name for number 4.
        int corner = 0;
        for (const SvgContour &contour : contours) {
            QPolygon polygon;
            for (const orderfiles::SvgPoint &point : contour)
                polygon << QPoint(Pixel(point.x, scale), Pixel(point.y, scale));
            // drawPolygon closes the figure itself and fills it with the white brush, so a later
            // contour covers what it overlaps.
            painter.drawPolygon(polygon);
        }
        // the labels over every line: a later contour's line crossed the earlier ones' labels
        for (const SvgContour &contour : contours) {
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const orderfiles::SvgPoint &a = contour[i];
                // The remainder joins the last point to the first: of 4 points, number 3 is paired
                // with number 0.
                const orderfiles::SvgPoint &b = contour[(i + 1) % contour.size()];
                const double length = std::hypot(a.x - b.x, a.y - b.y);
                // The length is placed before the corner name and wins where a short side leaves
                // room for one label.
                PlaceLabel(painter, places,
                           QPoint(Pixel(0.5 * a.x + 0.5 * b.x, scale),
                                  Pixel(0.5 * a.y + 0.5 * b.y, scale)),
                           session::FloatToFixedQ(length, 2));
                // corner++ runs even when the label finds no place, so a dropped name does not
                // shift the names after it.
                PlaceLabel(painter, places, QPoint(Pixel(a.x, scale), Pixel(a.y, scale)),
                           QString::fromStdString(outline::CornerName(corner++)));
            }
            cornerTotal += contour.size();
        }
        Image->update();
    }
    const auto slot = [this](int index) {
        return m_session.MsgText[static_cast<std::size_t>(index)];
    };
    // Width and height are in file units, before any scaling; the shift above did not change them.
    Memo1->setPlainText(slot(FiguresSlot) + QLatin1Char('\n') + slot(WidthSlot) +
                        session::FloatToFixedQ(extents.width, 2) + QLatin1Char('\n') +
                        slot(HeightSlot) + session::FloatToFixedQ(extents.height, 2) +
                        QLatin1Char('\n') + slot(AnglesSlot) + QString::number(cornerTotal));
}

void TDlgSvgLoag::ApplyRealSize(orderfiles::SvgContours &contours) const
{
    const std::string typed = Edit1->text().toStdString();
    // The factor is worked out from points 0 and 1 before they are scaled: a side AB of 50 with
    // 125 typed gives 2.5 for every contour.
    orderfiles::ScaleSvgContours(contours, orderfiles::RealSizeFactor(contours, typed));
}

bool TDlgSvgLoag::PreviewSvgContours(orderfiles::SvgContours &contours)
{
    ShowContours(contours);
    if (exec() != QDialog::Accepted)
        return false;
    ApplyRealSize(contours);
    return true;
}
