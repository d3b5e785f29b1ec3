#pragma once

#include "sheets/coordsheet.h"
#include "sheets/mountingsheet.h"
#include "sheets/printrun.h"
#include "sheets/sheetdata.h"
#include "sheets/sheetmapping.h"
#include "sheets/sheetprinter.h"
#include "sheets/sheetrenderers.h"
#include "sheets/warrantycard.h"

#include <QObject>
#include <QSize>

#include <array>
#include <functional>
#include <optional>

class PrintPage;
class QPainter;
class QWidget;
namespace session {
class OrderSession;
}
namespace cutting {
struct CutState;
}
namespace outline {
struct OutlineState;
}
namespace multitexture {
struct MultiPageState;
}
namespace plan {
struct PlanState;
}

// The print page: the sheets' previews with their zoom and scrolling, the print parameters, and
// printing the active sheet with the stage it completes.
class SheetsController : public QObject {
    Q_OBJECT
public:
    // The steps of other subsystems the print page sets off; set once by the frame.
    struct Links {
        std::function<bool()> printPageShown;   // the print page is the window's current page
        std::function<void()> markInProduction; // a complete order goes into production
        std::function<sheets::SheetPageTexts()> pageTexts; // what the other pages show
        // the split of a multi-texture order as its page last built it
        std::function<multitexture::MultiPageState()> multiTexture;
        // said in place of the area of a multi-texture ceiling whose totals are not whole
        std::function<QString()> areaWithheld;
        // the additions drawing's grid: on, and its step box as typed
        std::function<std::pair<bool, QString>()> formsGrid;
    };
    // Draws a sheet on any device; the sheets' own renderers by default.
    using Renderer = std::function<void(QPainter &, const sheets::SheetMapping &,
                                        const sheets::SheetOrder &)>;

    // window: the parent of the dialogs; outline, plan and cut: read only, their subsystems
    // own them
    SheetsController(session::OrderSession &session, QWidget &window, PrintPage &page,
                     const outline::OutlineState &outline, const plan::PlanState &plan,
                     const cutting::CutState &cut);
    void Link(Links links);
    void SetRenderer(sheets::Sheet sheet, Renderer renderer);

    // ---- previews ----
    void TabFaksShow();
    void TabRisShow();
    void TabRabRisShow();
    void TabKoordShow();
    void TabCutShow();
    void TabSheetCut2Show();
    void TabKoord2Show();
    void TabGarShow();
    void TabMontShow();
    void ShowSheet(sheets::Sheet sheet);
    void ShowActiveSheet();
    void CheckPolKoordClick();

    // ---- the drawing and coordinate-table pages ----
    void CheckBoxDiagClick();
    void CheckListDiagClickCheck(int item); // a corner's check box was toggled
    void ButtonCancelClick();
    void CheckKoordClick();
    void PageControl4Change();
    void ButtonSheetNextClick();
    void ButtonSheetPrevClick();
    void CheckKoord1Click();
    // ---- pages of the coordinates, warranty and mounting sheets ----
    void ButtonPrevKoordClick();
    void ButtonNextKoordClick();
    void CheckRazmClick();
    void ButtonPrevGarClick();
    void ButtonNextGarClick();
    void ButtonPrevMontClick();
    void ButtonNextMontClick();
    // The pages a sheet takes at a mapping.
    int SheetPages(sheets::Sheet sheet, const sheets::SheetMapping &mapping) const;
    // The order lines every sheet's header shows, and the maker's logo.
    sheets::OrderHeaderTexts Header() const;
    // The list row's order title, whole or as the sheets print it; empty without a row.
    QString ListTitle(bool onSheets) const;
    // What the installers' sheets draw, gathered from the order and the other subsystems.
    sheets::Koord2SheetData Koord2Data() const;
    sheets::GarSheetData GarData() const;
    sheets::MontSheetData MontData() const;
    // A loaded or changed order: every preview is drawn afresh at its next show.
    void OrderChanged();
    // The coordinate table's pager at its first page, as a loaded order or a shown page starts it.
    void StartKoordPages();
    void ClearPreviews(); // the previews white until they are shown again

    // ---- zoom and scrolling: they only change how large a preview is shown ----
    void ComboBox3Change();
    void ToolButton30Click(); // the whole page in its box
    void ToolButton31Click(); // 100 %
    void ToolButton32Click(); // 75 %
    void FormMouseWheel(int wheelDelta);
    void PagePrintsMouseDown(); // a press on the sheet tabs gives them the keyboard
    void CentreActivePicture();

    // ---- printing ----
    void ToolPrintClick();
    void ToolButton58Click(); // print parameters
    void ToolButton60Click(); // the sheet shown as a JPEG picture; the drawing also as SVG or DXF
    // The sheet printed as the print command prints it, into a PDF file, recording no stage:
    // for the tools that look at sheets. What failed, if anything.
    std::optional<QString> PrintSheetToFile(sheets::Sheet sheet, const QString &pdfPath);

    sheets::Sheet ActiveSheet() const;
    const sheets::SheetMapping &Mapping() const { return m_mapping; }
    double Zoom() const { return m_zoom; }
    int Koord2Page = 1;          // page of the coordinates sheet
    int Koord2RowCount = 0;      // its rows, as the coordinates sheet counts them
    int Koord2RowsPerPage = sheets::CoordinatesRowsPerPage;
    int GarPage = 1;  // page of the warranty card shown
    int MontPage = 1; // page of the mounting sheet shown

    // What the sheets print of the current order, copied now.
    std::shared_ptr<const sheets::OrderSheetData> SheetData() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct PreviewKey {
        int generation = 0;
        QSize size;
        friend bool operator==(const PreviewKey &, const PreviewKey &) = default;
    };
    void ConnectPage();
    bool HasListRow() const;
    sheets::SheetOrder OrderFor(int page,
                                std::shared_ptr<const sheets::OrderSheetData> data = {}) const;
    void PlacePicture(sheets::Sheet sheet, QSize size);
    int CoordinateTableRows() const;
    void PrintSheet(sheets::Sheet sheet);
    // The sheet's copies and pages on the target; what failed, if anything.
    std::optional<QString> PrintDocumentOf(sheets::Sheet sheet, const sheets::PrintTarget &target);
    void DrawPreview(sheets::Sheet sheet, QSize size);
    void FillCornerList(); // the drawing page's corner list, as the cutting sheets refill it
    int KoordPages() const;
    void ShowKoordLabel(int pages);
    void ShowKoordPage(int pages);
    void InstallInstallerSheets();
    void ConnectSheetPages();
    int PreviewPage(sheets::Sheet sheet) const;
    void StartSheetPages(sheets::Sheet sheet); // a shown sheet starts at its first page
    void TurnSheetPage(sheets::Sheet sheet, int step);
    void ShowSheetPages(sheets::Sheet sheet, int page, int pages);
    void RedrawPreview(sheets::Sheet sheet);
    sheets::PrintParRow PrintPar(int id) const;
    int m_pages[sheets::SheetCount] = {}; // pages of each sheet as its preview counted them

    session::OrderSession &m_session;
    QWidget &m_window;
    PrintPage &m_page;
    const outline::OutlineState &m_outline;
    const plan::PlanState &m_plan;
    const cutting::CutState &m_cut;
    Links m_links;
    std::array<Renderer, sheets::SheetCount> m_renderers;
    std::array<std::optional<PreviewKey>, sheets::SheetCount> m_drawn; // what each bitmap holds
    int m_generation = 0;
    sheets::SheetMapping m_mapping; // the screen's, at 100 %
    double m_zoom = 1.0;
    int m_paramsTab = 0; // the print parameters' tab shown last
};
