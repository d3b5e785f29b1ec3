// The film cutting layout of the current order: gathered from the order, the catalogue and the
// seams page, computed, written to the order row and drawn.
#include "cutting/cutcontroller.h"

#include "cutting/cutdrawing.h"
#include "cutting/seampairs.h"
#include "cutting/seamspage.h"
#include "outline/cornername.h"
#include "outline/script.h"
#include "outline/sidecolumns.h"
#include "plan/planstate.h"
#include "platform/dataset.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/timage.h"
#include "session/numformat.h"
#include "session/ordersession.h"
#include "session/stagebits.h"
#include "texts/texttable.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <climits>

namespace {

// The slots are positions in m_session.MsgText. The text at SeamsBeyondReachSlot has a %1, which
// RebuildCutLayout fills with cutting::MaxSeamCount.
constexpr int WrongDataSlot = 127;
constexpr int SeamsBeyondReachSlot = 319; // "... needs more than %1 seams ..."
constexpr int AcceptedSlot = 36;      // " Accepted"
constexpr int FilmAreaSlot = 289;     // "Film area:"
constexpr int SquareMetresSlot = 290; // "sq.m."
// The headings lie in consecutive slots: ShowCutListHeadings adds the column number, so columns 0
// to 4 take slots 283 to 287.
constexpr int FirstHeadingSlot = 283; // cut number, texture, width, area, colour
constexpr int CutListColumns = 5;
constexpr int ListRowHeight = 18;

// Every texture of the catalogue, deleted ones too: an old manual cut keeps its texture.
std::vector<cutting::TextureRow> ReadTextures(QSqlDatabase db)
{
    std::vector<cutting::TextureRow> rows;
    QSqlQuery query(db);
    // The values are read by position below, so the order of the selected columns must stay that
    // of the fields of TextureRow.
    if (!query.exec(QStringLiteral("select id_server, name, kpr, sfakt from faktura")))
        throw platform::DatabaseError("Reading the textures of the cut layout");
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toString(),
                        query.value(2).toDouble(), query.value(3).toDouble()});
    return rows;
}

std::vector<cutting::ColourRow> ReadColours(QSqlDatabase db)
{
    std::vector<cutting::ColourRow> rows;
    QSqlQuery query(db);
    // Unlike the textures, only colours with status 0 are read, so a manual cut in a colour of
    // another status finds no row for it here.
    if (!query.exec(QStringLiteral("select id_server, name from mcolor where status=0")))
        throw platform::DatabaseError("Reading the colours of the cut layout");
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toString()});
    return rows;
}

// The grid owns the items and deletes the one it replaces, so a row can be filled again and again.
// The row must exist already: the callers set the row count first, since the table takes no item
// outside its bounds.
void SetRow(QTableWidget *grid, int row, const QStringList &cells)
{
    for (int column = 0; column < cells.size(); ++column)
        grid->setItem(row, column, new QTableWidgetItem(cells[column]));
}

// The row value, or null when the order table stands on no row.
QVariant RowValue(const session::OrderSession &session, const char *field)
{
    // The null variant converts to 0, so LoadShrinkOfOrder shows and keeps zeros when there is no
    // row.
    if (!session.TableZakaz->Active() || session.TableZakaz->RecordCount() == 0)
        return {};
    return session.TableZakaz->Field(QLatin1String(field));
}

// The shrink and seam shift edits show their numbers as "%g" does.
QString ShortNumber(double value)
{
    // Six significant digits without trailing zeros: 0.070 shows as 0.07. Only the text is
    // shortened, the state keeps the full number.
    return QString::asprintf("%g", value);
}

int ContourPointCount(const plan::ContourSet &contours)
{
    int points = 0;
    for (const std::vector<plan::PlanPoint> &contour : contours)
        points += static_cast<int>(contour.size());
    return points;
}

} // namespace

