/*
 * Runs the window in which a ceiling's outline is split into parts. The plan text in m_history is
 * the source of truth: an edit, undo or redo changes that text, and Refresh parses it into m_plan,
 * cleans up picks and redraws lists and picture. Changes of size go through FitToPicture first,
 * because drawing and picking use the scale it sets. Saving and a confirmed close both go through
 * StorePlan, which writes the plan together with the boundaries of its parts and reports failure
 * by an exception.
 */
#include "multitexture/tformmulti.h"

#include "multitexture/splitoutline.h"
#include "outline/cornername.h"
#include "platform/dataset.h"
#include "platform/design.h"
#include "platform/timage.h"
#include "session/numformat.h"
#include "session/ordersession.h"
#include "texts/textapply.h"

#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>

namespace {

constexpr int InformationSlot = 52;
constexpr int SaveChangesSlot = 158; // "Save changes?"
constexpr int PartSlot = 159;        // "Part "

// A checkable action flips its own state when clicked, before its handler runs, so handlers that
// keep a separate flag have to bring the two together, as ToolNetClick does.
QAction *CheckTool(QToolBar *bar, const char *name, QStyle::StandardPixmap icon)
{
    QAction *tool = design::Tool(bar, name, icon);
    tool->setCheckable(true);
    return tool;
}

} // namespace

// The stored boundaries are read once into m_drawn and stay the reference for this window. Nothing
// is drawn here: the viewport's resize event, caught by eventFilter, fits and draws the plan.
TFormMulti::TFormMulti(session::OrderSession &session, int idZakaz,
                       const plan::ContourSet &contours, const std::string &planText,
                       const std::string &drawnOn, QWidget *parent)
    : QWidget(parent, Qt::Window), m_session(session), m_dialogs(session.Dialogs(), this),
      m_idZakaz(idZakaz), ContourX(contours),
      m_drawn(multitexture::ReadBoundariesText(drawnOn))
{
    setObjectName(QStringLiteral("FormMulti"));
    // The window is deleted once a close is accepted; a close that closeEvent ignores leaves it
    // alive with its edits.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(915, 655);
    BuildWindow();
    // Has to follow BuildWindow, since it works on the widgets created there.
    texts::ApplyDesignTexts(this, texts::EmbeddedTable(QStringLiteral("multitexture")));
    m_history.PlanText = planText;
    m_plan = multitexture::ParseData(m_history.PlanText, ContourX);
    // Kept as the plan was on opening: MovedParts and StorePlan compare later plans with it to
    // recognise parts that were left as they were.
    m_opening = m_plan;
    NotePartOrders(m_plan);
    PartsMode = true;
    ToolOtrez->setChecked(true);
    ImageForms->setCursor(Qt::CrossCursor);
    ConnectHandlers();
    ShowHistoryTools();
}

