/*
 * Shows the live orders in a grid and lets the user filter, sort, total and export them. Typed
 * filters, tick boxes and title clicks end in RebuildQuery, which builds a list statement and a
 * totals statement from the same texts and m_states and hands them to ShowList and ShowTotals.
 * ShowList gives the query to the OrderStatusModel, which formats cells as the view asks for them,
 * and keeps the statement in m_list, from which the export reads. The reset skips RebuildQuery and
 * calls ShowList and ShowTotals itself. The filter boxes have no layout, so AlignFilterBoxes must
 * run whenever the header or the window moves.
 */
#include "reports/tcontrzakform.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/sqlitedb.h"
#include "platform/tforminfo.h"
#include "reports/workbook.h"
#include "reports/workbooksave.h"
#include "reports/workfiles.h"
#include "session/numformat.h"
#include "session/ordersession.h"
#include "session/programfolders.h"
#include "texts/texttable.h"

#include <QCheckBox>
#include <QColor>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace reports;

namespace {

// Indexed by grid column, so the order must match the column constants and Widths below.
const char *const DesignTitles[StatusColumnCount] = {
    "Дилер", "Город", "Номер", "Дата", "Построил", "Площадь", "Периметр", "Углы", "Фактура",
    "Цвет", "В пр-во", "Изготовлен", "Примечания"};
// Pixels per grid column, set once in the constructor; the header is Fixed, so the user cannot
// drag them.
const int Widths[StatusColumnCount] = {84, 110, 44, 80, 106, 54, 60, 34, 199, 90, 101, 102, 169};

// The columns whose fields hold day numbers, which data() turns into dates.
bool IsDate(int column)
{
    return column == ColDate || column == ColProduction || column == ColProduced;
}

} // namespace

int OrderStatusModel::columnCount(const QModelIndex &parent) const
{
    // The count is fixed whatever the query returns, so the header has its sections before the
    // first query runs and fields past the shown ones stay out of the grid. A valid parent gets 0
    // because a table has no child rows.
    return parent.isValid() ? 0 : StatusColumnCount;
}

// Calls the base class's data() by name, so the formatting in the override below is passed by and
// the two do not call each other without end. createIndex checks no bounds, whereas index() would
// refuse a column past columnCount(); this lets a field that the grid does not show be read too.
QVariant OrderStatusModel::Value(int row, int column) const
{
    return QSqlQueryModel::data(createIndex(row, column), Qt::DisplayRole);
}

QVariant OrderStatusModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The colour comes from the row's state field and not from the cell asked for, so a whole row
    // has one colour. A null state becomes 0 in toInt() and, like any number but 1 to 3, leaves
    // the view's default colour.
    if (role == Qt::ForegroundRole) {
        switch (Value(index.row(), ColState).toInt()) {
        case 1: return QColor(240, 20, 10); // new
        case 2: return QColor(0, 150, 40);  // in production
        case 3: return QColor(Qt::black);   // produced
        default: return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    // Only the display text is left from here on; other roles, EditRole among them, have already
    // got an empty value.
    const QVariant value = Value(index.row(), index.column());
    if (value.isNull())
        return QString();
    // A fraction of the day number is a time of day; date() drops it.
    if (IsDate(index.column()))
        return platform::DateTimeFromDayNumber(value.toDouble()).date().toString(QStringLiteral("dd.MM.yyyy"));
    if (index.column() == ColArea || index.column() == ColPerimeter)
        return session::FloatToFixedQ(value.toDouble(), 2);
    return value.toString();
}

QVariant OrderStatusModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A title that was never set is a null QString and falls back to DesignTitles. The test is
    // isNull() and not isEmpty(), so a title set to an empty, non-null text shows as blank.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < StatusColumnCount)
        return m_titles[static_cast<size_t>(section)].isNull() ? QString::fromUtf8(DesignTitles[section])
                                                               : m_titles[static_cast<size_t>(section)];
    return QSqlQueryModel::headerData(section, orientation, role);
}

