// The mounting elements of the current order: pages, list and tools.
#include "mounting/mountingcontroller.h"

#include "additions/additionsstate.h"
#include "mounting/mountingpanel.h"
#include "mounting/mountlist.h"
#include "outline/cornername.h"
#include "outline/script.h"
#include "plan/assembly.h"
#include "platform/timage.h"
#include "session/numformat.h"
#include "session/ordersession.h"
#include "session/stagebits.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

using mounting::CeilingPage;
using mounting::DimensionPage;
using mounting::DimensionTool;
using mounting::ElementPage;
using mounting::ElementTools;
using mounting::HookPage;
using mounting::LampPage;
using mounting::PipePage;
using mounting::SplitPage;
using mounting::MountElement;
using mounting::PageValues;

namespace {

// This row field holds the construction script in encoded form: Script decodes it and
// CommitMountChange encodes it again, so any other reader or writer must go through the same pair.
const QString FormField = QStringLiteral("BForm");
const QString StepsField = QStringLiteral("steps");

constexpr int DataErrorSlot = 18;     // "Datas error"
constexpr int InformationSlot = 52;   // "Information"
constexpr int DeleteSlot = 56;        // "Delete component?"
constexpr int DeleteAllSlot = 57;     // "Delete all fitting dimensions?"
constexpr int CheckListSlot = 151;    // "Check component list"
constexpr int EmptyListSlot = 365;    // the list is empty: how an element is added
constexpr int TypedOffCeilingSlot = 442; // a typed place outside the ceiling or in a cut-out

constexpr int CentreDecimals = 2;

// Page numbers and statement kinds run in step: page 1 gives kind 20 and page 5 gives kind 24. The
// way back is written out as kind - 19 wherever an element picks its page, so both must change
// together.
int KindOfPage(int page)
{
    return page + 19;
}

std::string ToStd(const QString &text)
{
    return text.toStdString();
}

// "Width" or "Radius", the blanks and the unit, the same in every language.
QString SizeCaption(const char *name)
{
    return QString::fromLatin1(name) + QString(40, QLatin1Char(' ')) + QStringLiteral("sm");
}

} // namespace

MountingController::MountingController(session::OrderSession &session,
                                       mounting::MountingPanel &panel, TImage &image,
                                       const additions::AdditionsState &additions)
    : m_session(session), m_panel(panel), m_image(image), m_additions(additions)
{
    Connect();
    // The callback captures this, so it may stay installed only as long as the controller lives;
    // the destructor takes it out again.
    m_image.Overlay = [this](QPainter &painter) { PaintOverlay(painter); };
}

MountingController::~MountingController()
{
    m_image.Overlay = nullptr; // the picture may be painted once more as the window goes
}