void TFormMulti::BuildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = design::ToolBar(this, "ToolBar1");
    layout->addWidget(ToolBar1);
    ToolButton1 = design::Tool(ToolBar1, "ToolButton1", QStyle::SP_DialogSaveButton);
    ToolButton9 = design::Tool(ToolBar1, "ToolButton9", QStyle::SP_TrashIcon);
    ToolButton5 = design::Tool(ToolBar1, "ToolButton5", QStyle::SP_FileDialogNewFolder);
    ToolBar1->addSeparator();
    ToolUndo = design::Tool(ToolBar1, "ToolUndo", QStyle::SP_ArrowBack);
    ToolRedo = design::Tool(ToolBar1, "ToolRedo", QStyle::SP_ArrowForward);
    ToolBar1->addSeparator();
    ToolNet = CheckTool(ToolBar1, "ToolNet", QStyle::SP_FileDialogListView);
    ToolLine2 = CheckTool(ToolBar1, "ToolLine2", QStyle::SP_ToolBarHorizontalExtensionButton);
    ToolAng2 = design::Tool(ToolBar1, "ToolAng2", QStyle::SP_BrowserReload, false);
    ComboBoxMash = design::Named(new QComboBox(ToolBar1), "ComboBoxMash");
    ComboBoxMash->addItems({"100%", "150%", "200%", "400%"});
    ToolBar1->addWidget(ComboBoxMash);
    ToolBar1->addSeparator();
    ToolButton12 = design::Tool(ToolBar1, "ToolButton12", QStyle::SP_DialogCloseButton);

    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);
    Panel5 = design::Named(new QWidget(this), "Panel5");
    Panel5->setFixedWidth(260);
    body->addWidget(Panel5);
    auto *left = new QVBoxLayout(Panel5);
    left->setContentsMargins(4, 4, 4, 4);
    ToolBar2 = design::ToolBar(Panel5, "ToolBar2");
    ToolOtrez = design::Named(ToolBar2->addAction(QStringLiteral("Parts")), "ToolOtrez");
    ToolOtrez->setCheckable(true);
    left->addWidget(ToolBar2);
    ListBoxOtrez = design::Named(new QListWidget(Panel5), "ListBoxOtrez");
    QFont bold = ListBoxOtrez->font();
    bold.setBold(true);
    ListBoxOtrez->setFont(bold);
    ListBoxOtrez->setTextElideMode(Qt::ElideNone); // a long line scrolls rather than loses its end
    left->addWidget(ListBoxOtrez, 1);
    auto *values = new QGridLayout;
    left->addLayout(values);
    Label3 = design::Label(Panel5, "Label3");
    ComboFaktura = design::Named(new QComboBox(Panel5), "ComboFaktura");
    Label4 = design::Label(Panel5, "Label4");
    ComboColor = design::Named(new QComboBox(Panel5), "ComboColor");
    Label5 = design::Label(Panel5, "Label5");
    ComboArt = design::Named(new QComboBox(Panel5), "ComboArt");
    Label5->hide();
    ComboArt->hide();
    Label1 = design::Label(Panel5, "Label1");
    EditKusad = design::Named(new QLineEdit(Panel5), "EditKusad");
    Label2 = design::Label(Panel5, "Label2");
    EditKusady = design::Named(new QLineEdit(Panel5), "EditKusady");
    // the boxes give way to their captions in the panel's fixed width: a long texture name
    // widened its box over the last letters of "Tension longitudinale"
    for (QComboBox *box : {ComboFaktura, ComboColor, ComboArt}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(6);
    }
    values->setColumnStretch(1, 1);
    int row = 0;
    // The row advances with the second widget, so a caption and its field share one grid row. The
    // hidden pair Label5 and ComboArt has its place too, but hidden widgets take no height.
    for (auto [label, field] : std::initializer_list<std::pair<QWidget *, QWidget *>>{
             {Label3, ComboFaktura}, {Label4, ComboColor}, {Label5, ComboArt},
             {Label1, EditKusad}, {Label2, EditKusady}}) {
        values->addWidget(label, row, 0);
        values->addWidget(field, row++, 1);
    }
    auto *partButtons = new QGridLayout;
    left->addLayout(partButtons);
    BitBtn1 = design::Button(Panel5, "BitBtn1");
    BitBtn3 = design::Button(Panel5, "BitBtn3");
    BitBtn2 = design::Button(Panel5, "BitBtn2");
    BitBtn7 = design::Button(Panel5, "BitBtn7");
    partButtons->addWidget(BitBtn1, 0, 0);
    partButtons->addWidget(BitBtn3, 0, 1);
    partButtons->addWidget(BitBtn2, 1, 0);
    partButtons->addWidget(BitBtn7, 1, 1);

    ToolBar3 = design::ToolBar(Panel5, "ToolBar3");
    ToolLine = design::Named(ToolBar3->addAction(QStringLiteral("Additional Points")), "ToolLine");
    ToolLine->setCheckable(true);
    left->addWidget(ToolBar3);
    ListBoxDot = design::Named(new QListWidget(Panel5), "ListBoxDot");
    ListBoxDot->setFont(bold);
    ListBoxDot->setTextElideMode(Qt::ElideNone);
    left->addWidget(ListBoxDot, 1);
    auto *coordinates = new QHBoxLayout;
    left->addLayout(coordinates);
    Label6 = design::Label(Panel5, "Label6");
    EditX = design::Named(new QLineEdit(Panel5), "EditX");
    Label7 = design::Label(Panel5, "Label7");
    EditY = design::Named(new QLineEdit(Panel5), "EditY");
    for (QWidget *widget : std::initializer_list<QWidget *>{Label6, EditX, Label7, EditY})
        coordinates->addWidget(widget);
    auto *pointButtons = new QGridLayout;
    left->addLayout(pointButtons);
    BitBtn5 = design::Button(Panel5, "BitBtn5");
    BitBtn8 = design::Button(Panel5, "BitBtn8");
    BitBtn4 = design::Button(Panel5, "BitBtn4");
    BitBtn6 = design::Button(Panel5, "BitBtn6");
    pointButtons->addWidget(BitBtn5, 0, 0);
    pointButtons->addWidget(BitBtn8, 0, 1);
    pointButtons->addWidget(BitBtn4, 1, 0);
    pointButtons->addWidget(BitBtn6, 1, 1);
    PanelLine2 = design::Named(new QWidget(Panel5), "PanelLine2");
    auto *ruler = new QVBoxLayout(PanelLine2);
    Label182 = design::Label(PanelLine2, "Label182");
    Button5 = design::Button(PanelLine2, "Button5");
    MemoLine2 = design::Named(new QPlainTextEdit(PanelLine2), "MemoLine2");
    MemoLine2->setReadOnly(true);
    MemoLine2->setMaximumHeight(80);
    ruler->addWidget(Label182);
    ruler->addWidget(Button5);
    ruler->addWidget(MemoLine2);
    left->addWidget(PanelLine2);
    PanelLine2->hide();

    PageControl1 = design::Named(new QTabWidget(this), "PageControl1");
    body->addWidget(PageControl1, 1);
    TabSheet1 = design::Named(new QWidget(PageControl1), "TabSheet1");
    PageControl1->addTab(TabSheet1, QString());
    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = design::Named(new QScrollArea(TabSheet1), "ScrollBox1");
    page->addWidget(ScrollBox1);
    ImageForms = design::Named(new TImage(ScrollBox1), "ImageForms");
    // Without tracking, Qt reports mouse moves just while a button is held, and
    // ImageFormsMouseMove would miss plain hovering.
    ImageForms->setMouseTracking(true);
    ImageForms->SetSizes(600, 500, 600, 500);
    ScrollBox1->setWidget(ImageForms);
    // The viewport gets its own resize events, which the form would not see otherwise; eventFilter
    // passes them to ScrollBox1Resize.
    ScrollBox1->viewport()->installEventFilter(this);
}