// Titles go into the model's own array and not into the base class, so they survive the clear()
// that ShowList calls after a failed query. Both the edit and the display role are taken; a
// vertical header or a section out of range is refused with false.
bool OrderStatusModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= StatusColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_titles[static_cast<size_t>(section)] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

TContrZakForm::TContrZakForm(session::OrderSession &session, WorkbookViewer viewer, QWidget *parent)
    : QDialog(parent), m_session(session), m_viewer(std::move(viewer))
{
    // The array has no initialiser in the class, so it must be filled here. DBGrid1TitleClick
    // flips the flag before using it, so true makes the first click on a column sort it ascending:
    // true becomes false, and false means ascending.
    m_descending.fill(true);
    setObjectName(QStringLiteral("ContrZakForm"));
    setWindowTitle(QString::fromUtf8("Состояние заказов"));
    resize(1244, 625);
    // Returns the widget with its own type, so creating, naming and assigning fit in one
    // expression.
    auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    auto *layout = new QVBoxLayout(this);
    auto *panel1 = named(new QWidget(this), "Panel1");
    auto *top = new QHBoxLayout(panel1);
    Label1 = named(new QLabel(QString::fromUtf8("Заказы"), panel1), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(19);
    Label1->setFont(titleFont);
    SpeedButton1 = named(new QToolButton(panel1), "SpeedButton1");
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButton1->setToolTip(QString::fromUtf8("Экспортировать в excell"));
    top->addWidget(SpeedButton1);
    top->addWidget(Label1, 1);
    layout->addWidget(panel1);

    DBGrid1 = named(new QTableView(this), "DBGrid1");
    Query = new OrderStatusModel(this);
    // A view does not own its model; the form is the model's parent and deletes it.
    DBGrid1->setModel(Query);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionsMovable(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The arrow is only drawn. Sorting is not enabled on the view; the order of the rows comes
    // from the sort text put into the list statement.
    DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    QFont cellFont(QStringLiteral("Arial"));
    cellFont.setPixelSize(11);
    DBGrid1->setFont(cellFont);
    layout->addWidget(DBGrid1, 1);

    auto *panel2 = named(new QWidget(this), "Panel2");
    auto *bottom = new QGridLayout(panel2);
    // the boxes stand under their grid columns, placed by AlignFilterBoxes
    m_filters = new QWidget(panel2);
    // Takes the member pointers by reference, because it assigns them as well as creating the
    // widgets. Each pair is stored under its grid column, and AlignFilterBoxes uses every entry of
    // m_boxes without a null check, so every column before ColNotes needs one call below.
    auto edit = [&](QLineEdit *&field, const char *name, QLabel *&label, const char *labelName,
                    const char *caption, int column, bool total) {
        field = named(new QLineEdit(m_filters), name);
        label = named(new QLabel(QString::fromUtf8(caption), m_filters), labelName);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        // These boxes show sums written by ShowTotals and take no input.
        if (total) {
            field->setReadOnly(true);
            field->setEnabled(false);
        }
        m_boxes[static_cast<size_t>(column)] = {field, label};
    };
    edit(EditDil, "EditDil", Label3, "Label3", "Дилер", 0, false);
    edit(Edit1, "Edit1", Label4, "Label4", "Город", 1, false);
    edit(Edit2, "Edit2", Label5, "Label5", "Номер", 2, false);
    edit(Edit3, "Edit3", Label6, "Label6", "Дата", 3, false);
    edit(Edit13, "Edit13", Label20, "Label20", "Построил", 4, false);
    edit(Edit4, "Edit4", Label7, "Label7", "Итого S", 5, true);
    edit(Edit5, "Edit5", Label8, "Label8", "Итого P", 6, true);
    edit(Edit9, "Edit9", Label9, "Label9", "Итого угл.", 7, true);
    edit(Edit6, "Edit6", Label10, "Label10", "Фактура", 8, false);
    edit(Edit7, "Edit7", Label11, "Label11", "Цвет", 9, false);
    edit(Edit8, "Edit8", Label12, "Label12", "В пр-во", 10, false);
    edit(Edit14, "Edit14", Label18, "Label18", "Изготовлен", 11, false);
    Button1 = named(new QPushButton(QString::fromUtf8("Сброс"), panel2), "Button1");
    Label2 = named(new QLabel(QString::fromUtf8("Поиск"), panel2), "Label2");
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Check1 = named(new QCheckBox(QString::fromUtf8("По новым заказам"), panel2), "Check1");
    Check2 = named(new QCheckBox(QString::fromUtf8("По принятым к производству "), panel2), "Check2");
    Check3 = named(new QCheckBox(QString::fromUtf8("По изготовленным"), panel2), "Check3");
    CheckMulti = named(new QCheckBox(QString::fromUtf8("По многофактурным заказам"), panel2), "CheckMulti");
    for (QCheckBox *box : {Check1, Check2, Check3})
        box->setChecked(true);
    auto *period = named(new QGroupBox(panel2), "GroupBox1");
    auto *periodLayout = new QHBoxLayout(period);
    CheckBoxDateSol = named(new QCheckBox(QString::fromUtf8("За период"), period), "CheckBoxDateSol");
    Label21 = named(new QLabel(QString::fromUtf8("От"), period), "Label21");
    Label22 = named(new QLabel(QString::fromUtf8("по"), period), "Label22");
    DateBeg = named(new QDateEdit(QDate::currentDate(), period), "DateBeg");
    DateEnd = named(new QDateEdit(QDate::currentDate(), period), "DateEnd");
    for (QDateEdit *date : {DateBeg, DateEnd}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBoxDateSol, Label21, DateBeg, Label22, DateEnd})
        periodLayout->addWidget(w);
    auto *row = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{Button1, Label2, Check1, Check2, Check3, CheckMulti, period})
        row->addWidget(w);
    row->addStretch();
    // The boxes inside have no layout to ask for space, so the height is fixed by hand: one edit,
    // a gap of 2 pixels and one caption. AlignFilterBoxes counts on the same gap.
    m_filters->setFixedHeight(EditDil->sizeHint().height() + Label3->sizeHint().height() + 2);
    bottom->addWidget(m_filters, 0, 0, 1, 12);
    bottom->addLayout(row, 2, 0, 1, 12);
    layout->addWidget(panel2);
    // Needs the model to be set already, since a header has no sections to size without one.
    for (int column = 0; column < StatusColumnCount; ++column)
        DBGrid1->setColumnWidth(column, Widths[column]);

    platform::Dialogs &dialogs = m_session.Dialogs();
    // The total boxes Edit4, Edit5 and Edit9 are left out on purpose: ShowTotals writes into them,
    // and a handler on them would start another rebuild from inside a rebuild.
    const std::pair<QLineEdit *, void (TContrZakForm::*)()> edits[] = {
        {EditDil, &TContrZakForm::EditDilChange}, {Edit1, &TContrZakForm::Edit1Change},
        {Edit2, &TContrZakForm::Edit2Change},     {Edit3, &TContrZakForm::Edit3Change},
        {Edit6, &TContrZakForm::Edit6Change},     {Edit7, &TContrZakForm::Edit7Change},
        {Edit8, &TContrZakForm::Edit8Change},     {Edit13, &TContrZakForm::Edit13Change},
        {Edit14, &TContrZakForm::Edit14Change}};
    // textChanged fires for changes made by code too, so filling a box from a program also
    // rebuilds the list, and Button1Click has to hold the rebuilds back while it clears the boxes.
    for (const auto &[field, handler] : edits)
        platform::ConnectGuarded(dialogs, field, &QLineEdit::textChanged, this,
                                 [this, handler = handler] { (this->*handler)(); });
    const std::pair<QCheckBox *, void (TContrZakForm::*)()> boxes[] = {
        {Check1, &TContrZakForm::Check1Click}, {Check2, &TContrZakForm::Check2Click},
        {Check3, &TContrZakForm::Check3Click}, {CheckMulti, &TContrZakForm::CheckMultiClick},
        {CheckBoxDateSol, &TContrZakForm::CheckBoxDateSolClick}};
    // clicked, unlike toggled, is not emitted by setChecked(); code that ticks a box must call the
    // handler itself for the list to follow.
    for (const auto &[box, handler] : boxes)
        platform::ConnectGuarded(dialogs, box, &QCheckBox::clicked, this,
                                 [this, handler = handler] { (this->*handler)(); });
    platform::ConnectGuarded(dialogs, DateBeg, &QDateEdit::dateChanged, this, [this] { DateBegChange(); });
    platform::ConnectGuarded(dialogs, DateEnd, &QDateEdit::dateChanged, this, [this] { DateEndChange(); });
    platform::ConnectGuarded(dialogs, Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    platform::ConnectGuarded(dialogs, SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { platform::Guarded(m_session.Dialogs(), [this, column] { DBGrid1TitleClick(column); }); });
    // Shows the same column as the initial value of m_marked.
    DBGrid1->horizontalHeader()->setSortIndicator(ColDate, Qt::DescendingOrder);
    // A column's place under the header changes by its width, by the header's geometry and by
    // horizontal scrolling, so each of the three signals moves the boxes.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this,
        [this] { AlignFilterBoxes(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::geometriesChanged, this,
        [this] { AlignFilterBoxes(); });
    connect(DBGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { AlignFilterBoxes(); });
    // Comes last because it reads the filter boxes and writes the total boxes, which must all
    // exist by now.
    RebuildQuery();
}

// the grid's header resizes while QWidget deletes the children, after this form's part is gone
TContrZakForm::~TContrZakForm()
{
    // Drops every connection from the header to this form at once, the title click as well as the
    // two alignments.
    DBGrid1->horizontalHeader()->disconnect(this);
    DBGrid1->horizontalScrollBar()->disconnect(this);
}

// Turns header positions into positions inside m_filters. With the viewport at x 40 and m_filters
// at x 9 in the form, left is 31; the second column, behind a first one 84 wide, then starts at 31
// + 84 = 115. Scrolled right by 50 pixels it starts at 65.
void TContrZakForm::AlignFilterBoxes()
{
    const QHeaderView *header = DBGrid1->horizontalHeader();
    // Both points are mapped to the form, their common ancestor, so the difference takes in the
    // vertical header and the layout margins.
    const int left = DBGrid1->viewport()->mapTo(this, QPoint(0, 0)).x() -
        m_filters->mapTo(this, QPoint(0, 0)).x();
    const int editHeight = EditDil->sizeHint().height();
    // The notes column has no filter box, and m_boxes ends just before it.
    for (int column = 0; column < ColNotes; ++column) {
        const auto &[field, label] = m_boxes[static_cast<size_t>(column)];
        // The position already allows for scrolling and may be negative; m_filters clips what
        // sticks out on either side.
        const int x = left + header->sectionViewportPosition(column);
        const int width = header->sectionSize(column);
        field->setGeometry(x, 0, width, editHeight);
        label->setGeometry(x, editHeight + 2, width, m_filters->height() - editHeight - 2);
    }
}

void TContrZakForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    AlignFilterBoxes();
}

void TContrZakForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The layouts may not have given the widgets their final places before the window is shown, so
    // the boxes are aligned again here.
    AlignFilterBoxes();
}

