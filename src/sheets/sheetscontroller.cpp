/*
 * Runs the print page: previews of the sheets, their zoom, scrolling and paging, and printing to a
 * printer or a PDF file. Previews and printing share one path: SheetData gathers what the sheets
 * print from the session, outline, plan and cutting states, OrderFor wraps it with the page
 * number, and the renderer in m_renderers draws it. A preview is redrawn only when its key in
 * m_drawn, made of m_generation and the pixel size, no longer matches. Anything else that changes
 * a sheet must therefore reset that entry or call OrderChanged before ShowSheet.
 */
#include "sheets/sheetscontroller.h"

#include "cutting/cutstate.h"
#include "outline/outlinestate.h"
#include "outline/script.h"
#include "plan/planstate.h"
#include "platform/dataset.h"
#include "platform/settings.h"
#include "platform/sqlitedb.h"
#include "platform/timage.h"
#include "session/ordersession.h"
#include "session/stagebits.h"
#include "sheets/cutsheet.h"
#include "sheets/drawingpage.h"
#include "sheets/orderheader.h"
#include "sheets/panelsheet.h"
#include "sheets/picturelayer.h"
#include "sheets/printpage.h"
#include "sheets/printparams.h"
#include "sheets/sheetprinter.h"
#include "sheets/sheetsource.h"
#include "sheets/tformprintpar.h"
#include "texts/texttable.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using sheets::Sheet;

namespace {

// The same index serves m_renderers, m_drawn, Pictures, PictureHolders and ScrollBoxes, and the
// tabs of PagePrints follow it too, so all of them must keep the enumerators' order.
std::size_t At(Sheet sheet)
{
    return static_cast<std::size_t>(sheet);
}

// The print parameters' tab of each sheet; none for the sheets that keep the last one.
std::optional<int> ParamsTab(Sheet sheet)
{
    switch (sheet) {
    case Sheet::Koord:
    case Sheet::Cut:
        // Without a tab, ToolButton58Click opens the one remembered in m_paramsTab and does not
        // redraw the sheet after storing.
        return std::nullopt;
    case Sheet::Cut2:
        // Koord and Cut take up no tab, so the later sheets sit two lower than their own index:
        // Cut2 is sheet 5 and has tab 3.
        return 3;
    case Sheet::Koord2:
        return 4;
    case Sheet::Gar:
        return 5;
    case Sheet::Mont:
        return 6;
    default:
        return static_cast<int>(sheet);
    }
}

// The cutting, panels and coordinates sheets draw on an empty orders list too.
bool StopsOnEmptyList(Sheet sheet)
{
    return sheet != Sheet::Cut && sheet != Sheet::Cut2 && sheet != Sheet::Koord2;
}

// The warranty and mounting sheets keep the zoom box's text.
bool ClearsZoomBox(Sheet sheet)
{
    return sheet != Sheet::Gar && sheet != Sheet::Mont;
}

// Looks the message up by row name in the embedded table, in the session's current language, so a
// change of language takes effect at the next call.
QString PrintText(const session::OrderSession &session, const char *name)
{
    return texts::RowText(texts::EmbeddedTable(QStringLiteral("printparams")),
                          QStringLiteral("Messages.") + QLatin1String(name), session.LangIndex);
}

} // namespace

SheetsController::SheetsController(session::OrderSession &session, QWidget &window, PrintPage &page,
                                   const outline::OutlineState &outline,
                                   const plan::PlanState &plan, const cutting::CutState &cut)
    : m_session(session), m_window(window), m_page(page), m_outline(outline), m_plan(plan),
      m_cut(cut)
{
    // Each slot gets its renderer before any signal is connected, so a preview set off by a signal
    // finds something to call.
    for (int sheet = 0; sheet < sheets::SheetCount; ++sheet)
        m_renderers[static_cast<std::size_t>(sheet)] =
            sheets::RendererOf(static_cast<Sheet>(sheet));
    // A first mapping from the page's own resolution; ShowSheet replaces it with that of the
    // picture it shows.
    m_mapping = sheets::ScreenMapping(m_page.logicalDpiX(), m_page.logicalDpiY());
    InstallInstallerSheets();
    ConnectPage();
    ConnectSheetPages();
}

// The links are optional: each place that uses one tests it first and does without when it is
// empty.
void SheetsController::Link(Links links)
{
    m_links = std::move(links);
}

void SheetsController::SetRenderer(Sheet sheet, Renderer renderer)
{
    m_renderers[At(sheet)] = std::move(renderer);
    // The key knows nothing of the renderer, so without this the old drawing would stay until the
    // order or the size changed.
    m_drawn[At(sheet)].reset();
}