// The session, the page and the plan are kept as references and must outlive the controller.
CutController::CutController(session::OrderSession &session, SeamsPage &page,
                             const plan::PlanState &plan)
    : m_session(session), m_page(page), m_plan(plan)
{
}

// The links are called without a test for an empty function, so they must be set before the first
// layout or page event.
void CutController::Link(Links links)
{
    m_links = std::move(links);
}

// Everything the layout reads, from the order row, the catalogue and the seams page; the
// database is read here only, so that repeated layouts of one choice run without it.
cutting::CutInput CutController::CutInputOfOrder() const
{
    const SeamsPage &page = m_page;
    const platform::DataSet &row = *m_session.TableZakaz;
    // Without a row the fields filled from it below keep the defaults of CutInput, while the page,
    // the state and the settings are still read.
    const bool hasRow = row.Active() && row.RecordCount() > 0;

    cutting::CutInput input;
    input.contours = m_plan.Contours;
    input.corners = m_plan.Corners;
    input.sideTable = m_plan.SideTable;
    input.figureReady = m_plan.FigureReady;
    input.planPerimeter = m_plan.Perimeter;
    input.planOutlineCornerCount = m_plan.OutlineCornerCount;
    input.orderRows = m_session.Zakaz->RecordCount() > 0 && hasRow;
    if (hasRow) {
        input.outlineBuilt = session::TestBit(row.AsInteger(QStringLiteral("steps")),
                                          session::StepBit::OutlineBuilt);
        // ButtonShovApplyClick makes the same test for 3 when it accepts a choice; the two must
        // agree.
        input.withoutHarpoon = row.AsInteger(QStringLiteral("Id_Garpun")) == 3;
        input.multiTexture = row.Field(QStringLiteral("spayk")).toBool();
        input.orderShrink = row.AsFloat(QStringLiteral("Kusad"));
        input.script =
            outline::DecodeFormText(row.AsString(QStringLiteral("BForm")).toStdString());
        // A longer stored text is cut at MaxCurvedSidesLength before it reaches the layout.
        input.curvedSides = row.AsString(QStringLiteral("angcurv"))
                                .left(outline::MaxCurvedSidesLength)
                                .toStdString();
        // MShov holds the manual cuts one after another, as ButtonInsertShovClick appends them; an
        // empty text means there are none, and then the colours are not queried at all.
        const std::string manualCuts = row.AsString(QStringLiteral("MShov")).toStdString();
        input.hasManualCuts = !manualCuts.empty();
        const std::vector<cutting::TextureRow> textures = ReadTextures(m_session.ADOConnection);
        if (input.hasManualCuts)
            input.manualCuts =
                cutting::ResolveManualCuts(outline::ReadManualCuts(manualCuts), textures,
                                           ReadColours(m_session.ADOConnection));
        // If no texture has this id, the roll width keeps its default, which is then also what
        // EditSFakt shows.
        const int texture = row.AsInteger(QStringLiteral("Id_faktura"));
        for (const cutting::TextureRow &candidate : textures)
            if (candidate.idServer == texture)
                input.rollWidth = candidate.rollWidth;
    }
    input.textureName = m_links.textureName();
    // The shrink and the shift come from the state and not from the row: values typed but not yet
    // accepted are laid out too. The row's own shrink travels beside them as orderShrink.
    input.shrinkX = m_state.ShrinkX;
    input.shrinkY = m_state.ShrinkY;
    input.seamShift = m_state.SeamShift;
    // The seam choice is read from the live controls, so the layout follows a choice before it is
    // accepted. During a load the controls must therefore be complete before the layout runs.
    input.seam.perpendicular = page.RadioPerp->isChecked();
    input.seam.mode = page.RadioShovP->currentIndex();
    input.seam.modeText = page.RadioShovP->currentText();
    input.seam.line = page.UpDownShov->value();
    input.seam.page = page.PageControlLR->currentIndex();
    input.seam.offsetText = page.Editotst->text();
    input.seam.pairText = page.EditShov->text();
    input.loadedFromFile = m_state.LoadedFromFile;
    const session::Settings &settings = m_session.Settings();
    const std::vector<QString> &texts = m_session.MsgText;
    input.decimalDigits = settings.DecimalDigits;
    input.offcut = {settings.FreeOffcutArea, settings.PaidOffcutShare, settings.PayWithShrink};
    input.curves = {settings.AutoCurves, static_cast<int>(settings.ArcSideCount),
                    settings.ArcMaxSide, settings.ArcMaxAngle};
    input.labelTexts = {texts[23], texts[24], texts[25], texts[26], texts[27],
                        texts[FilmAreaSlot], texts[SquareMetresSlot]};
    input.calculatedShrink =
        texts::RowText(texts::EmbeddedTable(QStringLiteral("mainwindow_pages")),
                       QStringLiteral("FormMain.LabelUsad.Caption"), m_session.LangIndex);
    return input;
}