reports::StatusFilterTexts TContrZakForm::Texts() const
{
    // Filled by position, so the order must be that of the fields of StatusFilterTexts. It is not
    // the order on the screen: Edit13 stands under column 4 but comes after Edit8. The total boxes
    // are not filters and are left out.
    return {EditDil->text(), Edit1->text(), Edit2->text(), Edit3->text(), Edit6->text(),
            Edit7->text(),   Edit8->text(), Edit13->text(), Edit14->text()};
}

// Runs both statements anew for each change of text. m_states is not read from the boxes here; the
// values last taken by ApplyStateFilter go on applying.
void TContrZakForm::FilterChanged() { RebuildQuery(); }
void TContrZakForm::EditDilChange() { FilterChanged(); }
void TContrZakForm::Edit1Change() { FilterChanged(); }
void TContrZakForm::Edit2Change() { FilterChanged(); }
void TContrZakForm::Edit3Change() { FilterChanged(); }
void TContrZakForm::Edit6Change() { FilterChanged(); }
void TContrZakForm::Edit7Change() { FilterChanged(); }
void TContrZakForm::Edit8Change() { FilterChanged(); }
void TContrZakForm::Edit13Change() { FilterChanged(); }
void TContrZakForm::Edit14Change() { FilterChanged(); }
void TContrZakForm::Check1Click() { ApplyStateFilter(); }
void TContrZakForm::Check2Click() { ApplyStateFilter(); }
void TContrZakForm::Check3Click() { ApplyStateFilter(); }
void TContrZakForm::CheckMultiClick() { ApplyStateFilter(); }
void TContrZakForm::CheckBoxDateSolClick() { ApplyStateFilter(); }
void TContrZakForm::DateBegChange() { ApplyStateFilter(); }
// the end of the period counts at once, as its beginning does
void TContrZakForm::DateEndChange() { ApplyStateFilter(); }

