// The additions of the current order: the shape buttons and the additions panel of the plan
// page, adding, editing and deleting shape statements through the additions dialog, and the
// view controls of the additions drawing.
#include "app/tformmain.h"

#include "additions/additionspage.h"
#include "additions/editfpresets.h"
#include "additions/editfrules.h"
#include "additions/illustrations.h"
#include "additions/scriptedits.h"
#include "additions/statementtexts.h"
#include "additions/tformeditf.h"
#include "app/numformat.h"
#include "app/stagebits.h"
#include "outline/outlinecontroller.h"
#include "outline/script.h"
#include "plan/planpage.h"
#include "platform/timage.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using outline::FormKind;

// Holds the outline script in encoded form: what is read from it passes through DecodeFormText,
// and what is stored goes through EncodeFormText first.
const QString FormField = QStringLiteral("BForm");
const QString StepsField = QStringLiteral("steps");

// The slots index m_session.MsgText, the same table that the messageSlot of a built statement
// points into.
constexpr int IndentsSlot = 59;        // "Indents"
constexpr int ValueSlot = 60;          // "Value"
constexpr int IndentSlot = 84;         // "Indent l"
constexpr int EditWhichSlot = 47;      // "For edit check add-ins in the List"
constexpr int RemoveSlot = 51;         // "Remove add-ins?"
constexpr int InformationSlot = 52;    // "Information"
constexpr int CheckListSlot = 150;     // "Check add-ins in list"
// Has to match the position of TabForms in PageControl1, since ScrollBoxFormsResize compares it
// with the current index.
constexpr int AdditionsPageIndex = 2;  // TabForms among the main pages
constexpr int MaxDecimals = 4;
constexpr int ShapeButtonSize = 24;
constexpr int LastRow = std::numeric_limits<int>::max(); // the list's last row, where it ends

int K(FormKind kind)
{
    return static_cast<int>(kind);
}

// Runs a handler on one kind of event of a widget, as the designer's event properties do.
class EventHook : public QObject {
public:
    EventHook(QObject *parent, QEvent::Type type, std::function<void(QEvent *)> handler)
        : QObject(parent), m_type(type), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The handler runs before the widget itself sees the event. The event is not consumed: the
        // base filter returns false, so the widget still handles it as usual.
        if (event->type() == m_type)
            m_handler(event);
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void(QEvent *)> m_handler;
};

// Gives UTF-8, which QString::fromStdString expects when a script or a message suffix comes back.
std::string ToStd(const QString &text)
{
    return text.toStdString();
}

} // namespace

