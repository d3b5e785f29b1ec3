// Picture additions on the plan and additions pictures: the stored pictures decoded once, and
// taking a picture with the mouse to move it, change its height or open it for editing.
#include "additions/additionscontroller.h"

#include "additions/additionspage.h"
#include "additions/additionspanel.h"
#include "additions/fieldnumbers.h"
#include "additions/picturedrag.h"
#include "additions/scriptedits.h"
#include "additions/statementtexts.h"
#include "outline/script.h"
#include "pictures/picturefile.h"
#include "pictures/picturerow.h"
#include "plan/planstate.h"
#include "platform/dataset.h"
#include "platform/timage.h"
#include "session/numformat.h"
#include "session/ordersession.h"
#include "session/stagebits.h"

#include <QListWidget>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <tuple>

namespace {

using additions::PicturePart;

const QString ImageId = QStringLiteral("id_image");
constexpr int PictureKind = static_cast<int>(outline::FormKind::Picture);
// In screen pixels, so a handle keeps its size at any zoom; PaintPicturePreview divides it by the
// mapping's scale to get plan units.
constexpr double HandlePixels = 5;

} // namespace

// The cache keeps a null image too, so a row that is empty or cannot be decoded is read and
// reported once, not at each drawing. The returned reference stays good while other pictures are
// added, since a std::map does not move its entries.
const QImage &AdditionsController::StoredPicture(int id)
{
    auto found = m_pictures.find(id);
    if (found != m_pictures.end())
        return found->second;
    QImage picture; // a row that holds no picture draws nothing
    const std::optional<QVariant> data = pictures::ReadPictureRow(m_session.ADOConnection, id);
    if (!data) // a damaged row threw out of every drawing that showed it; the rest is drawn
        m_session.TellUnreadablePicture(id);
    else if (!data->isNull()) {
        const pictures::PictureResult decoded = pictures::DecodeAny(
            data->toByteArray(), pictures::MaxStoredSide); // as the sheets print it at most
        // A failed decoding leaves the picture null and is only logged, so one bad picture does
        // not stop the rest of the drawing.
        if (decoded)
            picture = *decoded.image;
        else
            qWarning("The picture %d of the images table cannot be shown: %s", id,
                     decoded.detail.c_str());
    }
    return m_pictures.emplace(id, std::move(picture)).first->second;
}

// Only ever scales down: a stored picture no taller than the asked height comes back as it is. One
// scaled copy is held per id, so a call with another height replaces the image behind a reference
// returned earlier for that id.
const QImage &AdditionsController::DrawnPicture(int id, int height)
{
    const QImage &stored = StoredPicture(id);
    if (stored.isNull() || height <= 0 || stored.height() <= height)
        return stored;
    ScaledPicture &scaled = m_scaledPictures[id];
    if (scaled.height != height || scaled.image.isNull()) {
        // The width follows the stored proportions: 1200 by 800 at height 200 gives 1200 * 200 /
        // 800 = 300. The lower limit of 1 keeps a very narrow picture from rounding to width 0,
        // which would scale to a null image.
        const int width = std::max(1, static_cast<int>(std::lround(
                                          static_cast<double>(stored.width()) * height /
                                          stored.height())));
        scaled = {height, stored.scaled(width, height, Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation)};
    }
    return scaled.image;
}

void AdditionsController::ConnectImageMouse()
{
    using additions::PictureSurface;
    using Handler = void (AdditionsController::*)(int, int);
    // One row per image and mouse event. The table is local to this call, so the lambda below
    // takes its own copy of the handler; a reference into the table would dangle by the time of
    // the first event.
    const std::tuple<TImage *, void (TImage::*)(QMouseEvent *), Handler> mouse[] = {
        {&m_planImage, &TImage::MouseDown, &AdditionsController::ImageMouseDown},
        {&m_planImage, &TImage::MouseMove, &AdditionsController::ImageMouseMove},
        {&m_planImage, &TImage::MouseUp, &AdditionsController::ImageMouseUp},
        {&m_planImage, &TImage::MouseDblClick, &AdditionsController::ImageDblClick},
        {m_page.ImageForms, &TImage::MouseDown, &AdditionsController::ImageFormsMouseDown},
        {m_page.ImageForms, &TImage::MouseMove, &AdditionsController::ImageFormsMouseMove},
        {m_page.ImageForms, &TImage::MouseUp, &AdditionsController::ImageFormsMouseUp},
        {m_page.ImageForms, &TImage::MouseDblClick, &AdditionsController::ImageFormsDblClick}};
    for (const auto &[image, signal, handler] : mouse)
        ConnectMouse(m_session.Dialogs(), image, signal, this,
                     [this, handler = handler](int x, int y) { (this->*handler)(x, y); });
    // Both images get the same painter with their own surface. It draws nothing unless the drag
    // belongs to that surface, so a picture held on the plan shows no outline on the additions
    // drawing.
    m_planImage.UnderOverlay = [this](QPainter &painter) {
        PaintPicturePreview(painter, PictureSurface::Plan);
    };
    m_page.ImageForms->UnderOverlay = [this](QPainter &painter) {
        PaintPicturePreview(painter, PictureSurface::Forms);
    };
}