// Called after each written layout with the number of boxes it asks for. With counts 2, 2, 0, 1
// for one order, the first call says two boxes, the second nothing, the third forgets the order
// and the fourth says one.
void CutController::SayWrongData(int order, int boxes)
{
    if (boxes == 0) {
        m_toldWrongData.erase(order); // right again: said anew when it goes wrong
        return;
    }
    // once an order while its data stays wrong, after the layout is written and the window
    // stands: an order without its texture row held the start with a box and said it again at
    // every page shown
    if (!m_toldWrongData.insert(order).second)
        return;
    // The queued call runs once control is back in the event loop, so no box opens in the middle
    // of a rebuild. With the controller as its context, the call is dropped if the controller is
    // destroyed first. It needs its own guard because the caller's has ended by then.
    QMetaObject::invokeMethod(
        this,
        [this, boxes] {
            platform::Guarded(m_session.Dialogs(), [this, boxes] {
                for (int k = 0; k < boxes; ++k)
                    m_session.Dialogs().Message(m_session.MsgText[WrongDataSlot]);
            });
        },
        Qt::QueuedConnection);
}

// Gathers the input, computes, posts the changed columns and only then touches the window. This
// order keeps the page and the row in step: when the computation or the write fails, the labels
// and the picture stay as they were.
void CutController::RebuildCutLayout()
{
    // Cleared before the early returns, so a layout that does not come about leaves no film area
    // of an earlier one behind.
    m_state.FilmArea = 0;
    if (!m_session.Orders().OrderLocated)
        return;
    SeamsPage &page = m_page;
    platform::DataSet &row = *m_session.TableZakaz;
    const cutting::CutInput input = CutInputOfOrder();

    // Computed in place: the result is the state's own layout, not a copy that is taken over on
    // success.
    cutting::CutResult &result = m_state.Layout;
    if (!cutting::ComputeCutLayout(input, result)) {
        if (result.seamsBeyondReach)
            m_session.Dialogs().Message(
                m_session.MsgText[SeamsBeyondReachSlot].arg(cutting::MaxSeamCount));
        m_links.showOrderSummary();
        return;
    }
    const auto current = [&row](const QString &column) { return row.Field(column); };
    const int order = row.AsInteger(QStringLiteral("id_zakaz"));
    // The remembered columns serve ChangedColumns as the base of comparison and belong to one
    // order; those of another order would hide or invent changes.
    if (order != m_laidOutOrder)
        m_laidOutColumns.clear();
    platform::RowChanges changes;
    for (const cutting::ColumnWrite &write :
         cutting::ChangedColumns(result.columns, current, m_laidOutColumns))
        changes.Set(write.column, write.value);
    // an imported designer drawing numbered its seam line by sides: the line now numbers pairs
    if (result.rewrittenScript)
        changes.Set(QStringLiteral("BForm"),
                    QString::fromStdString(outline::EncodeFormText(*result.rewrittenScript)));
    row.PostChanges(changes); // a failed write throws before the window shows the new layout
    // Remembered only after the post: when it throws, the next attempt still compares with the
    // last columns that were really written.
    m_laidOutOrder = order;
    m_laidOutColumns = result.columns;
    if (result.loadedFromFileConsumed) {
        // The flag serves one layout. Left standing, it would have the next one renumber a line
        // that already counts pairs.
        m_state.LoadedFromFile = false;
        // No signal leaves the control while its line is corrected, so UpDownShovClick cannot
        // start a second layout inside this one.
        const QSignalBlocker blocker(page.UpDownShov);
        // The line is a long long and may be absent: absent counts as 0, and a line of 12 in a
        // range of 0 to 9 becomes 9.
        page.UpDownShov->setValue(static_cast<int>(std::clamp<long long>(
            result.seamLine.value_or(0), page.UpDownShov->minimum(), page.UpDownShov->maximum())));
    }

    m_state.FilmArea = result.filmArea;
    // The layout returns the shift it settled on, and the next CutInputOfOrder starts from that.
    m_state.SeamShift = result.seamShift;
    SayWrongData(row.AsInteger(QStringLiteral("id_zakaz")), result.wrongDataMessages);
    // The hits are kept flat, five numbers each: contour, point, seam, x, y. Hit k starts at index
    // 5k, so the second one occupies 5 to 9.
    m_state.SeamHits.clear();
    for (const cutting::SeamHit &hit : result.film.seamHits)
        m_state.SeamHits.insert(m_state.SeamHits.end(),
                                {static_cast<double>(hit.contour), static_cast<double>(hit.point),
                                 static_cast<double>(hit.seam), hit.x, hit.y});
    // The plan is read only here, so the measured values go back to it through the links.
    m_links.curvesMeasured(result.curves.perimeter, result.curves.outlineCornerCount);
    m_links.curvesListed(result.curves.sideNames, result.curves.checked);

    const QString cornerCount = QString::number(result.curves.cornerCount);
    // More than a display: ButtonShovApplyClick reads the corner count back from EditSAng when the
    // choice is accepted.
    page.EditSAng->setText(cornerCount);
    page.EditSAng1->setText(cornerCount);
    page.EditFakt->setText(input.textureName);
    page.EditSFakt->setText(session::FloatToTextQ(input.rollWidth));
    page.ButtonInsertShov->setEnabled(result.insertCutEnabled);
    if (result.direction.pairText)
        page.EditShov->setText(*result.direction.pairText);
    page.LabelShov->setText(result.direction.label);
    if (result.labelUsad)
        page.LabelUsad->setText(*result.labelUsad);
    page.Label37->setText(result.labels.label37);
    page.Label36->setText(result.labels.label36);
    page.Label26->setText(result.labels.label26);
    page.Label30->setText(result.labels.label30);
    page.Label32->setText(result.labels.label32);
    page.Label35->setText(result.labels.label35);
    page.Label166->setText(result.labels.label166);

    QTableWidget *cuts = page.ListShov;
    // Row 0 keeps the headings, so cut k stands in row k + 1: three cuts make four rows, and no
    // cuts leave the headings alone.
    cuts->setRowCount(1 + static_cast<int>(result.manualCutRows.size()));
    for (int k = 0; k < static_cast<int>(result.manualCutRows.size()); ++k) {
        const cutting::ManualCutRow &cut = result.manualCutRows[static_cast<std::size_t>(k)];
        SetRow(cuts, k + 1, {cut.number, cut.texture, cut.width, cut.area, cut.colour});
    }
    // Rows added by setRowCount come with the default height, so the height is set anew for the
    // whole list.
    for (int r = 0; r < cuts->rowCount(); ++r)
        cuts->setRowHeight(r, ListRowHeight);

    cutting::CutView view;
    view.showDimensions = m_session.Settings().ShowDimensions;
    view.decimalDigits = m_session.Settings().DecimalDigits;
    view.gridOn = m_state.GridOnCut;
    view.gridStepText = page.EditStep2->text();
    view.cutNumbersHeading = texts::StateText(QStringLiteral("States.CutNumbers"), m_session.LangIndex);
    const cutting::CutDrawing drawn =
        cutting::DrawCutLayout(page.ImageWork->Picture, result, view);
    // Set before drawMeasureView below, so that the measuring form finds the scale of the picture
    // just drawn.
    m_state.CutScale = drawn.drawScale;
    page.LabelWaitWork->setText(
        plan::WaitingLabelsText(drawn.record.waiting, m_session.LangIndex,
                                 m_session.Settings().ZoomFactor));
    // Without a drawn grid the last step stays in the state. The step box is rewritten only when
    // the drawing supplies a text for it; otherwise what was typed there stands.
    if (drawn.grid) {
        m_state.GridStep = drawn.grid->step;
        if (drawn.grid->editStep)
            page.EditStep2->setText(*drawn.grid->editStep);
    }
    page.ImageWork->update();
    m_links.drawMeasureView(); // the measuring form, while a tool of the picture is down
    m_links.showOrderSummary();
}

