// The multi-texture page: the split drawn with each part's seams, the parts table and totals.
#include "multitexture/multitexturecontroller.h"

#include "multitexture/partorderswrite.h"

#include "multitexture/multipage.h"
#include "multitexture/multipagedrawing.h"
#include "multitexture/splitoutline.h"
#include "outline/script.h"
#include "platform/dataset.h"
#include "platform/timage.h"
#include "session/numformat.h"
#include "session/ordersession.h"
#include "session/stagebits.h"
#include "texts/texttable.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr int PartSlot = 159;                                 // "Part "
constexpr int NoOrdersSlot = 168;                             // "Orders not created"
// One message slot per table column, in column order. DrawMultiPlan indexes this with every column
// below TableColumns, so it must hold at least that many entries.
constexpr int HeaderSlots[] = {201, 184, 189, 205, 206, 207, 208};
const QColor NotReady(0xFF, 0xE6, 0xB4); // a part order whose seams are not accepted yet

// A column grows to its widest cell: "10.4(11.2)" was cut to "10.4(1...", a heading in a longer
// language to its first letters.
void FitColumns(QTableWidget &table)
{
    for (int column = 0; column < multitexture::TableColumns; ++column) {
        // The present width has to be read before resizeColumnToContents overwrites it. A column
        // 60 wide with contents needing 45 stays 60; with contents needing 90 it becomes 90 and
        // the next call starts from there, so columns never narrow.
        const int designed = table.columnWidth(column);
        table.resizeColumnToContents(column);
        table.setColumnWidth(column, std::max(designed, table.columnWidth(column)));
    }
}

// The part order of a part: by its server id once it has one, else by its local key.
QSqlQuery PartOrder(QSqlDatabase db, const multitexture::PlanPart &part, const QString &columns)
{
    // The column compared and the value bound must switch together. The columns argument is pasted
    // into the statement as it stands, so callers pass fixed column lists; a row whose status is
    // not 0 is not found at all.
    const bool byServer = part.idServer >= 1;
    return platform::RunStatement(
        db,
        "select " + columns + " from zakaz where (status=0) and ("
            + (byServer ? QStringLiteral("id_server") : QStringLiteral("id_zakaz")) + "=?)",
        {byServer ? part.idServer : part.idZakaz}, "Reading a part order");
}

QTableWidgetItem *Cell(const QString &text)
{
    return new QTableWidgetItem(text);
}

} // namespace

bool MultiTextureController::eventFilter(QObject *watched, QEvent *event)
{
    // The picture is sized from the viewport, so a resize needs the whole sizing and drawing
    // again. The event is not consumed: the base class still decides what is returned.
    if (watched == m_page.ScrollBoxMulti->viewport() && event->type() == QEvent::Resize)
        platform::Guarded(m_session.Dialogs(), [this] { TabMultiShow(); });
    return QObject::eventFilter(watched, event);
}

void MultiTextureController::TabMultiShow()
{
    // The order matters: the pointer is tested before it is used, and the record count is asked
    // only of an active data set.
    if (!m_session.Zakaz || !m_session.Zakaz->Active() || m_session.Zakaz->RecordCount() < 1)
        return;
    const double zoom = m_session.Settings().ZoomFactor;
    const QSize box = m_page.ScrollBoxMulti->viewport()->size();
    // With a box of 800 x 600 and a zoom of 1.5 this gives 1200 x 900, and the first pair passed
    // below is 1195 x 895. The lower bound of 1 keeps the sizes positive while the box is
    // collapsed or not yet laid out.
    const int width = static_cast<int>(box.width() * zoom);
    const int height = static_cast<int>(box.height() * zoom);
    m_page.ImageMulti->SetSizes(std::max(width - 5, 1), std::max(height - 5, 1),
                                std::max(width, 1), std::max(height, 1));
    DrawMultiPlan();
}

void MultiTextureController::ToolButton20Click()
{
    GridOnMulti = !GridOnMulti;
    if (!GridOnMulti)
        m_page.EditStep3->clear(); // the next grid starts from the automatic step
    m_page.ToolButton20->setChecked(GridOnMulti);
    DrawMultiPlan();
}