// Ties the actions and widgets of both pages to their handlers. It should run once: a second run
// would install second event hooks and connect the actions again.
void TFormMain::ConnectAdditions()
{
    PlanPage &plan = *TabBaseForm;
    // The kind in each row only chooses the icon. The click handler passes its own kind to
    // ShapeToolClick, so a new shape needs the same kind in both places, or its button shows one
    // shape and adds another.
    const std::pair<QAction *, std::pair<void (TFormMain::*)(), int>> shapes[] = {
        {plan.ToolButton65, {&TFormMain::ToolButton65Click, K(FormKind::Rectangle)}},
        {plan.ToolButton68, {&TFormMain::ToolButton68Click, K(FormKind::Segment)}},
        {plan.ToolButton69, {&TFormMain::ToolButton69Click, K(FormKind::CutCorner)}},
        {plan.ToolButton70, {&TFormMain::ToolButton70Click, K(FormKind::RoundCorner)}},
        {plan.ToolButton74, {&TFormMain::ToolButton74Click, K(FormKind::DeletedCorner)}},
        {plan.ToolButton71, {&TFormMain::ToolButton71Click, K(FormKind::Circle)}},
        {plan.ToolButton75, {&TFormMain::ToolButton75Click, K(FormKind::Ellipse)}},
        {plan.ToolButton72, {&TFormMain::ToolButton72Click, K(FormKind::SidePolygon)}},
        {plan.ToolButton73, {&TFormMain::ToolButton73Click, K(FormKind::Triangle)}},
        {plan.ToolButton79, {&TFormMain::ToolButton79Click, K(FormKind::ContourLevelTransition)}},
        {plan.ToolButton81, {&TFormMain::ToolButton81Click, K(FormKind::LevelTransition)}},
        {plan.ToolButton80, {&TFormMain::ToolButton80Click, K(FormKind::ShiftPoint)}},
        {plan.ToolButton78, {&TFormMain::ToolButton78Click, K(FormKind::Polygon)}},
        {plan.ToolButton77, {&TFormMain::ToolButton77Click, K(FormKind::Picture)}}};
    for (const auto &[tool, click] : shapes) {
        tool->setIcon(QIcon(ShapeButtonPicture(click.second, ShapeButtonSize)));
        // The init-capture copies the member pointer out of the structured binding, so the
        // connected slot doesn't depend on the loop or on the local table, both gone when the
        // action fires.
        platform::ConnectGuarded(m_session.Dialogs(), tool, &QAction::triggered, this,
                                 [this, handler = click.first] { (this->*handler)(); });
    }
    const std::pair<QAction *, void (TFormMain::*)()> tools[] = {
        {plan.ToolForms, &TFormMain::ToolFormsClick},
        {plan.ToolButton28, &TFormMain::ToolButton13Click},
        {plan.ToolButton36, &TFormMain::ToolButton18Click},
        {plan.ToolButton48, &TFormMain::ToolButton14Click},
        {TabForms->ToolButton37, &TFormMain::ToolButton37Click},
        {TabForms->ToolButton15, &TFormMain::ToolButton15Click},
        {TabForms->ToolButton16, &TFormMain::ToolButton16Click}};
    for (const auto &[tool, handler] : tools)
        platform::ConnectGuarded(m_session.Dialogs(), tool, &QAction::triggered, this,
                                 [this, handler = handler] { (this->*handler)(); });
    // A click on a checkable action flips its check mark before triggered arrives. ToolFormsClick
    // and ToolButton37Click therefore set the mark again from their own flag, so button and flag
    // can't drift apart.
    plan.ToolForms->setCheckable(true);
    TabForms->ToolButton37->setCheckable(true);
    platform::ConnectGuarded(m_session.Dialogs(), plan.ListBoxForms, &QListWidget::itemDoubleClicked, this,
                             [this] { ListBoxFormsDblClick(); });
    platform::ConnectGuarded(m_session.Dialogs(), TabForms->ComboBox1, &QComboBox::currentTextChanged,
                             this, [this] { ComboBox1Change(); });
    const auto hook = [this](QObject *watched, QEvent::Type type,
                             std::function<void(QEvent *)> handler) {
        // The form is the hook's parent and deletes it. The handler is captured by value because
        // it outlives this call, and its events run through Guarded just as the connected signals
        // run through ConnectGuarded.
        watched->installEventFilter(new EventHook(this, type, [this, handler](QEvent *event) {
            platform::Guarded(m_session.Dialogs(), [&] { handler(event); });
        }));
    };
    hook(TabForms->ScrollBoxForms, QEvent::Resize, [this](QEvent *) { ScrollBoxFormsResize(); });
    hook(TabForms, QEvent::Show, [this](QEvent *) { TabFormsShow(); });
    hook(TabForms->EditStep1, QEvent::KeyRelease, [this](QEvent *event) {
        // The cast holds because the hook passes on KeyRelease events only, and Qt delivers those
        // as QKeyEvent.
        EditStep1KeyUp(static_cast<QKeyEvent *>(event)->key());
    });
}

// ---- adding ----

void TFormMain::ShapeToolClick(int kind)
{
    // The dialog state lives on between uses, so each entry point sets this flag itself: a shape
    // button fixes the kind and hides the list, while ToolButton13Click shows it.
    m_additions.EditF.ComboBoxFVisible = false;
    AddAddition(kind);
}