// ---- loading the current order ----

void CutController::LoadShrinkOfOrder()
{
    // Filling the boxes starts no layout, because their handlers listen to released keys and not
    // to changes of the text.
    m_state.ShrinkX = RowValue(m_session, "kusad").toDouble();
    m_state.SeamShift = RowValue(m_session, "shovshift").toDouble();
    m_state.ShrinkY = RowValue(m_session, "kusady").toDouble();
    m_page.EditKusad->setText(ShortNumber(m_state.ShrinkX));
    m_page.EditKusadY->setText(ShortNumber(m_state.ShrinkY));
    m_page.EditShovShift->setText(ShortNumber(m_state.SeamShift));
}

// The shift starts at 0 for a newly chosen texture. With kusad 0.07 and kusady 0.05, the boxes
// show 0.07 and 0.05 without harpoon, and 0.07 in both with one.
void CutController::ShowTextureShrink(bool withoutHarpoon)
{
    m_state.ShrinkX = m_session.TableZakaz->AsFloat(QStringLiteral("kusad"));
    m_state.ShrinkY = m_session.TableZakaz->AsFloat(QStringLiteral("kusady"));
    m_state.SeamShift = 0;
    const SeamsPage &seams = m_page;
    seams.EditKusad->setText(ShortNumber(m_state.ShrinkX));
    seams.EditKusadY->setText(ShortNumber(withoutHarpoon ? m_state.ShrinkY : m_state.ShrinkX));
    if (!withoutHarpoon)
        seams.EditKusad1->setText(ShortNumber(m_state.ShrinkX));
    seams.EditShovShift->setText(ShortNumber(m_state.SeamShift));
}

