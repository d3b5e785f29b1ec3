/*
 * The window in which contours are drawn, edited by mouse, list or dialog, and saved as a script.
 * An edit changes m_model and then calls Record, which puts the text before and after into the
 * history and redraws; RefillList brings the point list in line. Undo and redo go the other way
 * and parse the model from a stored text. Redraw paints the lasting drawing into the image, while
 * PaintOverlay adds the pick frame and the rubber band on top. m_scale from the last fit links
 * pixels and cm, so a fit must come before drawing or reading the mouse.
 */
#include "contours/tformfdesign.h"

#include "contours/tformnewdot.h"
#include "outline/cornername.h"
#include "pictures/picturefile.h"
#include "platform/backgroundwork.h"
#include "platform/dialogs.h"
#include "platform/timage.h"
#include "session/numformat.h"
#include "texts/texttable.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

constexpr int InformationSlot = 52, DeleteSlot = 85, SaveChangesSlot = 158;
constexpr int ContourSlot = 173, NewContourSlot = 174, SelectDotSlot = 175, QuerySlot = 176;
constexpr int SideABSlot = 177, InputNewSlot = 178, RestructSlot = 179, NotDefinedSlot = 180;
constexpr int SelectDot2Slot = 181, GridWidthSlot = 182, GridInputNewSlot = 183;
constexpr int DatasErrorSlot = 18;
const QColor ButtonFace(240, 240, 240);
const QColor Blue(0, 0, 255);
// ToolImgClick takes filter index 0 as BMP and any other as JPEG, so the order of the two entries
// matters.
const QString PictureFilter = QStringLiteral("Picture BMP (*.bmp);;Picture JPG (*.jpg)");

// The one way from model to image pixels here, shared by Redraw and PaintOverlay so that the frame
// sits exactly on the drawn point.
QPoint Pixel(plan::PlanPoint point, double scale, int height)
{
    return contours::ToPixel(point, scale, height);
}

// The picture fitted to the drawing once: the drawing's width for a picture wider than 4:3,
// else its height; a smaller picture sits in the middle at its own size.
QImage FitPicture(const QImage &picture, int width, int height)
{
    const int pw = picture.width(), ph = picture.height();
    // Height over width, with 1 for a picture without width so that nothing is divided by 0. In a
    // drawing of 800 x 600, a 1600 x 900 picture is wider than 4:3 and gets 800 x 450; a 900 x
    // 1200 one gets 450 x 600.
    const double ratio = pw > 0 ? static_cast<double>(ph) / pw : 1.0;
    QSize size = pw > (ph * 4) / 3 ? QSize(width, static_cast<int>(width * ratio))
                                   : QSize(static_cast<int>(height / ratio), height);
    // Truncation can leave a side at 0, and QPainter cannot paint on an image without size.
    size = size.expandedTo({1, 1});
    QImage fitted(size, QImage::Format_RGB32);
    fitted.fill(ButtonFace);
    QPainter painter(&fitted);
    // Compared with the fitted size, not with the drawing. As both sizes share one ratio, the last
    // branch is left for a picture that already has about the fitted size.
    if (pw > size.width())
        painter.drawImage(fitted.rect(), picture.scaled(size, Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation));
    else if (ph < size.height())
        painter.drawImage(QPoint(size.width() / 2 - pw / 2, size.height() / 2 - ph / 2), picture);
    else
        painter.drawImage(QPoint(size.width() / 2 - pw / 2, 0), picture);
    return fitted;
}

} // namespace

