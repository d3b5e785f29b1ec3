// The seams page: steering the seams and seeing the layout follow, accepting it, the shrink
// factors, the search for the seam line of least film, the manual cuts and the cut view.
#include "cutting/cutcontroller.h"

#include "cutting/seamchoice.h"
#include "cutting/seamsearch.h"
#include "cutting/seamspage.h"
#include "cutting/storedtexts.h"
#include "orders/orderqueries.h"
#include "outline/script.h"
#include "outline/sidecolumns.h"
#include "plan/planstate.h"
#include "platform/dataset.h"
#include "platform/dbcontrols.h"
#include "platform/design.h"
#include "platform/tforminfo.h"
#include "platform/timage.h"
#include "session/keyfilter.h"
#include "session/numformat.h"
#include "session/orderfields.h"
#include "session/ordersession.h"
#include "session/valueranges.h"
#include "texts/texttable.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <functional>

namespace {

constexpr int AcceptSlot = 35;   // " Accept"
constexpr int AcceptedSlot = 36; // " Accepted"
constexpr int WrongDataSlot = 127; // "wrong data"

// "1O" typed for 10 was laid and stored as 1: an offset is a number as a whole, or empty (0).
bool OffsetIsANumber(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    return trimmed.isEmpty() || session::ReadTypedValue(trimmed.toStdString()).has_value();
}
constexpr int ManualCutsSheet = 1;
constexpr int ProgressPaintMs = 50; // the progress window repaints at most 20 times a second
constexpr int ViewMargin = 5;       // the cut picture is this much smaller than its bitmap

const QString MShovField = QStringLiteral("MShov");

// Hands the key events of one type of the watched controls to a handler, which runs guarded;
// the event goes on to the control.
class KeyHook : public QObject {
public:
    using Handler = std::function<void(QObject *watched, int key)>;
    KeyHook(platform::Dialogs &dialogs, QEvent::Type type, Handler handler, QObject *parent)
        : QObject(parent), m_dialogs(dialogs), m_type(type), m_handler(std::move(handler))
    {
    }
    void Watch(QWidget *control) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            platform::Guarded(m_dialogs, [this, watched, key] { m_handler(watched, key); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    platform::Dialogs &m_dialogs;
    QEvent::Type m_type;
    Handler m_handler;
};

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool HasRow(const platform::DataSet *dataSet)
{
    return dataSet && dataSet->Active() && dataSet->RecordCount() > 0;
}

// The names of a list's rows in its one-column grid, the list's current row selected. The grid
// is refilled only when the names changed, so that a move keeps its scroll position.
void ShowNames(QTableView *grid, platform::DataSet &list, const QString &field)
{
    auto *model = static_cast<QStandardItemModel *>(grid->model());
    QStringList names;
    const int current = list.RecNo();
    if (HasRow(&list)) {
        list.SetNotify(false);
        for (int row = 0; row < list.RecordCount(); ++row) {
            list.MoveTo(row);
            names << list.AsString(field);
        }
        list.MoveTo(current);
        list.SetNotify(true);
    }
    const QSignalBlocker blocker(grid->selectionModel());
    bool same = model->rowCount() == names.size();
    for (int row = 0; same && row < names.size(); ++row)
        same = model->item(row)->text() == names[row];
    if (!same) {
        model->setRowCount(0);
        for (const QString &name : names)
            model->appendRow(new QStandardItem(name));
    }
    if (current >= 0 && current < model->rowCount())
        grid->selectionModel()->setCurrentIndex(
            model->index(current, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

void CutController::ConnectSeamsPage()
{
    SeamsPage &page = m_page;
    auto on = [this](auto *sender, auto signal, void (CutController::*handler)()) {
        platform::ConnectGuarded(m_session.Dialogs(), sender, signal, this,
                                 [this, handler] { (this->*handler)(); });
    };
    on(page.ButtonShovApply, &QPushButton::clicked, &CutController::ButtonShovApplyClick);
    on(page.Button2, &QPushButton::clicked, &CutController::Button2Click);
    on(page.Button3, &QPushButton::clicked, &CutController::Button2Click);
    on(page.BitBtn4, &QPushButton::clicked, &CutController::BitBtn4Click);
    on(page.ButtonInsertShov, &QPushButton::clicked, &CutController::ButtonInsertShovClick);
    on(page.ButtonDeleteShov, &QPushButton::clicked, &CutController::ButtonDeleteShovClick);
    on(page.RadioShovP, &QComboBox::activated, &CutController::RadioShovPChange);
    on(page.UpDownShov, &TUpDown::Click, &CutController::UpDownShovClick);
    on(page.PageControlLR, &QTabWidget::currentChanged, &CutController::PageControlLRChange);
    on(page.Editotst, &QLineEdit::textChanged, &CutController::EditotstChange);
    platform::ConnectGuarded(m_session.Dialogs(), page.EditShov, &QLineEdit::returnPressed, this,
                             [this] { EditShovKeyPress(QChar(13)); });
    on(page.ToolButton40, &QAction::triggered, &CutController::ToolButton40Click);
    on(page.ToolButton43, &QAction::triggered, &CutController::ToolButton43Click);
    on(page.ToolButton44, &QAction::triggered, &CutController::ToolButton44Click);
    on(page.ComboBox2, &QComboBox::textActivated, &CutController::ComboBox2Change);
    on(page.ComboBox2->lineEdit(), &QLineEdit::textEdited, &CutController::ComboBox2Change);
    on(page.PageControl3->tabBar(), &QTabBar::tabBarClicked, &CutController::PageControl3Change);
    // a radio button's click comes also when the program checks it, as the load does
    const std::pair<QRadioButton *, void (CutController::*)()> radios[] = {
        {page.RadioPerp, &CutController::RadioPerpClick},
        {page.RadioPar, &CutController::RadioParClick}};
    for (const auto &[radio, handler] : radios)
        connect(radio, &QRadioButton::toggled, this, [this, handler = handler](bool checked) {
            if (checked)
                platform::Guarded(m_session.Dialogs(), [this, handler] { (this->*handler)(); });
        });
    connect(page.PageControl3, &QTabWidget::currentChanged, this, [this](int index) {
        platform::Guarded(m_session.Dialogs(), [this, index] {
            if (index == ManualCutsSheet)
                TabSheet11Show();
            else
                TabSheet10Show();
        });
    });

    // keys: the decimal comma of the shrink and shift boxes, and what a released key starts
    auto *comma = new KeyFilter(QString(), this);
    comma->Replace(QLatin1Char(','), QLatin1Char('.'));
    for (QLineEdit *box : {page.EditKusad, page.EditKusadY, page.EditKusad1, page.EditShovShift})
        comma->Watch(box);
    const std::pair<QWidget *, std::function<void(int)>> keyUps[] = {
        {page.Editotst, [this](int) { EditotstKeyUp(); }},
        {page.EditShovShift, [this](int) { EditShovShiftKeyUp(); }},
        {page.EditKusad, [this](int) { EditKusadKeyUp(); }},
        {page.EditKusadY, [this](int) { EditKusadKeyUp(); }},
        {page.EditKusad1, [this](int) { EditKusad1KeyUp(); }},
        {page.EditStep2, [this](int key) { EditStep2KeyUp(key); }}};
    for (const auto &[control, handler] : keyUps) {
        auto *hook = new KeyHook(
            m_session.Dialogs(), QEvent::KeyRelease,
            [handler = handler](QObject *, int key) { handler(key); }, control);
        hook->Watch(control);
    }
    auto *enter = new KeyHook(
        m_session.Dialogs(), QEvent::KeyPress,
        [this](QObject *, int key) {
            if (IsEnter(key))
                EditShovKeyPress(QChar(13));
        },
        page.UpDownShov);
    enter->Watch(page.UpDownShov);

    // the work-order values, typed into the order row; a typed key marks them changed
    auto format = [this](const QString &column) {
        return [this, column](const QVariant &value) {
            const QString decimals = m_session.DisplayFormatOf(column);
            return session::FormatValue(value, decimals.isEmpty() ? session::OrderFieldFormat(column)
                                                              : decimals);
        };
    };
    const std::tuple<QLineEdit *, const char *, void (CutController::*)()> workOrder[] = {
        {page.DBEdit32, "DAng", &CutController::DBEdit32KeyDown},
        {page.DBEdit29, "DAng", &CutController::DBEdit32KeyDown},
        {page.DBEdit31, "DScut", &CutController::DBEdit31KeyDown},
        {page.DBEdit33, "DScut", &CutController::DBEdit31KeyDown},
        {page.DBEdit30, "DCut", &CutController::DBEdit30KeyDown},
        {page.DBEdit34, "DCut", &CutController::DBEdit30KeyDown}};
    for (const auto &[box, field, handler] : workOrder) {
        const QString column = QLatin1String(field);
        new platform::DataLink(m_session.Dialogs(), box, m_session.TableZakaz, column,
                               session::OrderFieldRules(column), format(column));
        auto *hook = new KeyHook(
            m_session.Dialogs(), QEvent::KeyPress,
            [this, handler = handler](QObject *, int) { (this->*handler)(); }, box);
        hook->Watch(box);
    }
    // the order's measures, shown only
    for (const auto &[label, column] : page.MeasureFields)
        new platform::DataLink(m_session.Dialogs(), label, m_session.TableZakaz, column, {},
                               format(column));

    // the texture and colour of the next manual cut
    QueryFCol = new platform::DataSet(m_session.ADOConnection, this);
    QueryFCol->setObjectName(QStringLiteral("QueryFCol"));
    platform::ConnectGuarded(m_session.Dialogs(), m_session.QueryFfakt,
                             &platform::DataSet::DataChange, this, [this] {
                                 ShowNames(m_page.DBGrid3, *m_session.QueryFfakt,
                                           QStringLiteral("Name"));
                                 DataFfaktDataChange();
                             });
    platform::ConnectGuarded(
        m_session.Dialogs(), QueryFCol, &platform::DataSet::DataChange, this,
        [this] { ShowNames(m_page.DBGrid4, *QueryFCol, QStringLiteral("name")); });
    const std::pair<QTableView *, platform::DataSet *> pickers[] = {
        {page.DBGrid3, m_session.QueryFfakt}, {page.DBGrid4, QueryFCol}};
    for (const auto &[grid, list] : pickers)
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, list = list](const QModelIndex &current) {
                    platform::Guarded(m_session.Dialogs(), [list, current] {
                        if (current.isValid() && current.row() != list->RecNo())
                            list->MoveTo(current.row());
                    });
                });
}

void CutController::SeamChoiceChanged()
{
    m_page.ButtonShovApply->setText(m_session.MsgText[AcceptSlot]);
    RecomputeCutLayout();
}

void CutController::RecomputeCutLayout()
{
    if (m_loadingSeamControls)
        return;
    if (m_session.Zakaz && m_session.Zakaz->RecordCount() > 0)
        RebuildCutLayout();
}

// ---- acceptance ----

void CutController::ButtonShovApplyClick()
{
    platform::DataSet &row = *m_session.TableZakaz;
    if (!HasRow(&row))
        return;
    SeamsPage &page = m_page;
    if (!OffsetIsANumber(page.Editotst->text())) {
        m_session.Dialogs().Message(m_session.MsgText[WrongDataSlot]);
        return;
    }
    cutting::AcceptanceRow stored;
    stored.script = outline::DecodeFormText(row.AsString(QStringLiteral("BForm")).toStdString());
    stored.steps = row.AsInteger(QStringLiteral("steps"));
    stored.dAngNull = row.IsNull(QStringLiteral("DAng"));
    stored.dCutNull = row.IsNull(QStringLiteral("DCut"));
    stored.dScutNull = row.IsNull(QStringLiteral("DScut"));
    stored.withoutHarpoon = row.AsInteger(QStringLiteral("Id_Garpun")) == 3;
    stored.pCut = row.AsFloat(QStringLiteral("PCut"));
    stored.pDug = row.AsFloat(QStringLiteral("PDug"));
    cutting::AcceptedChoice choice;
    // the offset is read as the layout on the screen read it
    choice.seam = {page.RadioPar->isChecked() ? 0 : 1, page.RadioShovP->currentIndex(),
                   page.UpDownShov->value(), page.PageControlLR->currentIndex(),
                   cutting::ReadTypedNumber(page.Editotst->text())};
    choice.cornerCount = outline::ReadInteger(page.EditSAng->text().toStdString());
    choice.shrinkX = m_state.ShrinkX;
    choice.shrinkY = m_state.ShrinkY;
    choice.seamShift = m_state.SeamShift;
    // the boxes too: a key-up passes over a shrink out of range and keeps the last one in it
    bool boxesUsable = true;
    for (const QLineEdit *box : {page.EditKusad, page.EditKusadY, page.EditKusad1})
        boxesUsable = boxesUsable && (box->text().trimmed().isEmpty() ||
                                      session::ReadTypedValue(box->text(), session::Shrinks));
    boxesUsable = boxesUsable && (page.EditShovShift->text().trimmed().isEmpty() ||
                                  session::ReadTypedValue(page.EditShovShift->text(),
                                                          session::Offsets));
    if (!boxesUsable || !session::Offsets.Contains(choice.seam.offset)
        || !session::Offsets.Contains(choice.seamShift) || !session::Shrinks.Contains(choice.shrinkX)
        || !session::Shrinks.Contains(choice.shrinkY)) {
        m_session.Dialogs().Message(m_session.MsgText[WrongDataSlot]);
        return; // nothing a ceiling can have is stored in its place
    }
    const std::optional<std::vector<cutting::ColumnWrite>> writes =
        cutting::AcceptanceColumns(stored, choice);
    if (!writes)
        return; // no script: nothing to accept

    std::string before = m_links.makeSnapshot();
    platform::RowChanges changes;
    for (const cutting::ColumnWrite &write : *writes)
        changes.Set(write.column, write.value);
    row.PostChanges(changes); // a refused write throws before anything shows it accepted
    m_links.seamsAccepted();
    page.ButtonShovApply->setText(m_session.MsgText[AcceptedSlot]);
    m_links.recordEdit(std::move(before));
}

void CutController::Button2Click()
{
    ButtonShovApplyClick();
    m_page.Shape1->setVisible(false);
    m_page.Shape2->setVisible(false);
}

// The work-order values are one set on both sheets: a typed value marks both.
void CutController::DBEdit32KeyDown()
{
    m_page.Shape1->setVisible(true);
    m_page.Shape2->setVisible(true);
}

void CutController::DBEdit31KeyDown()
{
    DBEdit32KeyDown();
}

void CutController::DBEdit30KeyDown()
{
    DBEdit32KeyDown();
}

// ---- seam controls ----

void CutController::RadioPerpClick()
{
    QComboBox *modes = m_page.RadioShovP;
    modes->clear();
    modes->addItems(cutting::SeamModeItems(m_page.RadioPerp->isChecked(), m_session.MsgText));
    modes->setCurrentIndex(0);
    SeamChoiceChanged();
}

void CutController::RadioParClick()
{
    m_page.ButtonShovApply->setText(m_session.MsgText[AcceptSlot]);
    RadioPerpClick();
}

void CutController::RadioShovPChange()
{
    SeamChoiceChanged();
}

void CutController::UpDownShovClick()
{
    if (m_plan.WorkContourCount > 0)
        SeamChoiceChanged();
}

void CutController::PageControlLRChange()
{
    if (m_links.seamsPageShown())
        SeamChoiceChanged();
}

void CutController::EditotstChange()
{
    m_page.ButtonShovApply->setText(m_session.MsgText[AcceptSlot]);
}

void CutController::EditotstKeyUp()
{
    if (OffsetIsANumber(m_page.Editotst->text())) // the layout shown stays until it is one
        SeamChoiceChanged();
}

void CutController::EditShovKeyPress(QChar key)
{
    SeamsPage &page = m_page;
    const QString names = page.EditShov->text();
    if (m_plan.Contours.empty() || names.size() < 2 || key != QChar(13))
        return;
    // the closing pair and the pair of the first and last points are both applied, in turn
    for (const long long line : cutting::SeamLinesNamed(m_plan.SideTable, names)) {
        if (line <= page.UpDownShov->maximum())
            page.UpDownShov->setValue(static_cast<int>(line));
        SeamChoiceChanged();
    }
}

void CutController::EditShovShiftKeyUp()
{
    // "0,5" was laid as 0 and "5O" as 5: a text that is no number as a whole changes nothing
    const std::optional<double> shift =
        session::ReadTypedValue(m_page.EditShovShift->text(), session::Offsets);
    if (!shift || *shift < 0)
        return;
    m_state.SeamShift = *shift;
    m_page.ButtonShovApply->setText(m_session.MsgText[AcceptSlot]);
    RebuildCutLayout();
}

void CutController::TabSquareShow()
{
    if (!m_page.isEnabled())
        return;
    const bool manualCuts =
        HasRow(m_session.TableZakaz) && !m_session.TableZakaz->AsString(MShovField).isEmpty();
    {
        const QScopedValueRollback loading(m_loadingSeamControls, true); // the load lays it out
        m_page.PageControl3->setCurrentIndex(manualCuts ? ManualCutsSheet : 0);
    }
    if (m_session.Zakaz->RecordCount() > 0)
        m_links.loadOrder(); // choices not accepted give way to the stored ones
}

void CutController::TabSheet10Show()
{
    RecomputeCutLayout();
}

// ---- shrink ----

void CutController::EditKusadKeyUp()
{
    SeamsPage &page = m_page;
    // a decimal comma ("0,07") was read as 0 and stored
    const std::optional<double> across =
        session::ReadTypedValue(page.EditKusad->text(), session::Shrinks);
    const std::optional<double> along =
        session::ReadTypedValue(page.EditKusadY->text(), session::Shrinks);
    if (!across || !along || !cutting::ShrinkInRange(*across) || !cutting::ShrinkInRange(*along))
        return;
    page.EditKusad1->setText(page.EditKusad->text());
    m_state.ShrinkX = *across;
    m_state.ShrinkY = *along;
    page.ButtonShovApply->setText(m_session.MsgText[AcceptSlot]);
    RebuildCutLayout();
}

void CutController::EditKusad1KeyUp()
{
    SeamsPage &page = m_page;
    const std::optional<double> across =
        session::ReadTypedValue(page.EditKusad1->text(), session::Shrinks);
    if (!across || !cutting::ShrinkInRange(*across))
        return;
    page.EditKusad->setText(page.EditKusad1->text());
    m_state.ShrinkX = *across;
    page.ButtonShovApply->setText(m_session.MsgText[AcceptSlot]);
    RebuildCutLayout();
}

// ---- optimisation ----

void CutController::BitBtn4Click()
{
    if (m_plan.WorkContourCount <= 0 || m_session.Zakaz->RecordCount() == 0)
        return;
    SeamsPage &page = m_page;
    const QString caption = page.ButtonShovApply->text(); // a cancelled search leaves it
    page.ButtonShovApply->setText(m_session.MsgText[AcceptSlot]);
    // one input for every run: the order and the catalogue are read once
    cutting::CutInput input = CutInputOfOrder();
    if (!m_session.Orders().OrderLocated)
        input.orderRows = false; // the layout would not run: every area is 0
    std::optional<long long> best;
    {
        TFormInfo &info = *m_session.FormInfo;
        info.Start(texts::StateText(QStringLiteral("States.CutOptimisation"), m_session.LangIndex),
                   {}, true);
        // also when a run fails
        const auto closing = qScopeGuard([&info] { info.Finish(); });
        QElapsedTimer clock;
        clock.start();
        qint64 nextPaint = ProgressPaintMs;
        cutting::CutResult scratch;
        best = cutting::LeastFilmSeamLine(
            input, page.UpDownShov->maximum() + 1LL, scratch,
            [&](int percent) {
                if (clock.elapsed() < nextPaint)
                    return;
                info.Step(percent);
                nextPaint = clock.elapsed() + ProgressPaintMs;
            },
            [&info] { return info.CancelRequested(); });
    }
    if (!best) {
        page.ButtonShovApply->setText(caption);
        return; // the line, the layout and the row as they were
    }
    page.UpDownShov->setValue(static_cast<int>(*best));
    RebuildCutLayout();
}

// ---- manual cuts ----

void CutController::DataFfaktDataChange()
{
    if (!HasRow(m_session.QueryFfakt))
        return;
    const int texture = m_session.QueryFfakt->AsInteger(QStringLiteral("Id_server"));
    if (texture <= 0)
        return; // the previous colour list stays
    const orders::Statement statement = orders::TextureColorsStatement(texture);
    QueryFCol->Close();
    QueryFCol->SetSQL(statement.sql, statement.params);
    QueryFCol->Open();
}

void CutController::PageControl3Change()
{
    for (platform::DataSet *list : {m_session.QueryFfakt, m_session.QColor}) {
        list->Close();
        list->Open();
    }
}

void CutController::ButtonInsertShovClick()
{
    // a colour belongs to a texture: without either there is no cut to add
    if (!HasRow(QueryFCol) || !HasRow(m_session.QueryFfakt)) {
        m_session.Dialogs().Message(texts::StateText(QStringLiteral("States.NoColour"), m_session.LangIndex));
        return;
    }
    platform::DataSet &row = *m_session.TableZakaz;
    if (!HasRow(&row))
        return;
    const outline::ManualCut cut{m_session.QueryFfakt->AsInteger(QStringLiteral("id_server")),
                                 QueryFCol->AsInteger(QStringLiteral("id_color"))};
    std::string before = m_links.makeSnapshot();
    platform::RowChanges changes;
    changes.Set(MShovField, row.AsString(MShovField) +
                                QString::fromStdString(outline::WriteManualCuts({cut})));
    row.PostChanges(changes);
    RecomputeCutLayout();
    m_links.recordEdit(std::move(before));
}

void CutController::ButtonDeleteShovClick()
{
    platform::DataSet &row = *m_session.TableZakaz;
    if (!HasRow(&row))
        return;
    platform::RowChanges changes;
    changes.Set(MShovField, QString(""));
    row.PostChanges(changes);
    SeamsPage &page = m_page;
    page.ButtonInsertShov->setEnabled(true);
    page.ListShov->setRowCount(2);
    for (int column = 0; column < page.ListShov->columnCount(); ++column)
        page.ListShov->setItem(1, column, new QTableWidgetItem());
    RecomputeCutLayout();
}

void CutController::TabSheet11Show()
{
    RecomputeCutLayout();
}

// ---- cut view ----

// The picture takes the zoomed size of its scroll box; its bitmap is a little larger.
void CutController::SizeCutView()
{
    const SeamsPage &page = m_page;
    const double zoom = m_session.Settings().ZoomFactor;
    const int width = static_cast<int>(page.ScrollBoxWork->width() * zoom);
    const int height = static_cast<int>(page.ScrollBoxWork->height() * zoom);
    page.ImageWork->SetSizes(width - ViewMargin, height - ViewMargin, width, height);
}

void CutController::ComboBox2Change()
{
    const double percent = session::ReadNumber(m_page.ComboBox2->currentText());
    if (!(percent > 0) || percent > session::MaxZoomFactor * 100) // larger bitmaps exhaust memory
        return;
    m_links.zoomChosen(percent * 0.01);
    SizeCutView();
    RecomputeCutLayout();
}

void CutController::ToolButton40Click()
{
    SeamsPage &page = m_page;
    const bool on = !m_state.GridOnCut;
    m_state.GridOnCut = on;
    if (!on)
        page.EditStep2->clear(); // the next grid starts from the computed step
    page.Panel23->setVisible(on);
    page.ToolButton40->setCheckable(true);
    page.ToolButton40->setChecked(on);
    RecomputeCutLayout();
}

void CutController::EditStep2KeyUp(int key)
{
    const SeamsPage &page = m_page;
    if (IsEnter(key) &&
        m_session.TakeGridStep(*page.EditStep2, design::GridStepCaption(page.Panel23), m_state.GridStep))
        RebuildCutLayout();
}

void CutController::ToolButton43Click()
{
    m_session.SetDecimalDigits(m_session.Settings().DecimalDigits - 1);
    ShowFieldsAnew();
    RebuildCutLayout();
}

void CutController::ToolButton44Click()
{
    m_session.SetDecimalDigits(m_session.Settings().DecimalDigits + 1);
    ShowFieldsAnew();
    RebuildCutLayout();
}

// A row that the layout leaves as it was raises no change: its fields take the new decimals here.
void CutController::ShowFieldsAnew()
{
    for (platform::DataLink *link : m_page.findChildren<platform::DataLink *>())
        link->Refresh();
}