void CutController::ResetSeamControls()
{
    // While this is set, RecomputeCutLayout returns at once, so the signals of the controls
    // changed below lay nothing out. The former value comes back on leaving, also by an exception,
    // so nested loads stay quiet to the end.
    const QScopedValueRollback loading(m_loadingSeamControls, true);
    SeamsPage &seams = m_page;
    // If this changes the button, its toggled signal runs RadioParClick at once, which refills the
    // mode list; the index is therefore chosen further down.
    seams.RadioPar->setChecked(true);
    seams.PageControlLR->setCurrentIndex(0);
    seams.Editotst->clear();
    seams.LabelShov->clear();
    seams.RadioShovP->setCurrentIndex(seams.RadioShovP->count() > 0 ? 0 : -1);
    seams.UpDownShov->setValue(0);
    ShowSeamLineRange();
}

void CutController::RestoreSeamControls(const std::vector<std::string> &statements,
                                        bool accepted)
{
    const QScopedValueRollback loading(m_loadingSeamControls, true);
    const SeamsPage &page = m_page;
    const std::vector<QString> &texts = m_session.MsgText;
    QComboBox *reference = page.RadioShovP;
    // The first entry is passed over, and so are entries that are no seam statement. Of several
    // seam statements the last one wins, as each sets all the controls again.
    for (std::size_t k = 1; k < statements.size(); ++k) {
        const std::optional<outline::SeamStatement> seam =
            outline::ReadShovStatement(statements[k]);
        if (!seam)
            continue;
        const bool perpendicular = seam->orientation != 0;
        page.RadioPar->setChecked(!perpendicular);
        page.RadioPerp->setChecked(perpendicular);
        QStringList items;
        // Seven references for a perpendicular seam (slots 28 to 34), three for a parallel one (37
        // to 39). A stored reference of 5 thus fits only the perpendicular list; in the other the
        // first item stays selected.
        const int first = perpendicular ? 28 : 37;
        const int last = perpendicular ? 34 : 39;
        for (int slot = first; slot <= last; ++slot)
            items << texts[static_cast<std::size_t>(slot)];
        // The list is refilled here even though a toggled button has done so already: a button
        // that kept its state sends no signal.
        reference->clear();
        reference->addItems(items);
        reference->setCurrentIndex(0);
        if (seam->reference >= 0 && seam->reference < reference->count())
            reference->setCurrentIndex(seam->reference);
        page.UpDownShov->setValue(seam->line);
        page.PageControlLR->setCurrentIndex(seam->page);
        page.Editotst->setText(session::FloatToTextQ(seam->offset));
    }
    const int line = page.UpDownShov->value();
    page.EditShov->setText(
        QString::fromStdString(outline::CornerName(line) + outline::CornerName(line + 1)));
    // Must come last: the handlers of the buttons and of Editotst, run by the changes above, set
    // the caption back to the one for a choice not accepted.
    if (accepted)
        page.ButtonShovApply->setText(m_session.MsgText[AcceptedSlot]);
}