void MountingController::Connect()
{
    using Click = void (MountingController::*)();
    platform::Dialogs &dialogs = m_session.Dialogs();
    const std::pair<QAction *, Click> tools[] = {
        {m_panel.ToolSvet, &MountingController::ToolSvetClick},
        {m_panel.ToolLustr, &MountingController::ToolLustrClick},
        {m_panel.ToolLustrK, &MountingController::ToolLustrKClick},
        {m_panel.ToolTrub, &MountingController::ToolTrubClick},
        {m_panel.ToolSplit, &MountingController::ToolSplitClick},
        {m_panel.ToolRazm, &MountingController::ToolRazmClick},
        {m_panel.ToolMontDel, &MountingController::ToolMontDelClick}};
    // The tables are local to Connect, so each lambda copies its handler through an init-capture;
    // a captured reference would dangle once Connect has returned.
    for (const auto &[tool, handler] : tools)
        platform::ConnectGuarded(dialogs, tool, &QAction::triggered, this,
                                 [this, handler = handler] { (this->*handler)(); });
    // Button21 shares Button9Click with the Accept buttons of the element pages, because that
    // handler goes by the selected list line and not by the button pressed.
    std::vector<std::pair<QPushButton *, Click>> buttons{
        {m_panel.Button21, &MountingController::Button9Click},
        {m_panel.Button22, &MountingController::Button22Click},
        {m_panel.Pages[CeilingPage].Centre, &MountingController::Button18Click},
        {m_panel.Pages[HookPage].Centre, &MountingController::Button19Click},
        {m_panel.Pages[SplitPage].Centre, &MountingController::Button20Click}};
    // Indexed by page number. The null entry fills index 0, which the loop below does not reach
    // because it starts at LampPage.
    const Click switches[] = {nullptr,
                              &MountingController::RadioGroupF1Click,
                              &MountingController::RadioGroupF2_1Click,
                              &MountingController::RadioGroupF3Click,
                              &MountingController::RadioGroupF4Click,
                              &MountingController::RadioGroupF5Click};
    for (int k = LampPage; k <= SplitPage; ++k) {
        const ElementPage &page = m_panel.Pages[static_cast<std::size_t>(k)];
        buttons.emplace_back(page.New, &MountingController::ButtonNewSvetClick);
        buttons.emplace_back(page.Accept, &MountingController::Button9Click);
        for (QRadioButton *item : page.Coordinates.Items)
            platform::ConnectGuarded(dialogs, item, &QRadioButton::clicked, this,
                                     [this, handler = switches[k]] { (this->*handler)(); });
        // valueChanged is also emitted when code sets the value, which is why LoadPage and
        // FollowPlan block the spin box's signals while they change it.
        platform::ConnectGuarded(dialogs, page.Corner.UpDown, &QSpinBox::valueChanged, this,
                                 [this] { UpDownF1Click(); });
    }
    for (const auto &[button, handler] : buttons)
        platform::ConnectGuarded(dialogs, button, &QPushButton::clicked, this,
                                 [this, handler = handler] { (this->*handler)(); });
    for (QRadioButton *item : m_panel.RadioGroupF2.Items)
        platform::ConnectGuarded(dialogs, item, &QRadioButton::clicked, this,
                                 [this] { RadioGroupF2Click(); });
    platform::ConnectGuarded(dialogs, m_panel.ListBoxMont, &QListWidget::itemClicked, this,
                             [this] { ListBoxMontClick(); });
    using Mouse = void (MountingController::*)(int, int);
    const std::pair<void (TImage::*)(QMouseEvent *), Mouse> mouse[] = {
        {&TImage::MouseDown, &MountingController::ImageFormsMouseDown},
        {&TImage::MouseMove, &MountingController::ImageFormsMouseMove},
        {&TImage::MouseUp, &MountingController::ImageFormsMouseUp}};
    for (const auto &[signal, handler] : mouse)
        ConnectMouse(dialogs, &m_image, signal, this,
                     [this, handler = handler](int x, int y) { (this->*handler)(x, y); });
    m_image.setMouseTracking(true); // the placement preview follows the mouse unpressed
}

// ---- shared steps ----

std::string MountingController::Script() const
{
    // Without an order row the script is empty and reads as no elements. The handlers that edit
    // test HasOrderRow themselves before they write.
    if (!m_session.HasOrderRow())
        return {};
    return outline::DecodeFormText(ToStd(m_session.TableZakaz->AsString(FormField)));
}

additions::FormsMapping MountingController::Mapping() const
{
    // A scale that is not above 0 is replaced by 1, so the mapping is never handed a zero or
    // negative scale.
    return {m_additions.FormsScale > 0 ? m_additions.FormsScale : 1.0, m_image.Picture.height()};
}

const plan::ContourSet &MountingController::Contours() const
{
    return m_additions.Frame.contours;
}

QString MountingController::Fixed(double value) const
{
    return mounting::ShownValueQ(value, m_session.Settings().DecimalDigits);
}

// One undoable edit: the row written once, the page drawn again, the step recorded.
void MountingController::CommitMountChange(const std::string &script, bool upload)
{
    // The snapshot has to be taken before PostOrder; taken later it would already hold the new
    // script and the recorded step would undo nothing.
    std::string before = m_links.makeSnapshot();
    platform::RowChanges changes;
    // These fields are set to null in the same write as the new script, so values worked out from
    // the old geometry do not stay beside it.
    for (const char *derived : {"DAng", "DCut", "DScut"})
        changes.Set(QLatin1String(derived), QVariant());
    // New and Accept pass true. The two deletions pass false and leave this field as the row has
    // it.
    if (upload)
        changes.Set(QStringLiteral("canupdate"), 1);
    changes.Set(FormField, QString::fromStdString(outline::EncodeFormText(script)));
    changes.Set(StepsField, session::SetIfClear(m_session.TableZakaz->AsInteger(StepsField),
                                            session::StepBit::GeometryEntered));
    // The row is posted before the redraw because the drawing code reads the script back from the
    // row through Script(); drawn first, the picture and the list would show the old elements.
    m_session.PostOrder(changes);
    m_links.drawAdditions();
    m_links.recordEdit(std::move(before));
}