// Takes over all the boxes and both dates whichever of them changed, so m_states is one consistent
// picture of the controls. Until the first such change m_states keeps the values it was
// constructed with, and the ticks set in the constructor play no part in the statements.
void TContrZakForm::ApplyStateFilter()
{
    m_states.used = true;
    m_states.newOrders = Check1->isChecked();
    m_states.inProduction = Check2->isChecked();
    m_states.produced = Check3->isChecked();
    m_states.multiTexture = CheckMulti->isChecked();
    m_states.period = CheckBoxDateSol->isChecked();
    m_states.begin = DateBeg->date();
    m_states.end = DateEnd->date();
    RebuildQuery();
}

void TContrZakForm::ShowList(const reports::BoundStatement &list)
{
    QSqlQuery query(m_session.ADOConnection);
    query.prepare(list.sql);
    // Values are bound by position, so params must be in the order of the placeholders in the SQL.
    for (const QVariant &param : list.params)
        query.addBindValue(param);
    if (!query.exec()) {
        // Empties the grid so that rows of an earlier filter do not stand under the new one.
        Query->clear();
        platform::ThrowStatementError(m_session.ADOConnection, query.lastError(),
                                      QStringLiteral("Listing the orders"));
    }
    // Set only after the statement has run, so m_list is the last list that succeeded, and the
    // export reads that one.
    m_list = list;
    // The model takes the query over and fetches from it as the view scrolls, so it is moved and
    // not used here again.
    Query->setQuery(std::move(query));
}