void MultiTextureController::EditStep3KeyUp()
{
    // The step last drawn is handed over with the box, and the page is redrawn only when
    // TakeGridStep returns true. DrawMultiPlan keeps m_gridStepDrawn current for this.
    if (m_session.TakeGridStep(*m_page.EditStep3, m_page.Label82->text(), m_gridStepDrawn))
        DrawMultiPlan();
}

void MultiTextureController::ComboBox4Change()
{
    // The box holds a percentage: 150 becomes a factor of 1.5, then limited to the allowed range.
    // A reading of zero or less leaves the previous zoom in force, and the page is drawn with
    // that.
    const double zoom = session::ReadNumber(m_page.ComboBox4->currentText()) * 0.01;
    if (zoom > 0)
        m_session.EditSettings().ZoomFactor = std::clamp(zoom, session::MinZoomFactor,
                                                         session::MaxZoomFactor);
    TabMultiShow();
}

void MultiTextureController::ShowMovedParts(const multitexture::MultiPlan &split,
                                            const std::string &drawnOn)
{
    const std::vector<int> moved = multitexture::ListedNumbers(
        split,
        multitexture::PartsMoved(split, multitexture::ReadBoundariesText(drawnOn)));
    // The label needs no hiding here, because DrawMultiPlan hides it before each call; it only has
    // to be shown when some part did move.
    if (moved.empty())
        return;
    QStringList names;
    for (const int number : moved)
        names << m_session.MsgText[PartSlot] + QString::number(number);
    m_page.LabelOutlineChanged->setText(
        texts::RowText(texts::EmbeddedTable(QStringLiteral("multitexture")),
                       QStringLiteral("MultiTexts.OutlineChanged"), m_session.LangIndex)
        + QLatin1Char(' ') + names.join(QStringLiteral(", ")));
    m_page.LabelOutlineChanged->show();
}