// Selecting from code does not emit itemClicked, so ListBoxMontClick does not run and the page
// keeps its texts. A row outside the list is ignored, such as the -1 that count() - 1 gives for an
// empty list.
void MountingController::SelectLine(int row)
{
    QListWidget *list = m_panel.ListBoxMont;
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row);
}

void MountingController::ReleaseMountTools()
{
    const std::array<QAction *, 6> tools = m_panel.Tools();
    // The check mark and MountToolDown record the same state and have to change together.
    // setChecked does not emit triggered, so no tool handler is started from here.
    for (std::size_t k = 0; k < ElementTools; ++k) {
        tools[k]->setChecked(false);
        m_mounting.MountToolDown[k] = false;
    }
}

// Reads one element page into PageValues. None comes back for a page without element boxes and,
// when tellError is set, for a refused box. Without tellError a refused box simply counts as 0.
// With positionToo false, X and Y are not read and stay 0.
std::optional<PageValues> MountingController::ReadPage(int page, bool tellError,
                                                       bool positionToo)
{
    if (page < LampPage || page > SplitPage)
        return std::nullopt;
    const ElementPage &controls = m_panel.Pages[static_cast<std::size_t>(page)];
    PageValues values;
    values.kind = KindOfPage(page);
    // A group with nothing chosen has a negative index; max turns it into 0, which means
    // rectangular here and from the corner on the next line.
    values.shape = page == CeilingPage ? std::max(m_panel.RadioGroupF2.ItemIndex(), 0) : 0;
    values.placement = std::max(controls.Coordinates.ItemIndex(), 0);
    values.corner = controls.Corner.UpDown->value();
    bool refused = false;
    const auto read = [&](QLineEdit *edit, double &value, session::ValueRange range) {
        // A page that lacks this box passes null: the value stays 0 and nothing is refused.
        if (!edit)
            return;
        const std::optional<double> number = mounting::ReadPageNumber(ToStd(edit->text()), range);
        // The flag gathers over all boxes, so several bad ones lead to a single message at the
        // end.
        refused |= !number;
        value = number.value_or(0);
    };
    if (positionToo) {
        read(controls.X, values.x, mounting::PageRange);
        read(controls.Y, values.y, mounting::PageRange);
    }
    // a lamp's radius, a chandelier's or split unit's width left empty or at 0 is the element's
    // default size: it was refused as a data error
    const bool sizeDefaults = page == LampPage || page == CeilingPage || page == SplitPage;
    // Read with the wider offsets range so that a typed 0 is recognised as 0; PageSizeRange would
    // turn it down like any bad text. On a lamp page "0" or an empty box gives 4, while "-4" falls
    // through to the strict reading below and is refused.
    const std::optional<double> typedSize =
        controls.Size ? session::ReadTypedValue(controls.Size->text(), session::Offsets)
                      : std::nullopt;
    if (sizeDefaults && controls.Size
        && (controls.Size->text().trimmed().isEmpty() || typedSize == 0.0))
        values.size = mounting::DefaultSize;
    else
        read(controls.Size, values.size, mounting::PageSizeRange);
    if (page == CeilingPage && values.shape == 1) {
        // a round chandelier's page hides its length and angle: what they hold (empty, or the
        // 0 an older one stored) is nothing the user can see or mend, and is kept as read
        const auto hidden = [](QLineEdit *edit) {
            return edit ? mounting::ReadPageNumber(ToStd(edit->text()), mounting::PageRange)
                              .value_or(0)
                        : 0.0;
        };
        values.length = hidden(controls.Length);
        values.angle = hidden(controls.Angle);
    } else {
        // An empty length is refused here, unlike an empty angle. Pages without a length box pass
        // null and keep 0.
        read(controls.Length, values.length, mounting::PageSizeRange);
        // no tool fills the angle: one left empty is no turn
        if (controls.Angle && controls.Angle->text().trimmed().isEmpty())
            values.angle = 0;
        else
            read(controls.Angle, values.angle, mounting::PageRange);
    }
    if (refused && tellError) {
        m_session.Dialogs().Message(m_session.MsgText[DataErrorSlot]);
        return std::nullopt;
    }
    return values;
}

