// The subsystems of the window: created on the session, given their pages, and wired so that
// what one of them does sets off the next step in another.
#include "app/tformmain.h"

#include "additions/additionscontroller.h"
#include "additions/additionspage.h"
#include "additions/additionspanel.h"
#include "catalogue/cataloguecontroller.h"
#include "contours/contourscontroller.h"
#include "cutting/cutcontroller.h"
#include "cutting/seamspage.h"
#include "mounting/mountingcontroller.h"
#include "multitexture/multipage.h"
#include "multitexture/multitexturecontroller.h"
#include "orderfiles/orderfilescontroller.h"
#include "orders/orderscontroller.h"
#include "orders/orderspage.h"
#include "outline/measuringcontroller.h"
#include "outline/outlinecontroller.h"
#include "outline/rulercontrols.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"
#include "platform/dbcontrols.h"
#include "platform/timage.h"
#include "reports/reportscontroller.h"
#include "reports/settlementpage.h"
#include "session/numformat.h"
#include "sheets/printpage.h"
#include "sheets/sheetscontroller.h"
#include "transfer/transfercontroller.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>

namespace {

constexpr int ImageDone = 3; // the tab image of a stage that is done

// What the sheets print as the order, seams and plan pages show it.
sheets::SheetPageTexts SheetPageTexts(const OrdersPage &order, const SeamsPage &seams,
                                      const PlanPage &plan)
{
    // The texts are copied out of the widgets, so the result does not follow later changes on the
    // pages. It has to be gathered anew for each use, as the pageTexts link does.
    sheets::SheetPageTexts texts;
    texts.date = order.DBText1->text();
    texts.time = order.DBText3->text();
    texts.texture = order.DBLookupComboBox2->currentText();
    texts.colour = order.DBLookupComboBox3->currentText();
    texts.harpoon = order.DBLookupComboBox4->currentText();
    texts.areaUnit = seams.Label148->text();
    texts.lengthUnit = seams.Label149->text();
    texts.seamLabel = seams.LabelShov->text();
    const QListWidget *additions = plan.Additions.ListBoxForms;
    for (int row = 0; row < additions->count(); ++row)
        texts.additions << additions->item(row)->text();
    return texts;
}

} // namespace

void TFormMain::CreateControllers()
{
    // The order of creation follows the states handed on: the outline's goes into the plan, the
    // plan's into the cut layout, the additions, the contours and the multi-texture page, and the
    // cut's into measuring and sheets. A controller moved above one whose State() it takes would
    // call it through an empty unique_ptr.
    m_catalogue = std::make_unique<CatalogueController>(m_session, *this);
    m_orders = std::make_unique<OrdersController>(m_session, *this, *TabInput, *Panel18);
    // the additions' and the seams' pairs step through the outline's history too
    m_outline = std::make_unique<OutlineController>(
        m_session, *this, TabBaseForm->Outline, TabSquare->CurvedSides,
        std::vector<OutlineController::HistoryTools>{
            {TabForms->ToolUndo1, TabForms->ToolRedo1},
            {TabSquare->ToolUndo2, TabSquare->ToolRedo2}});
    m_plan = std::make_unique<PlanController>(m_session, *TabBaseForm, m_outline->State());
    // Outline and plan need each other's state. The outline is built first so that the plan can
    // take its state, and ReadPlan then gives it the plan's.
    m_outline->ReadPlan(m_plan->State());
    m_cut = std::make_unique<CutController>(m_session, *TabSquare, m_plan->State());
    m_additions = std::make_unique<AdditionsController>(m_session, *this, *TabForms,
                                                        TabBaseForm->Additions,
                                                        *TabBaseForm->Image, m_plan->State());
    // before the measuring tools: a press on the additions picture is the mounting's first
    m_mounting = std::make_unique<MountingController>(m_session, TabForms->Mounting,
                                                      *TabForms->ImageForms, m_additions->State());
    PlanPage &plan = *TabBaseForm;
    SeamsPage &seams = *TabSquare;
    // The measuring tools are given the pictures of the plan, additions and cut pages together
    // with the states behind them, so they come after all three of those controllers.
    m_measuring = std::make_unique<MeasuringController>(
        m_session, plan.Ruler, *plan.Image, *plan.EditStep, TabForms->Ruler, *TabForms->ImageForms,
        seams.Ruler, *seams.ImageWork, *seams.EditStep2, m_plan->State(), m_cut->State(),
        m_additions->State());
    // Only the page's picture is needed here, and the page exists already; the multi-texture
    // controller itself is created further down.
    m_measuring->ServeLikeTheCutPicture(*TabMulti->ImageMulti);
    m_sheets = std::make_unique<SheetsController>(m_session, *this, *TabPrint, m_outline->State(),
                                                  m_plan->State(), m_cut->State());
    m_transfer = std::make_unique<TransferController>(m_session);
    m_reports = std::make_unique<ReportsController>(m_session, *this, *TabSchet);
    m_contours = std::make_unique<ContoursController>(m_session, *this, m_plan->State());
    m_multi = std::make_unique<MultiTextureController>(m_session, *this, *TabMulti,
                                                       m_plan->State());
    m_orderFiles = std::make_unique<OrderFilesController>(m_session, *this);
}

