// The film cutting layout of the current order: gathered from the order, the catalogue and the
// seams page, computed, written to the order row and drawn.
#include "app/tformmain.h"

#include "app/numformat.h"
#include "app/orderspage.h"
#include "app/stagebits.h"
#include "cutting/cutdrawing.h"
#include "cutting/seamspage.h"
#include "outline/outlinecontroller.h"
#include "outline/script.h"
#include "outline/sidecolumns.h"
#include "platform/dbcontrols.h"
#include "platform/errors.h"
#include "platform/timage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// The slots are indexes into m_session.MsgText.
constexpr int WrongDataSlot = 127;
constexpr int FilmAreaSlot = 289;     // "Film area:"
constexpr int SquareMetresSlot = 290; // "sq.m."
constexpr int ListRowHeight = 18;

// Every texture of the catalogue, deleted ones too: an old manual cut keeps its texture.
std::vector<cutting::TextureRow> ReadTextures(QSqlDatabase db)
{
    std::vector<cutting::TextureRow> rows;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select id_server, name, kpr, sfakt from faktura")))
        throw platform::DatabaseError("Reading the textures of the cut layout");
    // Values are taken by position, so the select list and this initializer must keep the same
    // order.
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toString(),
                        query.value(2).toDouble(), query.value(3).toDouble()});
    return rows;
}

std::vector<cutting::ColourRow> ReadColours(QSqlDatabase db)
{
    std::vector<cutting::ColourRow> rows;
    QSqlQuery query(db);
    // Unlike the textures, colours with another status are left out, so a manual cut that refers
    // to one is resolved without finding it in this list.
    if (!query.exec(QStringLiteral("select id_server, name from mcolor where status=0")))
        throw platform::DatabaseError("Reading the colours of the cut layout");
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toString()});
    return rows;
}

void SetRow(QTableWidget *grid, int row, const QStringList &cells)
{
    // The grid takes ownership of each new item and deletes the one it replaces. The row must
    // already exist, so callers set the row count first.
    for (int column = 0; column < cells.size(); ++column)
        grid->setItem(row, column, new QTableWidgetItem(cells[column]));
}

} // namespace

// Everything the layout reads, from the order row, the catalogue and the seams page; the
// database is read here only, so that repeated layouts of one choice run without it.
cutting::CutInput TFormMain::CutInputOfOrder() const
{
    const SeamsPage &page = *TabSquare;
    const platform::DataSet &row = *m_session.TableZakaz;
    // Row fields are read only under this flag; without a row the input keeps its defaults and is
    // filled from the plan, the page and the settings alone.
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
        input.outlineBuilt = app::TestBit(row.AsInteger(QStringLiteral("steps")),
                                          app::StepBit::OutlineBuilt);
        input.withoutHarpoon = row.AsInteger(QStringLiteral("Id_Garpun")) == 3;
        input.multiTexture = row.Field(QStringLiteral("spayk")).toBool();
        input.orderShrink = row.AsFloat(QStringLiteral("Kusad"));
        // The script is stored encoded and has to be decoded before the layout can look for
        // statements in it; the curved sides below are passed on as stored.
        input.script = outline::DecodeFormText(row.AsString(QStringLiteral("BForm")).toStdString());
        input.curvedSides = row.AsString(QStringLiteral("angcurv")).toStdString();
        const std::string manualCuts = row.AsString(QStringLiteral("MShov")).toStdString();
        // Decided by the raw text, before parsing: a non-empty text counts as manual cuts even if
        // no cut can be read from it.
        input.hasManualCuts = !manualCuts.empty();
        // Textures are needed with or without manual cuts, because the roll width below comes from
        // them; the colours are queried only for manual cuts.
        const std::vector<cutting::TextureRow> textures = ReadTextures(m_session.ADOConnection);
        if (input.hasManualCuts)
            input.manualCuts = cutting::ResolveManualCuts(outline::ReadManualCuts(manualCuts),
                                                          textures, ReadColours(m_session.ADOConnection));
        const int texture = row.AsInteger(QStringLiteral("Id_faktura"));
        // An order whose texture is not in the catalogue leaves rollWidth at its default.
        for (const cutting::TextureRow &candidate : textures)
            if (candidate.idServer == texture)
                input.rollWidth = candidate.rollWidth;
    }
    input.textureName = TabInput->DBLookupComboBox2->currentText();
    input.shrinkX = m_cut.ShrinkX;
    input.shrinkY = m_cut.ShrinkY;
    // This is the shift RebuildCutLayout stored from the previous result, so one layout feeds the
    // next.
    input.seamShift = m_cut.SeamShift;
    input.seam.perpendicular = page.RadioPerp->isChecked();
    input.seam.mode = page.RadioShovP->currentIndex();
    input.seam.modeText = page.RadioShovP->currentText();
    input.seam.line = page.UpDownShov->value();
    input.seam.page = page.PageControlLR->currentIndex();
    // The offset and the pair of corners go in as typed; reading them is left to the layout.
    input.seam.offsetText = page.Editotst->text();
    input.seam.pairText = page.EditShov->text();
    input.decimalDigits = m_session.Settings().DecimalDigits;
    input.offcut = {m_session.Settings().FreeOffcutArea, m_session.Settings().PaidOffcutShare,
                    m_session.Settings().PayWithShrink};
    input.curves = {m_session.Settings().AutoCurves, static_cast<int>(m_session.Settings().ArcSideCount),
                    m_session.Settings().ArcMaxSide, m_session.Settings().ArcMaxAngle};
    // The texts are matched by position: five label texts, then the film area caption and the area
    // unit.
    input.labelTexts = {m_session.MsgText[23], m_session.MsgText[24], m_session.MsgText[25], m_session.MsgText[26], m_session.MsgText[27],
                        m_session.MsgText[FilmAreaSlot], m_session.MsgText[SquareMetresSlot]};
    return input;
}

