// The additions of the current order: the shape buttons and the additions panel of the drawings
// page, adding, editing and deleting shape statements through the additions dialog, and the
// view controls of the additions drawing.
#include "additions/additionscontroller.h"

#include "additions/additionspage.h"
#include "additions/additionspanel.h"
#include "additions/editfpresets.h"
#include "additions/editfrules.h"
#include "additions/illustrations.h"
#include "additions/scriptedits.h"
#include "additions/statementtexts.h"
#include "additions/tformeditf.h"
#include "outline/script.h"
#include "plan/planstate.h"
#include "platform/design.h"
#include "platform/timage.h"
#include "session/numformat.h"
#include "session/ordersession.h"
#include "session/stagebits.h"

#include <QLabel>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using outline::FormKind;

// The construction script sits in this column in encoded form. Reads go through DecodeFormText,
// and the one write, in WriteAdditionEdit, goes through EncodeFormText, so new code must not
// compare or append to the raw column value.
const QString FormField = QStringLiteral("BForm");
const QString StepsField = QStringLiteral("steps");

constexpr int IndentsSlot = 59;        // "Indents"
constexpr int ValueSlot = 60;          // "Value"
constexpr int IndentSlot = 84;         // "Indent l"
constexpr int EditWhichSlot = 47;      // "For edit check add-ins in the List"
constexpr int RemoveSlot = 51;         // "Remove add-ins?"
constexpr int InformationSlot = 52;    // "Information"
constexpr int CheckListSlot = 150;     // "Check add-ins in list"
constexpr int MaxDecimals = 4;
constexpr int ShapeButtonSize = 24;
// WriteAdditionEdit takes the smaller of this and count - 1, so with 4 rows in the list it selects
// row 3.
constexpr int LastRow = std::numeric_limits<int>::max(); // the list's last row, where it ends
constexpr int MaxDrawnHeight = 8000; // pixels: no picture is drawn taller than a screen

int K(FormKind kind)
{
    return static_cast<int>(kind);
}

// Runs a handler on one kind of event of a widget, as the designer's event properties do.
class EventHook : public QObject {
public:
    // The parent owns the hook: it is deleted with that object, and Qt then drops it from the
    // watched widget's filters.
    EventHook(QObject *parent, QEvent::Type type, std::function<void(QEvent *)> handler)
        : QObject(parent), m_type(type), m_handler(std::move(handler))
    {
    }

protected:
    // A filter sees the event before the widget does, so the handler runs first. The base class
    // returns false, so the widget still receives the event afterwards.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type)
            m_handler(event);
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void(QEvent *)> m_handler;
};

// The result is UTF-8, the encoding that QString::fromStdString expects on the way back.
std::string ToStd(const QString &text)
{
    return text.toStdString();
}

} // namespace

AdditionsController::AdditionsController(session::OrderSession &session, QWidget &window,
                                         AdditionsPage &page, additions::AdditionsPanel &panel,
                                         TImage &planImage, const plan::PlanState &plan)
    : m_session(session), m_window(window), m_page(page), m_panel(panel),
      m_planImage(planImage), m_plan(plan)
{
    // The links in m_links are not set here. Handlers call fitPlanToZoom, rebuildPlan and
    // makeSnapshot without testing them, so these must be filled in before the first click;
    // pickImage, mountShapes and drawMountElements are tested and may stay empty.
    Connect();
}