void TFormMain::ToolButton65Click() { ShapeToolClick(K(FormKind::Rectangle)); }
void TFormMain::ToolButton68Click() { ShapeToolClick(K(FormKind::Segment)); }
void TFormMain::ToolButton69Click() { ShapeToolClick(K(FormKind::CutCorner)); }
void TFormMain::ToolButton70Click() { ShapeToolClick(K(FormKind::RoundCorner)); }
void TFormMain::ToolButton74Click() { ShapeToolClick(K(FormKind::DeletedCorner)); }
void TFormMain::ToolButton71Click() { ShapeToolClick(K(FormKind::Circle)); }
void TFormMain::ToolButton75Click() { ShapeToolClick(K(FormKind::Ellipse)); }
void TFormMain::ToolButton72Click() { ShapeToolClick(K(FormKind::SidePolygon)); }
void TFormMain::ToolButton73Click() { ShapeToolClick(K(FormKind::Triangle)); }
void TFormMain::ToolButton79Click() { ShapeToolClick(K(FormKind::ContourLevelTransition)); }
void TFormMain::ToolButton81Click() { ShapeToolClick(K(FormKind::LevelTransition)); }
void TFormMain::ToolButton80Click() { ShapeToolClick(K(FormKind::ShiftPoint)); }
void TFormMain::ToolButton78Click() { ShapeToolClick(K(FormKind::Polygon)); }
void TFormMain::ToolButton77Click() { ShapeToolClick(K(FormKind::Picture)); }

void TFormMain::ToolButton13Click()
{
    m_additions.EditF.ComboBoxFVisible = true;
    // The rectangle is only the starting kind, as the list is visible here.
    AddAddition(K(FormKind::Rectangle));
}

// Opens the panel if needed, prepares the state for the kind, runs the dialog and appends the
// statement built from it. Cancel, or no located order, ends it before the script is read or
// written; the panel stays open and the typed values stay in the state.
void TFormMain::AddAddition(int kind)
{
    PlanPage &plan = *TabBaseForm;
    if (!m_additionsPanelShown) {
        plan.PanelDop->setVisible(true);
        m_additionsPanelShown = true;
        plan.ToolForms->setChecked(true);
        FitPlanToZoom();
    }
    // Brings the point count and contour names of the current plan into the state before the
    // dialog is filled from it.
    FollowPlanInDialog();
    additions::ResetForAdd(m_additions.EditF, kind,
                           {ToStd(m_session.MsgText[IndentsSlot]), ToStd(m_session.MsgText[ValueSlot])});
    m_session.NImage->Close();
    m_session.NImage->Open(); // the picture page shows the first picture
    if (!RunEditF() || !m_session.Orders().OrderLocated)
        return;
    // Read after the dialog has closed, so the new statement is appended to the script as the
    // order holds it at that moment.
    const std::string script =
        outline::DecodeFormText(ToStd(m_session.TableZakaz->AsString(FormField)));
    // Taken from the row that is current in NImage after the dialog, whatever the kind. With the
    // table closed or empty it stays unset, and AddStatement gets no picture id.
    std::optional<int> imageId;
    if (m_session.NImage->Active() && m_session.NImage->RecordCount() > 0)
        imageId = m_session.NImage->AsInteger(QStringLiteral("id_image"));
    const additions::BuiltStatement built =
        additions::AddStatement(m_additions.EditF, additions::NewStatementId(script),
                                {m_plan.Contours, imageId});
    // Message and text are tested separately, so a statement that comes with a message is still
    // appended.
    if (built.messageSlot)
        m_session.Dialogs().Message(m_session.MsgText[static_cast<std::size_t>(*built.messageSlot)] +
                          QString::fromStdString(built.messageSuffix));
    // a refused page still stores the script and records the step
    const std::string next =
        built.text ? additions::AppendStatement(script, *built.text) : script;
    WriteAdditionEdit(next, built.text ? std::optional<int>(LastRow) : std::nullopt);
}

// ---- the additions panel ----

