/*
 * Runs a two-pane window for browsing and editing the rows of the client table. Clients feeds the
 * grid, while ClientTable holds the one full row behind the detail boxes and is reopened on the
 * new key when the list moves. Searching, sorting, adding, saving and deleting all end in
 * ShowList, which swaps the query, refills the grid and lands on the first row, so a command that
 * wants another row locates it afterwards. Text typed but not yet stored is flushed by
 * CommitDetails, which has to run before the list or the row is replaced.
 */
#include "catalogue/tformclient.h"

#include "catalogue/clients.h"
#include "catalogue/tformgrclient.h"
#include "orders/orderoperations.h"
#include "platform/dataset.h"
#include "platform/dbcontrols.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "session/keyfilter.h"
#include "session/schema.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace catalogue {

namespace {

constexpr int TextLength = 50; // the client table's text columns

// The detail boxes refuse a typed apostrophe, as every field of the client row does.
platform::FieldRules TextRules()
{
    return {platform::FieldRules::Kind::Text, TextLength, QStringLiteral("'"), {}};
}

// Finds a radio button by its place among the group's direct children, which keep their order of
// creation. An index outside the range gives null: with two buttons, both -1 and 2 do. Callers
// here use the result without a test, so they must pass 0 or 1.
QRadioButton *RadioItem(QGroupBox *group, int index)
{
    const QList<QRadioButton *> items =
        group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

} // namespace

// The order of construction counts: widgets and their object names first, then the texts, the data
// sets, the links and the signal connections. The first list is opened last, so that its change
// notice finds the handlers connected and fills the details.
TFormClient::TFormClient(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                         QWidget *parent)
    : QDialog(parent), m_db(db), m_texts(texts), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FormClient"));
    // Returns the object with its own type, so a widget can be created, named and stored in one
    // expression.
    auto named = [](auto *object, const char *name) {
        object->setObjectName(QLatin1String(name));
        return object;
    };
    ToolBar1 = named(new QToolBar(this), "ToolBar1");
    // Visibility is set on the action that addWidget returns: inside a QToolBar the action governs
    // whether the widget is seen, and hiding the button itself would not last.
    auto button = [this, named](const char *name, QStyle::StandardPixmap icon, bool visible) {
        auto *tool = named(new QToolButton(ToolBar1), name);
        tool->setIcon(style()->standardIcon(icon));
        ToolBar1->addWidget(tool)->setVisible(visible);
        return tool;
    };
    InsertClientButton = button("InsertClientButton", QStyle::SP_FileDialogNewFolder, true);
    DeleteClientButton = button("DeleteClientButton", QStyle::SP_TrashIcon, true);
    EditClientButton = button("EditClientButton", QStyle::SP_DialogSaveButton, true);
    ToolBar1->addSeparator()->setVisible(false);
    ToolButton4 = button("ToolButton4", QStyle::SP_DriveNetIcon, false); // no action
    ToolBar1->addSeparator()->setVisible(false);
    ToolButton3 = button("ToolButton3", QStyle::SP_FileIcon, false);
    ToolBar1->addSeparator();
    CloseButton = button("CloseButton", QStyle::SP_DialogCloseButton, true);

    // the list and the search under it
    Splitter1 = named(new QSplitter(this), "Splitter1");
    auto *listPanel = named(new QWidget(Splitter1), "Panel1");
    DBGrid1 = named(new QTableWidget(0, 2, listPanel), "DBGrid1");
    DBGrid1->setColumnWidth(0, 76);
    DBGrid1->setColumnWidth(1, 150);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    Label2 = named(new QLabel(listPanel), "Label2");
    ComboBoxSearch = named(new QComboBox(listPanel), "ComboBoxSearch");
    ComboBoxSearch->setEditable(true); // the user may type a criterion of his own
    // Two entries must exist, in this order: EditSearchChange passes the index of the chosen one
    // to ClientListStatement.
    ComboBoxSearch->addItem(QString());
    ComboBoxSearch->addItem(QString());
    Label1 = named(new QLabel(listPanel), "Label1");
    EditSearch = named(new QLineEdit(listPanel), "EditSearch");
    auto *listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(DBGrid1, 1);
    auto *search = new QFormLayout;
    search->addRow(Label2, ComboBoxSearch);
    search->addRow(Label1, EditSearch);
    listLayout->addLayout(search);