void TFormMulti::ConnectHandlers()
{
    platform::Dialogs &dialogs = m_dialogs;
    // Each row ties a control to a member function, so a new button needs one more row here and no
    // connect call of its own.
    const std::pair<QAction *, void (TFormMulti::*)()> tools[] = {
        {ToolButton1, &TFormMulti::ToolButton1Click}, {ToolButton9, &TFormMulti::ToolButton9Click},
        {ToolButton5, &TFormMulti::ToolButton5Click}, {ToolUndo, &TFormMulti::ToolUndoClick},
        {ToolRedo, &TFormMulti::ToolRedoClick},       {ToolNet, &TFormMulti::ToolNetClick},
        {ToolLine2, &TFormMulti::ToolLine2Click},     {ToolButton12, &TFormMulti::ToolButton12Click},
        {ToolOtrez, &TFormMulti::ToolOtrezClick},     {ToolLine, &TFormMulti::ToolLineClick}};
    // The lambda copies the member pointer, because the table and the loop's binding are gone by
    // the time the tool is clicked.
    for (const auto &[tool, handler] : tools)
        platform::ConnectGuarded(dialogs, tool, &QAction::triggered, this,
                                 [this, handler = handler] { (this->*handler)(); });
    const std::pair<QPushButton *, void (TFormMulti::*)()> buttons[] = {
        {BitBtn1, &TFormMulti::BitBtn1Click}, {BitBtn2, &TFormMulti::BitBtn2Click},
        {BitBtn3, &TFormMulti::BitBtn3Click}, {BitBtn7, &TFormMulti::BitBtn7Click},
        {BitBtn4, &TFormMulti::BitBtn4Click}, {BitBtn5, &TFormMulti::BitBtn5Click},
        {BitBtn6, &TFormMulti::BitBtn6Click}, {BitBtn8, &TFormMulti::BitBtn8Click}};
    for (const auto &[button, handler] : buttons)
        platform::ConnectGuarded(dialogs, button, &QPushButton::clicked, this,
                                 [this, handler = handler] { (this->*handler)(); });
    // The activated signal comes from a choice by the user and not from a change of index in code,
    // so filling or setting the box does not run the handler.
    platform::ConnectGuarded(dialogs, ComboFaktura, &QComboBox::activated, this,
                             [this] { ComboFakturaChange(); });
    platform::ConnectGuarded(dialogs, ComboBoxMash, &QComboBox::activated, this,
                             [this] { ComboBoxMashChange(); });
    // Clicks are used rather than changes of the current row, so the setCurrentRow in DrawParts
    // does not come back as a selection by the user.
    platform::ConnectGuarded(dialogs, ListBoxOtrez, &QListWidget::itemClicked, this,
                             [this] { ListBoxOtrezClick(); });
    platform::ConnectGuarded(dialogs, ListBoxDot, &QListWidget::itemClicked, this,
                             [this] { ListBoxDotClick(); });
    ConnectMouse(dialogs, ImageForms, &TImage::MouseDown, this,
                 [this](int x, int y) { ImageFormsMouseDown(x, y); });
    ConnectMouse(dialogs, ImageForms, &TImage::MouseMove, this,
                 [this](int x, int y) { ImageFormsMouseMove(x, y); });
    // Connected by hand because this handler also needs the keyboard modifiers, which ConnectMouse
    // does not hand on. Pixel and modifiers are copied out of the event before the guarded call.
    connect(ImageForms, &TImage::MouseUp, this, [this](QMouseEvent *event) {
        const QPoint pixel = event->position().toPoint();
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        platform::Guarded(m_dialogs, [this, pixel, modifiers] {
            ImageFormsMouseUp(pixel.x(), pixel.y(), modifiers);
        });
    });
}