void AdditionsController::Connect()
{
    using Click = void (AdditionsController::*)();
    const additions::AdditionsPanel &panel = m_panel;
    // The kind in this table only chooses the icon. The click handler passes its own kind to
    // ShapeToolClick, so a new or changed button needs the same kind in both places.
    const std::pair<QAction *, std::pair<Click, int>> shapes[] = {
        {panel.ToolButton65, {&AdditionsController::ToolButton65Click, K(FormKind::Rectangle)}},
        {panel.ToolButton68, {&AdditionsController::ToolButton68Click, K(FormKind::Segment)}},
        {panel.ToolButton69, {&AdditionsController::ToolButton69Click, K(FormKind::CutCorner)}},
        {panel.ToolButton70,
         {&AdditionsController::ToolButton70Click, K(FormKind::RoundCorner)}},
        {panel.ToolButton74,
         {&AdditionsController::ToolButton74Click, K(FormKind::DeletedCorner)}},
        {panel.ToolButton71, {&AdditionsController::ToolButton71Click, K(FormKind::Circle)}},
        {panel.ToolButton75, {&AdditionsController::ToolButton75Click, K(FormKind::Ellipse)}},
        {panel.ToolButton72,
         {&AdditionsController::ToolButton72Click, K(FormKind::SidePolygon)}},
        {panel.ToolButton73, {&AdditionsController::ToolButton73Click, K(FormKind::Triangle)}},
        {panel.ToolButton79,
         {&AdditionsController::ToolButton79Click, K(FormKind::ContourLevelTransition)}},
        {panel.ToolButton81,
         {&AdditionsController::ToolButton81Click, K(FormKind::LevelTransition)}},
        {panel.ToolButton80,
         {&AdditionsController::ToolButton80Click, K(FormKind::ShiftPoint)}},
        {panel.ToolButton78, {&AdditionsController::ToolButton78Click, K(FormKind::Polygon)}},
        {panel.ToolButton77, {&AdditionsController::ToolButton77Click, K(FormKind::Picture)}}};
    for (const auto &[tool, click] : shapes) {
        tool->setIcon(QIcon(ShapeButtonPicture(click.second, ShapeButtonSize)));
        // The member pointer is copied into the lambda, because the table and the loop variable
        // are gone by the time an action fires.
        platform::ConnectGuarded(m_session.Dialogs(), tool, &QAction::triggered, this,
                                 [this, handler = click.first] { (this->*handler)(); });
    }
    // The numbers of button and handler differ in some pairs: ToolButton28 runs ToolButton13Click,
    // ToolButton36 runs ToolButton18Click and ToolButton48 runs ToolButton14Click. This table is
    // what decides, not the names.
    const std::pair<QAction *, Click> tools[] = {
        {panel.ToolForms, &AdditionsController::ToolFormsClick},
        {panel.ToolButton28, &AdditionsController::ToolButton13Click},
        {panel.ToolButton36, &AdditionsController::ToolButton18Click},
        {panel.ToolButton48, &AdditionsController::ToolButton14Click},
        {m_page.ToolButton37, &AdditionsController::ToolButton37Click},
        {m_page.ToolButton15, &AdditionsController::ToolButton15Click},
        {m_page.ToolButton16, &AdditionsController::ToolButton16Click}};
    for (const auto &[tool, handler] : tools)
        platform::ConnectGuarded(m_session.Dialogs(), tool, &QAction::triggered, this,
                                 [this, handler = handler] { (this->*handler)(); });
    // A checkable action flips its own mark when clicked. The handlers then set the mark again
    // from the stored flag, so the flag in m_additions decides what the button shows.
    panel.ToolForms->setCheckable(true);
    m_page.ToolButton37->setCheckable(true);
    platform::ConnectGuarded(m_session.Dialogs(), panel.ListBoxForms,
                             &QListWidget::itemDoubleClicked, this,
                             [this] { ListBoxFormsDblClick(); });
    // This signal also comes when code changes the text, so setting the combo box from elsewhere
    // changes the zoom and redraws the page.
    platform::ConnectGuarded(m_session.Dialogs(), m_page.ComboBox1,
                             &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
    const auto hook = [this](QObject *watched, QEvent::Type type,
                             std::function<void(QEvent *)> handler) {
        // The handler is captured by value since the hook outlives this call to Connect.
        watched->installEventFilter(new EventHook(this, type, [this, handler](QEvent *event) {
            platform::Guarded(m_session.Dialogs(), [&] { handler(event); });
        }));
    };
    hook(m_page.ScrollBoxForms, QEvent::Resize, [this](QEvent *) { ScrollBoxFormsResize(); });
    hook(&m_page, QEvent::Show, [this](QEvent *) { TabFormsShow(); });
    // The cast holds because the hook passes on only events of type KeyRelease, which Qt delivers
    // as QKeyEvent.
    hook(m_page.EditStep1, QEvent::KeyRelease, [this](QEvent *event) {
        EditStep1KeyUp(static_cast<QKeyEvent *>(event)->key());
    });
}

// ---- adding ----

void AdditionsController::ShapeToolClick(int kind)
{
    // The flag tells the ways into the dialog apart: a shape button and an edit of a listed
    // addition clear it, while ToolButton13Click sets it and starts from a rectangle.
    m_additions.EditF.ComboBoxFVisible = false;
    AddAddition(kind);
}

void AdditionsController::ToolButton65Click() { ShapeToolClick(K(FormKind::Rectangle)); }
void AdditionsController::ToolButton68Click() { ShapeToolClick(K(FormKind::Segment)); }
void AdditionsController::ToolButton69Click() { ShapeToolClick(K(FormKind::CutCorner)); }
void AdditionsController::ToolButton70Click() { ShapeToolClick(K(FormKind::RoundCorner)); }
void AdditionsController::ToolButton74Click() { ShapeToolClick(K(FormKind::DeletedCorner)); }
void AdditionsController::ToolButton71Click() { ShapeToolClick(K(FormKind::Circle)); }
void AdditionsController::ToolButton75Click() { ShapeToolClick(K(FormKind::Ellipse)); }
void AdditionsController::ToolButton72Click() { ShapeToolClick(K(FormKind::SidePolygon)); }
void AdditionsController::ToolButton73Click() { ShapeToolClick(K(FormKind::Triangle)); }
void AdditionsController::ToolButton79Click()
{
    ShapeToolClick(K(FormKind::ContourLevelTransition));
}
void AdditionsController::ToolButton81Click() { ShapeToolClick(K(FormKind::LevelTransition)); }
void AdditionsController::ToolButton80Click() { ShapeToolClick(K(FormKind::ShiftPoint)); }
void AdditionsController::ToolButton78Click() { ShapeToolClick(K(FormKind::Polygon)); }
void AdditionsController::ToolButton77Click() { ShapeToolClick(K(FormKind::Picture)); }

void AdditionsController::ToolButton13Click()
{
    m_additions.EditF.ComboBoxFVisible = true;
    AddAddition(K(FormKind::Rectangle));
}

additions::ResetTexts AdditionsController::OffsetHeadings() const
{
    additions::ResetTexts texts; // the designed texts where the language names none
    // An empty message leaves the default of ResetTexts standing. With slot 84 empty, for example,
    // only the indent heading keeps its default, and RunEditF hands that same text to the dialog.
    const auto take = [this](int slot, std::string &text) {
        if (!m_session.MsgText[static_cast<std::size_t>(slot)].isEmpty())
            text = ToStd(m_session.MsgText[static_cast<std::size_t>(slot)]);
    };
    take(IndentsSlot, texts.indents);
    take(ValueSlot, texts.value);
    take(IndentSlot, texts.indent);
    return texts;
}

void AdditionsController::AddAddition(int kind)
{
    // Locals are destroyed in reverse order, so being declared first makes this the last to go.
    // RunEditF fills it, and the dialog object lives on until the statement has been written and
    // the plan redrawn.
    ClosedDialog closed; // goes last, once the edit has been shown
    bool refitted = false;
    // Showing the panel changes the room left for the plan, so the plan picture is fitted anew;
    // the result says whether it now has to be drawn again.
    if (!m_additions.PanelShown) {
        m_panel.PanelDop->setVisible(true);
        m_additions.PanelShown = true;
        m_panel.ToolForms->setChecked(true);
        refitted = m_links.fitPlanToZoom();
    }
    // the refitted picture is blank until the plan is drawn on it again: a dialog left
    // without a statement left the plan page white
    const auto redrawn = [this, refitted] {
        // Each early return below goes through this. The path that stores a statement does not
        // need it, because WriteAdditionEdit rebuilds the plan anyway.
        if (refitted)
            m_links.rebuildPlan({});
    };
    FollowPlanInDialog();
    additions::ResetForAdd(m_additions.EditF, kind, OffsetHeadings());
    m_session.NImage->Close();
    m_session.NImage->Open(); // the picture page shows the first picture
    // This runs both as the dialog's check and once more after acceptance. It reads the stored
    // script each time, so the new id is chosen against what the row holds at that moment.
    const auto build = [this](const additions::EditFState &state) {
        const std::string script =
            outline::DecodeFormText(ToStd(m_session.TableZakaz->AsString(FormField)));
        return additions::AddStatement(state, additions::NewStatementId(script),
                                       {m_plan.Contours, ShownImageId()});
    };
    if (!RunEditF([&](const additions::EditFState &state) { return Accepts(build(state)); },
                  closed) ||
        !m_session.Orders().OrderLocated)
        return redrawn();
    // a refused page cleared the work-order values and recorded an empty step
    const additions::BuiltStatement built = build(m_additions.EditF);
    // Acceptance does not prove there is a statement: Accepts also passes a result with neither
    // text nor message, and such a result ends here with nothing written.
    if (!built.text)
        return redrawn();
    const std::string script =
        outline::DecodeFormText(ToStd(m_session.TableZakaz->AsString(FormField)));
    WriteAdditionEdit(outline::AppendStatement(script, *built.text), LastRow);
}

bool AdditionsController::Accepts(const additions::BuiltStatement &built)
{
    // There are three outcomes. A text passes, a result with neither text nor message passes
    // silently, and a message without text is shown and refused. A result with both passes without
    // its message being shown here.
    if (built.text || !built.messageSlot)
        return true;
    m_session.Dialogs().Message(m_session.MsgText[static_cast<std::size_t>(*built.messageSlot)] +
                                QString::fromStdString(built.messageSuffix));
    return false;
}

std::optional<int> AdditionsController::ShownImageId() const
{
    // The current row of the picture table is the chosen picture, so whatever last opened the
    // table or called Locate on it decides the id that a statement gets. A closed or empty table
    // gives no id.
    if (m_session.NImage->Active() && m_session.NImage->RecordCount() > 0)
        return m_session.NImage->AsInteger(QStringLiteral("id_image"));
    return std::nullopt;
}

// ---- the additions panel ----

void AdditionsController::ToolFormsClick()
{
    // The flag is flipped first, and the panel and the button's mark are then both set from it, so
    // the three cannot drift apart.
    m_additions.PanelShown = !m_additions.PanelShown;
    m_panel.PanelDop->setVisible(m_additions.PanelShown);
    m_panel.ToolForms->setChecked(m_additions.PanelShown);
    // One click can build the plan twice: here, and again below when the fit reports a change,
    // since a refitted picture stays blank until it is drawn on.
    m_links.rebuildPlan({});
    // the panel shares its column with the plan's scroll box: the picture follows its height
    if (m_links.fitPlanToZoom())
        m_links.rebuildPlan({});
}

// ---- editing and deleting ----

void AdditionsController::ToolButton18Click()
{
    // Without a selected row the button does nothing, whereas the handler it calls would open the
    // dialog and only then ask for a selection.
    if (m_panel.ListBoxForms->currentRow() >= 0)
        ListBoxFormsDblClick();
}

void AdditionsController::ListBoxFormsDblClick()
{
    ClosedDialog closed; // goes last, once the edit has been shown
    // This is a reference, not a copy. RunEditF stores the dialog's values in the same object, so
    // after it returns, state holds what the user entered, and the replacement below relies on
    // that.
    additions::EditFState &state = m_additions.EditF;
    state.ComboBoxFVisible = false;
    FollowPlanInDialog();
    const int row = m_panel.ListBoxForms->currentRow();
    std::optional<int> id;
    // A list row is turned into a statement id by its position in AdditionItemIds. With three ids,
    // row 3 or no selection leaves the id empty; the dialog still opens, and the message comes
    // after it is accepted.
    if (row >= 0 && row < static_cast<int>(m_plan.AdditionItemIds.size()))
        id = m_plan.AdditionItemIds[static_cast<std::size_t>(row)];
    if (id && m_session.Orders().OrderLocated) {
        const std::string script =
            outline::DecodeFormText(ToStd(m_session.TableZakaz->AsString(FormField)));
        // Several statements may share one id, so the page is preset from each of them before the
        // dialog opens.
        for (const additions::ShapeItem &shape : additions::ShapesWithId(script, *id)) {
            const additions::EditPreset preset =
                additions::PresetForEdit(state, shape.tokens, shape.writtenValues,
                                         OffsetHeadings());
            if (!preset.picture)
                continue;
            m_session.NImage->Close();
            m_session.NImage->Open();
            // The row found here is the one ShownImageId reports later, so it settles both the
            // picture that the dialog loads and the id given to the statement builder.
            if (preset.imageId) // no match leaves the first picture
                m_session.NImage->Locate(QStringLiteral("id_image"), *preset.imageId);
        }
    }
    // the stored statements of the id, rewritten from the page: a refusal keeps the dialog open
    const auto check = [&](const additions::EditFState &edited) {
        // With no id or no located order there is nothing to check, so the dialog may close and
        // the code after it deals with the case.
        if (!id || !m_session.Orders().OrderLocated)
            return true;
        const std::string script =
            outline::DecodeFormText(ToStd(m_session.TableZakaz->AsString(FormField)));
        const additions::StatementContext context{m_plan.Contours, ShownImageId()};
        // The first refused statement ends the loop, so one message appears at a time. Statements
        // whose kind lies outside 0 to ContourLevelTransition are passed over by this check.
        for (const additions::ShapeItem &shape : additions::ShapesWithId(script, *id))
            if (shape.tokens.kind >= 0 &&
                shape.tokens.kind <= static_cast<int>(FormKind::ContourLevelTransition) &&
                !Accepts(additions::EditStatement(edited, shape.tokens, context)))
                return false;
        return true;
    };
    if (!RunEditF(check, closed))
        return;
    if (!id) {
        m_session.Dialogs().Message(m_session.MsgText[CheckListSlot]);
        return;
    }
    if (!m_session.Orders().OrderLocated)
        return;
    const std::string script =
        outline::DecodeFormText(ToStd(m_session.TableZakaz->AsString(FormField)));
    // The context is built again rather than taken from the check, because picking a picture in
    // the dialog can move the table to another row and so change the id.
    const additions::StatementContext context{m_plan.Contours, ShownImageId()};
    const std::optional<std::string> next = additions::ReplaceShapes(
        script, *id, [&](const additions::ShapeItem &shape) -> std::optional<std::string> {
            const additions::BuiltStatement built =
                additions::EditStatement(state, shape.tokens, context);
            // A message that comes together with a text is shown here, because Accepts lets such a
            // result through in silence.
            if (built.messageSlot)
                m_session.Dialogs().Message(
                    m_session.MsgText[static_cast<std::size_t>(*built.messageSlot)] +
                    QString::fromStdString(built.messageSuffix));
            return built.text;
        });
    if (!next)
        return; // a refused edit, or no statement of that id: the order stays as it was
    // The same row is selected again after the edit, or the last one if the list has become
    // shorter.
    WriteAdditionEdit(*next, row);
}

void AdditionsController::ToolButton14Click()
{
    const int row = m_panel.ListBoxForms->currentRow();
    // The bounds test covers an empty selection, where currentRow gives -1, as well as a row that
    // has no id behind it.
    if (row < 0 || row >= static_cast<int>(m_plan.AdditionItemIds.size())) {
        m_session.Dialogs().Message(m_session.MsgText[EditWhichSlot]);
        return;
    }
    if (!m_session.Dialogs().AskYesNo(m_session.MsgText[RemoveSlot],
                                      m_session.MsgText[InformationSlot]))
        return;
    if (!m_session.Orders().OrderLocated)
        return;
    const int id = m_plan.AdditionItemIds[static_cast<std::size_t>(row)];
    const std::string script =
        outline::DecodeFormText(ToStd(m_session.TableZakaz->AsString(FormField)));
    // When DeleteShape returns nothing, the script is passed on unchanged. No row is given, so
    // WriteAdditionEdit leaves the selection alone.
    WriteAdditionEdit(additions::DeleteShape(script, id).value_or(script), std::nullopt);
}

// One undoable edit: the script stored with the columns derived from the geometry cleared, the
// plan rebuilt with it in the same row write, then the cut layout of the new plan.
void AdditionsController::WriteAdditionEdit(const std::string &script,
                                            std::optional<int> selectRow)
{
    // The snapshot is taken before anything changes, since it is the state that undo goes back to.
    // It is recorded only once the row holds the edit.
    std::string before = m_links.makeSnapshot();
    platform::RowChanges changes;
    // These columns are set to null, while the curve marks below get an empty string.
    for (const char *work : {"DAng", "DCut", "DScut"})
        changes.Set(QLatin1String(work), QVariant());
    // a changed shape renumbers the sides that the curve marks name
    changes.Set(QStringLiteral("angcurv"), QString());
    changes.Set(FormField, QString::fromStdString(outline::EncodeFormText(script)));
    changes.Set(StepsField, session::SetIfClear(m_session.TableZakaz->AsInteger(StepsField),
                                            session::StepBit::GeometryEntered));
    {
        // the plan built with the edit and the plan's cut layout reach the row in one write;
        // the layout is laid out and the row written while the plan is drawn (the commit mostly
        // waits for the disk: after the drawing, it held the edit up by a fifth)
        platform::HeldPosts held(*m_session.TableZakaz);
        // The flag tells the catch block on which side of the write a failure came. It is set only
        // after Write returns, so an error in the cut layout or in the write itself leaves it
        // false and the held changes are dropped.
        bool written = false;
        try {
            m_links.rebuildPlanBeside(changes, [this, &held, &written] {
                // The layout has to come before Write, or its values would miss the single row
                // write. The write itself happens whether or not there is a row to lay out.
                if (m_session.Zakaz->RecordCount() > 0)
                    m_links.rebuildCutLayout();
                held.Write();
                written = true;
            });
        } catch (...) {
            if (written) // the row holds the edit though its drawing failed: it can be undone
                m_links.recordEdit(std::move(before));
            else
                held.Drop();
            // This comes after the edit has been recorded or dropped, so the order is loaded from
            // a row whose content is settled. The rethrow below then passes on the original error.
            ShowStoredOrder(); // the window shows what the row holds
            throw;
        }
    }
    QListWidget *list = m_panel.ListBoxForms;
    // The row is clamped to the list as it now stands: row 4 in a list of three selects row 2. An
    // empty list is left alone.
    if (selectRow && list->count() > 0)
        list->setCurrentRow(std::min(*selectRow, list->count() - 1));
    // The snapshot is moved from only once on either path, because the catch block rethrows and
    // never gets here.
    m_links.recordEdit(std::move(before));
}

void AdditionsController::ShowStoredOrder()
{
    // This runs inside the catch block of WriteAdditionEdit. A standard exception from the reload
    // is logged and stops here, so it cannot take the place of the error being rethrown.
    try {
        m_links.loadOrder();
    } catch (const std::exception &error) {
        qWarning("Loading the order after a refused write: %s", error.what());
    }
}

// ---- the dialog ----

void AdditionsController::FollowPlanInDialog()
{
    // The corners of all contours are counted together: an outline of 4 and a cut-out of 3 give 7.
    int points = 0;
    for (const std::vector<plan::PlanPoint> &contour : m_plan.Contours)
        points += static_cast<int>(contour.size());
    std::vector<std::string> names;
    for (const QString &name : m_plan.ContourNames)
        names.push_back(ToStd(name));
    additions::FollowPlan(m_additions.EditF, points, names);
}

// The dialog gets its data and callbacks through EditFInputs, runs modally with the caller's
// check, and leaves its values in m_additions.EditF. The dialog object itself passes to closed, so
// the caller decides when it goes.
bool AdditionsController::RunEditF(
    const std::function<bool(const additions::EditFState &)> &check, ClosedDialog &closed)
{
    EditFInputs inputs;
    inputs.contours = m_plan.Contours;
    inputs.indentText = QString::fromStdString(OffsetHeadings().indent);
    inputs.sidePolygonReport = m_plan.SidePolygonReport;
    inputs.speedPogrVisible = m_plan.SpeedPogrVisible;
    inputs.refuse = [this](int slot) {
        m_session.Dialogs().Message(m_session.MsgText[static_cast<std::size_t>(slot)]);
    };
    // The id is fixed when the dialog opens, so loadPicture keeps asking for that picture even
    // after pickPicture has moved the table. With no picture shown the callback stays unset.
    if (const std::optional<int> id = ShownImageId())
        inputs.loadPicture = [this, id = *id] {
            QImage picture;
            platform::Guarded(m_session.Dialogs(), [&] { picture = StoredPicture(id); });
            return picture;
        };
    if (m_links.pickImage)
        inputs.pickPicture = [this]() -> std::optional<QImage> {
            std::optional<QImage> picked;
            platform::Guarded(m_session.Dialogs(), [&] {
                const std::optional<int> id = m_links.pickImage();
                if (!id)
                    return;
                // the images window may have added or deleted rows
                m_session.NImage->Close();
                m_session.NImage->Open();
                m_session.NImage->Locate(QStringLiteral("id_image"), *id);
                // The shown row is read again instead of trusting the picked id. If Locate finds
                // no match, the preview still agrees with the row whose id the statement will
                // take.
                if (const std::optional<int> shown = ShownImageId())
                    picked = StoredPicture(*shown);
            });
            return picked;
        };
    inputs.pickOutline = m_links.pickOutline;
    closed.reset(new TFormEditF(m_additions.EditF, std::move(inputs), &m_window));
    TFormEditF &dialog = *closed;
    m_session.ApplyDialogTexts(&dialog, QStringLiteral("additionsdialog"));
    dialog.SetCheck(check);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_additions.EditF = dialog.Values(); // Cancel too keeps what was typed
    return accepted;
}

// The dialog is not deleted on the spot: the event queue takes it over, so it goes only when
// control is back in an event loop.
void AdditionsController::DeleteAfterRepaint::operator()(TFormEditF *closed) const
{
    // the window's repaint is posted at low priority: posted at that priority after it, the
    // deletion comes after the repaint
    QCoreApplication::postEvent(closed, new QDeferredDeleteEvent(), Qt::LowEventPriority);
}

// ---- the view controls of the additions drawing ----

// The picture of the page follows its scroll box and the zoom, and is drawn again at its size.
void AdditionsController::SizeAdditionsView()
{
    // The size comes first, because DrawAdditions works out its scale from the width and height of
    // the bitmap.
    SizePicture();
    DrawAdditions();
    m_page.ImageForms->update();
}

additions::FormsMapping AdditionsController::FormsMapping() const
{
    return {m_additions.FormsScale, m_page.ImageForms->Picture.height()};
}

void AdditionsController::DrawAdditions()
{
    // Leaving here keeps the frame, scale and label record of the previous drawing.
    if (!m_session.Orders().OrderLocated || m_plan.Contours.empty() || !m_session.HasOrderRow())
        return;
    m_additions.Frame = additions::ShiftedFigure(m_plan.Contours);
    TImage &image = *m_page.ImageForms;
    // the bitmap is the drawing's area, as for every mouse mapping of the picture
    const double scale = additions::FormsDrawScale(m_additions.Frame, image.Picture.width(),
                                                   image.Picture.height());
    // The scale has to be stored before FormsMapping is called, which reads it back from
    // m_additions; the other way round, the mapping would use the scale of the last drawing.
    m_additions.FormsScale = scale;
    const additions::FormsMapping mapping = FormsMapping();
    // the names, then the elements' numbers, placed among the elements' own lines and circles
    plan::CornerNamePlaces places(image.Picture.rect());
    // All the drawing steps share one record of taken places, so their order matters: what is
    // registered first is there for the later labels to avoid.
    if (m_links.mountShapes)
        m_links.mountShapes(places, mapping);
    const std::optional<plan::PlanGrid> grid = additions::DrawAdditionsFigure(
        image.Picture, m_additions.Frame, scale,
        {m_additions.GridOnForms, m_page.EditStep1->text(), m_additions.FormsCanvasAnd}, places);
    // The step in use is kept for EditStep1KeyUp. Writing the text back starts no second drawing,
    // since the field is watched only for key releases.
    if (grid) {
        m_additions.GridStep = grid->step;
        if (grid->editStep)
            m_page.EditStep1->setText(*grid->editStep);
    }
    const std::vector<additions::PictureAddition> pictures = PicturesOf(
        outline::DecodeFormText(ToStd(m_session.TableZakaz->AsString(FormField))), scale);
    if (m_additions.PicDrag.PicDragMode != 2)
        m_additions.PicDrag.DragActive = false; // the outline shown was of the last drawing
    additions::DrawPictureAdditions(image.Picture, m_additions.Frame, mapping, pictures);
    m_additions.FormsCanvasAnd = true;
    // The painter is opened only after DrawPictureAdditions is done with the bitmap, and its block
    // ends it before the image is updated, because Qt allows one active painter on an image at a
    // time.
    if (m_links.drawMountElements) {
        QPainter painter(&image.Picture);
        m_links.drawMountElements(painter, mapping, places);
    }
    // The record is taken after the last user of places, so that it covers the mount elements too.
    m_additions.Labels = places.TakeRecord();
    m_page.LabelWaitForms->setText(
        plan::WaitingLabelsText(m_additions.Labels.waiting, m_session.LangIndex,
                                 m_session.Settings().ZoomFactor));
    image.update();
}

std::vector<additions::PictureAddition> AdditionsController::PicturesOf(
    const std::string &script, double scale)
{
    // Looking up the pictures moves the current row of the table, so ShownImageId may name another
    // picture afterwards. Adding and presetting a picture for editing both reopen the table first.
    std::vector<additions::PictureAddition> pictures;
    for (outline::FormTokens &tokens : additions::PictureStatements(script)) {
        const auto id = static_cast<int>(std::trunc(tokens.Value(5)));
        if (!m_session.NImage->Active())
            m_session.NImage->Open();
        if (!m_session.NImage->Locate(QStringLiteral("id_image"), id))
            continue; // a picture no longer in the table draws nothing
        // a large photograph is turned at the size it is drawn, not at its own
        const double drawnHeight = std::abs(tokens.Value(3)) * scale;
        // The comparison comes before the cast, so a huge value or one that is not a number takes
        // the fixed limit instead of overflowing the int. A value of -300 at scale 0.5 is drawn
        // 150 high and asks for 152 pixels.
        const int height = drawnHeight < MaxDrawnHeight ? static_cast<int>(drawnHeight) + 2
                                                        : MaxDrawnHeight;
        pictures.push_back({std::move(tokens), DrawnPicture(id, height)});
    }
    return pictures;
}

// The pictures are loaded now and kept in the returned function with a copy of the contours, so it
// can run later without the table or the plan. With no pictures the function is empty, and callers
// must test it before calling.
std::function<void(QImage &picture)>
AdditionsController::PlanPicturesDrawing(const std::string &script,
                                         const plan::ContourSet &contours, double scale)
{
    std::vector<additions::PictureAddition> pictures = PicturesOf(script, scale);
    if (pictures.empty())
        return {};
    additions::FormsFrame frame;
    frame.contours = contours;
    return [frame = std::move(frame), pictures = std::move(pictures), scale](QImage &picture) {
        additions::DrawPictureAdditions(picture, frame, {scale, picture.height()}, pictures);
    };
}

void AdditionsController::SizePicture()
{
    const double zoom = m_session.Settings().ZoomFactor;
    // A box of 600 by 400 at zoom 1.5 gives 900 by 600, and the first pair passed to SetSizes is
    // then 895 by 595.
    const int width = static_cast<int>(m_page.ScrollBoxForms->width() * zoom);
    const int height = static_cast<int>(m_page.ScrollBoxForms->height() * zoom);
    m_page.ImageForms->SetSizes(width - 5, height - 5, width, height);
}

void AdditionsController::ComboBox1Change()
{
    const double percent = session::ReadNumber(m_page.ComboBox1->currentText());
    // The negated test refuses zero and negative numbers and also a value that is not a number, so
    // the old zoom stays. A text of 150 gives a factor of 1.5.
    if (!(percent > 0))
        return;
    m_session.EditSettings().ZoomFactor = percent * 0.01;
    SizeAdditionsView();
}

void AdditionsController::ScrollBoxFormsResize()
{
    // Resizes can arrive before an order is open, so the pointer is tested before it is used. A
    // resize while another page is shown is skipped, and TabFormsShow sizes the view when this
    // page appears.
    if (m_session.Zakaz && m_session.Zakaz->Active() && m_session.Zakaz->RecordCount() > 0 &&
        m_links.isCurrentPage())
        SizeAdditionsView();
}

void AdditionsController::TabFormsShow()
{
    if (m_page.isEnabled())
        SizeAdditionsView();
}

void AdditionsController::ToolButton37Click()
{
    m_additions.GridOnForms = !m_additions.GridOnForms;
    m_page.ToolButton37->setChecked(m_additions.GridOnForms);
    if (!m_additions.GridOnForms)
        m_page.EditStep1->clear(); // the next grid takes the automatic step
    SizeAdditionsView();
}

void AdditionsController::EditStep1KeyUp(int key)
{
    // Both Enter keys count, the main one and the one on the keypad. TakeGridStep runs only for
    // them, and the drawing is renewed only if it accepts the text.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        m_session.TakeGridStep(*m_page.EditStep1, design::GridStepCaption(m_page.Panel22),
                               m_additions.GridStep))
        SizeAdditionsView();
}

