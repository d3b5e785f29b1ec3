/*
 * Edits a list of client groups through a small name dialog, with the grid as a row-by-row copy of
 * the Color dataset. Clicks move the dataset and the dataset's DataChange moves the grid, with a
 * row comparison to stop the echo. Each change is written first, then the whole list is read
 * again, and after an add or a rename the group concerned is made current by its id. The handlers
 * run under Guard when the buttons call them.
 */
#include "catalogue/tformgrclient.h"

#include "catalogue/clients.h"
#include "catalogue/tinsertcolor.h"
#include "platform/dataset.h"
#include "platform/dialogs.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace catalogue {

// Only the language number is kept from the texts, for the questions asked later; the captions are
// applied once, here.
TFormGrClient::TFormGrClient(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                             QWidget *parent)
    : QDialog(parent), m_db(db), m_dialogs(dialogs), m_lang(texts.lang)
{
    setObjectName(QStringLiteral("FormGrClient"));
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto button = [this](const char *name, QStyle::StandardPixmap icon) {
        auto *tool = new QToolButton(ToolBar1);
        tool->setObjectName(QLatin1String(name));
        tool->setIcon(style()->standardIcon(icon));
        ToolBar1->addWidget(tool);
        return tool;
    };
    InsertClientButton = button("InsertClientButton", QStyle::SP_FileDialogNewFolder);
    DeleteClientButton = button("DeleteClientButton", QStyle::SP_TrashIcon);
    EditClientButton = button("EditClientButton", QStyle::SP_FileDialogDetailedView);
    ToolBar1->addSeparator();
    CloseButton = button("CloseButton", QStyle::SP_DialogCloseButton);

    DBGrid1 = new QTableWidget(0, 1, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnWidth(0, 335);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addWidget(DBGrid1, 1);
    resize(374, 366);

    ApplyCatalogueTexts(this, texts); // before the dialog, whose controls share names
    InsertColor = new TInsertColor(texts, this);

    auto guarded = [this](void (TFormGrClient::*handler)()) {
        return [this, handler] { Guard([this, handler] { (this->*handler)(); }); };
    };
    connect(InsertClientButton, &QToolButton::clicked, this,
            guarded(&TFormGrClient::InsertClientButtonClick));
    connect(EditClientButton, &QToolButton::clicked, this,
            guarded(&TFormGrClient::EditClientButtonClick));
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this,
            guarded(&TFormGrClient::EditClientButtonClick)); // DBGrid1DblClick
    connect(DeleteClientButton, &QToolButton::clicked, this,
            guarded(&TFormGrClient::DeleteClientButtonClick));
    connect(CloseButton, &QToolButton::clicked, this, guarded(&TFormGrClient::CloseButtonClick));

    Color = new platform::DataSet(db, this);
    Color->setObjectName(QStringLiteral("Color"));
    // Rows with any other status stay out of the grid. The order by name decides the row numbers,
    // so a rename can move a group.
    Color->SetSQL(QStringLiteral("select * from clgroup where status=0 order by name"));
    // The group test comes first because an empty dataset has no row to select. Blocking the
    // grid's signals keeps this move from coming back as a click.
    connect(Color, &platform::DataSet::DataChange, this, [this] {
        if (HasGroup() && DBGrid1->currentRow() != Color->RecNo()) {
            const QSignalBlocker blocker(DBGrid1);
            DBGrid1->setCurrentCell(Color->RecNo(), 0);
        }
    });
    // Row -1 means no current cell. A row equal to RecNo is skipped, which also ends the exchange
    // between grid and dataset.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < Color->RecordCount() && row != Color->RecNo())
            Color->MoveTo(row);
    });
    ReopenGroups();
}

void TFormGrClient::Guard(const std::function<void()> &body)
{
    platform::Guarded(m_dialogs, body);
}

bool TFormGrClient::HasGroup() const
{
    return Color->Active() && Color->RecordCount() > 0;
}

// Reads the groups again and leaves the first one current. Grid row n has to be record n, since
// both connections in the constructor use the row as a record number.
void TFormGrClient::ReopenGroups()
{
    Color->Close();
    Color->SetNotify(false);
    Color->Open();
    {
        // The inner block limits the silence to the filling; the grid signals again before the
        // dataset does.
        const QSignalBlocker blocker(DBGrid1);
        DBGrid1->setRowCount(Color->RecordCount());
        int row = 0;
        for (Color->First(); !Color->Eof(); Color->Next(), ++row)
            DBGrid1->setItem(row, 0, new QTableWidgetItem(Color->AsString(QStringLiteral("name"))));
    }
    Color->SetNotify(true);
    Color->First();
}

void TFormGrClient::InsertClientButtonClick()
{
    InsertColor->EditName->clear();
    if (InsertColor->exec() != QDialog::Accepted)
        return;
    const QString typed = InsertColor->EditName->text();
    const QString name = GroupName(typed);
    // The question comes only if a live group already has this name, and a yes adds a second one
    // with the same name. The lookup and the write use the result of GroupName, while the question
    // shows the text as typed.
    if (LiveGroupNamed(m_db, name)
        && !m_dialogs.AskYesNo(CatalogueText(QStringLiteral("GroupQuestions.Exists"), m_lang)
                                   .arg(typed),
                               CatalogueText(QStringLiteral("GroupQuestions.Information"), m_lang)))
        return;
    const qint64 id = AddClientGroup(m_db, name);
    ReopenGroups();
    // Sought by the new id, because the name may belong to two groups.
    Color->Locate(QStringLiteral("id_clgroup"), id);
}

void TFormGrClient::EditClientButtonClick()
{
    if (!HasGroup())
        return;
    // Taken before the reload moves the dataset; the rename and the Locate after it both use it.
    const qint64 id = Color->Field(QStringLiteral("id_clgroup")).toLongLong();
    InsertColor->EditName->setText(Color->AsString(QStringLiteral("name")));
    if (InsertColor->exec() != QDialog::Accepted)
        return;
    RenameClientGroup(m_db, id, GroupName(InsertColor->EditName->text()));
    ReopenGroups();
    // Renaming can change the row: with A, B and C on rows 0 to 2, A renamed to D comes back on
    // row 2. The id still finds it.
    Color->Locate(QStringLiteral("id_clgroup"), id);
}

void TFormGrClient::DeleteClientButtonClick()
{
    if (!HasGroup())
        return;
    if (!m_dialogs.AskYesNo(CatalogueText(QStringLiteral("GroupQuestions.Delete"), m_lang),
                            CatalogueText(QStringLiteral("GroupQuestions.Request"), m_lang)))
        return;
    // The id is read from the current record, so this has to come before the reload, after which
    // the first remaining group is current.
    DeleteClientGroup(m_db, Color->Field(QStringLiteral("id_clgroup")).toLongLong());
    ReopenGroups();
}

void TFormGrClient::CloseButtonClick()
{
    close();
}

} // namespace catalogue
