/*
 * Lists archived orders in a grid, draws the outline of the current one and restores those the
 * user picks. The dataset Zakaz drives the window: a search replaces its SQL, Reopen runs it and
 * refills the grid, and a change of record redraws the preview. Grid row numbers equal record
 * positions in Zakaz, and both the row handler and the restore step rely on that. Moves go both
 * ways between grid and dataset, so each side checks whether the other is already on the row.
 * Closing the dialog closes the dataset.
 */
#include "orders/tformzakarch.h"

#include "orders/archivepreview.h"
#include "orders/orderoperations.h"
#include "orders/orderqueries.h"
#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "session/numformat.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <set>


namespace {

constexpr int PreviewSize = 220; // pixels of the square preview

} // namespace

TFormZakArch::TFormZakArch(QSqlDatabase db, platform::Dialogs &dialogs, QString periodMessage,
                           QWidget *parent)
    : QDialog(parent), m_db(db), m_dialogs(dialogs), m_periodMessage(std::move(periodMessage))
{
    setObjectName(QStringLiteral("FormZakArch"));
    setWindowTitle(QString::fromUtf8("Извлечь из архива"));
    Label1 = new QLabel(QString::fromUtf8("Заказы"), this);
    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setHorizontalHeaderLabels({QString::fromUtf8("Номер заказа"),
                                        QString::fromUtf8("Компания"),
                                        QString::fromUtf8("Дата заказа")});
    DBGrid1->setColumnWidth(0, 133);
    DBGrid1->setColumnWidth(1, 145);
    DBGrid1->setColumnWidth(2, 102);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    CheckBox1 = new QCheckBox(QString::fromUtf8("За период"), this);
    Label2 = new QLabel(QString::fromUtf8("От"), this);
    DateBeg = new QDateEdit(this);
    Label3 = new QLabel(QString::fromUtf8("по "), this);
    DateEnd = new QDateEdit(this);
    for (QDateEdit *date : {DateBeg, DateEnd}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // Matches the unticked CheckBox1; CheckBox1Click enables both edits together.
        date->setEnabled(false);
    }
    Label7 = new QLabel(QString::fromUtf8("Чертеж"), this);
    Image = new QLabel(this);
    Image->setFixedSize(PreviewSize, PreviewSize);
    Label5 = new QLabel(QString::fromUtf8("Поиск по номеру"), this);
    EditSearch = new QLineEdit(this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("?"));
    SpeedButton1->setToolTip(QString::fromUtf8("Поиск"));
    Label4 = new QLabel(QString::fromUtf8("Критерий поиска"), this);
    ComboBoxSearch = new QComboBox(this);
    ComboBoxSearch->addItems({QString::fromUtf8("По номеру"), QString::fromUtf8("По дате заказа")});
    Label6 = new QLabel(QString::fromUtf8("Номер"), this);
    EditNzak = new QLineEdit(this);
    Button1 = new QPushButton(QString::fromUtf8("ОК"), this);
    Button2 = new QPushButton(QString::fromUtf8("Отмена"), this);
    // Cancel is the default, so Enter pressed in the search edit closes the window instead of
    // starting a restore.
    Button2->setDefault(true);
    const std::pair<QWidget *, const char *> names[] = {
        {Label1, "Label1"},       {DBGrid1, "DBGrid1"},       {CheckBox1, "CheckBox1"},
        {Label2, "Label2"},       {DateBeg, "DateBeg"},       {Label3, "Label3"},
        {DateEnd, "DateEnd"},     {Label7, "Label7"},         {Image, "Image"},
        {Label5, "Label5"},       {EditSearch, "EditSearch"}, {SpeedButton1, "SpeedButton1"},
        {Label4, "Label4"},       {ComboBoxSearch, "ComboBoxSearch"},
        {Label6, "Label6"},       {EditNzak, "EditNzak"},     {Button1, "Button1"},
        {Button2, "Button2"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    for (QWidget *hidden : std::initializer_list<QWidget *>{Label4, ComboBoxSearch, Label6,
                                                            EditNzak})
        hidden->setVisible(false);

    auto *layout = new QGridLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(DBGrid1, 1);
    auto *period = new QHBoxLayout;
    period->addWidget(CheckBox1);
    period->addWidget(Label2);
    period->addWidget(DateBeg);
    period->addWidget(Label3);
    period->addWidget(DateEnd);
    period->addStretch();
    left->addLayout(period);
    auto *search = new QHBoxLayout;
    search->addWidget(Label5);
    search->addWidget(EditSearch, 1);
    search->addWidget(SpeedButton1);
    search->addWidget(Label4);
    search->addWidget(ComboBoxSearch);
    search->addWidget(Label6);
    search->addWidget(EditNzak);
    left->addLayout(search);
    layout->addLayout(left, 0, 0);
    auto *right = new QVBoxLayout;
    right->addWidget(Label7);
    right->addWidget(Image);
    right->addStretch();
    layout->addLayout(right, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons, 1, 0, 1, 2);
    resize(680, 420);

    // Binds a sender's signal to a member handler through ConnectGuarded, so the handlers share
    // one guarded route that uses m_dialogs.
    auto on = [this](auto *sender, auto signal, void (TFormZakArch::*handler)()) {
        platform::ConnectGuarded(m_dialogs, sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    on(Button1, &QPushButton::clicked, &TFormZakArch::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    on(CheckBox1, &QCheckBox::clicked, &TFormZakArch::CheckBox1Click);
    on(SpeedButton1, &QToolButton::clicked, &TFormZakArch::SpeedButton1Click);
    on(ComboBoxSearch, &QComboBox::activated, &TFormZakArch::ComboBoxSearchChange);
    on(EditNzak, &QLineEdit::textChanged, &TFormZakArch::EditNzakChange);
    // Follows the user's row in the dataset. The comparison with RecNo ends the round trip when
    // the dataset is already there, and row is -1 when the grid has no current cell. Zakaz is
    // created further down, which works because the grid still has no rows to move between.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        platform::Guarded(m_dialogs, [this, row] {
            if (Zakaz->Active() && row >= 0 && row < Zakaz->RecordCount() && row != Zakaz->RecNo())
                Zakaz->MoveTo(row);
        });
    });

    ListCondition = QStringLiteral("(zakar.status=2)");
    Zakaz = new platform::DataSet(m_db, this);
    Zakaz->setObjectName(QStringLiteral("Zakaz"));
    // Connected before the first Reopen, so the opening record can already draw its preview.
    on(Zakaz, &platform::DataSet::DataChange, &TFormZakArch::DataSource1DataChange);
    Zakaz->SetSQL(orders::ArchiveListStatement());
    Reopen();
    // The suggested period runs from 60 to 40 days ago: on 30 March 2024 it is 30 January to 19
    // February.
    DateBeg->setDate(QDate::currentDate().addDays(-60));
    DateEnd->setDate(QDate::currentDate().addDays(-40));
}

// Accept, reject and closing the window all end here, so the dataset is closed on each of these
// ways out. Code that runs after the dialog ends cannot read records from Zakaz without opening it
// again.
void TFormZakArch::done(int result)
{
    Zakaz->Close(); // FormClose
    QDialog::done(result);
}

// Nik "Iva", number "17" and label "2" give "Iva-17-2"; with an empty label the result is
// "Iva-17". Blanks count as a label here, unlike in OrderTitle.
QString TFormZakArch::VersZak(const QString &nik, const QString &numzak, const QString &dvers)
{
    QString title = nik + QLatin1Char('-') + numzak;
    if (!dvers.isEmpty())
        title += QLatin1Char('-') + dvers;
    return title;
}

// Runs the current SQL again and rebuilds the grid. Notifications are off while FillGrid walks the
// records, or the preview would be redrawn for each of them. They must be on again before First,
// so that the first record is shown. An empty result has no record to announce, so the handler is
// called directly to wipe the old drawing.
void TFormZakArch::Reopen()
{
    Zakaz->Close();
    Zakaz->SetNotify(false);
    Zakaz->Open();
    FillGrid();
    Zakaz->SetNotify(true);
    Zakaz->First();
    if (Zakaz->RecordCount() == 0)
        DataSource1DataChange();
}

// Writes one grid row per record in dataset order, which keeps row numbers equal to record
// positions. It leaves the dataset at its end, so the caller has to move it back to a record.
void TFormZakArch::FillGrid()
{
    DBGrid1->clearSelection();
    DBGrid1->setRowCount(Zakaz->RecordCount());
    int row = 0;
    for (Zakaz->First(); !Zakaz->Eof(); Zakaz->Next(), ++row) {
        // A null date gives an empty cell rather than the date that day number zero would stand
        // for.
        const QString date =
            Zakaz->IsNull(QStringLiteral("ZakDate"))
                ? QString()
                : platform::DateTimeFromDayNumber(Zakaz->AsFloat(QStringLiteral("ZakDate")))
                      .toString(QStringLiteral("dd.MM.yyyy"));
        const QString texts[3] = {VersZak(Zakaz->AsString(QStringLiteral("Nik")),
                                          Zakaz->AsString(QStringLiteral("Numzak")),
                                          Zakaz->AsString(QStringLiteral("dvers"))),
                                  Zakaz->AsString(QStringLiteral("Company")), date};
        for (int column = 0; column < 3; ++column)
            DBGrid1->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
}

// Starts from a plain background each time, so an empty list or an order without an outline leaves
// no trace of the previous drawing.
void TFormZakArch::DataSource1DataChange()
{
    Preview = QImage(Image->size(), QImage::Format_RGB32);
    Preview.fill(QApplication::palette().color(QPalette::Button));
    if (Zakaz->Active() && Zakaz->RecordCount() > 0) {
        const int row = Zakaz->RecNo();
        if (DBGrid1->currentRow() != row) {
            // The blocker keeps this move from coming back through currentCellChanged. NoUpdate
            // moves only the current cell, so the rows the user has selected stay selected.
            const QSignalBlocker blocker(DBGrid1);
            DBGrid1->setCurrentCell(row, 0, QItemSelectionModel::NoUpdate);
        }
        const std::vector<QPoint> outline = orders::PreviewOutline(
            Zakaz->AsString(QStringLiteral("dkoord")), Preview.width(), Preview.height());
        if (!outline.empty()) {
            QPainter painter(&Preview);
            painter.setPen(QPen(Qt::blue, 1));
            painter.setBrush(Qt::white);
            painter.drawPolygon(outline.data(), static_cast<int>(outline.size()));
        }
    }
    Image->setPixmap(QPixmap::fromImage(Preview));
}

void TFormZakArch::CheckBox1Click()
{
    // One flag switches both sides, so the grid and the date edits are never enabled together by
    // this handler.
    const bool period = CheckBox1->isChecked();
    DBGrid1->setEnabled(!period);
    DateBeg->setEnabled(period);
    DateEnd->setEnabled(period);
    DBGrid1->viewport()->update();
}

void TFormZakArch::Button1Click()
{
    std::optional<orders::DayRange> period;
    if (CheckBox1->isChecked()) {
        // Equal dates pass and make a period of one day. A start after the end leaves period empty
        // and shows the message.
        if (DateBeg->date() <= DateEnd->date())
            period = orders::DayRange{DateBeg->date(), DateEnd->date()};
        else
            m_dialogs.Message(m_periodMessage);
    }
    QList<int> ids;
    // The set puts the rows in ascending order whatever order they were clicked in: choosing rows
    // 5 and then 2 collects the ids of 2 and 5.
    std::set<int> rows;
    for (const QModelIndex &index : DBGrid1->selectionModel()->selectedRows())
        rows.insert(index.row());
    for (int row : rows)
        if (row < Zakaz->RecordCount()) {
            // Visiting the rows to read their ids must not redraw the preview or move the grid's
            // current cell, so notifications are off during each move.
            Zakaz->SetNotify(false);
            Zakaz->MoveTo(row);
            ids << Zakaz->AsInteger(QStringLiteral("id_zakaz"));
            Zakaz->SetNotify(true);
        }
    // With neither a period nor a selected row the database is not touched.
    if (period || !ids.isEmpty()) {
        orders::RestoreFromArchive(m_db, period, ids);
        Reopen();
    }
    accept();
}

void TFormZakArch::SpeedButton1Click()
{
    if (!Zakaz->Active())
        return;
    // The text travels with its parameters into the dataset and stays its query, so the Reopen
    // after a restore repeats this search.
    const orders::Statement statement = orders::ArchiveSearchStatement(EditSearch->text());
    Zakaz->SetSQL(statement.sql, statement.params);
    Reopen();
}

void TFormZakArch::ComboBoxSearchChange()
{
    // Clearing fires EditNzakChange, which returns on the empty text, so the list stays as it was.
    if (ComboBoxSearch->currentIndex() == 0)
        EditNzak->clear();
    EditNzak->setVisible(true);
    Label6->setVisible(true);
}

void TFormZakArch::EditNzakChange()
{
    // This search needs both texts; with either one empty the current list is kept.
    if (EditNzak->text().isEmpty() || EditSearch->text().isEmpty())
        return;
    // 1e300 was turned into an int out of range; what is no order number searches nothing new
    const std::optional<double> number =
        session::ReadTypedValue(EditNzak->text(), session::OrderNumbers);
    // The empty optional is tested first, so it is never dereferenced. 12 equals its truncated
    // value and goes on, while 12.5 does not and leaves the list alone.
    if (!number || *number != std::trunc(*number))
        return;
    const orders::Statement statement =
        orders::ArchiveNumberStatement(EditSearch->text(), static_cast<int>(*number));
    Zakaz->SetSQL(statement.sql, statement.params);
    Reopen();
}