QString TFormMulti::Slot(int slot) const
{
    // The slot is used as an index without a check here, so it must lie within the session's
    // message table.
    return m_session.MsgText[static_cast<std::size_t>(slot)];
}

QString TFormMulti::Text(const char *key) const
{
    // Texts come from the same embedded table as the captions, in the session's language.
    return texts::RowText(texts::EmbeddedTable(QStringLiteral("multitexture")),
                          QLatin1String(key), m_session.LangIndex);
}

// ---- drawing ----

void TFormMulti::DrawOutline()
{
    FitToPicture();
    // the outline moved to the axes: the point list follows it
    m_plan = multitexture::ParseData(m_history.PlanText, ContourX);
}

// Has to run after each change of the picture's size, since the scale is computed from it. Drawing
// and picking get the same scale, so a click lands on the point that is seen. The figure's size is
// kept for the grid.
void TFormMulti::FitToPicture()
{
    const multitexture::OutlineFit fit = multitexture::FitOutline(
        ContourX, ImageForms->Picture.width(), ImageForms->Picture.height());
    m_view.Scale = fit.Scale;
    m_view.PickScale = fit.Scale;
    FigureWidth = fit.FigureWidth;
    FigureHeight = fit.FigureHeight;
}

void TFormMulti::DrawParts()
{
    m_view.RulerOn = RulerOn;
    m_view.Caption = Slot(160);
    // Maps a line of the parts list to its index in m_plan.Parts, as dead records have no line:
    // with numbers 0, -1 and 1 it holds 0 and 2, and the second line stands for Parts[2].
    PartListRows.clear();
    QStringList partLines;
    for (std::size_t i = 0; i < m_plan.Parts.size(); ++i)
        if (m_plan.Parts[i].number > -1) {
            PartListRows.push_back(static_cast<int>(i));
            // The size is read after the push, so it is the line's number counted from 1.
            partLines << PartLine(static_cast<int>(PartListRows.size()), m_plan.Parts[i]);
        }
    // While the ruler is on, both lists keep their lines; the line map above and the picture are
    // renewed all the same.
    if (!RulerOn) {
        // Clearing and refilling a list changes its current row, and the blocked signals keep that
        // from reaching any listener.
        const QSignalBlocker dots(ListBoxDot);
        ListBoxDot->clear();
        // Free points are numbered on from the contour: with four contour points the first free
        // one has number 4 and is named by it.
        const int first = m_plan.ContourPointCount();
        for (std::size_t k = 0; k < m_plan.FreePoints.size(); ++k) {
            const multitexture::PlanPoint &point = m_plan.FreePoints[k];
            ListBoxDot->addItem(
                QString::fromStdString(outline::CornerName(first + static_cast<int>(k)))
                + QStringLiteral(": x=") + session::FloatToFixedQ(point.x, 2) + QStringLiteral(",y=")
                + session::FloatToFixedQ(point.y, 2));
        }
        const QSignalBlocker parts(ListBoxOtrez);
        ListBoxOtrez->clear();
        ListBoxOtrez->addItems(partLines);
    }
    multitexture::DrawEditor(ImageForms->Picture, ContourX, m_plan, m_view);
    {
        const QSignalBlocker parts(ListBoxOtrez);
        // Refilling the list lost its current row, so it is set again from the view. A selection
        // beyond the last line, as after a part was deleted, becomes -1, which selects nothing.
        ListBoxOtrez->setCurrentRow(m_view.SelectedPart < ListBoxOtrez->count()
                                        ? m_view.SelectedPart
                                        : -1);
    }
    BitBtn8->setEnabled(m_plan.AllPoints.size() >= 2);
    // The editor was drawn straight into the picture, so the widget has to be told to repaint.
    ImageForms->update();
}