// The initialisers read m_inputs and then m_model, so the class must declare m_inputs, m_model and
// m_text in that order.
TFormFDesign::TFormFDesign(Inputs inputs, platform::Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_inputs(std::move(inputs)), m_dialogs(dialogs),
      m_model(m_inputs.contours), m_text(contours::BuildContourText(m_model))
{
    setObjectName(QStringLiteral("FormFDesign"));
    Build();
    if (m_inputs.applyTexts)
        m_inputs.applyTexts(this);
    // Connected only after the widgets are filled and their texts set, so that neither runs a
    // handler; adding the zoom entries, for example, already changes the combo box's current text.
    Connect();
    ShowModes();
    DrawAll();
}

void TFormFDesign::Build()
{
    const auto named = [](auto *object, const char *name) {
        object->setObjectName(QLatin1String(name));
        return object;
    };
    ToolBar1 = named(new QToolBar(this), "ToolBar1");
    ToolBar1->setIconSize({24, 24});
    // Appends to the toolbar, so the order of these calls is the order of the buttons.
    const auto tool = [&](const char *name, QStyle::StandardPixmap icon, bool checkable = false) {
        QAction *action = named(ToolBar1->addAction(style()->standardIcon(icon), QString()), name);
        action->setCheckable(checkable);
        return action;
    };
    TooledDot = tool("TooledDot", QStyle::SP_ArrowUp, true);
    ToolCont = tool("ToolCont", QStyle::SP_FileDialogNewFolder, true);
    ToolNewDot = tool("ToolNewDot", QStyle::SP_DialogYesButton, true);
    ToolButton13 = tool("ToolButton13", QStyle::SP_ArrowRight);
    ToolButton13->setVisible(false); // the point on a line: never shown
    ToolBar1->addSeparator();
    ToolImg = tool("ToolImg", QStyle::SP_DirOpenIcon, true);
    ToolBar1->addSeparator();
    ToolButton1 = tool("ToolButton1", QStyle::SP_TitleBarMaxButton);
    ToolButton10 = tool("ToolButton10", QStyle::SP_FileDialogListView);
    ToolButton15 = tool("ToolButton15", QStyle::SP_FileDialogDetailedView);
    ToolBar1->addSeparator();
    ToolButton9 = tool("ToolButton9", QStyle::SP_TrashIcon);
    ToolBar1->addSeparator();
    ToolButton5 = tool("ToolButton5", QStyle::SP_DialogSaveButton);
    ToolBar1->addSeparator();
    ToolUndo = tool("ToolUndo", QStyle::SP_ArrowBack);
    ToolRedo = tool("ToolRedo", QStyle::SP_ArrowForward);
    ToolUndo->setEnabled(false);
    ToolRedo->setEnabled(false);
    ToolBar1->addSeparator();
    ToolNet = tool("ToolNet", QStyle::SP_FileDialogContentsView, true);
    ToolBar1->addSeparator();
    ToolLine2 = tool("ToolLine2", QStyle::SP_ArrowDown);
    ToolLine2->setVisible(false); // the ruler: never shown
    Panel1 = named(new QWidget(ToolBar1), "Panel1");
    ComboBoxMash = named(new QComboBox(Panel1), "ComboBoxMash");
    ComboBoxMash->addItems({"100%", "150%", "200%", "400%"});
    (new QHBoxLayout(Panel1))->addWidget(ComboBoxMash);
    // In a toolbar the action returned by addWidget decides whether the widget shows; hiding the
    // panel itself would not do.
    ToolBar1->addWidget(Panel1)->setVisible(false); // the zoom's panel is hidden
    ToolBar1->addSeparator();
    ToolButton12 = tool("ToolButton12", QStyle::SP_DialogCloseButton);

    auto *left = new QWidget(this);
    left->setFixedWidth(220);
    auto *column = new QVBoxLayout(left);
    Label1 = named(new QLabel(left), "Label1");
    ListBoxDot = named(new QListWidget(left), "ListBoxDot");
    Label6 = named(new QLabel(left), "Label6");
    EditX = named(new QLineEdit(left), "EditX");
    Label7 = named(new QLabel(left), "Label7");
    EditY = named(new QLineEdit(left), "EditY");
    BitBtn4 = named(new QPushButton(left), "BitBtn4");
    BitBtn6 = named(new QPushButton(left), "BitBtn6");
    BitBtn5 = named(new QPushButton(left), "BitBtn5");
    BitBtn5->setVisible(false);
    PanelLine2 = named(new QWidget(left), "PanelLine2");
    auto *ruler = new QVBoxLayout(PanelLine2);
    ruler->addWidget(named(new QLabel(PanelLine2), "Label182"));
    ruler->addWidget(named(new QPushButton(PanelLine2), "Button5"));
    PanelLine2->setVisible(false); // the ruler's panel: never shown
    column->addWidget(Label1);
    column->addWidget(ListBoxDot, 1);
    auto *coordinates = new QHBoxLayout;
    coordinates->addWidget(Label6);
    coordinates->addWidget(EditX);
    coordinates->addWidget(Label7);
    coordinates->addWidget(EditY);
    column->addLayout(coordinates);
    column->addWidget(BitBtn4);
    column->addWidget(BitBtn6);
    column->addWidget(BitBtn5);
    column->addWidget(PanelLine2);

    ScrollBox1 = named(new QScrollArea(this), "ScrollBox1");
    ImageForms = named(new TImage(ScrollBox1), "ImageForms");
    ScrollBox1->setWidget(ImageForms);
    // Without tracking, moves arrive only while a button is held, and no point could be picked
    // before the press that starts a drag.
    ImageForms->setMouseTracking(true);
    ImageForms->Overlay = [this](QPainter &painter) { PaintOverlay(painter); };
    // The viewport is watched instead of the scroll area because its size is the room the drawing
    // really has.
    ScrollBox1->viewport()->installEventFilter(this);

    auto *body = new QHBoxLayout;
    body->addWidget(left);
    body->addWidget(ScrollBox1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addLayout(body, 1);
    resize(915, 655);
    // A provisional 675 x 595, so that the constructor's DrawAll has an image to fit to before the
    // window is laid out.
    SizeImages(915 - 240, 655 - 60);
}

void TFormFDesign::Guard(const std::function<void()> &body)
{
    platform::Guarded(m_dialogs, body);
}

void TFormFDesign::Connect()
{
    using Handler = void (TFormFDesign::*)();
    // triggered comes from a user's click but not from setChecked, so ShowModes can set the check
    // marks without calling these handlers again.
    const std::pair<QAction *, Handler> tools[] = {
        {TooledDot, &TFormFDesign::TooledDotClick},  {ToolCont, &TFormFDesign::ToolContClick},
        {ToolNewDot, &TFormFDesign::ToolNewDotClick}, {ToolImg, &TFormFDesign::ToolImgClick},
        {ToolButton1, &TFormFDesign::ToolButton1Click},
        {ToolButton10, &TFormFDesign::ToolButton10Click},
        {ToolButton15, &TFormFDesign::ToolButton15Click},
        {ToolButton9, &TFormFDesign::ToolButton9Click},
        {ToolButton5, &TFormFDesign::ToolButton5Click}, {ToolUndo, &TFormFDesign::ToolUndoClick},
        {ToolRedo, &TFormFDesign::ToolRedoClick},     {ToolNet, &TFormFDesign::ToolNetClick},
        {ToolButton12, &TFormFDesign::ToolButton12Click}};
    // The handler is copied into the lambda, because the table is local and gone by the time of a
    // click.
    for (const auto &[action, handler] : tools)
        connect(action, &QAction::triggered, this,
                [this, handler = handler] { Guard([this, handler] { (this->*handler)(); }); });
    const std::pair<QPushButton *, Handler> buttons[] = {{BitBtn4, &TFormFDesign::BitBtn4Click},
                                                         {BitBtn6, &TFormFDesign::BitBtn6Click}};
    for (const auto &[button, handler] : buttons)
        connect(button, &QPushButton::clicked, this,
                [this, handler = handler] { Guard([this, handler] { (this->*handler)(); }); });
    // This signal also comes when code changes the row: RefillList blocks it, and BitBtn4Click
    // relies on it to show the stored values again.
    connect(ListBoxDot, &QListWidget::currentRowChanged, this,
            [this] { Guard([this] { ListBoxDotClick(); }); });
    connect(ComboBoxMash, &QComboBox::currentTextChanged, this,
            [this] { Guard([this] { ComboBoxMashChange(); }); });
    using Mouse = void (TFormFDesign::*)(int, int);
    const std::pair<void (TImage::*)(QMouseEvent *), Mouse> mouse[] = {
        {&TImage::MouseDown, &TFormFDesign::ImageFormsMouseDown},
        {&TImage::MouseMove, &TFormFDesign::ImageFormsMouseMove},
        {&TImage::MouseUp, &TFormFDesign::ImageFormsMouseUp}};
    for (const auto &[signal, handler] : mouse)
        ConnectMouse(m_dialogs, ImageForms, signal, this,
                     [this, handler = handler](int x, int y) { (this->*handler)(x, y); });
}

QStringList TFormFDesign::ListedPoints() const
{
    QStringList lines;
    for (int row = 0; row < ListBoxDot->count(); ++row)
        lines << ListBoxDot->item(row)->text();
    return lines;
}

// ---- drawing ----

void TFormFDesign::SizeImages(int width, int height)
{
    // A viewport that is not laid out yet may have no size, and Redraw needs an image of at least
    // one pixel to paint on.
    ImageForms->SetSizes(std::max(width, 1), std::max(height, 1), std::max(width, 1),
                         std::max(height, 1));
}

void TFormFDesign::ApplyFit(const contours::DrawFit &fit)
{
    // The three values belong to one fit and are replaced together. GridFor reads all of them, so
    // a new grid must be computed after this call.
    m_scale = fit.DrawScale;
    m_figureWidth = fit.FigureWidth;
    m_figureHeight = fit.FigureHeight;
}

void TFormFDesign::DrawAll()
{
    // The fit may shift every point of m_model, so the list is refilled after it to show the
    // coordinates as they now are.
    ApplyFit(contours::FitToImage(m_model, ImageForms->Picture.width(),
                                  ImageForms->Picture.height()));
    if (!m_model.empty())
        RefillList();
    Redraw();
}

void TFormFDesign::RefillList()
{
    // Clearing the list drops the current row, which would otherwise run ListBoxDotClick in the
    // middle of the refill.
    const QSignalBlocker blocker(ListBoxDot);
    ListBoxDot->clear();
    for (const std::string &line : contours::PointListLines(m_model))
        ListBoxDot->addItem(QString::fromStdString(line));
}

void TFormFDesign::Redraw()
{
    QImage &image = ImageForms->Picture;
    const int height = image.height();
    // The whole image is painted anew from m_model in layers, each over the one before: picture,
    // contours, grid, then points and names.
    image.fill(ButtonFace);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_pictureShown && !m_picture.isNull()) {
        // A picture shorter than the image is centred in height: 450 in 600 starts at 75. Any
        // other starts at the top.
        const int top = m_picture.height() < height ? 0 : (height - m_picture.height()) / 2;
        painter.drawImage(QPoint(0, top), m_picture); // fitted once: a plain copy
    }
    const auto pixel = [&](plan::PlanPoint point) { return Pixel(point, m_scale, height); };
    painter.setPen(QPen(Blue, 2));
    // Contours are painted in model order, so an inner one covers the outline's fill where they
    // overlap.
    for (std::size_t c = 0; c < m_model.size(); ++c) {
        const std::vector<plan::PlanPoint> &contour = m_model[c];
        // contour 0 lets the picture show through its hatch; the others hide it
        painter.setBrush(c == 0 && m_pictureShown ? QBrush(Qt::white, Qt::FDiagPattern)
                                                  : QBrush(Qt::white));
        // A single point has no line or area and shows only as the dot drawn further down.
        if (contour.size() >= 3) {
            QPolygon polygon;
            for (const plan::PlanPoint &point : contour)
                polygon << pixel(point);
            painter.drawPolygon(polygon);
        } else if (contour.size() == 2) {
            painter.drawLine(pixel(contour[0]), pixel(contour[1]));
        }
    }
    if (m_gridShown) {
        QFont font = painter.font();
        font.setPointSize(7);
        painter.setFont(font);
        const contours::Grid &grid = m_grid;
        const int bottom = height - 50;
        // The same 50-pixel inset as in ToPixel, so the grid starts at the model's origin. Nine
        // steps of 40 cm at scale 1 in a height of 600 put the top line at 600 - 360 - 50 = 190.
        const int top = height - static_cast<int>(grid.countY * m_scale * grid.step) - 50;
        const int right = static_cast<int>(grid.countX * grid.step * m_scale) + 50;
        painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        // Up to and including the count, as n steps have n + 1 lines.
        for (int i = 0; i <= grid.countX; ++i) {
            const int x = static_cast<int>(i * grid.step * m_scale) + 50;
            painter.drawLine(x, top, x, bottom);
        }
        for (int i = 0; i <= grid.countY; ++i) {
            const int y = height - static_cast<int>(i * m_scale * grid.step) - 50;
            painter.drawLine(50, y, right, y);
        }
        painter.setPen(Qt::black);
        const QFontMetrics metrics(font);
        // drawText takes the baseline, so adding the ascent turns the given y into the top of the
        // text. These numbers start 15 pixels below the lowest line.
        for (int i = 0; i <= grid.countX; ++i)
            painter.drawText(static_cast<int>(i * grid.step * m_scale) + 50,
                             height - 35 + metrics.ascent(),
                             QString::fromStdString(session::FloatToFixed(i * grid.step, 0)));
        for (int i = 0; i <= grid.countY; ++i)
            painter.drawText(right, height - static_cast<int>(i * m_scale * grid.step) - 50 +
                                        metrics.ascent(),
                             QString::fromStdString(session::FloatToFixed(i * grid.step, 0)));
    }
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Counted on over all contours, in the order of PointListLines, so a name in the drawing and
    // its row in the list agree.
    int running = 0;
    for (const std::vector<plan::PlanPoint> &contour : m_model) {
        for (std::size_t j = 0; j < contour.size(); ++j, ++running) {
            const QPoint at = pixel(contour[j]);
            painter.setPen(QPen(Blue, 2));
            painter.setBrush(ButtonFace);
            painter.drawEllipse(QRect(at - QPoint(2, 2), at + QPoint(2, 2)));
            const QString name = QString::fromStdString(outline::CornerName(running));
            const int w = metrics.horizontalAdvance(name), h = metrics.height();
            // LabelOffset needs two sides that meet at the point; with fewer than three points the
            // name goes 5 pixels right and down.
            const QPoint offset = contour.size() > 2 ? contours::LabelOffset(contour, j, w, h)
                                                     : QPoint(5, 5);
            painter.setPen(Qt::black);
            painter.drawText(at + offset + QPoint(0, metrics.ascent()), name);
        }
    }
    painter.end();
    ImageForms->update();
}

void TFormFDesign::PaintOverlay(QPainter &painter) const
{
    // The picked contour's number is used unchecked just below, so code that removes contours has
    // to reset m_pick first.
    if (!m_pick || !m_editPointMode)
        return;
    const int height = ImageForms->Picture.height();
    const std::vector<plan::PlanPoint> &contour =
        m_model[static_cast<std::size_t>(m_pick->contour)];
    const std::size_t n = contour.size(), p = static_cast<std::size_t>(m_pick->index);
    if (p >= n)
        return;
    painter.save();
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    if (!m_dragging) {
        const QPoint at = Pixel(contour[p], m_scale, height);
        // Reaches 4 pixels to each side, like the window in which PickPoint finds the point.
        painter.drawRect(QRect(at - QPoint(4, 4), QSize(8, 8)));
    } else {
        // the rubber band: the point under the mouse with its two sides and their lengths
        const plan::PlanPoint prev = contour[p == 0 ? n - 1 : p - 1];
        // Neighbours wrap round the ring. In a contour of two points both are the other point; in
        // a contour of one both are the point itself, whose old place stays in m_model until the
        // button is released.
        const plan::PlanPoint next = contour[p + 1 == n ? 0 : p + 1];
        const QPoint prevPixel = Pixel(prev, m_scale, height);
        const QPoint nextPixel = Pixel(next, m_scale, height);
        painter.setPen(QPen(QColor(0, 128, 0), 1));
        painter.drawLine(prevPixel, m_mousePixel);
        painter.drawLine(m_mousePixel, nextPixel);
        painter.setPen(QPen(QColor(255, 0, 0), 1));
        painter.drawRect(QRect(m_mousePixel - QPoint(3, 3), QSize(6, 6)));
        painter.setPen(Qt::black);
        // The length is taken from the neighbour to the mouse in cm, so it is the side as it would
        // be after a release here.
        const auto length = [this](plan::PlanPoint from) {
            return QString::fromStdString(session::FloatToFixed(plan::Distance(from, m_mouse), 2));
        };
        painter.drawText((prevPixel + m_mousePixel) / 2, length(prev));
        painter.drawText((nextPixel + m_mousePixel) / 2, length(next));
    }
    painter.restore();
}

// ---- history ----

void TFormFDesign::Record()
{
    // Call this after m_model has changed: m_text still holds the state before the edit, and the
    // exchange hands that out while storing the new one. The list is not refilled here.
    std::string before = std::exchange(m_text, contours::BuildContourText(m_model));
    m_history.Record(std::move(before), m_text);
    ToolUndo->setEnabled(true); // redo keeps its state: later entries stay reachable
    Redraw();
}

void TFormFDesign::Restore(const std::string &text)
{
    // m_text has to follow the text shown, as the next Record takes it as its state before the
    // edit.
    m_text = text;
    m_model = contours::ParseContourText(text);
    // The restored model may lack the picked point or have another one at its place.
    m_pick.reset();
    RefillList();
    Redraw();
}

void TFormFDesign::ToolUndoClick()
{
    // After a save the history is empty while the button may still be enabled; the current text is
    // then restored in place of a step.
    Restore(m_history.Undo().value_or(m_text));
    ToolUndo->setEnabled(m_history.CanUndo());
    ToolRedo->setEnabled(m_history.CanRedo());
}

void TFormFDesign::ToolRedoClick()
{
    // Redo needs the same fallback, since its button also keeps its state when the history is
    // emptied.
    Restore(m_history.Redo().value_or(m_text));
    ToolUndo->setEnabled(m_history.CanUndo());
    ToolRedo->setEnabled(m_history.CanRedo());
}

// ---- the point list ----

void TFormFDesign::ListBoxDotClick()
{
    // The row is the running number. With no row selected PointAt finds nothing, and the edit
    // fields keep what they hold.
    const std::optional<contours::PointRef> point =
        contours::PointAt(m_model, ListBoxDot->currentRow());
    if (!point)
        return;
    const plan::PlanPoint &p =
        m_model[static_cast<std::size_t>(point->contour)][static_cast<std::size_t>(point->index)];
    EditX->setText(QString::fromStdString(session::FloatToFixed(p.x, 2)));
    EditY->setText(QString::fromStdString(session::FloatToFixed(p.y, 2)));
}

void TFormFDesign::BitBtn4Click()
{
    const int row = ListBoxDot->currentRow();
    // Looked up before the input is read, so without a selected point the message is about the
    // selection, whatever has been typed.
    const std::optional<contours::PointRef> point = contours::PointAt(m_model, row);
    if (!point) {
        m_dialogs.Message(Msg(SelectDotSlot));
        return;
    }
    // "3O" typed for 30 moved the point to 3
    const std::optional<double> x = session::ReadTypedValue(EditX->text(), session::Offsets);
    const std::optional<double> y = session::ReadTypedValue(EditY->text(), session::Offsets);
    // Both values are read before the model is touched, so a bad y never leaves a point with only
    // its x moved.
    if (!x || !y) {
        m_dialogs.Message(Msg(DatasErrorSlot));
        return;
    }
    m_model[static_cast<std::size_t>(point->contour)][static_cast<std::size_t>(point->index)] = {
        *x, *y};
    Record();
    RefillList(); // the list shows the point as it now is
    // The refill has dropped the selection. Setting the row again also runs ListBoxDotClick, which
    // writes the stored values back to the fields with two decimals.
    ListBoxDot->setCurrentRow(row);
}

void TFormFDesign::BitBtn6Click()
{
    const std::optional<contours::PointRef> point =
        contours::PointAt(m_model, ListBoxDot->currentRow());
    if (!point) {
        m_dialogs.Message(Msg(SelectDot2Slot));
        return;
    }
    std::vector<plan::PlanPoint> &contour = m_model[static_cast<std::size_t>(point->contour)];
    // A contour that loses its last point stays in the model as an empty one, so the numbers of
    // the contours after it do not change.
    contour.erase(contour.begin() + point->index);
    // Points behind the erased one have moved down by one index, so an old pick could mean another
    // point.
    m_pick.reset();
    Record();
    RefillList();
}

void TFormFDesign::ToolButton9Click()
{
    if (!m_dialogs.AskYesNo(Msg(DeleteSlot), Msg(InformationSlot)))
        return;
    m_model.clear();
    m_pick.reset();
    // The deletion is an edit like the others: the text after it is empty, and an undo brings the
    // contours back.
    Record();
    RefillList();
}

// ---- tool modes ----

void TFormFDesign::ShowModes()
{
    // Qt flips a checkable action by itself on a click, so the marks are set from the flags here.
    // At most one of the three flags is on, as the click handlers switch the others off.
    TooledDot->setChecked(m_editPointMode);
    ToolNewDot->setChecked(m_newPointMode);
    ToolCont->setChecked(m_newContourMode);
    if (m_newPointMode || m_newContourMode)
        ImageForms->setCursor(Qt::CrossCursor);
    else
        ImageForms->unsetCursor();
}

void TFormFDesign::LeaveNewContourMode()
{
    // ToolContClick appends an empty contour at the start of the mode. If no point was added to
    // it, it is taken away again here.
    if (m_newContourMode && !m_model.empty() && m_model.back().empty())
        m_model.pop_back();
    m_newContourMode = false;
    ShowModes();
}

void TFormFDesign::TooledDotClick()
{
    // Worked out first, then the other modes are ended. LeaveNewContourMode calls ShowModes while
    // the old flags still stand, so it is called again once they are set.
    const bool on = !m_editPointMode;
    LeaveNewContourMode();
    m_editPointMode = on;
    m_newPointMode = false;
    ShowModes();
}

void TFormFDesign::ToolNewDotClick()
{
    const bool on = !m_newPointMode;
    LeaveNewContourMode();
    m_newPointMode = on;
    m_editPointMode = false;
    ShowModes();
}

void TFormFDesign::ToolContClick()
{
    // A second click ends the mode and drops the contour if it is still empty.
    if (m_newContourMode) {
        LeaveNewContourMode();
        return;
    }
    m_newContourMode = true;
    m_editPointMode = m_newPointMode = false;
    // ImageFormsMouseUp adds points to the last contour, so the new one must be at the end. It
    // enters the history only with its first point.
    m_model.emplace_back();
    m_pick.reset();
    ShowModes();
}

// ---- the mouse ----

void TFormFDesign::ImageFormsMouseDown(int, int)
{
    // The pick made by the last move decides whether a press starts a drag; a press away from any
    // point does nothing.
    if (m_pick)
        m_dragging = true;
}

void TFormFDesign::ImageFormsMouseMove(int x, int y)
{
    m_mousePixel = {x, y};
    // Kept for the release: ImageFormsMouseUp ignores its own coordinates and places the point
    // where the last move was.
    m_mouse = contours::ToModel(m_mousePixel, m_scale, ImageForms->Picture.height());
    if (m_newPointMode)
        ImageForms->setToolTip(QStringLiteral("x=%1\ny=%2")
                                   .arg(QString::fromStdString(session::FloatToFixed(m_mouse.x, 2)),
                                        QString::fromStdString(session::FloatToFixed(m_mouse.y, 2))));
    if (!m_editPointMode)
        return;
    // The pick is frozen during a drag; otherwise passing over another point would swap the one
    // being moved.
    if (!m_dragging)
        m_pick = contours::PickPoint(m_model, m_mouse, m_scale);
    ImageForms->update(); // the frame or the rubber band over the kept drawing
}

void TFormFDesign::ImageFormsMouseUp(int, int)
{
    bool changed = false;
    // The model changes only on release, so a whole drag makes one history entry. The mode is
    // tested too, since a pick can outlast it.
    if (m_editPointMode && m_dragging && m_pick) {
        const auto contour = static_cast<std::size_t>(m_pick->contour);
        m_model[contour][static_cast<std::size_t>(m_pick->index)] = m_mouse;
        changed = true;
    }
    // Cleared in every mode, because ImageFormsMouseDown sets it whenever a pick is still there.
    m_dragging = false;
    if (m_newContourMode) {
        if (m_model.empty())
            m_model.emplace_back(); // the contours were all deleted meanwhile: a new one starts
        m_model.back().push_back(m_mouse);
        changed = true;
    }
    if (m_newPointMode) {
        std::optional<contours::NewPointPlace> place;
        // With no point or a single one PlaceNewPoint needs no choice, so the question is asked
        // only from two points on.
        if (contours::PointCount(m_model) >= 2) {
            QStringList items;
            // Contours are shown counting from 1, and the entry after the last one stands for a
            // new contour: two contours give three entries.
            for (std::size_t c = 1; c <= m_model.size(); ++c)
                items << Msg(ContourSlot) + QString::number(c);
            items << Msg(NewContourSlot);
            TFormNewDot dialog(m_model, items, this);
            if (m_inputs.applyTexts)
                m_inputs.applyTexts(&dialog);
            // A cancelled dialog leaves place empty, and PlaceNewPoint then adds nothing to a
            // model of two points or more.
            if (dialog.exec() == QDialog::Accepted)
                place = dialog.Place();
        }
        contours::PlaceNewPoint(m_model, m_mouse, place);
        changed = true;
    }
    // The list is refilled only after this, when the model has its final state for the release.
    if (changed)
        Record();
    if (m_editPointMode || m_newPointMode || m_newContourMode)
        RefillList();
}

// ---- view ----

void TFormFDesign::ToolNetClick()
{
    // The view commands also end the new contour mode, so an empty contour is not left behind in
    // the model.
    LeaveNewContourMode();
    // The grid is computed at the click from the figure and scale of the last fit, and kept as it
    // is for later redraws.
    m_grid = contours::GridFor(m_figureWidth, m_figureHeight, m_scale);
    m_gridShown = !m_gridShown;
    ToolNet->setChecked(m_gridShown);
    Redraw();
}

void TFormFDesign::ComboBoxMashChange()
{
    LeaveNewContourMode();
    const double percent = session::ReadNumber(ComboBoxMash->currentText());
    const QSize box = ScrollBox1->viewport()->size();
    // At 150 percent a viewport 600 pixels wide gives an image 900 wide. The scale follows from
    // the new image size in the DrawAll below.
    SizeImages(static_cast<int>(percent * 0.01 * box.width()),
               static_cast<int>(percent * 0.01 * box.height()));
    DrawAll();
}

bool TFormFDesign::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize)
        Guard([this] { ScrollBox1Resize(); });
    // The event is passed on in either case, so the scroll area still does its own work on it.
    return QDialog::eventFilter(watched, event);
}