void TFormMain::RouteCommands()
{
    // The handler's type is worked out from owner through decltype, so a method of an unrelated
    // class does not compile here. The owner is also handed over as the receiver, and the lambda
    // keeps a raw pointer to it while the unique_ptr member owns the object.
    auto route = [this](QAction *entry, auto *owner, void (std::remove_pointer_t<decltype(owner)>::*handler)()) {
        platform::ConnectGuarded(m_session.Dialogs(), entry, &QAction::triggered, owner,
                                 [owner, handler] { (owner->*handler)(); });
    };
    CatalogueController *catalogue = m_catalogue.get();
    route(N23, catalogue, &CatalogueController::N23Click);
    route(N19, catalogue, &CatalogueController::N19Click);
    route(MenuFakt, catalogue, &CatalogueController::MenuFaktClick);
    route(N9, catalogue, &CatalogueController::N9Click);
    route(N10, catalogue, &CatalogueController::BitBtn11Click);
    route(N14, catalogue, &CatalogueController::N14Click);
    route(N22, catalogue, &CatalogueController::N22Click);
    ReportsController *reports = m_reports.get();
    route(N7, reports, &ReportsController::N7Click);
    route(N8, reports, &ReportsController::N8Click);
    route(N20, reports, &ReportsController::N20Click);
    route(N3, reports, &ReportsController::N3Click);
    // ButtonCalc is a push button and has no triggered signal, so it cannot go through route.
    platform::ConnectGuarded(m_session.Dialogs(), ButtonCalc, &QPushButton::clicked, reports,
                             [reports] { reports->ButtonCalcClick(); });
}

// The order entries work on the open connection: a start that could not open it leaves them
// without an effect.
void TFormMain::RouteOrderCommands()
{
    OrdersController *orders = m_orders.get();
    const std::pair<QAction *, void (OrdersController::*)()> entries[] = {
        {InsertZakazButton, &OrdersController::InsertZakazButtonClick},
        {ToolButton45, &OrdersController::ToolButton45Click},
        {DeleteZakazButton, &OrdersController::DeleteZakazButtonClick},
        {N16, &OrdersController::N16Click},
        {N17, &OrdersController::N17Click}};
    // Each lambda copies the method pointer, because the table is a local and gone by the time an
    // entry is triggered.
    for (const auto &[entry, handler] : entries)
        platform::ConnectGuarded(m_session.Dialogs(), entry, &QAction::triggered, orders,
                                 [orders, handler = handler] { (orders->*handler)(); });
    OrderFilesController *files = m_orderFiles.get();
    platform::ConnectGuarded(m_session.Dialogs(), ToolButton27, &QAction::triggered, files,
                             [files] { files->ToolButton27Click(); });
    platform::ConnectGuarded(m_session.Dialogs(), ToolButton26, &QAction::triggered, files,
                             [files] { files->ToolButton26Click(); });
}

