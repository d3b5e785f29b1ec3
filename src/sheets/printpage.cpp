/*
 * Builds the widget tree of the print page once, in the constructor: a toolbar on top and a tab
 * widget with nine sheets below it. Each sheet first gets a vertical layout, with a row of
 * controls where it has any, and a final loop then puts a scrollable picture into each of those
 * layouts. The widgets needed later are kept in members and in three parallel lists. No signals
 * are connected and nothing is drawn here.
 */
#include "sheets/printpage.h"

#include "platform/design.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QSplitter>

#include <tuple>

using design::Button;
using design::Label;
using design::Named;
using design::Separator;
using design::Tool;

namespace {

// The controls of a sheet lie in a row above its picture.
QHBoxLayout *SheetBar(QWidget *sheet)
{
    // Constructing the layout with the sheet as parent installs it, which is why later code can
    // reach it through sheet->layout(). A widget holds one layout only, so call this once per
    // sheet and before anything is added below the bar.
    auto *layout = new QVBoxLayout(sheet);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    return bar;
}

QCheckBox *Check(QWidget *parent, const char *name)
{
    return Named(new QCheckBox(parent), name);
}

// A sheet's page switch: the page label and the two buttons on a panel, hidden at first.
QWidget *Pager(QWidget *sheet, QHBoxLayout *bar, const char *panelName, const char *labelName,
               const char *prevName, const char *nextName, QLabel *&label, QPushButton *&prev,
               QPushButton *&next)
{
    // The label and buttons go back through the reference parameters, so the caller's members are
    // set by this call; the panel itself is the return value.
    auto *panel = Named(new QWidget(sheet), panelName);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    label = Label(panel, labelName);
    layout->addWidget(label);
    prev = Button(panel, prevName);
    layout->addWidget(prev);
    next = Button(panel, nextName);
    layout->addWidget(next);
    // An explicit hide survives the parent being shown, so the panel stays out of sight until it
    // is shown by its own call.
    panel->setVisible(false);
    bar->addWidget(panel);
    // The stretch takes the spare width and keeps the panel at the left. A widget added to the bar
    // after it would land at the right edge.
    bar->addStretch();
    return panel;
}

} // namespace