    // the details of the current client
    auto *detail = named(new QWidget(Splitter1), "Panel2");
    Label4 = named(new QLabel(detail), "Label4");
    QFont heading = Label4->font();
    heading.setBold(true);
    heading.setItalic(true);
    Label4->setFont(heading);
    auto *form = new QFormLayout;
    std::vector<QWidget *> rowBoxes;
    // Adds one labelled line to the form and notes its box for the tab order. The label comes by
    // reference because the member is assigned here. An invisible row is only off the screen: its
    // box stays linked to its column, and ToolButton3Click reads hidden boxes such as DBEdit9.
    auto row = [&](QLabel *&label, const char *labelName, QWidget *box, bool visible) {
        rowBoxes.push_back(box);
        label = named(new QLabel(detail), labelName);
        label->setBuddy(box);
        form->addRow(label, box);
        label->setVisible(visible);
        box->setVisible(visible);
    };
    auto edit = [&](const char *name) { return named(new QLineEdit(detail), name); };
    DBEdit1 = edit("DBEdit1");
    DBEdit1->setReadOnly(true);
    DBEdit2 = edit("DBEdit2");
    DBEdit3 = edit("DBEdit3");
    DBEdit5 = edit("DBEdit5");
    DBEdit6 = edit("DBEdit6");
    DBEdit7 = edit("DBEdit7");
    DBEdit8 = edit("DBEdit8");
    DBEdit9 = edit("DBEdit9");
    DBEdit10 = edit("DBEdit10");
    DBEdit11 = edit("DBEdit11");
    DBEdit12 = edit("DBEdit12");
    DBEdit13 = edit("DBEdit13");
    DBEdit14 = edit("DBEdit14");
    DBMemo1 = named(new QPlainTextEdit(detail), "DBMemo1");
    DBMemo1->setMaximumHeight(60);
    DBLookupComboBox1 = named(new platform::DBLookupComboBox(detail), "DBLookupComboBox1");
    row(Label3, "Label3", DBEdit1, false);
    row(Label22, "Label22", DBEdit2, true);
    row(Label25, "Label25", DBEdit14, true);
    row(Label8, "Label8", DBEdit3, false);
    row(Label16, "Label16", DBEdit9, false);
    row(Label15, "Label15", DBEdit8, false);
    row(Label14, "Label14", DBEdit6, true);
    row(Label13, "Label13", DBEdit5, true);
    row(Label23, "Label23", DBEdit7, false);
    row(Label18, "Label18", DBEdit10, true);
    row(Label19, "Label19", DBEdit11, false); // placed beyond the panel's edge: never seen
    row(Label20, "Label20", DBEdit12, false);
    row(Label17, "Label17", DBEdit13, true);
    row(Label21, "Label21", DBMemo1, false);
    row(Label5, "Label5", DBLookupComboBox1, false);
    DBRadioGroup1 = named(new QGroupBox(detail), "DBRadioGroup1");
    auto *faces = new QVBoxLayout(DBRadioGroup1);
    // The order of creation gives each button its Face value: RadioItem finds the first as 0 and
    // the second as 1.
    for (int i = 0; i < 2; ++i)
        faces->addWidget(new QRadioButton(DBRadioGroup1));
    DBRadioGroup1->setVisible(false);
    SpeedButton1 = named(new QPushButton(detail), "SpeedButton1");
    SpeedButton1->setVisible(false);
    BitBtn1 = named(new QPushButton(detail), "BitBtn1");
    BitBtn1->setDefault(true); // Enter saves
    // Tab follows the rows: the boxes were made in another order, so Tab went from "Город" to
    // "Телефон" past "Адрес"
    rowBoxes.push_back(BitBtn1);
    // Starts at 1 to pair each widget with the one before it. The pairs must be set from first to
    // last, as each call places its second widget after the first; 15 rows and BitBtn1 make 15
    // pairs.
    for (std::size_t k = 1; k < rowBoxes.size(); ++k)
        setTabOrder(rowBoxes[k - 1], rowBoxes[k]);
    auto *detailLayout = new QVBoxLayout(detail);
    detailLayout->addWidget(Label4);
    detailLayout->addLayout(form);
    detailLayout->addWidget(DBRadioGroup1);
    detailLayout->addWidget(SpeedButton1);
    detailLayout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    detailLayout->addLayout(buttons);
    // Extra width goes to the details, as the list keeps a stretch of 0. The starting sizes 281
    // and 277 add up to the window's width of 558.
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({281, 277});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ToolBar1);
    layout->addWidget(Splitter1, 1);
    resize(558, 343);

    ApplyCatalogueTexts(this, texts);
    // These two boxes are outside TextRules: the search box has no data link, and DBEdit1 is
    // linked with empty rules. Each gets a filter of its own, which the box owns as its parent.
    for (QWidget *box : {static_cast<QWidget *>(EditSearch), static_cast<QWidget *>(DBEdit1)}) {
        auto *apostrophes = new KeyFilter(QStringLiteral("'"), box); // the key filters
        apostrophes->Watch(box);
    }

    Clients = named(new platform::DataSet(db, this), "Clients");
    ClientTable = named(new platform::DataSet(db, this), "ClientTable");
    // The key 0 is only a starting value; SourceClientDataChange puts in the key of the list's
    // current client.
    ClientTable->SetTableRow(QStringLiteral("client"), QStringLiteral("Id_Client"), 0);
    ClGroup = named(new platform::DataSet(db, this), "ClGroup");
    ClGroup->SetSQL(QStringLiteral("select * from clgroup where status=0"));

    // Pairs each plain text box with its column. DBMemo1 and DBEdit1 are linked separately below,
    // since one has another length limit and the other a display format.
    const std::pair<QWidget *, const char *> fields[] = {
        {DBEdit2, "Nik"},    {DBEdit14, "Company"}, {DBEdit6, "Gorod"},  {DBEdit5, "Ulica"},
        {DBEdit10, "Tel"},   {DBEdit13, "Email"},   {DBEdit3, "Name"},   {DBEdit9, "Strana"},
        {DBEdit8, "postInd"}, {DBEdit7, "Dom"},     {DBEdit12, "Faks"},  {DBEdit11, "TelMob"}};
    for (const auto &[box, field] : fields)
        m_links.push_back(new platform::DataLink(dialogs, box, ClientTable,
                                                 QLatin1String(field), TextRules()));
    // Keeps the refusal of apostrophes and changes only the length limit.
    platform::FieldRules memoRules = TextRules();
    memoRules.maxLength = session::MaxMemoLength;
    m_links.push_back(
        new platform::DataLink(dialogs, DBMemo1, ClientTable, QStringLiteral("Prim"), memoRules));
    m_links.push_back(new platform::DataLink(
        dialogs, DBEdit1, ClientTable, QStringLiteral("Cod"), {},
        [](const QVariant &value) {
            // Pads the code with zeros to seven digits: 42 is shown as 0000042, while 12345678 is
            // shown whole, as the width only pads. A null code leaves the box empty.
            return value.isNull() ? QString()
                                  : QStringLiteral("%1").arg(value.toLongLong(), 7, 10,
                                                             QLatin1Char('0'));
        }));
    // a typed detail is a change of the client: the row goes out marked
    for (platform::DataLink *link : m_links)
        connect(link, &platform::DataLink::Assigned, this,
                [this] { ClientTable->SetField(QStringLiteral("CanUpdate"), true); });
    DBLookupComboBox1->Bind(dialogs, ClientTable, QStringLiteral("id_clgroup"), ClGroup,
                            QStringLiteral("id_clgroup"), QStringLiteral("name"));
    // Uses clicked and not toggled: setChecked does not emit clicked, so ShowFace can set the
    // buttons without writing Face back to the row.
    for (int face = 0; face < 2; ++face)
        connect(RadioItem(DBRadioGroup1, face), &QRadioButton::clicked, this,
                [this, face] { Guard([this, face] { ChooseFace(face); }); });

    // Turns a handler without parameters into a slot run under Guard. The slot takes no arguments
    // either, so it fits clicked and textChanged alike and the values they carry are dropped.
    auto guarded = [this](void (TFormClient::*handler)()) {
        return [this, handler] { Guard([this, handler] { (this->*handler)(); }); };
    };
    connect(InsertClientButton, &QToolButton::clicked, this,
            guarded(&TFormClient::InsertClientButtonClick));
    connect(EditClientButton, &QToolButton::clicked, this,
            guarded(&TFormClient::EditClientButtonClick));
    connect(BitBtn1, &QPushButton::clicked, this, guarded(&TFormClient::EditClientButtonClick));
    connect(DeleteClientButton, &QToolButton::clicked, this,
            guarded(&TFormClient::DeleteClientButtonClick));
    connect(ToolButton3, &QToolButton::clicked, this, guarded(&TFormClient::ToolButton3Click));
    connect(SpeedButton1, &QPushButton::clicked, this, guarded(&TFormClient::SpeedButton1Click));
    connect(CloseButton, &QToolButton::clicked, this, guarded(&TFormClient::CloseButtonClick));
    connect(EditSearch, &QLineEdit::textChanged, this, guarded(&TFormClient::EditSearchChange));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { Guard([this, column] { DBGrid1TitleClick(column); }); });
    // Carries a move of the list over to the grid, then to the details. The grid's signals are
    // blocked meanwhile, otherwise currentCellChanged would answer with another move of the list.
    connect(Clients, &platform::DataSet::DataChange, this, [this] {
        if (HasClient() && DBGrid1->currentRow() != Clients->RecNo()) {
            const QSignalBlocker blocker(DBGrid1);
            DBGrid1->setCurrentCell(Clients->RecNo(), 0);
        }
        Guard([this] { SourceClientDataChange(); });
    });
    connect(ClientTable, &platform::DataSet::DataChange, this, [this] { ShowFace(); });
    // The way back, from grid to list. The row is -1 when the grid has no current cell, and a
    // change of column alone reports the same row, so neither moves the list.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int current) {
        if (current >= 0 && current < Clients->RecordCount() && current != Clients->RecNo())
            Clients->MoveTo(current);
    });

    // Both sets behind the details are open before ShowList, whose move to the first row reopens
    // ClientTable on that client.
    ClGroup->Open();
    ClientTable->Open();
    const ClientList all = ClientListSorted(0);
    ShowList(all.sql, all.params);
    ComboBoxSearch->setCurrentIndex(0);
}