// Works in two stages: first the page is reset to a heading and one blank row, which is all an
// order without parts gets; then a fresh state is filled part by part, shown in the table, drawn
// and kept. The totals are posted to the order on each full drawing, so merely showing the page
// writes to the order row.
void MultiTextureController::DrawMultiPlan()
{
    if (!m_session.Orders().OrderLocated || !m_session.HasOrderRow())
        return;
    m_state = {}; // another order's split never stays behind for the sheets
    // Set even when the order turns out to have no parts: AreaWithheld compares this key with the
    // current row to tell whether the page was drawn for that order.
    m_state.idZakaz = m_session.TableZakaz->AsInteger(QStringLiteral("id_zakaz"));
    QImage &picture = m_page.ImageMulti->Picture;
    picture.fill(QColor(240, 240, 240));
    QTableWidget &table = *m_page.StringMulti;
    table.setRowCount(2);
    for (int column = 0; column < multitexture::TableColumns; ++column) {
        table.setItem(0, column, Cell(m_session.MsgText[HeaderSlots[column]]));
        table.setItem(1, column, Cell(QString()));
    }
    FitColumns(table); // also without parts: "Angulos" was cut to "Ang..."
    m_page.ImageMulti->update();
    m_page.LabelOutlineChanged->hide();
    platform::DataSet &row = *m_session.TableZakaz;
    // The stored split counts only while the spayk flag is set. With the flag off, a text still in
    // fpoint is ignored and the order is treated as having no parts.
    const std::string text = row.Field(QStringLiteral("spayk")).toBool()
                                 ? row.AsString(QStringLiteral("fpoint")).toStdString()
                                 : std::string();
    if (text.empty()) {
        if (m_links.summaryChanged)
            m_links.summaryChanged(); // a ceiling without parts has no area yet
        return;
    }

    const plan::ContourSet &contours = m_plan.Contours;
    QSqlDatabase db = m_session.ADOConnection;
    // Filled aside and moved into m_state after the drawing, so until then m_state carries nothing
    // but the order key.
    multitexture::MultiPageState state;
    state.idZakaz = m_state.idZakaz;
    state.planRead = true;
    state.plan = multitexture::ParseData(text, contours);
    const multitexture::MultiPlan &split = state.plan;
    ShowMovedParts(split, DrawnOn(text));
    // Seams are indexed by part row, dead rows included, whereas rows, rowReady and rowLaidOut get
    // entries for live parts only. The two kinds of index must not be mixed.
    state.seams.resize(split.Parts.size());
    double alpha = 0;
    const int digits = m_session.Settings().DecimalDigits;
    int caption = 0;
    for (std::size_t p = 0; p < split.Parts.size(); ++p) {
        const multitexture::PlanPart &part = split.Parts[p];
        // Dead parts are skipped before the caption is counted, so captions run without gaps: of
        // three rows with the second dead, the first and third are shown as 1 and 2.
        if (part.number <= -1)
            continue;
        multitexture::TableRow cells;
        cells[0] = m_session.MsgText[PartSlot] + QString::number(++caption);
        const QString texture = platform::QueryValue(
            db, QStringLiteral("select name from faktura where id_server=?"), {part.idFaktura})
                                    .toString();
        cells[2] = texture;
        // The colour is looked up only under a texture that was found, since it is appended to
        // that name: texture A with colour B reads "A / B", and A alone when the colour has no
        // live row.
        if (!texture.isEmpty()) {
            const QVariant colour = platform::QueryValue(
                db, QStringLiteral("select name from mcolor where (status=0) and (id_server=?)"),
                {part.idColor});
            if (!colour.isNull())
                cells[2] += QStringLiteral(" / ") + colour.toString();
        }
        // Must come before the order is read below, so that figures written by a layout made now
        // already count in this drawing's sums.
        LayOutIfMadeBefore(db, part);
        bool ready = false;
        bool laidOut = false;
        QSqlQuery order = PartOrder(
            db, part,
            QStringLiteral("susad,splen,splenm,sopl,nik,numzak,dvers,dang,steps,bform,"
                           "id_faktura,kusad"));
        if (!order.next()) {
            cells[1] = QStringLiteral("--");
        } else {
            // Summed for every part order found, accepted or not; the ready flag only decides
            // which cells and seams are shown. A part without an order adds nothing.
            state.susad += order.value(0).toDouble();
            state.splen += order.value(1).toDouble();
            state.splenm += order.value(2).toDouble();
            state.sopl += order.value(3).toDouble();
            cells[1] = order.value(4).toString() + '-' + order.value(5).toString() + '-'
                       + order.value(6).toString();
            ready = session::TestBit(order.value(8).toInt(), session::StepBit::SeamsAccepted);
            // a texture that is gone has no width: such a part shows no seams
            const QVariant roll = platform::QueryValue(
                db, QStringLiteral("select sfakt from faktura where id_server=?"),
                {order.value(10)});
            // a part made before part orders were laid out when made holds no figures yet
            laidOut = roll.toDouble() > 0 && order.value(3).toDouble() > 0;
            // Until the seams are accepted these cells stay empty and seams[p] keeps no segments,
            // although the order's figures are already in the sums.
            if (ready) {
                cells[3] = order.value(7).toString();
                cells[4] = session::FloatToFixedQ(order.value(0).toDouble(), digits);
                cells[5] = session::FloatToFixedQ(order.value(1).toDouble(), digits) + '('
                           + session::FloatToFixedQ(order.value(2).toDouble(), digits) + ')';
                if (!roll.isNull())
                    state.seams[p] = multitexture::PartSeamSegments(
                        split.PartPoints[p],
                        {outline::DecodeFormText(order.value(9).toString().toStdString()),
                         order.value(11).toDouble(), roll.toDouble()},
                        alpha);
            }
            // Worked out from the split itself and not from the order's figures, so it is filled
            // for orders not yet accepted too, though not for a part that has no order.
            cells[6] = multitexture::SolderedSides(split, p);
        }
        // The three lists grow together, also for a part without an order, so one index reads the
        // same part in all of them.
        state.rows.push_back(cells);
        state.rowReady.push_back(ready);
        state.rowLaidOut.push_back(laidOut);
    }

    // the table: a row per live part below the heading, at least one
    table.setRowCount(1 + std::max<int>(1, static_cast<int>(state.rows.size())));
    // Entry r goes to table row r + 1, below the heading. With no live part the loop does nothing
    // and the blank row set at the start remains.
    for (std::size_t r = 0; r < state.rows.size(); ++r)
        for (int column = 0; column < multitexture::TableColumns; ++column) {
            QTableWidgetItem *cell = Cell(state.rows[r][static_cast<std::size_t>(column)]);
            if (!state.rowReady[r])
                cell->setBackground(NotReady);
            table.setItem(static_cast<int>(r) + 1, column, cell);
        }
    FitColumns(table);
    m_page.LabelSOplAll->setText(session::FloatToFixedQ(state.sopl, 2));
    m_page.LabelSplenAll->setText(session::FloatToFixedQ(state.splen, 2) + '('
                                  + session::FloatToFixedQ(state.splenm, 2) + ')');

    const double scale =
        multitexture::MultiPageScale(contours, m_page.ImageMulti->width(),
                                     m_page.ImageMulti->height());
    std::optional<multitexture::PageGrid> grid;
    // With the grid off the optional stays empty and the last step drawn is kept. With it on, the
    // step used is recorded for EditStep3KeyUp, and the box is rewritten only when the grid
    // supplies a text for it.
    if (GridOnMulti) {
        grid = multitexture::MultiPageGrid(m_page.EditStep3->text(), contours, scale,
                                           m_page.ImageMulti->width(),
                                           m_page.ImageMulti->height());
        if (grid->stepText)
            m_page.EditStep3->setText(*grid->stepText);
        m_gridStepDrawn = grid->step;
    }
    const plan::LabelRecord labels = multitexture::DrawMultiPage(
        picture, contours, state, scale, grid, m_session.MsgText[PartSlot]);
    m_page.LabelWait->setText(plan::WaitingLabelsText(labels.waiting, m_session.LangIndex,
                                                      m_session.Settings().ZoomFactor));
    m_page.ImageMulti->update();
    // Moved only now because the drawing above still reads state, and before summaryChanged is
    // called because AreaWithheld answers from m_state.
    m_state = std::move(state);

    platform::RowChanges totals;
    totals.Set(QStringLiteral("SOpl"), m_state.sopl);
    totals.Set(QStringLiteral("SUsad"), m_state.susad);
    totals.Set(QStringLiteral("splen"), m_state.splen);
    totals.Set(QStringLiteral("splenm"), m_state.splenm);
    m_session.PostOrder(totals);
    if (m_links.summaryChanged)
        m_links.summaryChanged();
}