// The order of the steps matters: tabs, then the layouts of the sheets, then the pictures, since
// the last loop relies on every sheet having a layout.
PrintPage::PrintPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabPrint"));
    auto *printLayout = new QVBoxLayout(this);
    QToolBar *toolBar7 = design::ToolBar(this, "ToolBar7");
    ToolPrint = Tool(toolBar7, "ToolPrint", QStyle::SP_DialogOkButton);
    Separator(toolBar7, "ToolButton11");
    ToolButton58 = Tool(toolBar7, "ToolButton58", QStyle::SP_FileDialogDetailedView);
    Separator(toolBar7, "ToolButton61");
    ToolButton60 = Tool(toolBar7, "ToolButton60", QStyle::SP_DialogSaveButton);
    Separator(toolBar7, "ToolButton10");
    ToolButton30 = Tool(toolBar7, "ToolButton30", QStyle::SP_TitleBarMaxButton, false);
    ToolButton32 = Tool(toolBar7, "ToolButton32", QStyle::SP_ToolBarHorizontalExtensionButton,
                        false);
    ToolButton31 = Tool(toolBar7, "ToolButton31", QStyle::SP_ToolBarVerticalExtensionButton,
                        false);
    ComboBox3 = design::Combo(toolBar7, "ComboBox3", 7); // 50% to 400%
    ComboBox3->setEditable(true); // a zoom can be typed
    // A typed zoom is not added to the list, so the indexes of the preset entries stay fixed.
    ComboBox3->setInsertPolicy(QComboBox::NoInsert);
    ComboBox3->setCurrentIndex(2); // 100%
    toolBar7->addWidget(ComboBox3);
    Separator(toolBar7, "ToolButton4");
    auto *panel8 = Named(new QWidget(toolBar7), "Panel8");
    auto *panel8Layout = new QHBoxLayout(panel8);
    panel8Layout->setContentsMargins(4, 0, 4, 0);
    CheckRazm = Check(panel8, "CheckRazm");
    CheckRazm->setVisible(false);
    panel8Layout->addWidget(CheckRazm);
    toolBar7->addWidget(panel8);
    printLayout->addWidget(toolBar7);

    PagePrints = Named(new QTabWidget(this), "PagePrints");
    QTabWidget *sheets = PagePrints;
    // The stretch factor of 1 gives the tabs the height the toolbar leaves over.
    printLayout->addWidget(sheets, 1);
    QWidget *fax = design::Page(sheets, "TabFaks");
    QWidget *picture = design::Page(sheets, "TabRis");
    QWidget *drawing = design::Page(sheets, "TabRabRis");
    QWidget *table = design::Page(sheets, "TabKoord");
    QWidget *cutting = design::Page(sheets, "TabCut");
    QWidget *panels = design::Page(sheets, "TabSheetCut2");
    QWidget *coordinates = design::Page(sheets, "TabKoord2");
    QWidget *warranty = design::Page(sheets, "TabGar");
    QWidget *mounting = design::Page(sheets, "TabMont");
    // The numbers follow the order of the Page calls above: 2 is TabRabRis and 7 is TabGar, so
    // TabFaks (0), TabRis (1) and TabMont (8) stay visible. Adding or moving a sheet means
    // adjusting this range.
    for (int page = 2; page <= 7; ++page)
        sheets->setTabVisible(page, false);
    // These two sheets have no controls and never pass through SheetBar, yet the picture loop
    // calls layout() on them and would get null without this.
    for (QWidget *sheet : {fax, picture})
        new QVBoxLayout(sheet);

    QHBoxLayout *bar = SheetBar(drawing);
    CheckBoxDiag = Check(drawing, "CheckBoxDiag");
    CheckBoxDiag->setChecked(true);
    bar->addWidget(CheckBoxDiag);
    CheckKoord = Check(drawing, "CheckKoord");
    bar->addWidget(CheckKoord);
    PageControl4 = Named(new QTabWidget(drawing), "PageControl4");
    QTabWidget *drawingPages = PageControl4;
    design::Page(drawingPages, "TabSheet14");
    design::Page(drawingPages, "TabSheet15");
    drawingPages->setVisible(false);
    bar->addWidget(drawingPages);
    bar->addStretch();
    // the corner panel left of the drawing's picture
    auto *splitter = Named(new QSplitter(drawing), "Splitter5");
    // The splitter goes below the control row, into the layout that SheetBar installed on this
    // sheet.
    drawing->layout()->addWidget(splitter);
    PanelDiag = Named(new QWidget(splitter), "PanelDiag");
    // With a fixed width the splitter handle can't resize this panel; the picture beside it takes
    // the rest.
    PanelDiag->setFixedWidth(129);
    auto *diagLayout = new QVBoxLayout(PanelDiag);
    diagLayout->setContentsMargins(0, 0, 0, 0);
    auto *panel15 = Named(new QWidget(PanelDiag), "Panel15");
    panel15->setFixedHeight(44);
    auto *panel15Layout = new QVBoxLayout(panel15);
    panel15Layout->setContentsMargins(2, 2, 2, 2);
    ButtonCancel = Button(panel15, "ButtonCancel");
    panel15Layout->addWidget(ButtonCancel);
    panel15Layout->addWidget(Label(panel15, "Label49"));
    diagLayout->addWidget(panel15);
    CheckListDiag = Named(new QListWidget(PanelDiag), "CheckListDiag");
    diagLayout->addWidget(CheckListDiag, 1);
    splitter->addWidget(PanelDiag);

    // the page switch of the coordinates table, shown for long tables
    bar = SheetBar(table);
    // Laid out like the panels Pager makes, but written out because the back button here also
    // starts disabled.
    PanelSheet = Named(new QWidget(table), "PanelSheet");
    QWidget *pager = PanelSheet;
    pager->setVisible(false);
    auto *pagerLayout = new QHBoxLayout(pager);
    pagerLayout->setContentsMargins(0, 0, 0, 0);
    LabelSheet = Label(pager, "LabelSheet");
    pagerLayout->addWidget(LabelSheet);
    ButtonSheetPrev = Button(pager, "ButtonSheetPrev");
    pagerLayout->addWidget(ButtonSheetPrev);
    ButtonSheetNext = Button(pager, "ButtonSheetNext");
    pagerLayout->addWidget(ButtonSheetNext);
    // The first page has none before it.
    ButtonSheetPrev->setEnabled(false);
    bar->addWidget(pager);
    bar->addStretch();

    bar = SheetBar(cutting);
    CheckKoord1 = Check(cutting, "CheckKoord1");
    bar->addWidget(CheckKoord1);
    bar->addStretch();

    bar = SheetBar(panels);
    CheckPolKoord = Check(panels, "CheckPolKoord");
    CheckPolKoord->setChecked(true);
    bar->addWidget(CheckPolKoord);
    bar->addStretch();

    // Pager fills LabelKoord2 and the two buttons by reference, while the inner SheetBar call
    // gives the sheet its layout.
    PanelKoord2 = Pager(coordinates, SheetBar(coordinates), "PanelKoord2", "LabelKoord2",
                        "ButtonPrevKoord", "ButtonNextKoord", LabelKoord2, ButtonPrevKoord,
                        ButtonNextKoord);
    PanelGar = Pager(warranty, SheetBar(warranty), "PanelGar", "LabelGar", "ButtonPrevGar",
                     "ButtonNextGar", LabelGar, ButtonPrevGar, ButtonNextGar);
    PanelMont = Pager(mounting, SheetBar(mounting), "PanelMont", "LabelMont", "ButtonPrevMont",
                      "ButtonNextMont", LabelMont, ButtonPrevMont, ButtonNextMont);

    // every sheet's picture, under the sheet's own controls, stretched to the zoom it is shown at
    const std::tuple<QWidget *, const char *, const char *> pictures[] = {
        {fax, "ScrollBoxFaks", "ImageFaks"},       {picture, "ScrollBoxRis", "ImageRis"},
        {drawing, "ScrollBoxRab", "ImageRab"},     {table, "ScrollBoxKoord", "ImageKoord"},
        {cutting, "ScrollBoxCut", "ImageCut"},     {panels, "ScrollBoxCut2", "ImageCut2"},
        {coordinates, "ScrollKoord2", "ImageKoord2"}, {warranty, "ScrollBoxGar", "ImageGar"},
        {mounting, "ScrollBoxMont", "ImageMont"}};
    // The rows stand in tab order, so one index serves the tabs and all three lists: TabCut is tab
    // 4, and Pictures[4], ScrollBoxes[4] and PictureHolders[4] belong to it. Keep the rows in step
    // with the Page calls.
    for (const auto &[sheet, boxName, imageName] : pictures) {
        auto *box = Named(new QScrollArea(sheet), boxName);
        // The holder keeps its own size instead of following the viewport, so scroll bars can
        // appear once it is larger than the view.
        box->setWidgetResizable(false);
        box->setBackgroundRole(QPalette::Dark);
        // The holder gets no layout, so the image inside it isn't resized along with it; both need
        // their sizes set explicitly when the zoom changes.
        auto *holder = new QWidget(box);
        auto *image = Named(new TImage(holder), imageName);
        image->Stretch = true;
        box->setWidget(holder);
        // The box was created as a child of the sheet; adding it here moves it into the splitter,
        // to the right of PanelDiag, which was added first.
        if (sheet == drawing)
            splitter->addWidget(box); // beside the corner panel
        else
            sheet->layout()->addWidget(box);
        // These lists hold plain pointers; the widgets belong to their Qt parents and are deleted
        // with the page.
        Pictures.push_back(image);
        ScrollBoxes.push_back(box);
        PictureHolders.push_back(holder);
    }
}