// The drawing follows the scroll box at the scale it has; the first real size of the shown
// window fits the figure to it once.
void TFormFDesign::ScrollBox1Resize()
{
    const QSize box = ScrollBox1->viewport()->size();
    SizeImages(box.width(), box.height());
    constexpr int RoomForAFigure = 150; // pixels: a box any smaller is still being laid out
    // A box of 900 x 120 only redraws and leaves the flag set, so the fit waits for a later resize
    // in which both sides are large enough.
    if (m_firstResize && isVisible() && box.width() > RoomForAFigure &&
        box.height() > RoomForAFigure) {
        m_firstResize = false;
        DrawAll();
    } else {
        Redraw();
    }
}

void TFormFDesign::ToolImgClick()
{
    LeaveNewContourMode();
    // Only the flag is cleared when the picture is switched off. Switching it on again asks for a
    // file and replaces m_picture.
    if (m_pictureShown) {
        m_pictureShown = false;
        ToolImg->setChecked(false);
        Redraw();
        return;
    }
    const platform::Dialogs::ChosenFile chosen =
        m_dialogs.OpenFileWithFilter(QString(), QString(), PictureFilter);
    if (chosen.path.isEmpty()) {
        // The click has already checked the button, so each way out without a picture has to
        // uncheck it.
        ToolImg->setChecked(false);
        return;
    }
    // decoded at the size it is drawn at most, off the window's thread: a 100-megapixel
    // photograph held the window for 2 s and took 444 MB, with no progress and no Cancel
    const pictures::PictureKind kind =
        chosen.filterIndex == 0 ? pictures::PictureKind::Bmp : pictures::PictureKind::Jpeg;
    bool cancelled = false;
    const pictures::PictureResult picture = platform::RunWithProgress<pictures::PictureResult>(
        m_inputs.info, windowTitle(),
        texts::RowText(texts::EmbeddedTable(QStringLiteral("images")),
                       QStringLiteral("ImagesMessages.Storing"), m_inputs.lang),
        ProgressAfter,
        [path = chosen.path, kind](const platform::WorkProgress &progress) {
            // This runs off the window's thread, so the lambda works on its own copies of the path
            // and the kind and touches no widget.
            return pictures::ReadPictureFile(path, kind, pictures::MaxStoredSide, progress);
        },
        cancelled);
    if (cancelled || picture.error == pictures::PictureError::Cancelled) {
        ToolImg->setChecked(false);
        return; // the user's own choice: nothing said
    }
    if (!picture) {
        m_dialogs.Message(pictures::PictureErrorText(picture.error, m_inputs.lang) + chosen.path);
        ToolImg->setChecked(false);
        return; // no picture shown that the window does not have
    }
    // Fitted to the image's size at this moment. Later changes of that size do not scale it again;
    // Redraw only shifts it in height.
    m_picture = FitPicture(*picture.image, ImageForms->Picture.width(),
                           ImageForms->Picture.height());
    m_pictureShown = true;
    ToolImg->setChecked(true);
    Redraw();
}