void TFormMain::ToolFormsClick()
{
    PlanPage &plan = *TabBaseForm;
    // The first RebuildPlan runs with the panel already switched. When the zoom box holds a
    // positive number the picture is then resized, and the plan is built once more for the new
    // size.
    m_additionsPanelShown = !m_additionsPanelShown;
    plan.PanelDop->setVisible(m_additionsPanelShown);
    plan.ToolForms->setChecked(m_additionsPanelShown);
    RebuildPlan();
    // the panel shares its column with the plan's scroll box: the picture follows its height
    if (app::ReadNumber(plan.ComboBoxMash->currentText()) > 0) {
        FitPlanToZoom();
        RebuildPlan();
    }
}

// Stores the zoom and sizes the plan picture from its scroll box. At 50 percent the factor is 0.5,
// so a box 800 wide gives a width of 400 and a first size of 380. It doesn't rebuild the plan;
// ToolFormsClick does that after it.
void TFormMain::FitPlanToZoom()
{
    PlanPage &plan = *TabBaseForm;
    const double zoom = app::ReadNumber(plan.ComboBoxMash->currentText());
    // Written as a negation so that NaN is turned away together with zero and negative numbers;
    // the old zoom then stays.
    if (!(zoom > 0))
        return;
    m_session.EditSettings().ZoomFactor = zoom * 0.01;
    const int width = static_cast<int>(plan.ScrollBox->width() * m_session.Settings().ZoomFactor);
    const int height = static_cast<int>(plan.ScrollBox->height() * m_session.Settings().ZoomFactor);
    plan.Image->SetSizes(width - 20, height - 20, width, height);
}

// ---- editing and deleting ----

void TFormMain::ToolButton18Click()
{
    // Without a current row the button does nothing, so the dialog isn't opened just to end in the
    // message about checking the list.
    if (TabBaseForm->ListBoxForms->currentRow() >= 0)
        ListBoxFormsDblClick();
}

void TFormMain::ListBoxFormsDblClick()
{
    // A reference on purpose: RunEditF writes the dialog's values back into m_additions.EditF, and
    // EditStatement below must see those, not the ones from before the dialog.
    additions::EditFState &state = m_additions.EditF;
    state.ComboBoxFVisible = false;
    FollowPlanInDialog();
    const int row = TabBaseForm->ListBoxForms->currentRow();
    // List rows map to statement ids through AdditionItemIds. A row outside that table leaves the
    // id unset; the dialog still opens, and only after OK does the message say that the list needs
    // checking.
    std::optional<int> id;
    if (row >= 0 && row < static_cast<int>(m_plan.AdditionItemIds.size()))
        id = m_plan.AdditionItemIds[static_cast<std::size_t>(row)];
    if (id && m_session.Orders().OrderLocated) {
        const std::string script =
            outline::DecodeFormText(ToStd(m_session.TableZakaz->AsString(FormField)));
        // More than one shape can carry the id, so each is preset in turn on the same state before
        // the dialog opens.
        for (const additions::ShapeItem &shape : additions::ShapesWithId(script, *id)) {
            const additions::EditPreset preset =
                additions::PresetForEdit(state, shape.tokens, shape.writtenValues);
            if (!preset.picture)
                continue;
            // Reopening puts the table on its first row. Locate then moves to the statement's own
            // picture, and the row that is current after the dialog supplies the id for the edited
            // statement.
            m_session.NImage->Close();
            m_session.NImage->Open();
            if (preset.imageId) // no match leaves the first picture
                m_session.NImage->Locate(QStringLiteral("id_image"), *preset.imageId);
        }
    }
    if (!RunEditF())
        return;
    if (!id) {
        m_session.Dialogs().Message(m_session.MsgText[CheckListSlot]);
        return;
    }
    if (!m_session.Orders().OrderLocated)
        return;
    // Decoded again because the dialog ran in between; the replacement works on what the order
    // holds now.
    const std::string script = outline::DecodeFormText(ToStd(m_session.TableZakaz->AsString(FormField)));
    std::optional<int> imageId;
    if (m_session.NImage->Active() && m_session.NImage->RecordCount() > 0)
        imageId = m_session.NImage->AsInteger(QStringLiteral("id_image"));
    const additions::StatementContext context{m_plan.Contours, imageId};
    // The callback builds the new text for a shape and shows its message, if there is one. Unlike
    // adding, where a refusal still writes the script, an empty result here ends the edit with no
    // write and no undo step.
    const std::optional<std::string> next = additions::ReplaceShapes(
        script, *id, [&](const additions::ShapeItem &shape) -> std::optional<std::string> {
            const additions::BuiltStatement built =
                additions::EditStatement(state, shape.tokens, context);
            if (built.messageSlot)
                m_session.Dialogs().Message(m_session.MsgText[static_cast<std::size_t>(*built.messageSlot)] +
                                  QString::fromStdString(built.messageSuffix));
            return built.text;
        });
    if (!next)
        return; // a refused edit, or no statement of that id: the order stays as it was
    // Passing the row back selects the edited shape again once the plan is rebuilt.
    WriteAdditionEdit(*next, row);
}