void TContrZakForm::ShowTotals(const reports::BoundStatement &totals)
{
    QSqlQuery query(m_session.ADOConnection);
    query.prepare(totals.sql);
    for (const QVariant &param : totals.params)
        query.addBindValue(param);
    if (!query.exec())
        platform::ThrowStatementError(m_session.ADOConnection, query.lastError(),
                                      QStringLiteral("Summing the listed orders"));
    const bool any = query.next();
    Edit4->setText(session::FloatToFixedQ(any ? query.value(0).toDouble() : 0, 2));
    Edit5->setText(session::FloatToFixedQ(any ? query.value(1).toDouble() : 0, 2));
    Edit9->setText(any && !query.value(2).isNull() ? query.value(2).toString() : QString());
}

void TContrZakForm::RebuildQuery()
{
    if (!m_rebuildEnabled)
        return;
    const reports::StatusFilterTexts texts = Texts();
    // The list and the totals get the same texts and states, so the sums belong to the rows shown;
    // only the list needs the sort. If the list fails, the exception leaves before the totals are
    // touched.
    ShowList(reports::StatusListStatement(texts, m_states, m_sortText));
    ShowTotals(reports::StatusTotalsStatement(texts, m_states));
}

void TContrZakForm::Button1Click()
{
    // Each clear() of a filled filter box emits textChanged and would run both statements; with
    // nine filters that could be nine rebuilds for one click. The flag makes RebuildQuery return
    // at once meanwhile.
    m_rebuildEnabled = false;
    for (QLineEdit *field : {EditDil, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit13, Edit14})
        field->clear();
    m_rebuildEnabled = true;
    // every live order by number, and the totals of what is listed
    const reports::StatusStates none;
    ShowList(reports::StatusListStatement({}, none, reports::ResetStatusSort));
    ShowTotals(reports::StatusTotalsStatement({}, none));
}