void SheetsController::ConnectPage()
{
    platform::Dialogs &dialogs = m_session.Dialogs();
    // The handlers are passed as member pointers, so one lambda serves all the tool buttons.
    auto on = [this, &dialogs](QAction *action, void (SheetsController::*handler)()) {
        platform::ConnectGuarded(dialogs, action, &QAction::triggered, this,
                                 [this, handler] { (this->*handler)(); });
    };
    on(m_page.ToolPrint, &SheetsController::ToolPrintClick);
    on(m_page.ToolButton58, &SheetsController::ToolButton58Click);
    on(m_page.ToolButton60, &SheetsController::ToolButton60Click);
    on(m_page.ToolButton30, &SheetsController::ToolButton30Click);
    on(m_page.ToolButton31, &SheetsController::ToolButton31Click);
    on(m_page.ToolButton32, &SheetsController::ToolButton32Click);
    // This signal also fires when code changes the box, which is why ShowSheet and the zoom
    // buttons block it while they clear the text.
    platform::ConnectGuarded(dialogs, m_page.ComboBox3, &QComboBox::currentTextChanged, this,
                             [this] { ComboBox3Change(); });
    // The clicked signal comes from the user alone; setChecked in code does not emit it, so
    // setting a box does not redraw a sheet.
    platform::ConnectGuarded(dialogs, m_page.CheckPolKoord, &QCheckBox::clicked, this,
                             [this] { CheckPolKoordClick(); });
    platform::ConnectGuarded(dialogs, m_page.CheckBoxDiag, &QCheckBox::clicked, this,
                             [this] { CheckBoxDiagClick(); });
    platform::ConnectGuarded(dialogs, m_page.CheckKoord, &QCheckBox::clicked, this,
                             [this] { CheckKoordClick(); });
    platform::ConnectGuarded(dialogs, m_page.CheckKoord1, &QCheckBox::clicked, this,
                             [this] { CheckKoord1Click(); });
    platform::ConnectGuarded(dialogs, m_page.ButtonCancel, &QPushButton::clicked, this,
                             [this] { ButtonCancelClick(); });
    platform::ConnectGuarded(dialogs, m_page.ButtonSheetNext, &QPushButton::clicked, this,
                             [this] { ButtonSheetNextClick(); });
    platform::ConnectGuarded(dialogs, m_page.ButtonSheetPrev, &QPushButton::clicked, this,
                             [this] { ButtonSheetPrevClick(); });
    platform::ConnectGuarded(dialogs, m_page.PageControl4, &QTabWidget::currentChanged, this,
                             [this] { PageControl4Change(); });
    // itemChanged reports any change of an item, also one made in code. FillCornerList must block
    // it, or filling the list would post picks to the order.
    connect(m_page.CheckListDiag, &QListWidget::itemChanged, this,
            [this, &dialogs](QListWidgetItem *item) {
                const int row = m_page.CheckListDiag->row(item);
                platform::Guarded(dialogs, [this, row] { CheckListDiagClickCheck(row); });
            });
    // a sheet shown on the print page builds its preview
    connect(m_page.PagePrints, &QTabWidget::currentChanged, this, [this, &dialogs] {
        // The tabs can change while another page is in front; the preview is then not built, and
        // neither is it when the link is not set.
        platform::Guarded(dialogs, [this] {
            if (m_links.printPageShown && m_links.printPageShown())
                ShowActiveSheet();
        });
    });
    // A scroll area receives wheel and resize events at its viewport, so the filter has to sit
    // there and not on the area itself.
    for (QScrollArea *box : m_page.ScrollBoxes)
        box->viewport()->installEventFilter(this);
    m_page.PagePrints->tabBar()->installEventFilter(this);
}

bool SheetsController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page.PagePrints->tabBar()) {
        if (event->type() == QEvent::MouseButtonPress)
            PagePrintsMouseDown();
        // Returning false lets the tab bar handle the press as well; otherwise a click would no
        // longer switch tabs.
        return false;
    }
    const auto box = std::find_if(m_page.ScrollBoxes.begin(), m_page.ScrollBoxes.end(),
                                  [watched](QScrollArea *b) { return b->viewport() == watched; });
    if (box == m_page.ScrollBoxes.end())
        return false;
    if (event->type() == QEvent::Wheel) {
        // Only the vertical part is passed on; it is positive when the wheel turns away from the
        // user.
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        platform::Guarded(m_session.Dialogs(), [this, delta] { FormMouseWheel(delta); });
        return true; // the sheets scroll by the wheel rule alone
    }
    if (event->type() == QEvent::Resize) {
        // The distance from the start of ScrollBoxes is the sheet's index, so it converts straight
        // back to a Sheet.
        const auto sheet = static_cast<Sheet>(box - m_page.ScrollBoxes.begin());
        TImage *picture = m_page.Pictures[At(sheet)];
        // The picture keeps its present size, and with it the zoom; only its position and the
        // holder are worked out again for the new width.
        platform::Guarded(m_session.Dialogs(),
                          [this, sheet, picture] { PlacePicture(sheet, picture->size()); });
    }
    return false;
}

// ---- previews ----