void AdditionsController::ImageMouseDown(int x, int y)
{
    PictureMouseDown(additions::PictureSurface::Plan, x, y);
}

void AdditionsController::ImageMouseMove(int x, int y)
{
    PictureMouseMove(additions::PictureSurface::Plan, x, y);
}

void AdditionsController::ImageMouseUp(int x, int y)
{
    PictureMouseUp(additions::PictureSurface::Plan, x, y);
}

void AdditionsController::ImageDblClick(int x, int y)
{
    PictureDblClick(additions::PictureSurface::Plan, x, y);
}

void AdditionsController::ImageFormsMouseDown(int x, int y)
{
    PictureMouseDown(additions::PictureSurface::Forms, x, y);
}

void AdditionsController::ImageFormsMouseMove(int x, int y)
{
    PictureMouseMove(additions::PictureSurface::Forms, x, y);
}

void AdditionsController::ImageFormsMouseUp(int x, int y)
{
    PictureMouseUp(additions::PictureSurface::Forms, x, y);
}

void AdditionsController::ImageFormsDblClick(int x, int y)
{
    PictureDblClick(additions::PictureSurface::Forms, x, y);
}

// Pairs each widget with the mapping and contours that belong together; mixing them would put hits
// and outlines in the wrong place. The view refers to the contours without copying them, so it is
// made afresh for each event and not kept over a rebuild of the plan.
AdditionsController::PictureView AdditionsController::ViewOf(
    additions::PictureSurface surface) const
{
    if (surface == additions::PictureSurface::Plan) // the plan's frame is the built contours'
        return {m_planImage, {m_plan.PlanScale, m_planImage.Picture.height()}, m_plan.Contours};
    return {*m_page.ImageForms, FormsMapping(), m_additions.Frame.contours};
}

bool AdditionsController::PictureMouseTaken(additions::PictureSurface surface) const
{
    // The surfaces ask different tools, and a link that was not set counts as a press nobody has
    // taken.
    const std::function<bool()> &taken =
        surface == additions::PictureSurface::Plan ? m_links.planMouseTaken : m_links.mouseTaken;
    return taken && taken();
}