// Hands the body to platform::Guarded with this window's dialogs. Button, search and list handlers
// run through it, so an exception such as the ProgramError of ToolButton3Click is raised inside it
// and not straight into Qt's signal delivery.
void TFormClient::Guard(const std::function<void()> &body)
{
    platform::Guarded(m_dialogs, body);
}

// False for a closed list and also for a search that found nothing, so handlers that need a
// current client test this first.
bool TFormClient::HasClient() const
{
    return Clients->Active() && Clients->RecordCount() > 0;
}

// Copies the list into the grid so that grid row n is record n of Clients; the handlers that keep
// the two in step rely on that. The grid owns its items, and setItem deletes the one it replaces.
void TFormClient::FillGrid()
{
    // Changing the number of rows can move the current cell, which would otherwise move Clients in
    // the middle of the filling.
    const QSignalBlocker blocker(DBGrid1);
    DBGrid1->setRowCount(Clients->RecordCount());
    for (int row = 0; row < Clients->RecordCount(); ++row)
        for (int column = 0; column < 2; ++column)
            DBGrid1->setItem(
                row, column,
                new QTableWidgetItem(
                    Clients->Value(row, column == 0 ? QStringLiteral("Nik")
                                                    : QStringLiteral("Company"))
                        .toString()));
}