void SheetsController::TabFaksShow() { ShowSheet(Sheet::Faks); }
void SheetsController::TabRisShow() { ShowSheet(Sheet::Ris); }
void SheetsController::TabRabRisShow() { ShowSheet(Sheet::RabRis); }
void SheetsController::TabKoordShow() { ShowSheet(Sheet::Koord); }
void SheetsController::TabCutShow() { ShowSheet(Sheet::Cut); }
void SheetsController::TabSheetCut2Show() { ShowSheet(Sheet::Cut2); }
void SheetsController::TabKoord2Show() { ShowSheet(Sheet::Koord2); }
void SheetsController::TabGarShow() { ShowSheet(Sheet::Gar); }
void SheetsController::TabMontShow() { ShowSheet(Sheet::Mont); }

Sheet SheetsController::ActiveSheet() const
{
    // With no tab selected currentIndex is -1, which the clamp turns into the first sheet, so
    // callers can index with the result.
    return static_cast<Sheet>(std::clamp(m_page.PagePrints->currentIndex(), 0,
                                         sheets::SheetCount - 1));
}

void SheetsController::ShowActiveSheet()
{
    ShowSheet(ActiveSheet());
}

bool SheetsController::HasListRow() const
{
    // The order of the tests matters: the list may be null, and its records are counted only while
    // it is active.
    return m_session.Zakaz && m_session.Zakaz->Active() && m_session.Zakaz->RecordCount() > 0;
}

// Pairs the data with the state read at this moment. A print run passes the same data for each
// page and only the page number differs.
sheets::SheetOrder SheetsController::OrderFor(
    int page, std::shared_ptr<const sheets::OrderSheetData> data) const
{
    sheets::SheetOrder order;
    order.data = std::move(data);
    order.listed = HasListRow();
    order.figureReady = m_plan.FigureReady;
    // Without an order row no stage bit counts as set.
    order.steps = m_session.HasOrderRow()
                      ? m_session.TableZakaz->AsInteger(QStringLiteral("steps"))
                      : 0;
    order.page = page;
    return order;
}

QString SheetsController::ListTitle(bool onSheets) const
{
    if (!HasListRow())
        return {};
    const platform::DataSet &list = *m_session.Zakaz;
    // The two title functions take the same three fields, so the choice is made once, by pointer.
    const auto title = onSheets ? &sheets::SheetTitle : &sheets::OrderTitle;
    return title(list.AsString(QStringLiteral("Nik")), list.AsString(QStringLiteral("Numzak")),
                 list.AsString(QStringLiteral("dvers")));
}

// Collects the heading in three parts that may each be absent: the page's texts, the list's title
// and the order row. A part that is absent leaves its fields at their defaults.
sheets::OrderHeaderTexts SheetsController::Header() const
{
    sheets::OrderHeaderTexts header;
    header.logo = sheets::MakerLogo();
    header.pageOfPages = PrintText(m_session, "PageOfPages");
    header.detail = PrintText(m_session, "Detail");
    header.sheetCut = PrintText(m_session, "SheetCut");
    header.sheetRest = PrintText(m_session, "SheetRest");
    header.labelsLeftOut = PrintText(m_session, "LabelsLeftOut");
    if (m_links.pageTexts) {
        const sheets::SheetPageTexts texts = m_links.pageTexts();
        header.date = texts.date;
        header.time = texts.time;
        header.texture = texts.texture;
        header.colour = texts.colour;
        header.harpoon = texts.harpoon;
    }
    header.verszak = ListTitle(true);
    if (m_session.HasOrderRow()) {
        const platform::DataSet &row = *m_session.TableZakaz;
        header.company = row.AsString(QStringLiteral("Company"));
        header.address = row.AsString(QStringLiteral("ulica"));
        header.phone = row.AsString(QStringLiteral("tel"));
        header.multiTexture = row.AsInteger(QStringLiteral("spayk")) != 0;
        header.pattern = sheets::PatternName(m_session.ADOConnection,
                                             row.AsInteger(QStringLiteral("Id_Art")));
        const QString note = row.AsString(QStringLiteral("prim"));
        // The pair \r\n stands first in the pattern so that it counts as one break: "a\r\nb" gives
        // two lines, not three with a blank between. An empty note is not split, as that would
        // give a list holding one empty line.
        if (!note.isEmpty())
            header.note = note.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")));
    }
    return header;
}

