// The coordinates sheet, the warranty card and the mounting sheet on the print page: what they
// draw, gathered from the order and the other subsystems, and their pages.
#include "sheets/sheetscontroller.h"

#include "sheets/faxsheet.h"

#include "sheets/cutsheet.h"
#include "sheets/panelsheet.h"
#include "sheets/picturesheet.h"

#include "additions/formsdrawing.h"
#include "cutting/cutstate.h"
#include "outline/drawingrow.h"
#include "plan/planstate.h"
#include "platform/dataset.h"
#include "platform/timage.h"
#include "session/ordersession.h"
#include "sheets/printpage.h"
#include "sheets/printparams.h"
#include "texts/texttable.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

using sheets::Sheet;

namespace {

// Row ids that PrintPar looks up among the print parameters; with a wrong id a sheet takes another
// row's settings, or blank ones when no row has it.
constexpr int CoordinatesParams = 5, WarrantyParams = 9, MountingParams = 10;

std::size_t At(Sheet sheet)
{
    return static_cast<std::size_t>(sheet);
}

// The sheets whose current page is a member of this controller. Koord can also run to several
// pages, but its page number is kept by the session's orders, so StartSheetPages leaves it alone.
bool Paged(Sheet sheet)
{
    return sheet == Sheet::Koord2 || sheet == Sheet::Gar || sheet == Sheet::Mont;
}

} // namespace

// Each renderer gathers its sheet's data when it is called, not when it is installed, so a redraw
// picks up the order, cut and check box as they are at that moment.
void SheetsController::InstallInstallerSheets()
{
    m_renderers[At(Sheet::Koord2)] = [this](QPainter &painter, const sheets::SheetMapping &mapping,
                                            const sheets::SheetOrder &order) {
        sheets::DrawKoord2Sheet(painter, mapping, order, Koord2Data());
    };
    m_renderers[At(Sheet::Gar)] = [this](QPainter &painter, const sheets::SheetMapping &mapping,
                                         const sheets::SheetOrder &order) {
        sheets::DrawGarSheet(painter, mapping, order, GarData());
    };
    m_renderers[At(Sheet::Mont)] = [this](QPainter &painter, const sheets::SheetMapping &mapping,
                                          const sheets::SheetOrder &order) {
        sheets::DrawMontSheet(painter, mapping, order, MontData());
    };
}

void SheetsController::ConnectSheetPages()
{
    platform::Dialogs &dialogs = m_session.Dialogs();
    auto on = [this, &dialogs](QPushButton *button, void (SheetsController::*handler)()) {
        // The inner lambda copies handler because it runs on a later click, when the parameters of
        // this call are gone.
        platform::ConnectGuarded(dialogs, button, &QPushButton::clicked, this,
                                 [this, handler] { (this->*handler)(); });
    };
    on(m_page.ButtonPrevKoord, &SheetsController::ButtonPrevKoordClick);
    on(m_page.ButtonNextKoord, &SheetsController::ButtonNextKoordClick);
    on(m_page.ButtonPrevGar, &SheetsController::ButtonPrevGarClick);
    on(m_page.ButtonNextGar, &SheetsController::ButtonNextGarClick);
    on(m_page.ButtonPrevMont, &SheetsController::ButtonPrevMontClick);
    on(m_page.ButtonNextMont, &SheetsController::ButtonNextMontClick);
    platform::ConnectGuarded(dialogs, m_page.CheckRazm, &QCheckBox::clicked, this,
                             [this] { CheckRazmClick(); });
}

// ---- what the sheets draw ----

sheets::PrintParRow SheetsController::PrintPar(int id) const
{
    // The parameters are read again on each call. An id without a row gives a blank row carrying
    // that id, so the callers use the result without a check.
    return sheets::FindPrintPar(sheets::ReadPrintParams(m_session.ADOConnection), id)
        .value_or(sheets::PrintParRow{id, {}, {}, {}, {}});
}