void TFormMulti::ToolNetClick()
{
    // The grid is computed anew on each click because the figure's size may have changed since the
    // last one. The flag in the view decides, and the button is set to match it.
    m_view.Grid = multitexture::GridFor(FigureWidth, FigureHeight);
    m_view.GridOn = !m_view.GridOn;
    ToolNet->setChecked(m_view.GridOn);
    DrawParts();
}

void TFormMulti::ComboBoxMashChange()
{
    // The item's own text is the factor: "150%" gives 1.5, so a viewport of 600 by 400 gets an
    // image of 900 by 600, and the scroll area shows a section of it.
    const double factor = session::ReadNumber(ComboBoxMash->currentText()) * 0.01;
    const QSize box = ScrollBox1->viewport()->size();
    const int width = static_cast<int>(factor * box.width());
    const int height = static_cast<int>(factor * box.height());
    ImageForms->SetSizes(width, height, width, height);
    // Comes after SetSizes, because the fit reads the size of the picture.
    DrawOutline();
    DrawParts();
}

void TFormMulti::ScrollBox1Resize()
{
    const QSize box = ScrollBox1->viewport()->size();
    // A viewport that has no extent yet, or is squeezed to nothing, gives no usable scale; the
    // last picture is kept.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    ImageForms->SetSizes(box.width(), box.height(), box.width(), box.height());
    // the plan fitted to the new size: made smaller, the editor cut its top off
    FitToPicture();
    DrawParts();
}

bool TFormMulti::eventFilter(QObject *watched, QEvent *event)
{
    // Guarded because an exception must not travel out of an event handler into Qt's event loop.
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize)
        platform::Guarded(m_dialogs, [this] { ScrollBox1Resize(); });
    // The event is watched and not consumed: the base class's answer lets the viewport handle its
    // resize as usual.
    return QWidget::eventFilter(watched, event);
}

// ---- history, saving, closing ----

void TFormMulti::ApplyEdit(std::string next)
{
    // The text goes into the history first, since Refresh reads it back from there and not from an
    // argument.
    m_history.Edit(std::move(next));
    Refresh();
}

// Collects the order keys of parts, skipping those without one. Refresh adds to the set and takes
// nothing out, so it also holds the orders of parts that an edit has since removed.
void TFormMulti::NotePartOrders(const multitexture::MultiPlan &plan)
{
    for (const multitexture::PlanPart &part : plan.Parts)
        if (part.idZakaz > 0)
            m_partOrdersSeen.insert(part.idZakaz);
}

void TFormMulti::Refresh()
{
    m_plan = multitexture::ParseData(m_history.PlanText, ContourX);
    NotePartOrders(m_plan);
    // undo and redo can take points away: picks of points that are gone are dropped
    const int count = static_cast<int>(m_plan.AllPoints.size());
    // Valid numbers run from 0 to count - 1: with six points left, a pick of 6 or more goes. The
    // chain loses just the missing picks, while the ruler loses all of them together with its
    // toggle.
    std::erase_if(m_view.ChainPoints, [count](int number) { return number >= count; });
    if (std::ranges::any_of(m_view.RulerPicks, [count](int number) { return number >= count; })) {
        m_view.RulerPicks.clear();
        m_view.RulerPickToggle = false;
    }
    ShowHistoryTools();
    DrawParts();
}