// Its last position is the last pair, whether the load or a rebuild set it.
void CutController::ShowSeamLineRange()
{
    // Positions count from 0, so 10 pairs give a range of 0 to 9. Without pairs the range is 0 to
    // 0, and a count beyond int is held at INT_MAX.
    const long long last = cutting::SeamPairCount(ContourPointCount(m_plan.Contours)) - 1;
    m_page.UpDownShov->setRange(0, static_cast<int>(std::clamp<long long>(last, 0, INT_MAX)));
}

// ---- the cuts list and the grid at start ----

void CutController::SetUpCutList()
{
    QTableWidget *cuts = m_page.ListShov;
    cuts->setColumnCount(CutListColumns);
    // The headings and one empty row, the same look ButtonDeleteShovClick restores. The size must
    // be set before the headings, which need their cells to exist.
    cuts->setRowCount(2);
    ShowCutListHeadings();
    cuts->setRowHeight(0, ListRowHeight);
    cuts->setRowHeight(1, ListRowHeight);
}

// Replaces just the items of row 0, so it can run again after a change of language without
// disturbing the cuts below.
void CutController::ShowCutListHeadings()
{
    for (int column = 0; column < CutListColumns; ++column)
        m_page.ListShov->setItem(
            0, column, new QTableWidgetItem(m_session.MsgText[FirstHeadingSlot + column]));
}

// A grid switched on in the settings shows on the cutting picture from the start.
void CutController::GridOnByDefault()
{
    // Only the state and the controls are set; the grid appears with the next layout, which reads
    // GridOnCut. ToolButton40Click is tied to triggered, which setChecked does not send, so it
    // does not switch the grid off again.
    m_state.GridOnCut = true;
    m_page.ToolButton40->setCheckable(true);
    m_page.ToolButton40->setChecked(true);
    m_page.Panel23->setVisible(true);
}