// Builds a new set of data at each call, reading the database as it goes, so callers that draw
// several pages should take it once and share it.
std::shared_ptr<const sheets::OrderSheetData> SheetsController::SheetData() const
{
    auto data = std::make_shared<sheets::OrderSheetData>();
    data->msgText = m_session.MsgText;
    data->printpar = sheets::ReadPrintParams(m_session.ADOConnection);
    data->header = Header();
    data->decimalDigits = m_session.Settings().DecimalDigits;
    data->maxBuildError = m_session.Settings().MaxBuildError;
    if (m_links.pageTexts) {
        const sheets::SheetPageTexts texts = m_links.pageTexts();
        data->areaUnit = texts.areaUnit;
        data->lengthUnit = texts.lengthUnit;
        data->seamLabel = texts.seamLabel;
        data->additions = texts.additions;
    }
    if (m_session.HasOrderRow()) {
        const platform::DataSet &row = *m_session.TableZakaz;
        data->deltaForm = row.AsFloat(QStringLiteral("deltaform"));
        data->area = row.AsFloat(QStringLiteral("SOpl"));
        if (m_links.areaWithheld)
            data->areaWithheld = m_links.areaWithheld();
        data->perimeter = row.AsFloat(QStringLiteral("PForm"));
        data->shrinkX = row.AsFloat(QStringLiteral("Kusad"));
        data->shrinkY = row.AsFloat(QStringLiteral("kusady"));
        data->script = outline::DecodeFormText(row.AsString(QStringLiteral("BForm")).toStdString());
        // Only whether the field holds anything matters here; its content is not read.
        data->splitStored = !row.AsString(QStringLiteral("fpoint")).isEmpty();
        // Relies on the header filled in above, which takes multiTexture from the order row.
        if (data->header.multiTexture && m_links.multiTexture)
            data->multi = m_links.multiTexture();
    }
    data->cornerCount = m_outline.CornerCount;
    data->distances = m_outline.DistMatrix;
    data->tieNote = m_plan.TieNote;
    data->corners = m_plan.Corners;
    data->contours = m_plan.Contours;
    data->outlineCornerCount = m_plan.OutlineCornerCount;
    data->additionCount = m_plan.AdditionCount;
    const cutting::CutResult &layout = m_cut.Layout;
    data->seamCorners = layout.seamCorners;
    data->seamContours = layout.seamContours;
    data->workContours = layout.film.workContours;
    data->seamHits = m_cut.SeamHits;
    data->seamCount = layout.seamCount;
    data->manualCutData = layout.film.manualCutData;
    // A layout without strips is normal, so the first one is taken only when it exists and strip0
    // otherwise keeps its default.
    if (!layout.film.strips.empty())
        data->strip0 = layout.film.strips[0];
    data->seamShift = m_cut.SeamShift;
    data->hasManualCuts = layout.hasManualCuts;
    if (layout.hasManualCuts)
        for (const cutting::ManualCutRow &row : layout.manualCutRows)
            data->manualCuts.push_back({row.number, row.texture, row.width, row.area, row.colour});
    data->stripsFromBelow = m_session.Settings().StripsFromBelow;
    // These two boxes are read here and are not part of the preview key, so their click handlers
    // reset the sheet's entry in m_drawn.
    data->cutCoordinates = m_page.CheckKoord1 && m_page.CheckKoord1->isChecked();
    data->panelCoordinates = m_page.CheckPolKoord->isChecked();
    if (m_session.HasOrderRow()) {
        const platform::DataSet &row = *m_session.TableZakaz;
        data->idServer = row.AsString(QStringLiteral("Id_server"));
        data->orderDate = platform::DateTimeFromDayNumber(row.AsFloat(QStringLiteral("ZakDate")));
        data->manager = sheets::ManagerName(m_session.ADOConnection,
                                            row.AsInteger(QStringLiteral("id_man")));
    }
    // Pictures are looked up only when the plan has additions. The statements come from the script
    // decoded above, so this step must stay after it.
    if (data->additionCount > 0) {
        std::vector<int> unreadable;
        data->pictures = sheets::ReadPictures(
            m_session.ADOConnection, sheets::PictureStatements(data->script), &unreadable);
        // Unreadable pictures are reported one by one and do not stop the sheet, which is drawn
        // with what was read.
        for (const int id : unreadable)
            m_session.TellUnreadablePicture(id);
    }
    return data;
}

// Prepares a sheet's controls, goes back to full size and draws only if the stored key is out of
// date. The size and the mapping are set even when the drawing is skipped, because zooming works
// from them.
void SheetsController::ShowSheet(Sheet sheet)
{
    if (StopsOnEmptyList(sheet) && !HasListRow())
        return; // the preview stays as it was
    if (ClearsZoomBox(sheet)) {
        // Clearing the box emits currentTextChanged, which would run ComboBox3Change in the middle
        // of the switch.
        const QSignalBlocker blocker(m_page.ComboBox3);
        m_page.ComboBox3->setCurrentIndex(-1);
    }
    if (sheet == Sheet::Koord)
        StartKoordPages();
    if (sheet == Sheet::Cut || sheet == Sheet::Cut2)
        FillCornerList();
    TImage *picture = m_page.Pictures[At(sheet)];
    // The zoom buttons and the coordinate pages use this mapping later, so it must belong to the
    // sheet now shown.
    m_mapping = sheets::ScreenMapping(picture->logicalDpiX(), picture->logicalDpiY());
    m_zoom = 1.0;
    StartSheetPages(sheet);
    const QSize size = sheets::SheetPixelSize(m_mapping, sheets::SheetHeight(sheet));
    PlacePicture(sheet, size);
    // drawn again only when the order, the parameters or the size changed since
    const PreviewKey key{m_generation, size};
    // An entry that was reset is an empty optional and equals no key, so it always leads to a
    // redraw.
    if (m_drawn[At(sheet)] == key)
        return;
    // Reset before drawing and set after it: if the renderer throws, the sheet counts as not drawn
    // and the next show tries again, instead of taking a half-drawn bitmap for a finished one.
    m_drawn[At(sheet)].reset();
    DrawPreview(sheet, size);
    m_drawn[At(sheet)] = key;
}