// Finds the pictures under the mouse, selects the row of the one hit and loads its values for the
// preview. The first press on a picture only selects it and shows its outline; PictureMouseMove
// and PictureMouseUp act once PicDragMode has reached 2.
void AdditionsController::PictureMouseDown(additions::PictureSurface surface, int x, int y)
{
    additions::PictureDragState &drag = m_additions.PicDrag;
    const PictureView view = ViewOf(surface);
    const plan::PlanPoint point = view.mapping.Point({x, y});
    // The mouse position is kept, and Moved cleared, before the checks below, so both are current
    // even when the press takes no picture.
    drag.MouseX = point.x;
    drag.MouseY = point.y;
    drag.Moved = false;
    QListWidget *list = m_panel.ListBoxForms;
    if (list->count() == 0 || PictureMouseTaken(surface) || !m_session.Orders().OrderLocated ||
        !m_session.HasOrderRow())
        return;
    const std::string script = outline::DecodeFormText(
        m_session.TableZakaz->AsString(QStringLiteral("BForm")).toStdString());
    bool taken = false;
    // a later picture that is also hit wins, as it is drawn over the earlier ones
    for (const outline::FormTokens &tokens : additions::PictureStatements(script)) {
        const std::optional<additions::PicturePlace> place =
            additions::PlacePicture(view.contours, tokens);
        if (!place)
            continue;
        // Value 3 is the height and value 4 the width as a multiple of it: 50 with a ratio of 1.5
        // is a picture 50 high and 75 wide.
        const double a = tokens.Value(3), ratio = tokens.Value(4);
        const plan::PlanPoint local = additions::PictureLocal(*place, point);
        if (!additions::InsidePicture(local, a, ratio))
            continue;
        drag.DragParamA = a;
        drag.DragParamB = ratio;
        drag.PlanMouseState =
            static_cast<int>(additions::PressedPart(local, a, ratio, view.mapping.scale));
        // Entry i holds the statement id of list row i. The loop stops at the shorter of the two,
        // so a list and ids of different length are not read past their end.
        const std::vector<int> &ids = m_plan.AdditionItemIds;
        for (int row = 0; row < list->count() && row < static_cast<int>(ids.size()); ++row) {
            if (ids[static_cast<std::size_t>(row)] != tokens.id)
                continue;
            drag.DragStartX = point.x;
            drag.DragStartY = point.y;
            drag.DragOrgX = place->anchor.x;
            drag.DragOrgY = place->anchor.y;
            // a press on the picture already selected there arms its drag
            const bool again = row == list->currentRow() && drag.Surface == surface;
            // Has to be worked out before the surface and the current row are set below, or each
            // press would count as a repeated one. With one picture under the mouse the first
            // press gives 1, its release leaves that 1 standing, and the second press gives 2,
            // which is also the upper limit.
            drag.PicDragMode = again ? std::min(drag.PicDragMode + 1, 2) : 1;
            drag.Surface = surface;
            list->setCurrentRow(row);
            // The dialog's fields carry the picture through the drag: the preview is painted from
            // them and the release builds the statement from them. They are filled with the
            // shortest text of each value, not the rounded one, so a value the drag does not touch
            // is not cut to the shown decimals.
            additions::EditFState &fields = m_additions.EditF;
            fields.UpDownF16 = tokens.anchor;
            fields.EditF16_l1 = additions::ShortestText(tokens.Value(0));
            fields.EditF16_l2 = additions::ShortestText(tokens.Value(1));
            fields.EditF16_l3 = additions::ShortestText(tokens.Value(2));
            fields.EditF16_a = additions::ShortestText(a);
            fields.EditF16_b = additions::ShortestText(ratio);
            // The sixth value is the id of the picture's row in the images table; a statement with
            // fewer values leaves that table where it stands.
            if (tokens.values.size() > 5) {
                if (!m_session.NImage->Active())
                    m_session.NImage->Open();
                m_session.NImage->Locate(ImageId, static_cast<int>(std::trunc(tokens.Value(5))));
            }
            drag.DragActive = true;
            taken = true;
        }
    }
    // Done once after the loop, so the outline is that of the last picture hit.
    if (taken)
        PreviewImageInsert(drag.DragOrgX, drag.DragOrgY);
}

void AdditionsController::PictureMouseMove(additions::PictureSurface surface, int x, int y)
{
    additions::PictureDragState &drag = m_additions.PicDrag;
    const plan::PlanPoint point = ViewOf(surface).mapping.Point({x, y});
    drag.MouseX = point.x;
    drag.MouseY = point.y;
    // A picture that is only selected, or is held on the other surface, does not follow the mouse.
    if (!drag.DragActive || drag.PicDragMode != 2 || drag.Surface != surface)
        return;
    drag.Moved = true;
    const auto part = static_cast<PicturePart>(drag.PlanMouseState);
    // The corner moves by the way of the mouse since the press: a corner at 100, pressed at 110
    // with the mouse now at 135, goes to 125. Counting from the press each time keeps rounding
    // from adding up over many moves.
    if (part == PicturePart::Body) {
        PreviewImageInsert(drag.DragOrgX + point.x - drag.DragStartX,
                           drag.DragOrgY + point.y - drag.DragStartY);
        return;
    }
    // A handle changes the height only, from the height at the press and the vertical way of the
    // mouse; the corner P0 stays where it was.
    const double height =
        additions::DraggedHeight(part, drag.DragParamA, point.y - drag.DragStartY);
    // The rounded text is what the preview reads back and what the release stores, so the outline
    // already shows the final height.
    m_additions.EditF.EditF16_a = session::FloatToFixed(height, m_session.Settings().DecimalDigits);
    PreviewImageInsert(drag.DragOrgX, drag.DragOrgY);
}