// Replaces the list with the result of another query. Afterwards the first row is current,
// whatever was current before. With an empty result the details keep showing the former client,
// because SourceClientDataChange returns early.
void TFormClient::ShowList(const QString &sql, const QVariantList &params)
{
    CommitDetails(); // a detail typed and not yet left is the current client's
    Clients->Close();
    Clients->SetSQL(sql, params);
    // Notices stay off until the grid is filled: one sent on opening would select a row in a grid
    // that still shows the former list.
    Clients->SetNotify(false);
    Clients->Open();
    FillGrid();
    Clients->SetNotify(true);
    Clients->First(); // the details follow
}

// Stores what was typed in the linked boxes but not yet left. It must run while ClientTable still
// holds the client the text belongs to, or the text would land in another client's row. The radio
// buttons are not among the links, as ChooseFace posts at once.
void TFormClient::CommitDetails()
{
    for (platform::DataLink *link : m_links)
        link->Commit();
}

// Reloads ClientTable with the full row of the list's current client; the change notice of that
// set then brings the radio buttons up to date through ShowFace.
void TFormClient::SourceClientDataChange()
{
    if (!HasClient())
        return; // no current client: the details stay where they were
    // Clients already stands on the new client here, but ClientTable is still on the previous one,
    // so the typed text goes where it belongs.
    CommitDetails();
    ClientTable->Close();
    ClientTable->SetTableRow(QStringLiteral("client"), QStringLiteral("Id_Client"),
                             Clients->Field(QStringLiteral("Id_client")));
    ClientTable->Open();
}