// Part orders made by earlier builds were laid out only once opened, and the ceiling's totals
// missed them until then: such a part is laid out here, once a run.
void MultiTextureController::LayOutIfMadeBefore(QSqlDatabase db,
                                                const multitexture::PlanPart &part)
{
    QSqlQuery order = PartOrder(
        db, part,
        QStringLiteral("id_zakaz,sopl,(select f.sfakt from faktura f "
                       "where f.id_server=zakaz.id_faktura order by f.status limit 1)"));
    // Nothing is done when the order is missing, already has a positive sopl, or its texture has
    // no positive width. A null figure reads as 0, so an order never laid out passes the second
    // test.
    if (!order.next() || order.value(1).toDouble() > 0 || order.value(2).toDouble() <= 0)
        return;
    const int id = order.value(0).toInt();
    order = QSqlQuery(); // the row is written next
    // The key is noted before the layout is tried. An order whose layout yields no area would
    // otherwise be laid out again on every redraw.
    if (!m_laidOutHere.insert(id).second)
        return;
    multitexture::LayOutPartOrder(
        db, id, multitexture::PartLayoutSettings(m_session.Settings(), m_session.MsgText));
}

QString MultiTextureController::AreaWithheld() const
{
    if (!m_session.HasOrderRow())
        return {};
    const platform::DataSet &row = *m_session.TableZakaz;
    // drawn for another order: the drawing of this one follows and says it
    if (!row.Field(QStringLiteral("spayk")).toBool()
        || m_state.idZakaz != row.AsInteger(QStringLiteral("id_zakaz")))
        return {};
    // Reached only for a split order whose page state is current; the message texts are passed in
    // the interface language, and the decision itself is taken from the state's rows.
    return multitexture::AreaWithheld(
        m_state,
        texts::RowText(texts::EmbeddedTable(QStringLiteral("multitexture")),
                       QStringLiteral("MultiTexts.AreaWithheld"), m_session.LangIndex),
        m_session.MsgText[NoOrdersSlot]);
}