void AdditionsController::PictureMouseUp(additions::PictureSurface surface, int x, int y)
{
    additions::PictureDragState &drag = m_additions.PicDrag;
    if (!drag.DragActive || drag.PicDragMode != 2 || drag.Surface != surface)
        return;
    // The drag is ended before the checks and the write, so a release that stores nothing, or a
    // write that throws, does not leave a picture hanging on the mouse.
    drag.PicDragMode = 0;
    drag.DragActive = false;
    const PictureView view = ViewOf(surface);
    view.image.update();
    const int row = m_panel.ListBoxForms->currentRow();
    // a click without a move would only round the stored offsets to the shown decimals
    if (!drag.Moved || row < 0 || row >= static_cast<int>(m_plan.AdditionItemIds.size()) ||
        !m_session.Orders().OrderLocated || !m_session.HasOrderRow())
        return;
    const plan::PlanPoint point = view.mapping.Point({x, y});
    additions::EditFState &fields = m_additions.EditF;
    // Only a moved body needs new offsets, taken from the release point. For a handle the height
    // of the last move is already in the fields, and the offsets stay as loaded at the press.
    if (static_cast<PicturePart>(drag.PlanMouseState) == PicturePart::Body) {
        const plan::PlanPoint dropped{drag.DragOrgX + point.x - drag.DragStartX,
                                      drag.DragOrgY + point.y - drag.DragStartY};
        // The statement stores offsets, not a position, so the dropped corner is turned back into
        // the offsets that belong to the picture's anchor.
        const plan::PlanPoint offsets =
            additions::OffsetsAt(view.contours, fields.UpDownF16, dropped);
        const int digits = m_session.Settings().DecimalDigits;
        fields.EditF16_l1 = session::FloatToFixed(offsets.x, digits);
        fields.EditF16_l2 = session::FloatToFixed(offsets.y, digits);
    }
    const int id = m_plan.AdditionItemIds[static_cast<std::size_t>(row)];
    const std::string script = outline::DecodeFormText(
        m_session.TableZakaz->AsString(QStringLiteral("BForm")).toStdString());
    const additions::StatementContext context{m_plan.Contours, ShownImageId()};
    const std::optional<std::string> next = additions::ReplaceShapes(
        script, id, [&](const additions::ShapeItem &shape) -> std::optional<std::string> {
            if (shape.tokens.kind != PictureKind)
                return std::nullopt; // another kind under the same id is left alone
            return additions::EditStatement(fields, shape.tokens, context).text;
        });
    // A drag that ends in the same script writes nothing and adds no step to the undo history.
    if (next && *next != script)
        WritePictureDrag(*next, row);
}

// One undoable edit: the script stored and the plan built again. A picture changes no side, so
// the cut layout and the curved sides stay as they are.
void AdditionsController::WritePictureDrag(const std::string &script, int row)
{
    // Taken before the rebuild, which writes the new script; afterwards it would hold the edited
    // order and undo would change nothing.
    std::string before = m_links.makeSnapshot();
    platform::RowChanges changes;
    changes.Set(QStringLiteral("canupdate"), true);
    changes.Set(QStringLiteral("BForm"), QString::fromStdString(outline::EncodeFormText(script)));
    changes.Set(QStringLiteral("steps"),
                session::SetIfClear(m_session.TableZakaz->AsInteger(QStringLiteral("steps")),
                                session::StepBit::GeometryEntered));
    try {
        m_links.rebuildPlan(changes);
    } catch (...) {
        // The stored order is shown again and the error passed on. recordEdit is not reached, so a
        // failed write leaves no undo step.
        ShowStoredOrder();
        throw;
    }
    DrawAdditions(); // the picture was still drawn at its old place until the page changed
    // The rebuild fills the list anew, so the row is selected again, held to the last one should
    // the list have become shorter: row 4 of a list now holding 4 entries becomes row 3.
    QListWidget *list = m_panel.ListBoxForms;
    if (list->count() > 0)
        list->setCurrentRow(std::min(row, list->count() - 1));
    m_links.recordEdit(std::move(before));
}