void TContrZakForm::DBGrid1TitleClick(int column)
{
    if (column < 0 || column >= StatusColumnCount)
        return;
    m_marked = column;
    // A reference into the array, so the flip is remembered per column: after sorting by another
    // column, a click here turns this column's own last direction round. The first click on the
    // date gives true to false, ascending.
    bool &descending = m_descending[static_cast<size_t>(column)];
    descending = !descending;
    // A click on the notes keeps the former sort text; only the mark and the direction change.
    if (column != ColNotes)
        m_sortText = reports::StatusSortKey(column, descending);
    // The header flips its arrow by itself when clicked; setting it here keeps it in step with
    // m_descending.
    DBGrid1->horizontalHeader()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    RebuildQuery();
}

QString TContrZakForm::ExportFile() const
{
    // The name is joined without a separator, so the folder must end in one; the same holds for
    // SharedFilesDir in the export below.
    return session::UserDataFolder() + QStringLiteral("temp1.xlsx");
}

void TContrZakForm::SpeedButton1Click()
{
    const QString templatePath = m_session.Settings().SharedFilesDir + QStringLiteral("orders.xlsx");
    const std::vector<texts::TextRow> &rows = texts::EmbeddedTable(QStringLiteral("reports"));
    // Opening has its own try block and the book is needed after it, hence the optional.
    std::optional<reports::Workbook> book;
    try {
        // Opened before the progress window starts, so a template that cannot be read leaves no
        // window to close.
        book = reports::Workbook::Open(templatePath);
    } catch (const reports::WorkbookError &error) {
        qWarning() << error.what();
        m_session.Dialogs().Message(texts::RowText(rows, QStringLiteral("Reports.TemplateUnreadable"), m_session.LangIndex) +
                                    QDir::toNativeSeparators(templatePath));
        return;
    }
    // the progress window from the first row read to the last byte written; Cancel leaves no file
    TFormInfo *progress = m_session.FormInfo;
    if (progress)
        progress->Start(reports::ReportWindowText(m_session, "ExportCaption"),
            reports::ReportWindowText(m_session, "ExportLabel"), true);
    try {
        // Reads from m_list and not from the grid's model, so the workbook gets the same filters
        // and order as the grid, including rows the view has not fetched yet.
        const bool read = reports::ExportStatusList(
            m_session.ADOConnection, m_list, *book, [progress](qint64 done, qint64 total) {
                if (!progress)
                    return true;
                // Multiplies before dividing: 50 of 200 gives 5000 / 200 = 25, while 50 / 200
                // would be 0 in whole numbers. A total of 0 counts as finished and avoids a
                // division by zero.
                progress->Step(total > 0 ? static_cast<int>(done * 100 / total) : 100);
                // False asks the reader to stop; when the export returns false, the saving below
                // is skipped.
                return !progress->CancelRequested();
            });
        if (read)
            reports::SaveWorkingWorkbook(m_session, m_viewer, session::UserDataFolder(),
                reports::NumberedWorkbookNames(), [this, &book](const QString &path) {
                    const bool saved = reports::SaveUnderProgress(m_session, *book, path);
                    // Closes the progress as soon as the writing ends, before control goes back to
                    // SaveWorkingWorkbook.
                    if (m_session.FormInfo)
                        m_session.FormInfo->Finish();
                    return saved;
                });
    } catch (const std::exception &error) {
        // The window must go before a message appears or the exception leaves this method.
        if (progress)
            progress->Finish();
        qWarning() << error.what();
        // A bare throw passes on the same exception object with its real type, so the caller still
        // sees a DatabaseError. Other failures are told here with the template's path.
        if (dynamic_cast<const platform::DatabaseError *>(&error))
            throw; // the database's fault, told with what to do about it
        m_session.Dialogs().Message(texts::RowText(rows, QStringLiteral("Reports.WorkbookUnfilled"), m_session.LangIndex) +
                                    QDir::toNativeSeparators(templatePath));
        return;
    }
    // Also reached after a cancelled reading, when the save callback above never ran to close the
    // window.
    if (progress)
        progress->Finish();
}