// Draws at full size through m_mapping, so the size passed in must come from that mapping. Zooming
// changes the widget's size only and never comes through here.
void SheetsController::DrawPreview(Sheet sheet, QSize size)
{
    TImage *picture = m_page.Pictures[At(sheet)];
    picture->SetBitmapSize(size.width(), size.height()); // white
    {
        // The inner block ends the painter before the widget is told to repaint; a painter still
        // active would hold on to the bitmap.
        QPainter painter(&picture->Picture);
        m_renderers[At(sheet)](painter, m_mapping, OrderFor(PreviewPage(sheet), SheetData()));
    }
    picture->update();
}

void SheetsController::FillCornerList()
{
    // When any of these is missing the list keeps its present items and is not cleared.
    if (!HasListRow() || !m_plan.FigureReady || !m_session.HasOrderRow() ||
        !session::TestBit(m_session.TableZakaz->AsInteger(QStringLiteral("steps")),
                      session::StepBit::GeometryEntered))
        return;
    const auto &work = m_cut.Layout.film.workContours;
    // Only the first contour gives items; with no contour the count is 0.
    const int points = work.empty() ? 0 : static_cast<int>(work[0].size());
    // Each item joins the list as it is constructed, so setting its flags and check state would
    // emit itemChanged and run CheckListDiagClickCheck for each corner.
    const QSignalBlocker blocker(m_page.CheckListDiag);
    m_page.CheckListDiag->clear();
    for (const auto &[name, checked] :
         sheets::CornerListItems(points, m_session.TableZakaz->AsInteger(QStringLiteral("BDiag")))) {
        auto *item = new QListWidgetItem(name, m_page.CheckListDiag);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

// ---- the drawing and coordinate-table pages ----

void SheetsController::CheckBoxDiagClick()
{
    m_page.PanelDiag->setVisible(m_page.CheckBoxDiag->isChecked());
}

void SheetsController::CheckListDiagClickCheck(int item)
{
    // The row is -1 for an item that is no longer in the list. Nothing is posted then, but the
    // sheet is still redrawn.
    if (item >= 0 && m_session.HasOrderRow()) {
        m_page.CheckListDiag->setCurrentRow(item);
        const QString old = m_session.TableZakaz->AsString(QStringLiteral("pdiag"));
        const bool checked = m_page.CheckListDiag->item(item)->checkState() == Qt::Checked;
        platform::RowChanges changes;
        // The stored text holds the picks of all corners, so the new one is made from the old text
        // with this corner added or taken out.
        changes.Set(QStringLiteral("pdiag"), checked ? sheets::AddDiagonalPick(old, item)
                                                     : sheets::RemoveDiagonalPick(old, item));
        m_session.PostOrder(changes);
    }
    // The picks are not part of the key; without the reset ShowSheet could find it unchanged and
    // leave the old drawing.
    m_drawn[At(Sheet::RabRis)].reset();
    TabRabRisShow();
}

void SheetsController::ButtonCancelClick()
{
    if (m_session.HasOrderRow()) {
        platform::RowChanges changes;
        // An empty text removes all the picks at once.
        changes.Set(QStringLiteral("pdiag"), QString());
        m_session.PostOrder(changes);
    }
    m_drawn[At(Sheet::RabRis)].reset();
    TabRabRisShow();
}

void SheetsController::CheckKoordClick()
{
    m_drawn[At(Sheet::RabRis)].reset();
    TabRabRisShow();
}

void SheetsController::PageControl4Change()
{
    m_drawn[At(Sheet::RabRis)].reset();
    TabRabRisShow();
}

// The pages the coordinate table prints; loading an order and showing the page counted them by
// two rules and wrote the label in two languages.
int SheetsController::KoordPages() const
{
    return sheets::PageCount(CoordinateTableRows(), sheets::CoordinateRowsPerPage);
}

// Puts the coordinate table back on its first page and sets the paging controls to match.
// ShowSheet calls it each time the sheet is shown.
void SheetsController::StartKoordPages()
{
    // Set before the early return, so the page is valid even when there are no contours to count.
    m_session.Orders().KoordPage = 1;
    if (m_plan.Contours.empty())
        return; // the panel and the label keep their state
    const int pages = KoordPages();
    // A single page needs no paging, so the panel is hidden; on the first of several pages only
    // Next can be used.
    m_page.PanelSheet->setVisible(pages > 1);
    m_page.ButtonSheetNext->setEnabled(pages > 1);
    m_page.ButtonSheetPrev->setEnabled(false);
    ShowKoordLabel(pages);
}

void SheetsController::ShowKoordLabel(int pages)
{
    constexpr int PageSlot = 288; // "Page "
    m_page.LabelSheet->setText(m_session.MsgText[PageSlot] +
                               QString::number(m_session.Orders().KoordPage) + QLatin1Char('/') +
                               QString::number(pages));
}

// Draws directly and not through ShowSheet, which would go back to page 1 and reset the zoom.
void SheetsController::ShowKoordPage(int pages)
{
    ShowKoordLabel(pages);
    // The size is the bitmap's, not the widget's, because the widget may be zoomed.
    const QSize size = m_page.Pictures[At(Sheet::Koord)]->Picture.size();
    DrawPreview(Sheet::Koord, size);
}

void SheetsController::ButtonSheetNextClick()
{
    // A reference into the session's orders, so stepping it here changes the page that the label
    // reads.
    int &page = m_session.Orders().KoordPage;
    const int pages = KoordPages();
    ++page;
    // With 3 pages, going from 2 to 3 turns Next off; a further step to 4 is brought back to 3.
    if (page >= pages) {
        page = pages;
        m_page.ButtonSheetNext->setEnabled(false);
    }
    m_page.ButtonSheetPrev->setEnabled(true);
    ShowKoordPage(pages);
}

void SheetsController::ButtonSheetPrevClick()
{
    int &page = m_session.Orders().KoordPage;
    --page;
    // From page 3 back to 2 both buttons stay usable; from 2 back to 1 the other branch turns Prev
    // off. A step to 0 is brought back to 1.
    if (page > 1) {
        m_page.ButtonSheetNext->setEnabled(true);
    } else {
        page = 1;
        m_page.ButtonSheetPrev->setEnabled(false);
        m_page.ButtonSheetNext->setEnabled(true);
    }
    ShowKoordPage(KoordPages());
}

void SheetsController::CheckKoord1Click()
{
    // The box reaches the sheet through SheetData, outside the key, so the entry is dropped to
    // force a redraw.
    m_drawn[At(Sheet::Cut)].reset();
    TabCutShow();
}

void SheetsController::CheckPolKoordClick()
{
    m_drawn[At(Sheet::Cut2)].reset();
    TabSheetCut2Show();
}

void SheetsController::OrderChanged()
{
    // Makes every stored key out of date at once without drawing anything; each sheet is redrawn
    // when it is next shown.
    ++m_generation;
}

void SheetsController::ClearPreviews()
{
    for (std::size_t sheet = 0; sheet < m_page.Pictures.size(); ++sheet) {
        // Relies on the enumerators' order: indexes 0 to 5, Faks to Cut2, turn white.
        if (sheet <= At(Sheet::Cut2)) { // the coordinates, warranty and mounting sheets keep theirs
            m_page.Pictures[sheet]->Picture.fill(Qt::white);
            m_page.Pictures[sheet]->update();
        }
        // The keys go for every sheet, so those that keep their picture are redrawn too when next
        // shown.
        m_drawn[sheet].reset();
    }
}

// Gives the picture its size on screen, sets it across the viewport and sizes the holder around
// it, without touching the bitmap.
void SheetsController::PlacePicture(Sheet sheet, QSize size)
{
    QScrollArea *box = m_page.ScrollBoxes[At(sheet)];
    TImage *picture = m_page.Pictures[At(sheet)];
    const int boxWidth = box->viewport()->width();
    const int left = sheets::PictureLeft(boxWidth, size.width());
    picture->setFixedSize(std::max(size.width(), 0), std::max(size.height(), 0));
    picture->move(left, 0);
    // The holder is at least as wide as the viewport and reaches the picture's right edge. With a
    // viewport of 800 and a picture of 1200 at left 0 it is 1200 wide, which gives the area
    // something to scroll.
    m_page.PictureHolders[At(sheet)]->resize(std::max(boxWidth, left + size.width()),
                                             std::max(size.height(), 1));
}

void SheetsController::CentreActivePicture()
{
    const Sheet sheet = ActiveSheet();
    PlacePicture(sheet, m_page.Pictures[At(sheet)]->size());
}

// ---- zoom and scrolling ----

void SheetsController::ComboBox3Change()
{
    const std::optional<double> zoom = sheets::ZoomFromText(m_page.ComboBox3->currentText());
    if (!zoom)
        return; // half typed, or no zoom at all: the preview stays as large as it is
    m_zoom = *zoom;
    const Sheet sheet = ActiveSheet();
    // The size is worked out from the full sheet and not from the present widget, so repeated
    // zooming does not add up rounding.
    PlacePicture(sheet, sheets::ZoomedSize(m_mapping, sheets::SheetHeight(sheet), m_zoom));
}

void SheetsController::ToolButton30Click()
{
    {
        const QSignalBlocker blocker(m_page.ComboBox3);
        m_page.ComboBox3->setCurrentIndex(-1);
    }
    const Sheet sheet = ActiveSheet();
    // Gar and Mont follow Koord2 in the enumeration; for them the buttons only clear the box and
    // leave the size alone.
    if (sheet > Sheet::Koord2)
        return;
    const int height = m_page.ScrollBoxes[At(sheet)]->viewport()->height();
    // The factor is 1/29.7, so the width follows A4's 21 to 29.7 ratio: a viewport 600 high gives
    // 424.2, cut to 424.
    const int width = static_cast<int>(std::trunc(height * 21 * 0.0336700336700337));
    const QSize full = sheets::SheetPixelSize(m_mapping, sheets::SheetHeight(sheet));
    // The zoom that this height amounts to: 600 out of a full 1200 is 0.5. The test avoids
    // dividing by zero.
    m_zoom = full.height() > 0 ? static_cast<double>(height) / full.height() : 1.0;
    PlacePicture(sheet, {width, height});
}

void SheetsController::ToolButton31Click()
{
    {
        const QSignalBlocker blocker(m_page.ComboBox3);
        m_page.ComboBox3->setCurrentIndex(-1);
    }
    const Sheet sheet = ActiveSheet();
    if (sheet > Sheet::Koord2)
        return;
    m_zoom = 1.0;
    PlacePicture(sheet, sheets::SheetPixelSize(m_mapping, sheets::SheetHeight(sheet)));
}

void SheetsController::ToolButton32Click()
{
    {
        const QSignalBlocker blocker(m_page.ComboBox3);
        m_page.ComboBox3->setCurrentIndex(-1);
    }
    const Sheet sheet = ActiveSheet();
    if (sheet > Sheet::Koord2)
        return;
    m_zoom = 0.75;
    PlacePicture(sheet, sheets::ZoomedSize(m_mapping, sheets::SheetHeight(sheet), m_zoom));
}

// Moves the active sheet by a fixed step; only the sign of the delta counts, not its size. The
// event filter consumes the wheel event even when this returns early.
void SheetsController::FormMouseWheel(int wheelDelta)
{
    if (!m_links.printPageShown || !m_links.printPageShown())
        return;
    const Sheet sheet = ActiveSheet();
    if (!sheets::WheelScrolls(sheet))
        return;
    QScrollBar *bar = m_page.ScrollBoxes[At(sheet)]->verticalScrollBar();
    // With a single step of 20 and 3 wheel lines the step is 60: a bar at 100 goes up to 40, and
    // the next turn's -20 is clamped to the minimum.
    const int step = bar->singleStep() * QApplication::wheelScrollLines();
    const int position = wheelDelta >= 0 ? bar->value() - step : bar->value() + step;
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum())); // both ends reachable
}