// Gathers the input, computes the layout, posts the changed columns, and only then updates m_cut,
// m_plan, the page and the picture. Keep that order: the summary at the end reads the row, and a
// failed query or write must leave the page showing what it showed before.
void TFormMain::RebuildCutLayout()
{
    // Cleared first, so that each early exit, by return or by exception, leaves zero instead of
    // the area of an earlier order.
    m_cut.FilmArea = 0;
    if (!m_session.Orders().OrderLocated)
        return;
    SeamsPage &page = *TabSquare;
    platform::DataSet &row = *m_session.TableZakaz;
    const cutting::CutInput input = CutInputOfOrder();

    // A reference, so the computation writes straight into m_cut.Layout; if the post below throws,
    // the new layout is already there while the row and the page are still old.
    cutting::CutResult &result = m_cut.Layout;
    // When no layout can be computed, the row is not written and the seams page keeps its texts;
    // only the order page's summary is refreshed.
    if (!cutting::ComputeCutLayout(input, result)) {
        ShowOrderSummary();
        return;
    }
    // Hands ChangedColumns the row's present values; only the writes it returns are posted.
    const auto current = [&row](const QString &column) { return row.Field(column); };
    platform::RowChanges changes;
    for (const cutting::ColumnWrite &write : cutting::ChangedColumns(result.columns, current))
        changes.Set(write.column, write.value);
    row.PostChanges(changes); // a failed write throws before the window shows the new layout

    m_cut.FilmArea = result.filmArea;
    m_cut.SeamShift = result.seamShift;
    // The messages wait until the row is written, and the same text is shown once for each counted
    // problem.
    for (int k = 0; k < result.wrongDataMessages; ++k)
        m_session.Dialogs().Message(m_session.MsgText[WrongDataSlot]);
    // Each hit becomes five doubles in the order contour, point, seam, x, y; the indexes are cast
    // to share one element type with the coordinates.
    m_cut.SeamHits.clear();
    for (const cutting::SeamHit &hit : result.film.seamHits)
        m_cut.SeamHits.insert(m_cut.SeamHits.end(),
                              {static_cast<double>(hit.contour), static_cast<double>(hit.point),
                               static_cast<double>(hit.seam), hit.x, hit.y});
    // These go back into the plan, where the next CutInputOfOrder picks them up as planPerimeter
    // and planOutlineCornerCount.
    m_plan.Perimeter = result.curves.perimeter;
    m_plan.OutlineCornerCount = result.curves.outlineCornerCount;

    m_outline->ShowCurvedSides(result.curves.sideNames, result.curves.checked);
    const QString cornerCount = QString::number(result.curves.cornerCount);
    // The automatic and the manual sheet each have their own box for the same corner count.
    page.EditSAng->setText(cornerCount);
    page.EditSAng1->setText(cornerCount);
    page.EditFakt->setText(input.textureName);
    page.EditSFakt->setText(app::FloatToTextQ(input.rollWidth));
    page.ButtonInsertShov->setEnabled(result.insertCutEnabled);
    // Without a value the user's text stays in the box, and the next layout reads it again as
    // pairText.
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
    // Row 0 is not filled here and cuts start at row 1, so three cuts need four rows. Lowering the
    // count also removes rows left from a longer list.
    cuts->setRowCount(1 + static_cast<int>(result.manualCutRows.size()));
    for (int k = 0; k < static_cast<int>(result.manualCutRows.size()); ++k) {
        const cutting::ManualCutRow &cut = result.manualCutRows[static_cast<std::size_t>(k)];
        SetRow(cuts, k + 1, {cut.number, cut.texture, cut.width, cut.area, cut.colour});
    }
    // Rows added by setRowCount come with the default height, so the height is set again on each
    // rebuild.
    for (int r = 0; r < cuts->rowCount(); ++r)
        cuts->setRowHeight(r, ListRowHeight);

    cutting::CutView view;
    view.showDimensions = m_session.Settings().ShowDimensions;
    view.decimalDigits = m_session.Settings().DecimalDigits;
    view.gridOn = m_cut.GridOnCut;
    // The step goes in as text and may come back corrected through editStep, which then replaces
    // what the box shows.
    view.gridStepText = page.EditStep2->text();
    const cutting::CutDrawing drawn = cutting::DrawCutLayout(page.ImageWork->Picture, result, view);
    m_cut.CutScale = drawn.drawScale;
    // When no grid is returned, GridStep and the box keep their previous values.
    if (drawn.grid) {
        m_cut.GridStep = drawn.grid->step;
        if (drawn.grid->editStep)
            page.EditStep2->setText(*drawn.grid->editStep);
    }
    // The drawing went into the Picture object, so the widget has to be told to repaint.
    page.ImageWork->update();
    DrawCutMeasureView(0, 0, false); // the measuring form, while a tool of the picture is down
    ShowOrderSummary();
}