void TFormMulti::ShowHistoryTools()
{
    ToolUndo->setEnabled(m_history.CanUndo());
    ToolRedo->setEnabled(m_history.CanRedo());
}

void TFormMulti::ToolUndoClick()
{
    m_history.Undo();
    Refresh();
}

void TFormMulti::ToolRedoClick()
{
    m_history.Redo();
    Refresh();
}

std::vector<std::size_t> TFormMulti::MovedParts() const
{
    // Compares the present plan, so a part that is reshaped drops out of the result and one
    // restored by undo comes back.
    return multitexture::PartsStillMoved(m_plan, m_opening, m_drawn);
}

QString TFormMulti::MovedPartsText(const std::vector<std::size_t> &rows) const
{
    QString text = Text("MultiTexts.OutlineChanged");
    // One line per part, with the number it has in the list and not its index in the plan, so that
    // the message matches what the user sees.
    for (const int number : multitexture::ListedNumbers(m_plan, rows))
        text += QLatin1Char('\n') + Slot(PartSlot) + QString::number(number);
    return text;
}

void TFormMulti::WarnOutlineChanged()
{
    const std::vector<std::size_t> moved = MovedParts();
    if (!moved.empty())
        m_dialogs.Message(MovedPartsText(moved), Slot(InformationSlot));
}

// Throws when the write fails, so callers mark the history as saved after this call and not before
// it.
void TFormMulti::StorePlan(const std::string &text)
{
    // parts left as they were drawn on another outline keep where they lay, so that the page
    // and the next opening still name them; every other part lies on this outline
    const multitexture::MultiPlan stored = multitexture::ParseData(text, ContourX);
    const multitexture::Boundaries drawn =
        multitexture::BoundariesToStore(stored, m_opening, m_drawn);
    const QString value = QString::fromStdString(text);
    // An empty plan has no parts to describe, so the column is set to null rather than to an empty
    // text.
    const QVariant boundaries =
        text.empty() ? QVariant() : QString::fromStdString(multitexture::BoundariesText(drawn));
    // The row is checked first, as the key can be read just when there is one. Without the
    // comparison of keys, the split could be posted into whatever order the session has moved on
    // to.
    if (m_session.HasOrderRow()
        && m_session.TableZakaz->AsInteger(QStringLiteral("id_zakaz")) == m_idZakaz) {
        platform::RowChanges changes;
        // Both columns go out in one write, because the boundaries are matched to the plan's parts
        // by position and mean nothing beside another plan.
        changes.Set(QStringLiteral("fpoint"), value);
        changes.Set(QStringLiteral("fpartxy"), boundaries);
        m_session.PostOrder(changes);
    } else {
        // the window moved to another order meanwhile: the split still belongs to its own
        platform::ExecStatement(
            m_session.ADOConnection,
            QStringLiteral("update zakaz set fpoint=?,fpartxy=? where id_zakaz=?"),
            {value, boundaries, m_idZakaz});
    }
}

void TFormMulti::ToolButton1Click()
{
    // If the store throws, the two lines after it are skipped and the edits still count as
    // unsaved.
    StorePlan(m_history.PlanText);
    m_history.Saved();
    ShowHistoryTools();
}

void TFormMulti::ToolButton12Click()
{
    close();
}

void TFormMulti::closeEvent(QCloseEvent *event)
{
    // Turns false just for the time of the write, so it is still false afterwards if the write
    // threw. Answering no leaves it true, and the window closes without storing the edits.
    bool stored = true;
    platform::Guarded(m_dialogs, [this, &stored] {
        // a confirmed close stores the split as it stands, the empty one too
        if (m_history.StepIndex > 0
            && m_dialogs.AskYesNo(Slot(SaveChangesSlot), Slot(InformationSlot))) {
            stored = false;
            StorePlan(m_history.PlanText);
            m_history.Saved();
            stored = true;
        }
    });
    if (!stored) {
        event->ignore(); // the write failed: the edits stay open rather than lost
        return;
    }
    event->accept();
    // The callback is optional and runs after the close is accepted, while the window object still
    // exists: Qt deletes it later, after this handler has returned.
    if (m_links.closed)
        platform::Guarded(m_dialogs, m_links.closed);
}