void TFormMain::ToolButton14Click()
{
    const int row = TabBaseForm->ListBoxForms->currentRow();
    // Checked before the question, so nobody is asked to confirm a removal with nothing selected.
    // The upper bound matters too, as the row indexes AdditionItemIds below.
    if (row < 0 || row >= static_cast<int>(m_plan.AdditionItemIds.size())) {
        m_session.Dialogs().Message(m_session.MsgText[EditWhichSlot]);
        return;
    }
    if (!m_session.Dialogs().AskYesNo(m_session.MsgText[RemoveSlot], m_session.MsgText[InformationSlot]))
        return;
    if (!m_session.Orders().OrderLocated)
        return;
    const int id = m_plan.AdditionItemIds[static_cast<std::size_t>(row)];
    const std::string script = outline::DecodeFormText(ToStd(m_session.TableZakaz->AsString(FormField)));
    // If DeleteShape returns nothing, the unchanged script is written and recorded as an edit all
    // the same. No row is handed on, so nothing is selected here afterwards.
    WriteAdditionEdit(additions::DeleteShape(script, id).value_or(script), std::nullopt);
}

// One undoable edit: the script stored with the columns derived from the geometry cleared, the
// plan rebuilt with it in the same row write, then the cut layout of the new plan.
void TFormMain::WriteAdditionEdit(const std::string &script, std::optional<int> selectRow)
{
    // Has to be taken before RebuildPlan writes the row; later it would already hold the new
    // script, and undo would have nothing to go back to.
    std::string before = m_outline->MakeSnapshot();
    platform::RowChanges changes;
    for (const char *work : {"DAng", "DCut", "DScut"})
        changes.Set(QLatin1String(work), QVariant());
    // a changed shape renumbers the sides that the curve marks name
    changes.Set(QStringLiteral("angcurv"), QString());
    changes.Set(FormField, QString::fromStdString(outline::EncodeFormText(script)));
    changes.Set(StepsField, app::SetIfClear(m_session.TableZakaz->AsInteger(StepsField),
                                            app::StepBit::GeometryEntered));
    RebuildPlan(changes);
    // Runs after the rebuild because it lays out the new plan, and is skipped when Zakaz has no
    // rows.
    if (m_session.Zakaz->RecordCount() > 0)
        RebuildCutLayout();
    QListWidget *list = TabBaseForm->ListBoxForms;
    // Clamped to the count after the rebuild: with 5 rows LastRow selects row 4, and an edited row
    // 2 stays row 2. An empty list is left alone, since its last index would be -1.
    if (selectRow && list->count() > 0)
        list->setCurrentRow(std::min(*selectRow, list->count() - 1));
    m_outline->RecordEdit(std::move(before));
}

// ---- the dialog ----

void TFormMain::FollowPlanInDialog()
{
    // Counts the points of all contours together: an outline of 4 points and a cut-out of 3 give
    // 7.
    int points = 0;
    for (const std::vector<plan::PlanPoint> &contour : m_plan.Contours)
        points += static_cast<int>(contour.size());
    std::vector<std::string> names;
    for (const QString &name : m_plan.ContourNames)
        names.push_back(ToStd(name));
    additions::FollowPlan(m_additions.EditF, points, names);
}