sheets::Koord2SheetData SheetsController::Koord2Data() const
{
    sheets::Koord2SheetData data;
    data.header = Header();
    data.params = PrintPar(CoordinatesParams);
    // Without an order row the two values keep the defaults of Koord2SheetData; the cut's geometry
    // below is filled in either way.
    if (m_session.HasOrderRow()) {
        data.kusad = m_session.TableZakaz->AsFloat(QStringLiteral("kusad"));
        data.kusady = m_session.TableZakaz->AsFloat(QStringLiteral("kusady"));
    }
    const cutting::CutGeometry &film = m_cut.Layout.film;
    data.workContours = film.workContours;
    data.strips = film.strips;
    data.seamHits = film.seamHits;
    data.seamCount = m_cut.Layout.seamCount;
    data.stripsFromBelow = m_session.Settings().StripsFromBelow;
    data.decimals = m_session.Settings().DecimalDigits;
    // This setting can change the number of pages, so whoever toggles it must count them again, as
    // CheckRazmClick does.
    data.dimensions = m_page.CheckRazm->isChecked();
    data.msgText = m_session.MsgText;
    return data;
}

sheets::GarSheetData SheetsController::GarData() const
{
    sheets::GarSheetData data;
    data.header = Header();
    data.params = PrintPar(WarrantyParams);
    // The date is that of the day the card is drawn and is not stored: the same order drawn on a
    // later day shows the later date.
    data.issued = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    return data;
}

sheets::MontSheetData SheetsController::MontData() const
{
    sheets::MontSheetData data;
    data.header = Header();
    data.params = PrintPar(MountingParams);
    // the additions drawing's frame: the elements stand where that drawing shows them
    data.contours = additions::ShiftedFigure(m_plan.Contours).contours;
    if (m_session.HasOrderRow())
        data.script = outline::CurrentScript(*m_session.TableZakaz);
    // The link is optional, and calling an empty std::function would throw; without it the grid
    // fields keep their defaults.
    if (m_links.formsGrid)
        std::tie(data.gridOn, data.editStep) = m_links.formsGrid();
    data.decimals = m_session.Settings().DecimalDigits;
    data.msgText = m_session.MsgText;
    return data;
}

// ---- pages ----

int SheetsController::SheetPages(Sheet sheet, const sheets::SheetMapping &mapping) const
{
    // Counting needs an order but no particular page, so page 1 stands for all. Pages depend on
    // the mapping passed in, so the count at another mapping may differ from the one the preview
    // keeps in m_pages.
    const sheets::SheetOrder order = OrderFor(1);
    switch (sheet) {
    case Sheet::Koord:
        return sheets::PageCount(CoordinateTableRows(), sheets::CoordinateRowsPerPage);
    case Sheet::Koord2:
        return sheets::PageKoord2(mapping, Koord2Data()).pages;
    case Sheet::Gar:
        return sheets::GarSheetPages(mapping, order, GarData());
    case Sheet::Mont:
        return sheets::MontSheetPages(mapping, order, MontData());
    case Sheet::Cut:
        return sheets::CutSheetPages(*SheetData(), mapping);
    case Sheet::Cut2:
        return sheets::PanelSheetPages(*SheetData(), mapping);
    case Sheet::Faks:
        return sheets::FaxSheetPages(*SheetData(), mapping, order.steps);
    case Sheet::Ris:
        return sheets::RisSheetPages(*SheetData(), mapping);
    // The remaining sheets take a single page whatever the mapping.
    default:
        return 1;
    }
}

// The one place that knows where each sheet's current page is kept; a sheet without a pager is on
// page 1.
int SheetsController::PreviewPage(Sheet sheet) const
{
    switch (sheet) {
    case Sheet::Koord:
        return m_session.Orders().KoordPage;
    case Sheet::Koord2:
        return Koord2Page;
    case Sheet::Gar:
        return GarPage;
    case Sheet::Mont:
        return MontPage;
    default:
        return 1;
    }
}

void SheetsController::StartSheetPages(Sheet sheet)
{
    if (!Paged(sheet))
        return;
    // The coordinates sheet also publishes its row count and rows per page, the latter taken from
    // the first style of its print parameters.
    if (sheet == Sheet::Koord2) {
        const sheets::Koord2SheetData data = Koord2Data();
        Koord2RowCount = sheets::Koord2Rows(sheets::Koord2Lines(data));
        Koord2RowsPerPage = sheets::Koord2RowsPerPage(data.params.fstyle[0]);
    }
    const int pages = SheetPages(sheet, m_mapping);
    if (pages != m_pages[At(sheet)])
        m_drawn[At(sheet)].reset(); // the page shown may no longer exist
    // TurnSheetPage takes its upper limit from this stored count instead of counting again.
    m_pages[At(sheet)] = pages;
    // A bitmap of a later page is dropped because the sheet goes back to page 1. The test must
    // stand before ShowSheetPages, which overwrites the page number it reads.
    if (PreviewPage(sheet) != 1)
        m_drawn[At(sheet)].reset();
    ShowSheetPages(sheet, 1, pages);
}