void AdditionsController::PictureDblClick(additions::PictureSurface surface, int x, int y)
{
    // The presses of the double click may have armed a drag; it is dropped first, so the mouse
    // does not move the picture once the editing is over.
    additions::PictureDragState &drag = m_additions.PicDrag;
    drag.DragActive = false;
    drag.PicDragMode = 0;
    const PictureView view = ViewOf(surface);
    view.image.update();
    QListWidget *list = m_panel.ListBoxForms;
    if (list->count() == 0 || !m_session.Orders().OrderLocated || !m_session.HasOrderRow())
        return;
    const plan::PlanPoint point = view.mapping.Point({x, y});
    const std::string script = outline::DecodeFormText(
        m_session.TableZakaz->AsString(QStringLiteral("BForm")).toStdString());
    // Ids are gathered before any editing, because an edit can change the script, the rows and the
    // contours the hits were tested against.
    std::vector<int> hit;
    for (const outline::FormTokens &tokens : additions::PictureStatements(script)) {
        const std::optional<additions::PicturePlace> place =
            additions::PlacePicture(view.contours, tokens);
        if (place && additions::InsidePicture(additions::PictureLocal(*place, point),
                                              tokens.Value(3), tokens.Value(4)))
            hit.push_back(tokens.id);
    }
    // each picture under the mouse in script order; an edit rebuilds the list, so each is
    // looked up afresh
    for (const int id : hit) {
        // A reference to the plan's own list, not a copy: after an edit the loop conditions read
        // the new lengths.
        const std::vector<int> &ids = m_plan.AdditionItemIds;
        for (int row = 0; row < list->count() && row < static_cast<int>(ids.size()); ++row)
            if (ids[static_cast<std::size_t>(row)] == id) {
                list->setCurrentRow(row);
                ListBoxFormsDblClick();
            }
    }
}

void AdditionsController::PreviewImageInsert(double x, double y)
{
    // Without contours there is nothing to place a picture against. The surface of the drag must
    // be set before this call, as it decides which image is repainted.
    if (m_plan.Contours.empty())
        return;
    m_additions.PicDrag.Preview = {x, y};
    ViewOf(m_additions.PicDrag.Surface).image.update();
}

void AdditionsController::PaintPicturePreview(QPainter &painter,
                                              additions::PictureSurface surface) const
{
    const additions::PictureDragState &drag = m_additions.PicDrag;
    if (!drag.DragActive || drag.Surface != surface)
        return;
    const PictureView view = ViewOf(surface);
    if (surface == additions::PictureSurface::Plan && m_links.planBackground) {
        // the plan as drawn before its measurements, which a drag would only cross out
        const QImage &background = m_links.planBackground();
        // A background of another size, left from a different zoom, would not lie over the picture
        // shown, so it is skipped.
        if (background.size() == view.image.Picture.size())
            painter.drawImage(0, 0, background);
    }
    const additions::EditFState &fields = m_additions.EditF;
    // The position comes from Preview and the rest from the fields, so a body drag moves the
    // outline without touching the offsets until the release.
    const additions::PicturePlace place =
        additions::PlaceAt(view.contours, fields.UpDownF16,
                           additions::FieldNumber(fields.EditF16_l3), drag.Preview);
    const double a = additions::FieldNumber(fields.EditF16_a);
    const double ratio = additions::FieldNumber(fields.EditF16_b);
    const additions::FormsMapping mapping = view.mapping;
    const auto pixel = [&mapping](plan::PlanPoint point) { return QPointF(mapping.Pixel(point)); };
    const std::array<plan::PlanPoint, 4> corners = additions::PictureCorners(place, a, ratio);
    painter.save();
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    QPolygonF outline;
    for (const plan::PlanPoint &corner : corners)
        outline << pixel(corner);
    painter.drawPolygon(outline);
    // a square of five pixels inside each corner, the handles a height is dragged by
    const double side = HandlePixels / (mapping.scale > 0 ? mapping.scale : 1.0);
    // The near edges of the far handles. At a scale of 2 a handle is 5 / 2 = 2.5 wide, so a height
    // of 50 with ratio 1.5 gives 47.5 and 72.5, and the squares end flush with the corners at 50
    // and 75.
    const double inA = a - side, inB = a * ratio - side;
    // Steps along the picture's own axes, so the handles turn with a rotated picture.
    const auto at = [&place](double along, double across) {
        return plan::PlanPoint{place.anchor.x + place.along.x * along + place.across.x * across,
                               place.anchor.y + place.along.y * along + place.across.y * across};
    };
    painter.setBrush(QColor(255, 0, 0));
    for (const auto &[along, across] :
         {std::pair{0.0, 0.0}, std::pair{inA, 0.0}, std::pair{inA, inB}, std::pair{0.0, inB}}) {
        QPolygonF handle;
        handle << pixel(at(along, across)) << pixel(at(along + side, across))
               << pixel(at(along + side, across + side)) << pixel(at(along, across + side));
        painter.drawPolygon(handle);
    }
    painter.restore();
}