// Shows the dialog modally on the shared state and returns true for OK only. The callers read the
// result from m_additions.EditF, not from a return value.
bool TFormMain::RunEditF()
{
    EditFInputs inputs;
    inputs.contours = m_plan.Contours;
    inputs.indentText = m_session.MsgText[IndentSlot];
    inputs.sidePolygonReport = m_plan.SidePolygonReport;
    inputs.speedPogrVisible = m_plan.SpeedPogrVisible;
    if (m_session.NImage->Active() && m_session.NImage->RecordCount() > 0)
        inputs.picture = QImage::fromData(m_session.NImage->Field(QStringLiteral("data")).toByteArray());
    TFormEditF dialog(m_additions.EditF, std::move(inputs), this);
    // Applied before exec, so the dialog first appears with its texts in place.
    m_session.ApplyDialogTexts(&dialog, QStringLiteral("additionsdialog"));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_additions.EditF = dialog.Values(); // Cancel too keeps what was typed
    return accepted;
}

// ---- the view controls of the additions drawing ----

// The picture of the page follows its scroll box and the zoom. The additions drawing draws on it
// once it is built; until then the page shows the empty picture.
void TFormMain::SizeAdditionsView()
{
    const AdditionsPage &page = *TabForms;
    // The cast cuts off the fraction: a box 333 wide at factor 1.5 gives 499, and the first size
    // passed is 494.
    const int width = static_cast<int>(page.ScrollBoxForms->width() * m_session.Settings().ZoomFactor);
    const int height = static_cast<int>(page.ScrollBoxForms->height() * m_session.Settings().ZoomFactor);
    page.ImageForms->SetSizes(width - 5, height - 5, width, height);
    page.ImageForms->update();
}

void TFormMain::ComboBox1Change()
{
    const double percent = app::ReadNumber(TabForms->ComboBox1->currentText());
    if (!(percent > 0))
        return;
    // The same setting that FitPlanToZoom writes, so a zoom chosen on either page replaces the one
    // chosen on the other.
    m_session.EditSettings().ZoomFactor = percent * 0.01;
    SizeAdditionsView();
}

void TFormMain::ScrollBoxFormsResize()
{
    // Resize events can arrive before the order table exists or while another page is current.
    // Zakaz is therefore tested for null first, and a size change missed on a hidden page is made
    // up by TabFormsShow.
    if (m_session.Zakaz && m_session.Zakaz->Active() && m_session.Zakaz->RecordCount() > 0 &&
        PageControl1->currentIndex() == AdditionsPageIndex)
        SizeAdditionsView();
}

void TFormMain::TabFormsShow()
{
    if (TabForms->isEnabled())
        SizeAdditionsView();
}

void TFormMain::ToolButton37Click()
{
    m_additions.GridOnForms = !m_additions.GridOnForms;
    TabForms->ToolButton37->setChecked(m_additions.GridOnForms);
    if (!m_additions.GridOnForms)
        TabForms->EditStep1->clear(); // the next grid takes the automatic step
    // Redraws in both directions, so switching the grid off takes effect at once as well.
    SizeAdditionsView();
}

void TFormMain::EditStep1KeyUp(int key)
{
    // Key_Enter is the key of the number pad. Other keys redraw nothing, so a step is not applied
    // after each digit typed.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        SizeAdditionsView();
}

void TFormMain::ToolButton15Click()
{
    // Stops at 0, as ToolButton16Click stops at MaxDecimals; at either end the click only redraws.
    m_session.EditSettings().DecimalDigits = std::max(m_session.EditSettings().DecimalDigits - 1, 0);
    SizeAdditionsView();
}

void TFormMain::ToolButton16Click()
{
    m_session.EditSettings().DecimalDigits = std::min(m_session.EditSettings().DecimalDigits + 1, MaxDecimals);
    SizeAdditionsView();
}