// Sets the radio buttons from the Face column. No row, or a null Face, gives -1, which matches
// neither button and leaves both clear; so does a value other than 0 or 1.
void TFormClient::ShowFace()
{
    const bool hasRow = ClientTable->Active() && ClientTable->RecordCount() > 0;
    const int face = hasRow && !ClientTable->IsNull(QStringLiteral("Face"))
                         ? ClientTable->AsInteger(QStringLiteral("Face"))
                         : -1;
    for (int i = 0; i < 2; ++i) {
        QRadioButton *item = RadioItem(DBRadioGroup1, i);
        // Qt will not uncheck the chosen button of an exclusive group. Going from 1 to 0, the
        // first button is checked while the second still is, and the second is cleared in its own
        // turn.
        item->setAutoExclusive(false); // so that neither item may be chosen
        const QSignalBlocker blocker(item);
        item->setChecked(i == face);
        item->setAutoExclusive(true);
    }
}

// Writes the choice to the row at once, without waiting for a save.
void TFormClient::ChooseFace(int face)
{
    if (!(ClientTable->Active() && ClientTable->RecordCount() > 0)) {
        // Qt has already checked the clicked button; with no row to hold the choice, this clears
        // it again.
        ShowFace();
        return;
    }
    ClientTable->Edit();
    ClientTable->SetField(QStringLiteral("Face"), face);
    // Set by hand, since this change does not pass through a DataLink, whose Assigned signal marks
    // the row for typed details.
    ClientTable->SetField(QStringLiteral("CanUpdate"), true);
    ClientTable->Post();
}

// Runs a new query on each change of the search text. Choosing another criterion has no handler of
// its own and takes effect with the next change of that text.
void TFormClient::EditSearchChange()
{
    // Typing into an editable combo box can leave currentIndex on the entry chosen before, so the
    // index counts only while the text still equals that entry. With entry 1 chosen it passes 1;
    // once its text is altered it passes -1.
    const ClientList list = ClientListStatement(
        ComboBoxSearch->currentIndex() >= 0
                && ComboBoxSearch->currentText()
                       == ComboBoxSearch->itemText(ComboBoxSearch->currentIndex())
            ? ComboBoxSearch->currentIndex()
            : -1, // a criterion typed by the user
        EditSearch->text());
    ShowList(list.sql, list.params);
}

// The query is built from the column alone, 0 for Nik and 1 for Company, so the list is no longer
// narrowed by the search text.
void TFormClient::DBGrid1TitleClick(int column)
{
    const ClientList list = ClientListSorted(column);
    ShowList(list.sql, list.params);
}

void TFormClient::InsertClientButtonClick()
{
    // The owner of the window has to set this callback; until then the button does nothing, as
    // calling an empty std::function would throw.
    if (!AskNewClient)
        return;
    const std::optional<orders::TypedClient> typed = AskNewClient(this, LiveClientGroups(m_db));
    if (!typed)
        return;
    // Cleaned before use, so that the check for names in use, the new row and the final Locate all
    // work with the same spelling.
    const QString nik = WithoutApostrophes(typed->nik);
    const QString company = WithoutApostrophes(typed->company);
    const NamesInUse inUse = LiveClientNamesInUse(m_db, nik, company);
    QString message;
    if (inUse.nik)
        message += nik + m_texts.Msg(89);
    if (inUse.company)
        message += company + m_texts.Msg(90);
    // Asked only when a name is already in use, one sentence for each such name; otherwise &&
    // skips the question. A refusal returns before anything is written.
    if (!message.isEmpty() && !m_dialogs.AskYesNo(message + m_texts.Msg(91), m_texts.Msg(91)))
        return;
    CommitDetails();
    AddClient(m_db, nik, company, typed->group);
    const ClientList all = ClientListSorted(0);
    ShowList(all.sql, all.params);
    // ShowList has stopped on the first row; the new client is found by its short name, as no key
    // is kept from AddClient.
    Clients->Locate(QStringLiteral("Nik"), nik, platform::LocateCaseInsensitive);
}