void TFormFDesign::ToolButton1Click()
{
    LeaveNewContourMode();
    const std::optional<double> ab = contours::SideAB(m_model);
    // Without two points in contour 0 there is no side to ask about.
    if (!ab)
        return;
    const std::optional<QString> answer = m_dialogs.InputText(
        Msg(QuerySlot),
        Msg(SideABSlot) + QString::fromStdString(session::FloatToFixed(*ab, 2)) + Msg(InputNewSlot));
    if (!answer)
        return;
    // The answer is read in full before the model is touched, so bad input ends in a message and
    // leaves the contours as they were.
    const std::optional<double> newAB = session::ReadTypedValue(*answer, session::Lengths);
    if (!newAB) {
        m_dialogs.Message(Msg(DatasErrorSlot));
        return;
    }
    // Still empty when A and B lie on the same spot, as no factor can then give the side its
    // length.
    const std::optional<contours::ContourModel> scaled = contours::RescaledByAB(m_model, *newAB);
    if (!scaled)
        return;
    // The scale stays, so the figure changes size on the screen too: with AB from 200 to 300 it is
    // drawn 1.5 times as large. ToolButton15Click fits it again.
    m_model = *scaled;
    Record();
    RefillList();
}

void TFormFDesign::ToolButton10Click()
{
    LeaveNewContourMode();
    const std::optional<QString> answer = m_dialogs.InputText(
        Msg(QuerySlot), Msg(GridWidthSlot) +
                            QString::fromStdString(session::FloatToFixed(m_figureWidth, 2)) +
                            Msg(GridInputNewSlot));
    if (!answer)
        return;
    const std::optional<double> width = session::ReadTypedValue(*answer, session::Lengths);
    if (!width) {
        m_dialogs.Message(Msg(DatasErrorSlot));
        return;
    }
    // Only the scale and the figure size change; the points stay and nothing enters the history. A
    // width of 500 in an image 600 high gives 1 pixel per cm and a grid of 10 by 10 steps of 50
    // cm.
    ApplyFit(contours::FitToGridWidth(*width, ImageForms->Picture.height()));
    m_grid = contours::GridFor(m_figureWidth, m_figureHeight, m_scale);
    Redraw();
}