bool MountingController::TypedPlaceOnCeiling(const PageValues &values)
{
    const std::optional<plan::PlanPoint> place =
        mounting::PagePlace(Contours(), values.placement, values.corner, values.x, values.y);
    // With no such corner there is no place to test, so the values pass. OnCeiling likewise
    // answers true when there is no outline.
    if (!place || mounting::OnCeiling(Contours(), *place))
        return true;
    // as a click there is refused: before, a typed place put a lamp into a cut-out or off the
    // ceiling without a word
    m_session.Dialogs().Message(m_session.MsgText[TypedOffCeilingSlot]
                                    .arg(Fixed(values.x), Fixed(values.y)));
    return false;
}

// ---- the tools ----

void MountingController::ToolClick(int tool)
{
    const int page = tool + 1;
    // The dimension tool's page lies beyond SplitPage and has no entry to use here. min keeps the
    // index valid, and for that tool the reference is never touched: neither its case nor the
    // caption step below uses it.
    ElementPage &controls = m_panel.Pages[static_cast<std::size_t>(std::min(page, SplitPage))];
    switch (page) {
    case LampPage:
        controls.Size->setText(QStringLiteral("4"));
        break;
    case CeilingPage:
    case SplitPage: {
        const QString size = page == CeilingPage ? QStringLiteral("40") : QStringLiteral("100");
        controls.Size->setText(size);
        controls.Length->setText(size);
        break;
    }
    case PipePage:
        controls.Size->setText(QStringLiteral("2.5"));
        break;
    case DimensionPage:
        // Pressing the dimension tool drops a start point already set and any drag under way, so
        // the next dimension begins afresh.
        m_mounting.DimStartSet = false;
        m_mounting.MountDragMode = 0;
        m_mounting.DragActive = false;
        break;
    default:
        break;
    }
    if (page <= SplitPage)
        controls.Corner.Name->setText(
            QString::fromStdString(outline::CornerName(controls.Corner.UpDown->value())));
    const auto index = static_cast<std::size_t>(tool);
    // Worked out before the loop overwrites the flags. Pressing the tool that is down releases it;
    // pressing another one releases the first, so at most one tool is down afterwards.
    const bool down = !m_mounting.MountToolDown[index];
    const std::array<QAction *, 6> tools = m_panel.Tools();
    for (std::size_t k = 0; k < tools.size(); ++k) {
        m_mounting.MountToolDown[k] = k == index && down;
        tools[k]->setChecked(m_mounting.MountToolDown[k]);
    }
    m_panel.PageControl2->setCurrentIndex(page);
    m_links.drawAdditions();
}

void MountingController::ToolSvetClick() { ToolClick(0); }
void MountingController::ToolLustrClick() { ToolClick(1); }
void MountingController::ToolLustrKClick() { ToolClick(2); }
void MountingController::ToolTrubClick() { ToolClick(3); }
void MountingController::ToolSplitClick() { ToolClick(4); }
void MountingController::ToolRazmClick() { ToolClick(DimensionTool); }

// ---- the page buttons ----

void MountingController::ButtonNewSvetClick()
{
    const int page = m_panel.PageControl2->currentIndex();
    // On a page that is no element page this returns none without a message, and the click then
    // only releases the tools.
    const std::optional<PageValues> values = ReadPage(page, true);
    // The ceiling test stands last because it may show a message; it runs only when there is an
    // order the element could be written to.
    if (values && m_session.Orders().OrderLocated && m_session.HasOrderRow()
        && TypedPlaceOnCeiling(*values)) {
        const std::string script = Script();
        // The id is taken over every statement of the script, not just the mounting ones, since
        // the list, Accept and delete all find an element by its id.
        const int id = outline::NextFormId(plan::StatementItems(script));
        CommitMountChange(
            mounting::AppendMountStatement(script, mounting::NewElementStatement(id, *values)),
            true);
        // The statement was appended at the end and the list follows script order, so the new
        // element is the last line.
        SelectLine(m_panel.ListBoxMont->count() - 1);
        ShowStoredValues(id); // what was typed, as the order stores it
    }
    ReleaseMountTools();
}