// Marks the row CanUpdate even when nothing was typed, then reads the list again so that a changed
// name shows in the grid. The full list is opened, whatever search was in force.
void TFormClient::EditClientButtonClick()
{
    if (!HasClient())
        return;
    CommitDetails();
    // Taken before ShowList, which moves to the first row; Locate needs it to return to this
    // client.
    const QVariant id = Clients->Field(QStringLiteral("Id_client"));
    if (ClientTable->Active() && ClientTable->RecordCount() > 0) {
        ClientTable->Edit();
        ClientTable->SetField(QStringLiteral("CanUpdate"), true);
        ClientTable->Post();
    }
    const ClientList all = ClientListSorted(0);
    ShowList(all.sql, all.params);
    Clients->Locate(QStringLiteral("Id_client"), id);
}

void TFormClient::DeleteClientButtonClick()
{
    if (!HasClient())
        return;
    if (!m_dialogs.AskYesNo(m_texts.Msg(85), m_texts.Msg(52)))
        return;
    // Done ahead of the deletion, because the commit inside ShowList comes only after it.
    CommitDetails();
    DeleteClient(m_db, Clients->Field(QStringLiteral("Id_client")).toLongLong());
    const ClientList all = ClientListSorted(0);
    ShowList(all.sql, all.params);
}

// Writes the card from the boxes, not from the table, so the code appears in its padded form.
// Committing first keeps the boxes and the row in step, as the file name is taken from the stored
// Company.
void TFormClient::ToolButton3Click()
{
    if (!HasClient() || !ClientTable->Active() || ClientTable->RecordCount() == 0)
        return;
    CommitDetails();
    ClientCard card;
    card.code = DBEdit1->text();
    card.company = DBEdit14->text();
    card.country = DBEdit9->text();
    card.postIndex = DBEdit8->text();
    card.city = DBEdit6->text();
    card.street = DBEdit5->text();
    card.house = DBEdit7->text();
    card.phone = DBEdit10->text();
    // With neither button checked, card.face keeps the value ClientCard starts with.
    for (int i = 0; i < 2; ++i)
        if (RadioItem(DBRadioGroup1, i)->isChecked())
            card.face = i;
    const QString path = QDir(ClientExportDir)
                             .filePath(ClientCardFileName(
                                 ClientTable->AsString(QStringLiteral("Company"))));
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure on the way
    // leaves an earlier card of that name as it was.
    QSaveFile file(path);
    // A failure to open, write or commit throws, so the message below appears only for a finished
    // file.
    if (!file.open(QIODevice::WriteOnly)
        || file.write(ClientCardBytes(ClientCardLines(card))) < 0 || !file.commit())
        throw platform::ProgramError(
            ("Writing the client card " + path + ": " + file.errorString()).toStdString());
    m_dialogs.Message(QString::fromUtf8("Файл БД клиентов") + QDir::toNativeSeparators(path)
                      + QString::fromUtf8(" сформирован"));
}

void TFormClient::SpeedButton1Click()
{
    {
        TFormGrClient groups(m_db, m_texts, m_dialogs, this);
        groups.exec();
    }
    // Read again after the dialog is gone, so that the lookup offers the groups as they now stand.
    ClGroup->Close();
    ClGroup->Open();
}

void TFormClient::CloseButtonClick()
{
    close();
}

// Accepting, rejecting and closing the visible window all lead here in Qt, which makes it the one
// place for the last commit. QDialog::done stands outside the Guard.
void TFormClient::done(int result)
{
    Guard([this] { CommitDetails(); }); // a detail typed last is kept
    QDialog::done(result);
}

} // namespace catalogue