void TFormFDesign::ToolButton15Click()
{
    LeaveNewContourMode();
    // This fit also moves the points so that contour 0 starts at the origin, which is why the list
    // is refilled.
    ApplyFit(contours::FitToImage(m_model, ImageForms->Picture.width(),
                                  ImageForms->Picture.height()));
    RefillList();
    // Must follow ApplyFit, whose values it reads, and precede Redraw, which draws m_grid.
    m_grid = contours::GridFor(m_figureWidth, m_figureHeight, m_scale);
    Redraw();
}

// ---- saving and closing ----

void TFormFDesign::ToolButton5Click()
{
    LeaveNewContourMode();
    if (!m_dialogs.AskYesNo(Msg(RestructSlot), Msg(InformationSlot)))
        return;
    const std::optional<std::string> script = contours::SaveScript(m_model);
    // Contour 0 has fewer than three points: nothing is written and the history stays, so the
    // edits still count as unsaved.
    if (!script) {
        m_dialogs.Message(Msg(NotDefinedSlot));
        return;
    }
    m_inputs.save(*script); // a refused write throws: the history stays
    m_history.Saved(); // the buttons keep their state: a click only disables them
}

void TFormFDesign::ToolButton12Click()
{
    // Goes through closeEvent, so the question about unsaved changes comes up here as well as with
    // the window's own close button.
    close();
}

void TFormFDesign::closeEvent(QCloseEvent *event)
{
    Guard([this] {
        // Edits that were all undone count as 0 steps and close without a question. After a yes,
        // ToolButton5Click still asks its own question before it writes.
        if (m_history.StepIndex > 0 &&
            m_dialogs.AskYesNo(Msg(SaveChangesSlot), Msg(InformationSlot)) && !m_text.empty())
            ToolButton5Click();
    });
    event->accept(); // closing is never cancelled
}