// Records the page and sets the pager to match, but draws nothing: the caller redraws afterwards,
// since the renderer's page comes from the number stored here.
void SheetsController::ShowSheetPages(Sheet sheet, int page, int pages)
{
    // The mounting sheet's widgets are the starting values, so its case below sets only the page.
    QWidget *panel = m_page.PanelMont;
    QLabel *label = m_page.LabelMont;
    QPushButton *prev = m_page.ButtonPrevMont, *next = m_page.ButtonNextMont;
    QString caption = texts::RowText(texts::EmbeddedTable(QStringLiteral("installersheets")),
                                     QStringLiteral("Messages.Page"), m_session.LangIndex);
    switch (sheet) {
    case Sheet::Koord2:
        Koord2Page = page;
        panel = m_page.PanelKoord2;
        label = m_page.LabelKoord2;
        prev = m_page.ButtonPrevKoord;
        next = m_page.ButtonNextKoord;
        caption = QString::fromUtf8("Страница "); // the coordinates page's own caption
        break;
    case Sheet::Gar:
        GarPage = page;
        panel = m_page.PanelGar;
        label = m_page.LabelGar;
        prev = m_page.ButtonPrevGar;
        next = m_page.ButtonNextGar;
        break;
    case Sheet::Mont:
        MontPage = page;
        break;
    // Leaving here keeps a sheet without such a pager from changing the mounting sheet's widgets,
    // which the locals still point to.
    default:
        return;
    }
    // A single page needs no pager. On page 2 of 3 the label ends in 2/3 and both buttons work; on
    // page 1 the previous button is off, on page 3 the next one.
    panel->setVisible(pages > 1);
    label->setText(caption + QString::number(page) + QStringLiteral("/") + QString::number(pages));
    prev->setEnabled(page > 1);
    next->setEnabled(page < pages);
}

void SheetsController::TurnSheetPage(Sheet sheet, int step)
{
    // The count is 0 until the sheet has been counted; at least 1 is needed because std::clamp
    // requires an upper bound not below the lower.
    const int pages = std::max(m_pages[At(sheet)], 1);
    // A step past either end stays put: on page 3 of 3, a step of 1 gives 4, which is cut back to
    // 3.
    const int page = std::clamp(PreviewPage(sheet) + step, 1, pages);
    ShowSheetPages(sheet, page, pages);
    RedrawPreview(sheet);
}

void SheetsController::RedrawPreview(Sheet sheet)
{
    TImage *picture = m_page.Pictures[At(sheet)];
    m_drawn[At(sheet)].reset(); // the next show starts again at the first page
    // The renderer paints over the same bitmap, so the previous page has to be wiped first.
    picture->Picture.fill(Qt::white);
    {
        // The block ends the painter before the widget is asked to repaint, so that nothing is
        // still drawing on the image by then.
        QPainter painter(&picture->Picture);
        m_renderers[At(sheet)](painter, m_mapping, OrderFor(PreviewPage(sheet), SheetData()));
    }
    // The bitmap was changed directly, behind the widget's back, so the repaint has to be
    // requested.
    picture->update();
}

void SheetsController::ButtonPrevKoordClick() { TurnSheetPage(Sheet::Koord2, -1); }
void SheetsController::ButtonNextKoordClick() { TurnSheetPage(Sheet::Koord2, 1); }
void SheetsController::ButtonPrevGarClick() { TurnSheetPage(Sheet::Gar, -1); }
void SheetsController::ButtonNextGarClick() { TurnSheetPage(Sheet::Gar, 1); }
void SheetsController::ButtonPrevMontClick() { TurnSheetPage(Sheet::Mont, -1); }
void SheetsController::ButtonNextMontClick() { TurnSheetPage(Sheet::Mont, 1); }

void SheetsController::CheckRazmClick()
{
    // the dimension list can take more pages than the table
    m_drawn[At(Sheet::Koord2)].reset();
    // The page is saved first because StartSheetPages sets it to 1. It is then limited to the new
    // count: on page 4, when only 2 pages are left, the sheet shows page 2.
    const int page = Koord2Page;
    StartSheetPages(Sheet::Koord2);
    ShowSheetPages(Sheet::Koord2, std::clamp(page, 1, m_pages[At(Sheet::Koord2)]),
                   m_pages[At(Sheet::Koord2)]);
    RedrawPreview(Sheet::Koord2);
}