// Accepts the page values for the selected line in two passes. The first reads and checks the
// boxes for every mounting statement with the line's id; the second rewrites those statements. A
// refusal in the first pass leaves the order untouched, and every way out releases the element
// tools.
void MountingController::Button9Click()
{
    const int row = m_panel.ListBoxMont->currentRow();
    if (m_mounting.MountItemIds.empty()) {
        // nothing to choose: before, a newcomer was told to choose in an empty list
        const int page = std::clamp(m_panel.PageControl2->currentIndex(), 0, SplitPage);
        const QPushButton *add = m_panel.Pages[static_cast<std::size_t>(page)].New;
        // Where the current page has no New button, the message names the lamp page's button
        // instead, so add is not null when its text is read.
        if (!add)
            add = m_panel.Pages[LampPage].New;
        m_session.Dialogs().Message(m_session.MsgText[EmptyListSlot].arg(add->text()));
        ReleaseMountTools();
        return;
    }
    if (row < 0 || row >= static_cast<int>(m_mounting.MountItemIds.size())) {
        m_session.Dialogs().Message(m_session.MsgText[CheckListSlot]);
        ReleaseMountTools();
        return;
    }
    if (!m_session.Orders().OrderLocated || !m_session.HasOrderRow()) {
        ReleaseMountTools();
        return;
    }
    const int id = m_mounting.MountItemIds[static_cast<std::size_t>(row)];
    const std::string script = Script();
    // every box the statements need is read first: one that is no number changes nothing
    std::array<std::optional<PageValues>, 6> pages;
    // Starts with a value rather than empty, so the optional is empty only after a refused box. If
    // the id names a dimension, the loop replaces the 0 before it is used.
    std::optional<double> length = 0.0;
    bool refused = false;
    for (const MountElement &element : mounting::MountElements(script)) {
        if (element.id != id || refused)
            continue;
        if (element.kind == static_cast<int>(mounting::FormKind::SettingOutDimension)) {
            // a length of 0 lost the dimension's direction for good, a negative one turned it
            length = mounting::ReadPageNumber(ToStd(m_panel.EditLF6->text()),
                                              mounting::PageSizeRange);
            if (!length)
                m_session.Dialogs().Message(m_session.MsgText[DataErrorSlot]);
            refused = !length;
        } else {
            // The boxes are taken from the page that belongs to the element's kind, whichever page
            // is showing: kind 22 reads page 3.
            const int page = element.kind - 19;
            pages[static_cast<std::size_t>(page)] = ReadPage(page, true);
            refused = !pages[static_cast<std::size_t>(page)]
                      || !TypedPlaceOnCeiling(*pages[static_cast<std::size_t>(page)]);
        }
    }
    if (refused) {
        ReleaseMountTools();
        return;
    }
    // The dereferences inside rely on the first pass: it went over the same script with the same
    // id, so each element handed in here has its page or length already read.
    const std::string next = mounting::RewriteElement(
        script, id, [&](const MountElement &element) -> std::optional<std::string> {
            // DimStart was set to the dimension's first point by ListBoxMontClick. A dimension
            // from (0, 0) to (30, 40) is 50 long; with 100 typed and the start at (0, 0) it ends
            // at (60, 80).
            if (element.kind == static_cast<int>(mounting::FormKind::SettingOutDimension))
                return mounting::RescaledDimension(element, m_mounting.DimStart, *length);
            return mounting::AcceptedElementStatement(
                element.id, *pages[static_cast<std::size_t>(element.kind - 19)]);
        });
    CommitMountChange(next, true);
    // The redraw refilled the list and lost the selection. Rewriting in place keeps the order of
    // the statements, so the same row is still the same element.
    SelectLine(row);
    ShowStoredValues(id);
    ReleaseMountTools();
}