void SheetsController::PagePrintsMouseDown()
{
    m_page.PagePrints->setFocus();
}

// ---- printing ----

int SheetsController::CoordinateTableRows() const
{
    // Five entries of SeamHits make one row and a remainder is dropped. With 10 entries and
    // contours of 4 and 6 corners the table has 2 + 4 + 6 = 12 rows.
    int rows = static_cast<int>(m_cut.SeamHits.size() / 5);
    for (const auto &contour : m_plan.Contours)
        rows += static_cast<int>(contour.size());
    return rows;
}

void SheetsController::ToolPrintClick()
{
    if (!m_session.HasOrderRow())
        return; // no order, no sheet
    PrintSheet(ActiveSheet());
}

// Chooses where to print, prints, and only after success records the stage. Leaving the file
// dialog or a failed print returns before anything is posted to the order.
void SheetsController::PrintSheet(Sheet sheet)
{
    const QStringList printers = sheets::InstalledPrinters();
    const QString defaultPrinter = sheets::DefaultPrinter();
    const int printerIndex = m_session.Settings().PrinterIndex;
    sheets::PrintTarget target;
    switch (sheets::ChoosePrinter(printerIndex, static_cast<int>(printers.size()),
                                  !defaultPrinter.isEmpty())) {
    case sheets::PrinterChoice::Listed:
        // The index is not checked here; this relies on Listed being chosen only when it lies
        // within the printers.
        target.printerName = printers[printerIndex];
        break;
    case sheets::PrinterChoice::DefaultForRemoved:
        m_session.Dialogs().Message(PrintText(m_session, "PrinterGone"));
        [[fallthrough]];
    case sheets::PrinterChoice::Default:
        target.printerName = defaultPrinter;
        break;
    case sheets::PrinterChoice::FileForRemoved:
        // it said the sheet went to a default printer there is not
        m_session.Dialogs().Message(PrintText(m_session, "PrinterGoneToFile"));
        [[fallthrough]];
    case sheets::PrinterChoice::File: {
        QString path = m_session.Dialogs().SaveFileName(PrintText(m_session, "PrintToFile"),
                                                        m_session.Settings().OrderFilesDir,
                                                        PrintText(m_session, "PdfFilter"));
        if (path.isEmpty())
            return; // the user changed his mind
        // A name without a suffix gets one: "plan" becomes "plan.pdf". A name that already has a
        // suffix, whatever it is, stays as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        target.pdfPath = path;
        break;
    }
    }

    if (const std::optional<QString> failure = PrintDocumentOf(sheet, target)) {
        m_session.Dialogs().Message(PrintText(m_session, "PrintFailed").arg(*failure));
        return; // a sheet not printed completes no stage
    }

    const std::optional<session::StepBit> stage = sheets::PrintedStage(sheet);
    // A sheet that completes no stage ends here, so it does not mark the order as in production
    // either.
    if (!stage)
        return;
    // Read after printing, so the new value is built on the steps the row holds now.
    const int steps = m_session.TableZakaz->AsInteger(QStringLiteral("steps"));
    platform::RowChanges changes;
    changes.Set(QStringLiteral("steps"), session::SetIfClear(steps, *stage));
    m_session.PostOrder(changes);
    if (m_links.markInProduction)
        m_links.markInProduction();
}