// The order page's summary: corners, area, perimeter, curves and cuts as the row holds them.
void TFormMain::ShowOrderSummary()
{
    const platform::DataSet &row = *m_session.TableZakaz;
    // Without a row the labels keep their previous texts.
    if (!row.Active() || row.RecordCount() == 0)
        return;
    cutting::SummaryRow values;
    // Values come from the row, not from m_cut.Layout, so the summary also holds when no layout
    // was computed; after a rebuild it must therefore run once the changes are posted.
    values.dAng = row.AsString(QStringLiteral("DAng"));
    values.sOpl = row.AsFloat(QStringLiteral("SOpl"));
    values.pForm = row.AsFloat(QStringLiteral("PForm"));
    values.dScut = row.AsFloat(QStringLiteral("DScut"));
    values.dCut = row.AsFloat(QStringLiteral("DCut"));
    // The five message texts are passed by position, so their order must match the labels they
    // caption.
    const cutting::SummaryLabels labels = cutting::SummaryLabelsOf(
        values, {m_session.MsgText[1], m_session.MsgText[2], m_session.MsgText[3], m_session.MsgText[4], m_session.MsgText[5]},
        m_session.Settings().DecimalDigits);
    OrdersPage &page = *TabInput;
    page.LabelAngA->setText(labels.labelAngA);
    page.LabelSA->setText(labels.labelSA);
    page.LabelPA->setText(labels.labelPA);
    page.LabelDA->setText(labels.labelDA);
    page.LabelCutA->setText(labels.labelCutA);
}