// Deletes the element of the selected line after a yes. Without a selection currentRow is -1 and
// the user is asked to check the list; the element tools are released whatever the answer.
void MountingController::ToolMontDelClick()
{
    const int row = m_panel.ListBoxMont->currentRow();
    if (row < 0 || row >= static_cast<int>(m_mounting.MountItemIds.size())) {
        m_session.Dialogs().Message(m_session.MsgText[CheckListSlot]);
    } else if (m_session.Dialogs().AskYesNo(m_session.MsgText[DeleteSlot],
                                            m_session.MsgText[InformationSlot]) &&
               m_session.Orders().OrderLocated && m_session.HasOrderRow()) {
        // The id is looked up before the commit, because the redraw replaces MountItemIds.
        const int id = m_mounting.MountItemIds[static_cast<std::size_t>(row)];
        CommitMountChange(mounting::DeleteElement(Script(), id), false);
    }
    ReleaseMountTools();
}

void MountingController::Button22Click()
{
    if (!m_session.Dialogs().AskYesNo(m_session.MsgText[DeleteAllSlot],
                                      m_session.MsgText[InformationSlot]))
        return;
    // Goes by kind and not by the list, so no line has to be selected.
    if (m_session.Orders().OrderLocated && m_session.HasOrderRow())
        CommitMountChange(mounting::DeleteDimensions(Script()), false);
}

// Fills X and Y with the middle of the figure's bounding box, which on an L-shaped room need not
// lie on the ceiling. A figure of 400 by 300 gives 200.00 and 150.00 when absolute. The order
// changes only once New or Accept is pressed.
void MountingController::Centre(int page)
{
    const ElementPage &controls = m_panel.Pages[static_cast<std::size_t>(page)];
    const additions::FormsFrame &frame = m_additions.Frame;
    const plan::PlanPoint centre{frame.FigureWidth * 0.5, frame.FigureHeight * 0.5};
    plan::PlanPoint shown = centre;
    // From a corner, the same plan point is expressed across and along that corner's side, so the
    // element lands in one place under either setting.
    if (controls.Coordinates.ItemIndex() == 0) {
        const std::optional<plan::PlanPoint> across = mounting::PlanToCornerFrame(
            frame.contours, controls.Corner.UpDown->value(), centre);
        if (!across)
            return; // no such corner: the boxes keep their texts
        shown = *across;
    }
    controls.X->setText(session::FloatToFixedQ(shown.x, CentreDecimals));
    controls.Y->setText(session::FloatToFixedQ(shown.y, CentreDecimals));
}

void MountingController::Button18Click() { Centre(CeilingPage); }
void MountingController::Button19Click() { Centre(HookPage); }
void MountingController::Button20Click() { Centre(SplitPage); }

// ---- the list and the page controls ----

void MountingController::ShowStoredValues(int id)
{
    // Reads the script again from the row, so it has to run after the commit to show what was
    // stored.
    for (const MountElement &element : mounting::MountElements(Script())) {
        if (element.id != id || element.kind < mounting::FirstMountKind
            || element.kind == static_cast<int>(mounting::FormKind::SettingOutDimension))
            continue;
        const ElementPage &controls = m_panel.Pages[static_cast<std::size_t>(element.kind - 19)];
        // every stored digit: at the shown decimals the next "Accept" would round them away
        const auto stored = [&element](std::size_t k) {
            // Adding 0.0 turns a stored -0 into plain 0 and leaves other values as they are. A
            // stored 12.3456 appears in full, where two decimals would show 12.35 and the next
            // Accept would store that.
            return QString::fromStdString(session::ShortestText(element.Value(k) + 0.0));
        };
        controls.X->setText(stored(0));
        controls.Y->setText(stored(1));
        if (controls.Size)
            controls.Size->setText(stored(2));
        // A round chandelier's length and angle boxes are hidden and its statement holds just a
        // radius, so their texts are left alone.
        if (controls.Length && !(element.kind == KindOfPage(CeilingPage) && element.Round()))
            controls.Length->setText(stored(3));
        if (controls.Angle && !(element.kind == KindOfPage(CeilingPage) && element.Round()))
            controls.Angle->setText(stored(4));
    }
}