// Prints without choosing a target or recording a stage, so PrintSheet and PrintSheetToFile can
// share it. An empty result means success; otherwise it holds the text of the error.
std::optional<QString> SheetsController::PrintDocumentOf(Sheet sheet,
                                                         const sheets::PrintTarget &target)
{
    const int copies = sheets::SheetCopies(m_session.Settings(), sheet);
    const Renderer &renderer = m_renderers[At(sheet)];
    // Taken once, so all pages and copies show the same state of the order and the database is not
    // read again for each page. It stands outside the try block, so an error while gathering the
    // data goes on to the caller.
    const std::shared_ptr<const sheets::OrderSheetData> data = SheetData();
    if (sheet == Sheet::Cut || sheet == Sheet::Cut2)
        FillCornerList();
    std::optional<QString> failure;
    try {
        // the pages at the printer's own resolution: a legend continues where the paper ends
        sheets::PrintDocument(target, m_page.PagePrints->tabText(static_cast<int>(sheet)),
                              [this, sheet, copies](const sheets::SheetMapping &mapping) {
                                  // The page count can differ between printer and screen, so it is
                                  // asked for with the printer's mapping before the copies are
                                  // applied.
                                  return sheets::PrintedPages(copies, SheetPages(sheet, mapping));
                              },
                              [this, &renderer, &data](QPainter &painter,
                                                       const sheets::SheetMapping &mapping,
                                                       int page) {
                                  renderer(painter, mapping, OrderFor(page, data));
                              });
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // The catch does not return, so the page goes back to 1 after a failed print as well.
    m_session.Orders().KoordPage = 1;
    return failure;
}

// Uses the path as given and records no stage. A failure comes back as text for the caller to
// handle, not as a message here.
std::optional<QString> SheetsController::PrintSheetToFile(Sheet sheet, const QString &pdfPath)
{
    if (!m_session.HasOrderRow())
        return QStringLiteral("no order is loaded");
    sheets::PrintTarget target;
    target.pdfPath = pdfPath;
    return PrintDocumentOf(sheet, target);
}

void SheetsController::ToolButton58Click()
{
    constexpr int RefusedWidthSlot = 444, RefusedSizeSlot = 361, RefusedTermsSlot = 445;
    TFormPrintPar dialog(m_session.Dialogs(), &m_window);
    m_session.ApplyDialogTexts(&dialog, QStringLiteral("printparams"));
    dialog.SetRefusedTexts(m_session.MsgText[RefusedWidthSlot],
                           m_session.MsgText[RefusedSizeSlot], m_session.MsgText[RefusedTermsSlot]);
    dialog.SetValues(sheets::ReadPrintParams(m_session.ADOConnection));
    QStringList printers = sheets::InstalledPrinters();
    // Counted before the file entry is added. With 3 printers they have indexes 0 to 2 and the
    // file entry is 3, one past the last printer.
    const int printerCount = static_cast<int>(printers.size());
    printers << PrintText(m_session, "PrintToFile"); // a PDF file in place of paper
    // what printing uses, also where no printer was chosen: before, the list stood blank
    const QString defaultPrinter = sheets::DefaultPrinter();
    dialog.SetPrinters(printers, sheets::UsedPrinter(m_session.Settings().PrinterIndex,
                                                     printerCount, !defaultPrinter.isEmpty(),
                                                     printers.indexOf(defaultPrinter)));
    dialog.PageControl1->setCurrentIndex(ParamsTab(ActiveSheet()).value_or(m_paramsTab));
    const int result = dialog.exec();
    // Remembered after a cancel too, so sheets without a tab of their own reopen where the user
    // left off.
    m_paramsTab = dialog.PageControl1->currentIndex();
    if (result != QDialog::Accepted)
        return;

    sheets::StorePrintParams(m_session.ADOConnection, dialog.Values());
    // A negative index means that no printer is selected; the stored choice then stays.
    if (const int chosen = dialog.ChosenPrinter(); chosen >= 0) {
        platform::RegistryKey key(platform::SettingsKey);
        key.WriteString(QStringLiteral("printpar"), QString::number(chosen));
        key.Sync();
        // The stored value alone would not reach the settings already loaded, which PrintSheet
        // reads.
        m_session.EditSettings().PrinterIndex = chosen;
    }
    OrderChanged(); // the sheets take the new fonts and pens
    // The generation has just moved on, so this redraws at once. Koord and Cut have no tab and
    // wait until they are next shown.
    if (ParamsTab(ActiveSheet()))
        ShowActiveSheet();
}