void AdditionsController::ToolButton15Click()
{
    // This is a reference into the settings, so the assignment changes the setting itself. At 0 it
    // stays 0.
    int &digits = m_session.EditSettings().DecimalDigits;
    digits = std::max(digits - 1, 0);
    SizeAdditionsView();
}

void AdditionsController::ToolButton16Click()
{
    int &digits = m_session.EditSettings().DecimalDigits;
    // At 4 digits a further click changes nothing, though the view is still redrawn.
    digits = std::min(digits + 1, MaxDecimals);
    SizeAdditionsView();
}

// ---- for the frame ----

void AdditionsController::ShowAdditionsList(const QStringList &entries)
{
    // The entries must come in the order of AdditionItemIds, because editing and deleting find the
    // statement by its row number alone.
    m_panel.ListBoxForms->clear();
    m_panel.ListBoxForms->addItems(entries);
}

void AdditionsController::ShowAdditionsPanel(bool shown)
{
    // Unlike ToolFormsClick, this neither refits nor rebuilds the plan. Setting the mark does not
    // run the click handler either, since setChecked emits toggled and not triggered.
    m_panel.PanelDop->setVisible(shown);
    m_additions.PanelShown = shown;
    // pressed or raised; a pressed one shows down only when it can be checked
    m_panel.ToolForms->setCheckable(true);
    m_panel.ToolForms->setChecked(shown);
}

void AdditionsController::ApplyGridDefault()
{
    // Nothing is drawn here: the grid shows at the next DrawAdditions.
    m_additions.GridOnForms = true;
    m_page.ToolButton37->setCheckable(true);
    m_page.ToolButton37->setChecked(true);
    m_page.Panel22->setVisible(true);
}

QString AdditionsController::ZoomText() const
{
    // This is the text as it stands in the box, so it can differ from the zoom in use when
    // ComboBox1Change has refused it.
    return m_page.ComboBox1->currentText();
}