// Each step a result of one subsystem sets off in another, in the order the window runs them.
void TFormMain::ConnectPipeline()
{
    // The signal's flag is inverted: the entry is disabled while its window is shown and enabled
    // again afterwards, so it cannot be chosen a second time meanwhile.
    connect(m_catalogue.get(), &CatalogueController::TextureEditorShown, MenuFakt,
            [this](bool shown) { MenuFakt->setEnabled(!shown); });
    connect(m_catalogue.get(), &CatalogueController::ClientsWindowShown, N1,
            [this](bool shown) { N1->setEnabled(!shown); });
    // The callbacks capture the window and reach the controllers through its members when they are
    // called. The order of the Link calls therefore does not matter to them, but the controllers
    // have to be created before this method runs.
    m_catalogue->Link({.loadOrder = [this] { LoadOrder(); },
                       .askNewClient = [this](QWidget *parent, const auto &groups) {
                           return m_orders->AskNewClient(parent, groups);
                       }});

    OrdersController::Links orders;
    orders.loadOrder = [this] { LoadOrder(); };
    orders.showOrdersPage = [this] { PageControl1->setCurrentIndex(0); };
    // a texture chosen in the header: the cut layout's shrink and seam shift, as "%g" shows them
    orders.applyShrink = [this](const OrdersController::TextureShrink &shrink) {
        // Only the withoutHarpoon flag of the choice is passed on to the cut layout.
        m_cut->ShowTextureShrink(shrink.withoutHarpoon);
    };
    orders.enablePlanPage = [this] { TabBaseForm->setEnabled(true); };
    orders.enablePlanButton = [this] { ButtonBF->setEnabled(true); };
    orders.enableMultiTexture = [this](bool on) { ButtonMultiPot->setEnabled(on); };
    // This only enables controls. The tab images stay as they are, unlike in planShown and
    // seamsAccepted, which also set ImageDone.
    orders.unlockPages = [this] {
        // The list's element type is written out because the pages belong to different classes and
        // a braced list of them has no type to deduce. The buttons below share one type and need
        // no such help.
        for (QWidget *page :
             std::initializer_list<QWidget *>{TabBaseForm, TabForms, TabSchet, TabSquare})
            page->setEnabled(true);
        for (QWidget *button : {ButtonBF, ButtonS, ButtonP, ButtonCalc, ButtonMont})
            button->setEnabled(true);
        for (QWidget *panel : std::initializer_list<QWidget *>{
                 TabForms->Panel22, TabSquare->CurvedSides.PanelAng, TabSquare->Panel23, TabSquare->Panel12,
                 TabSquare->ToolBar8, TabForms->ToolBar6, TabSquare->PageControl3})
            panel->setEnabled(true);
    };
    // The links are moved into the controller, so the local is not to be used after this call. The
    // same holds for the other Links locals below.
    m_orders->Link(std::move(orders));
    // an imported order: the list stands on it, and a designer drawing's seam line is renumbered
    m_orderFiles->Link({.relocateOrders = [this](int idZakaz) {
                            m_orders->RelocateOrdersList(idZakaz);
                        },
                        .setLoadedFromFile = [this] { m_cut->SetLoadedFromFile(); },
                        .askVersion = [this](const QString &shown) {
                            return m_orders->AskVersion(shown);
                        }});
    // part orders written: the orders list shows them and stands on the split order again
    m_multi->Link({.relocateOrders =
                       [this](int idZakaz) { m_orders->RelocateOrdersList(idZakaz); },
                   .summaryChanged = [this] {
                       // The withheld area comes from the multi-texture controller here and in the
                       // cut layout's showOrderSummary, so both routes hand the summary the same
                       // figure.
                       m_orders->ShowOrderSummary(m_multi->AreaWithheld());
                   }});
    // the measuring tools: a tool let up shows the drawing as built; the scales and grids their
    // forms use are kept by the owners of the pictures
    MeasuringController::Links measuring;
    measuring.rebuildPlan = [this] { m_plan->RebuildPlan(); };
    measuring.rebuildCutLayout = [this] { m_cut->RebuildCutLayout(); };
    measuring.setPlanScale = [this](double scale) { m_plan->SetPlanScale(scale); };
    measuring.setFormsScale = [this](double scale) { m_additions->KeepFormsScale(scale); };
    measuring.setCutScale = [this](double scale) { m_cut->SetCutScale(scale); };
    measuring.planFormDrawn = [this](const outline::MeasureDrawing &drawn) {
        // The contour count is taken over each time, while the grid is optional, and so is the
        // step text inside it. A missing part leaves the plan's grid or the step edit as it was.
        m_plan->SetWorkContourCount(drawn.workContourCount);
        if (drawn.grid) {
            m_plan->SetGrid(drawn.grid->step, drawn.grid->countX, drawn.grid->countY);
            if (drawn.grid->editStep)
                TabBaseForm->EditStep->setText(*drawn.grid->editStep);
        }
    };
    measuring.cutFormDrawn = [this](const outline::MeasureDrawing &drawn) {
        // The cut layout is given the grid step alone; the line counts that the plan's callback
        // also passes on are not used on this side.
        if (drawn.grid) {
            m_cut->SetGridStep(drawn.grid->step);
            if (drawn.grid->editStep)
                TabSquare->EditStep2->setText(*drawn.grid->editStep);
        }
    };
    m_measuring->Link(std::move(measuring));
    CutController::Links cut;
    cut.textureName = [this] { return TabInput->DBLookupComboBox2->currentText(); };
    cut.seamsPageShown = [this] { return PageControl1->currentWidget() == TabSquare; };
    cut.curvesMeasured = [this](double perimeter, int outlineCornerCount) {
        // The cut layout reports the perimeter and the number of outline corners, but it is the
        // plan controller that is given both to keep.
        m_plan->SetCurvesMeasure(perimeter, outlineCornerCount);
    };
    cut.curvesListed = [this](const QStringList &sideNames, const std::vector<bool> &checked) {
        m_outline->ShowCurvedSides(sideNames, checked);
    };
    cut.drawMeasureView = [this] { m_measuring->DrawCutMeasureView(0, 0, false); };
    cut.showOrderSummary = [this] {
        // The plan's contours are noted before the summary is shown, so m_laidOutContours holds
        // those that stood when the cut layout reported.
        m_laidOutContours = m_plan->State().Contours;
        m_orders->ShowOrderSummary(m_multi->AreaWithheld());
    };
    // An undoable edit takes two calls: makeSnapshot before the change, then recordEdit with that
    // snapshot as the state to go back to. The additions and the mounting use the same pair, so
    // their edits land in the outline's one history.
    cut.makeSnapshot = [this] { return m_outline->MakeSnapshot(); };
    cut.recordEdit = [this](std::string before) { m_outline->RecordEdit(std::move(before)); };
    cut.loadOrder = [this] { LoadOrder(); };
    cut.seamsAccepted = [this] {
        // Accepting the seams opens the print and settlement pages and marks their tabs as done.
        // The buttons follow separately, since enabling a page does not enable the button outside
        // it.
        for (QWidget *stage : std::initializer_list<QWidget *>{TabPrint, TabSchet}) {
            stage->setEnabled(true);
            stage->setProperty("ImageIndex", ImageDone);
        }
        for (QPushButton *button : {ButtonP, ButtonCalc, ButtonMont})
            button->setEnabled(true);
    };
    // The zoom is kept as a factor in the session's settings. The plan's setZoomFactor and the
    // additions' fitPlanToZoom write the same value, so the last of them to run decides.
    cut.zoomChosen = [this](double factor) { m_session.EditSettings().ZoomFactor = factor; };
    m_cut->Link(std::move(cut));
    // an addition is one undoable edit: the plan built with it, then its cut layout
    m_additions->Link({
        .rebuildPlan = [this](const platform::RowChanges &pending) { m_plan->RebuildPlan(pending); },
        .rebuildPlanBeside =
            [this](const platform::RowChanges &pending, std::function<void()> besideDrawing) {
                m_plan->RebuildPlan(pending, std::move(besideDrawing));
            },
        .rebuildCutLayout = [this] { m_cut->RebuildCutLayout(); },
        .makeSnapshot = [this] { return m_outline->MakeSnapshot(); },
        .recordEdit = [this](std::string before) { m_outline->RecordEdit(std::move(before)); },
        .fitPlanToZoom =
            [this] {
                PlanPage &plan = *TabBaseForm;
                const double zoom = session::ReadNumber(plan.ComboBoxMash->currentText());
                // Written as !(zoom > 0) and not as zoom <= 0, so that a NaN is refused along with
                // zero and negative numbers. The false return leaves the zoom factor and the
                // picture's size untouched.
                if (!(zoom > 0))
                    return false;
                m_session.EditSettings().ZoomFactor = zoom * 0.01;
                const double factor = m_session.Settings().ZoomFactor;
                // A zoom text of 50 gives the factor 0.5. With a scroll box of 800 by 600, width
                // and height become 400 and 300, and SetSizes gets 380 by 280 as its first pair
                // and 400 by 300 as its second. The casts cut off fractions.
                const int width = static_cast<int>(plan.ScrollBox->width() * factor);
                const int height = static_cast<int>(plan.ScrollBox->height() * factor);
                plan.Image->SetSizes(width - 20, height - 20, width, height);
                return true;
            },
        .isCurrentPage = [this] { return PageControl1->currentWidget() == TabForms; },
        .loadOrder = [this] { LoadOrder(); },
        .mountShapes =
            [this](plan::CornerNamePlaces &places, const additions::FormsMapping &mapping) {
                // The places are passed on by reference, so whatever the mounting adds to them is
                // there for the additions once the call returns.
                m_mounting->AddMountShapes(places, mapping);
            },
        .drawMountElements =
            [this](QPainter &painter, const additions::FormsMapping &mapping,
                   plan::CornerNamePlaces &places) {
                m_mounting->DrawMountElements(painter, mapping, places);
            },
        .pickImage = [this] { return m_catalogue->PickImage(); },
        .mouseTaken =
            [this] {
                // The mouse counts as taken while the ruler or the protractor is down on the
                // additions page or the mounting holds it. The plan page's version below asks only
                // its own two tools.
                const outline::RulerControls &ruler = TabForms->Ruler;
                return ruler.Tool->isChecked() || ruler.Protractor->isChecked() ||
                       m_mounting->HoldsMouse();
            },
        .planMouseTaken =
            [this] {
                const outline::RulerControls &ruler = TabBaseForm->Ruler;
                return ruler.Tool->isChecked() || ruler.Protractor->isChecked();
            },
        .planBackground = [this]() -> const QImage & { return m_plan->PlanBackground(); },
        // the additions dialog takes another stored order's outline through its pickers
        .pickOutline =
            [this](additions::OutlineLoad load, QWidget *owner) {
                return m_transfer->PickOutline(load, owner);
            },
    });
    // a mounting element is one undoable edit that only the additions page draws again
    m_mounting->Link({
        .drawAdditions = [this] { m_additions->DrawAdditions(); },
        .makeSnapshot = [this] { return m_outline->MakeSnapshot(); },
        .recordEdit = [this](std::string before) { m_outline->RecordEdit(std::move(before)); },
    });
    // after the mounting's and the measuring's: their tools and elements take a press first
    m_additions->ConnectImageMouse();
    // the contour editor: the order built again from its row once the editor has closed
    m_contours->Link({.reloadOrder = [this] {
        // The figure is marked as changed before LoadOrder runs, so the flag is already set while
        // the order is loaded again.
        m_plan->SetFigureChanged(true);
        LoadOrder();
    }});
    platform::ConnectGuarded(m_session.Dialogs(), TabBaseForm->ToolButton64, &QAction::triggered,
                             m_contours.get(), [this] { m_contours->ToolButton64Click(); });
    PlanController::Links plan;
    plan.loadMeasurements = [this] { m_outline->LoadMeasurements(); };
    plan.previewPicture = [this] { return m_orders->Preview(); };
    plan.setZoomFactor = [this](double factor) { m_session.EditSettings().ZoomFactor = factor; };
    // a rebuild's results on the pages of the others: once the corners are placed the additions
    // list, the seam line range, the tree's captions and the later stages
    plan.planShown = [this](const PlanController::PlanShown &shown) {
        // Nothing on the other pages changes unless the rebuild placed the corners, so a build
        // without them leaves their lists, captions and stages as they were.
        if (shown.builtCorners) {
            m_additions->ShowAdditionsList(shown.additions);
            // The points of all contours are added up: a plan with one contour of 4 points and one
            // of 3 passes 7 to FollowPlan.
            int points = 0;
            for (const std::vector<plan::PlanPoint> &contour : m_plan->State().Contours)
                points += static_cast<int>(contour.size());
            m_mounting->FollowPlan(points);
            m_orders->ShowAdditionCount(static_cast<int>(shown.additions.size()));
            m_cut->ShowSeamLineRange();
            if (shown.treeCaptions)
                m_outline->ShowMeasureCaptions(*shown.treeCaptions);
            // A built plan opens the additions and seams pages together; the print page has to
            // wait for seamsAccepted.
            for (QWidget *stage : std::initializer_list<QWidget *>{TabForms, TabSquare}) {
                stage->setEnabled(true);
                stage->setProperty("ImageIndex", ImageDone);
            }
            ButtonS->setEnabled(true);
        }
    };
    // then what follows its picture: the preview, and the ruler or protractor form while one
    // is down
    plan.planDrawn = [this](const QImage &preview, int previewWaiting) {
        m_orders->ShowPreview(preview, previewWaiting);
        m_orders->ShowTieNote(m_plan->State().TieNote);
        // Without corners there is nothing for the ruler or the protractor to measure, so their
        // view is drawn again only when the plan has some.
        if (!m_plan->State().Corners.empty())
            m_measuring->DrawPlanMeasureView(0, 0, false);
    };
    // the local 'plan' hides the namespace here
    plan.picturesDrawing = [this](const std::string &script, const auto &contours,
                                  double scale) {
        return m_additions->PlanPicturesDrawing(script, contours, scale);
    };
    m_plan->Link(std::move(plan));
    // the outline's edits rebuild the plan and the cut layout; undo and redo load the order
    OutlineController::Links outline;
    outline.rebuildPlan = [this](const platform::RowChanges &pending) {
        m_plan->RebuildPlan(pending);
    };
    outline.placeAhead = [this](const platform::RowChanges &pending) {
        // The triangulation for pending changes can be worked out here before the rebuild itself
        // is asked for; dropPlaceAhead discards that work when it is no longer wanted.
        m_plan->TriangulateAhead(pending);
    };
    outline.dropPlaceAhead = [this] { m_plan->DropTriangulationAhead(); };
    outline.rebuildCutLayout = [this] { m_cut->RebuildCutLayout(); };
    outline.loadOrder = [this] { LoadOrder(); };
    outline.planPageShown = [this] { return PageControl1->currentWidget() == TabBaseForm; };
    outline.showLengthsPage = [this] { TabBaseForm->PageControlBaseForm->setCurrentIndex(0); };
    outline.showBuildButton = [this](bool shown) { TabBaseForm->ButtonReDraw->setVisible(shown); };
    outline.markFigureChanged = [this](bool changed) { m_plan->SetFigureChanged(changed); };
    outline.askAutoBuild = [this](bool atOnce) { m_plan->SetAutoBuild(atOnce); };
    outline.dropBuiltFigure = [this] { m_plan->ForgetCorners(); };
    outline.setFigureRotation = [this](double rotation) { m_plan->SetFigureRotation(rotation); };
    // The kept state is passed by const reference, so restoring does not use it up and the outline
    // can hand the same one over again.
    outline.restorePlan = [this](const plan::PlanState &kept) { m_plan->Restore(kept); };
    m_outline->Link(std::move(outline));
    // the calculation names the material as the order page shows it
    m_reports->Link({
        .materialText =
            [this] {
                // A texture shown as "Satin" with the colour "White" reads "Satin/White". The
                // slash is added in any case, so two empty lookups give "/".
                return TabInput->DBLookupComboBox2->currentText() + QLatin1Char('/') +
                       TabInput->DBLookupComboBox3->currentText();
            },
        .levelTransitions = [this] { return m_plan->State().PlanGlobalA; },
        .areaWithheld = [this] { return m_multi->AreaWithheld(); },
        .settlementPageShown = [this] { return PageControl1->currentWidget() == TabSchet; },
        .showSettlementPage = [this] { PageControl1->setCurrentWidget(TabSchet); },
        .markInProduction = [this] { m_orders->MarkInProduction(); },
    });
    // a printed sheet can complete the order
    m_sheets->Link({
        .printPageShown = [this] { return PageControl1->currentWidget() == TabPrint; },
        .markInProduction = [this] { m_orders->MarkInProduction(); },
        .pageTexts = [this] { return SheetPageTexts(*TabInput, *TabSquare, *TabBaseForm); },
        .multiTexture = [this] { return m_multi->State(); },
        .areaWithheld = [this] { return m_multi->AreaWithheld(); },
        .formsGrid =
            [this] {
                // The grid switch is paired with the step text, and both are read when the sheets
                // ask for them, so a sheet takes the state of the additions page at that moment.
                return std::pair(m_additions->State().GridOnForms, TabForms->EditStep1->text());
            },
    });
}