// Fills the page of the element's kind from a stored statement and brings it to the front. Values
// appear at the decimals from the settings, unlike ShowStoredValues, which shows every digit.
void MountingController::LoadPage(const MountElement &element)
{
    const int page = element.kind - 19;
    ElementPage &controls = m_panel.Pages[static_cast<std::size_t>(page)];
    controls.X->setText(Fixed(element.Value(0)));
    controls.Y->setText(Fixed(element.Value(1)));
    if (controls.Size)
        controls.Size->setText(Fixed(element.Value(2)));
    if (controls.Length)
        controls.Length->setText(Fixed(element.Value(3)));
    if (controls.Angle)
        controls.Angle->setText(Fixed(element.Value(4)));
    if (page == CeilingPage) {
        // Any shape other than 0 loads as circular, in agreement with MountElement::Round.
        m_panel.RadioGroupF2.SetItemIndex(element.shape == 0 ? 0 : 1);
        RadioGroupF2Click(); // the label follows the loaded shape
    }
    controls.Coordinates.SetItemIndex(element.Absolute() ? 1 : 0);
    {
        // Without the blocker the change would run UpDownF1Click over every page. The number and
        // the name are therefore set by hand below.
        const QSignalBlocker quiet(controls.Corner.UpDown);
        controls.Corner.UpDown->setValue(element.corner);
    }
    // Read back from the spin box, which clamps to its maximum: corner 12 loaded into a plan of 8
    // points shows as 7.
    controls.Corner.Number->setText(QString::number(controls.Corner.UpDown->value()));
    CoordinateSwitchClick(page);
    m_panel.PageControl2->setCurrentIndex(page);
}

// Loads the clicked line's element into its page and starts a preview where it stands. Nothing is
// written to the order. Should several statements share the id, each is loaded in turn and the
// last one stays on show.
void MountingController::ListBoxMontClick()
{
    const int row = m_panel.ListBoxMont->currentRow();
    if (row < 0 || row >= static_cast<int>(m_mounting.MountItemIds.size()))
        return;
    const int id = m_mounting.MountItemIds[static_cast<std::size_t>(row)];
    for (const MountElement &element : mounting::MountElements(Script())) {
        if (element.id != id)
            continue;
        if (element.kind == static_cast<int>(mounting::FormKind::SettingOutDimension)) {
            m_panel.PageControl2->setCurrentIndex(DimensionPage);
            // The start point is remembered because Accept lays the dimension again from it.
            m_mounting.DimStart = {element.Value(0), element.Value(1)};
            m_mounting.DragActive = true;
            m_mounting.DimStartSet = false;
            m_mounting.MountDragMode = 0;
            // Releases every tool, the dimension tool included, so that the next click on the
            // picture is not taken as the placing of something new.
            m_mounting.MountToolDown = {};
            for (QAction *tool : m_panel.Tools())
                tool->setChecked(false);
            PreviewMountElement(element.Value(2), element.Value(3));
            m_panel.EditLF6->setText(mounting::ShownValueQ(mounting::DimensionLength(element), 2));
            continue;
        }
        LoadPage(element);
        m_mounting.MountDragMode = 1;
        m_mounting.DragActive = true;
        const ElementPage &controls = m_panel.Pages[static_cast<std::size_t>(element.kind - 19)];
        // The preview works in plan coordinates, so a position given from a corner is converted
        // first. The corner comes from the spin box, already clamped to the plan, which is why
        // LoadPage has to run before this.
        const plan::PlanPoint at =
            element.Absolute()
                ? plan::PlanPoint{element.Value(0), element.Value(1)}
                : mounting::CornerFrameToPlan(Contours(), controls.Corner.UpDown->value(),
                                              element.Value(0), element.Value(1))
                      .point;
        m_mounting.DragOrg = at;
        PreviewMountElement(at.x, at.y);
    }
}

// Shows the corner's name and spin box only when the position counts from a corner. The X and Y
// texts are not converted, so the same numbers then mean another place.
void MountingController::CoordinateSwitchClick(int page)
{
    const ElementPage &controls = m_panel.Pages[static_cast<std::size_t>(page)];
    const bool fromCorner = controls.Coordinates.ItemIndex() == 0;
    controls.Corner.Name->setVisible(fromCorner);
    controls.Corner.UpDown->setVisible(fromCorner);
    if (fromCorner)
        controls.Corner.Name->setText(
            QString::fromStdString(outline::CornerName(controls.Corner.UpDown->value())));
}

void MountingController::RadioGroupF1Click() { CoordinateSwitchClick(LampPage); }
void MountingController::RadioGroupF2_1Click() { CoordinateSwitchClick(CeilingPage); }
void MountingController::RadioGroupF3Click() { CoordinateSwitchClick(HookPage); }
void MountingController::RadioGroupF4Click() { CoordinateSwitchClick(PipePage); }
void MountingController::RadioGroupF5Click() { CoordinateSwitchClick(SplitPage); }

void MountingController::RadioGroupF2Click()
{
    const int index = m_panel.RadioGroupF2.ItemIndex();
    m_panel.Label61->setText(SizeCaption(index == 0 ? "Width" : "Radius"));
    const bool rectangular = index != 1;
    // Hiding keeps the texts. For a round chandelier ReadPage reads these boxes without refusing
    // them, as the user could not correct what is out of sight.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_panel.Pages[CeilingPage].Length, m_panel.Pages[CeilingPage].Angle, m_panel.Label62,
             m_panel.Label63})
        widget->setVisible(rectangular);
}

// Refreshes the captions of every page instead of finding out which spin box changed; each page
// follows its own value, so the others come out as they were.
void MountingController::UpDownF1Click()
{
    for (int page = LampPage; page <= SplitPage; ++page) {
        const ElementPage &controls = m_panel.Pages[static_cast<std::size_t>(page)];
        const int corner = controls.Corner.UpDown->value();
        controls.Corner.Number->setText(QString::number(corner));
        controls.Corner.Name->setText(QString::fromStdString(outline::CornerName(corner)));
    }
}

// ---- for the frame ----

void MountingController::AddMountShapes(plan::CornerNamePlaces &places,
                                        const additions::FormsMapping &mapping) const
{
    // The namespace has to be spelled out: inside the class the bare name finds this method and
    // not the free function.
    mounting::AddMountShapes(places, mapping, Contours(), mounting::MountElements(Script()));
}

void MountingController::DrawMountElements(QPainter &painter,
                                           const additions::FormsMapping &mapping,
                                           plan::CornerNamePlaces &places)
{
    m_mounting.Overlay.reset(); // the new picture has nothing drawn over it
    // The script is read once for both the list and the picture, so the two cannot disagree within
    // one drawing.
    const std::vector<MountElement> elements = mounting::MountElements(Script());
    const int decimals = m_session.Settings().DecimalDigits;
    const mounting::MountList list = mounting::ListMountElements(
        elements, [this](int slot) { return ToStd(m_session.MsgText[static_cast<std::size_t>(slot)]); },
        decimals);
    // MountItemIds runs parallel to the list box: row k of the list is the element with id
    // MountItemIds[k]. Both are replaced here together, and a handler that looks up a row relies
    // on that.
    m_mounting.MountItemIds = list.MountItemIds;
    QListWidget *box = m_panel.ListBoxMont;
    // Clearing also drops the current row, so a handler that wants to keep it selects it again
    // after the commit.
    box->clear();
    for (const std::string &line : list.lines)
        box->addItem(QString::fromStdString(line));
    mounting::DrawMountElements(painter, mapping, Contours(), elements, decimals, places);
}

void MountingController::FollowPlan(int pointCount)
{
    for (int page = LampPage; page <= SplitPage; ++page) {
        QSpinBox *upDown = m_panel.Pages[static_cast<std::size_t>(page)].Corner.UpDown;
        // Lowering the maximum can clamp the value, which would emit valueChanged and run
        // UpDownF1Click in the middle of the loop.
        const QSignalBlocker quiet(upDown);
        // Point numbers start at 0, so 8 points allow corners 0 to 7. With no points the maximum
        // stays at 0 instead of becoming -1.
        upDown->setMaximum(std::max(pointCount - 1, 0));
    }
}

void MountingController::ResetForOrder()
{
    // the lines of the last order named its statement ids: kept, they would edit this order's
    m_mounting.MountItemIds.clear();
    // The lines go together with their ids, as rows and MountItemIds must stay in step.
    m_panel.ListBoxMont->clear();
    m_mounting.Overlay.reset();
    m_mounting.DragActive = false;
    m_mounting.MountDragMode = 0;
    m_mounting.DimStartSet = false;
    // update() only schedules a repaint, so the picture is painted after the preview state above
    // has been cleared.
    m_image.update();
}
