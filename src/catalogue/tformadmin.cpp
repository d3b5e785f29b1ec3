/*
 * Shows the users of one profile in a grid, lets them be added, edited and deleted, and posts the
 * changes to the server. Adding and editing go through UserEditForm, then RefuseUser, the database
 * write, UploadUsers, and ReopenList with Locate to return to the row. QueryUsers holds the
 * records and DBGrid1 a copy of their text; row n of the grid is record n, and each side follows
 * when the other moves. The signals reach the handlers through Guard. The constructor does not
 * open the list, so OpenList has to be called before the window shows users.
 */
#include "catalogue/tformadmin.h"

#include "catalogue/tusereditform.h"
#include "catalogue/users.h"
#include "platform/dataset.h"
#include "platform/dialogs.h"
#include "platform/httpclient.h"
#include "platform/tforminfo.h"
#include "session/keyfilter.h"
#include "session/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace catalogue {

namespace {

const char *const ConnectionError = "Ошибка соединения с сервером";

// Qt keeps children in the order they were created, so the list index equals the profile number.
// ChosenProfile depends on this.
QList<QRadioButton *> Items(const QGroupBox *group)
{
    return group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
}

} // namespace

TFormAdmin::TFormAdmin(QSqlDatabase db, platform::Dialogs &dialogs, const session::Settings &settings,
                       TFormInfo &info, QWidget *parent)
    : QDialog(parent), m_db(db), m_dialogs(dialogs), m_settings(settings), m_info(info),
      m_http(std::make_unique<platform::HttpClient>())
{
    setObjectName(QStringLiteral("FormAdmin"));
    setWindowTitle(QString::fromUtf8("Администрирование"));
    // Returns the object with its own type, so a widget can be created, named and assigned in one
    // expression.
    auto named = [](auto *object, const char *name) {
        object->setObjectName(QLatin1String(name));
        return object;
    };
    ToolBar1 = named(new QToolBar(this), "ToolBar1");
    auto button = [this, named](const char *name, QStyle::StandardPixmap icon, const char *hint) {
        auto *tool = named(new QToolButton(ToolBar1), name);
        tool->setIcon(style()->standardIcon(icon));
        tool->setToolTip(QString::fromUtf8(hint));
        ToolBar1->addWidget(tool);
        return tool;
    };
    ToolButton1 = button("ToolButton1", QStyle::SP_FileDialogNewFolder, "Добавить");
    ToolButton3 = button("ToolButton3", QStyle::SP_FileDialogDetailedView, "Редактировать");
    ToolButton5 = button("ToolButton5", QStyle::SP_TrashIcon, "Удалить");
    named(ToolBar1->addSeparator(), "ToolButton4");
    ToolButton2 = button("ToolButton2", QStyle::SP_DialogCloseButton, "Выход");
    ToolButton6 = button("ToolButton6", QStyle::SP_ArrowRight, "");
    // A tool bar shows an added widget through its action, so the action is hidden and not the
    // button. back() is the action of ToolButton6 only while that button is the last one added.
    ToolBar1->actions().back()->setVisible(false); // the manager assignment is hidden

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    TabSheet1 = named(new QWidget(PageControl1), "TabSheet1");
    PageControl1->addTab(TabSheet1, QString::fromUtf8("Пользователи"));
    PageControl1->tabBar()->hide(); // the one page's tab is hidden
    DBGrid1 = named(new QTableWidget(0, 4, TabSheet1), "DBGrid1");
    DBGrid1->setHorizontalHeaderLabels({QString::fromUtf8("Пользователь"),
                                        QString::fromUtf8("Логин"),
                                        QString::fromUtf8("Пароль"),
                                        QString::fromUtf8("Профиль")});
    for (const auto &[column, width] : {std::pair{0, 183}, {1, 141}, {2, 132}, {3, 134}})
        DBGrid1->setColumnWidth(column, width);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(DBGrid1);

    Panel1 = named(new QWidget(this), "Panel1");
    Panel1->setFixedHeight(54);
    RadioGroup1 = named(new QGroupBox(QString::fromUtf8("Профиль"), Panel1), "RadioGroup1");
    auto *profiles = new QHBoxLayout(RadioGroup1);
    profiles->setContentsMargins(4, 0, 4, 0);
    for (const char *text : {"Менеджеры", "Замерщики", "Дилеры"})
        profiles->addWidget(new QRadioButton(QString::fromUtf8(text), RadioGroup1));
    Items(RadioGroup1).front()->setChecked(true);
    Label1 = named(new QLabel(QString::fromUtf8("Поиск по имени"), Panel1), "Label1");
    Label2 = named(new QLabel(QString::fromUtf8("Критерий"), Panel1), "Label2");
    ComboBox = named(new QComboBox(Panel1), "ComboBox");
    ComboBox->addItems({QString(), QString::fromUtf8("Имя пользователя"),
                        QString::fromUtf8("Группа")});
    // Filling an empty combo box selects its first entry, so the selection is taken back to -1
    // here. EditSChange passes this index on to UserSearchStatement.
    ComboBox->setCurrentIndex(-1);
    EditS = named(new QLineEdit(Panel1), "EditS");
    for (QWidget *hidden : std::initializer_list<QWidget *>{Label1, Label2, ComboBox, EditS})
        hidden->setVisible(false);
    auto *bottom = new QHBoxLayout(Panel1);
    bottom->setContentsMargins(4, 0, 4, 2);
    bottom->addWidget(RadioGroup1);
    for (QWidget *hidden : std::initializer_list<QWidget *>{Label2, ComboBox, Label1, EditS})
        bottom->addWidget(hidden);
    bottom->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ToolBar1);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(Panel1);
    resize(827, 404);

    UserEditForm = new TUserEditForm(this);
    auto *apostrophes = new KeyFilter(QStringLiteral("'"), this); // EditSKeyPress
    apostrophes->Watch(EditS);

    QueryUsers = named(new platform::DataSet(db, this), "QueryUsers");
    // Profile 0 matches the radio button checked above; the two have to agree, as OpenList does
    // not look at the buttons.
    QueryUsers->SetSQL(UsersOfProfileStatement(0));
    // From record to grid: the row of the current record is selected. The blocker keeps
    // currentCellChanged from sending the same move back to the dataset, and HasUser leaves the
    // grid alone when there is no record.
    connect(QueryUsers, &platform::DataSet::DataChange, this, [this] {
        if (HasUser() && DBGrid1->currentRow() != QueryUsers->RecNo()) {
            const QSignalBlocker blocker(DBGrid1);
            DBGrid1->setCurrentCell(QueryUsers->RecNo(), 0);
        }
    });
    // From grid to record: the row is -1 when the grid has no current cell, and a row without a
    // record is ignored too. The last test ends the round trip when the dataset is already there.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < QueryUsers->RecordCount() && row != QueryUsers->RecNo())
            QueryUsers->MoveTo(row);
    });

    // Wraps a handler in a lambda without arguments. Qt drops the arguments a slot does not take,
    // so clicked, cellDoubleClicked and textChanged can all be connected to it.
    auto guarded = [this](void (TFormAdmin::*handler)()) {
        return [this, handler] { Guard([this, handler] { (this->*handler)(); }); };
    };
    connect(ToolButton1, &QToolButton::clicked, this, guarded(&TFormAdmin::ToolButton1Click));
    connect(ToolButton3, &QToolButton::clicked, this, guarded(&TFormAdmin::ToolButton3Click));
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this,
            guarded(&TFormAdmin::ToolButton3Click)); // DBGrid1DblClick
    connect(ToolButton5, &QToolButton::clicked, this, guarded(&TFormAdmin::ToolButton5Click));
    connect(ToolButton2, &QToolButton::clicked, this, guarded(&TFormAdmin::ToolButton2Click));
    connect(ToolButton6, &QToolButton::clicked, this, guarded(&TFormAdmin::ToolButton6Click));
    // clicked comes only from the user's choice. toggled would also fire for the button that loses
    // its check, and so open the list twice.
    for (QRadioButton *item : Items(RadioGroup1))
        connect(item, &QRadioButton::clicked, this, guarded(&TFormAdmin::RadioGroup1Click));
    connect(EditS, &QLineEdit::textChanged, this, guarded(&TFormAdmin::EditSChange));
}

// Defined here because the header only declares HttpClient, and unique_ptr needs the complete type
// to delete it.
TFormAdmin::~TFormAdmin() = default;

void TFormAdmin::Guard(const std::function<void()> &body)
{
    platform::Guarded(m_dialogs, body);
}

bool TFormAdmin::HasUser() const
{
    return QueryUsers->Active() && QueryUsers->RecordCount() > 0;
}

void TFormAdmin::FillGrid()
{
    // Changing the row count can change the current cell; with signals blocked, that does not move
    // the dataset while the grid is being rebuilt.
    const QSignalBlocker blocker(DBGrid1);
    DBGrid1->setRowCount(QueryUsers->RecordCount());
    for (int row = 0; row < QueryUsers->RecordCount(); ++row) {
        const QString texts[] = {QueryUsers->Value(row, QStringLiteral("name")).toString(),
                                 QueryUsers->Value(row, QStringLiteral("uslog")).toString(),
                                 QueryUsers->Value(row, QStringLiteral("uspass")).toString(),
                                 ProfileText(QueryUsers->Value(row, QStringLiteral("is_client")))};
        for (int column = 0; column < 4; ++column)
            DBGrid1->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
}

// The grid is filled between SetNotify(false) and SetNotify(true), because the DataChange handler
// needs grid rows that match the records. First comes last and makes the first record current, so
// a caller that wants another row calls Locate afterwards.
void TFormAdmin::ReopenList()
{
    QueryUsers->Close();
    QueryUsers->SetNotify(false);
    QueryUsers->Open();
    FillGrid();
    QueryUsers->SetNotify(true);
    QueryUsers->First();
}

void TFormAdmin::OpenList()
{
    ReopenList();
}

int TFormAdmin::ChosenProfile() const
{
    const QList<QRadioButton *> items = Items(RadioGroup1);
    if (items[0]->isChecked())
        return 0;
    // The buttons exclude each other, so if neither of the first two is checked it is the third:
    // profile 2, the dealers.
    return items[1]->isChecked() ? 1 : 2;
}

void TFormAdmin::RadioGroup1Click()
{
    // The statement set here also replaces one left by EditSChange, so a profile click ends a
    // search.
    QueryUsers->Close();
    QueryUsers->SetSQL(UsersOfProfileStatement(ChosenProfile()));
    ReopenList();
}

void TFormAdmin::EditSChange()
{
    const std::optional<UserSearch> search =
        UserSearchStatement(ComboBox->currentIndex(), EditS->text());
    if (!search)
        return; // no criterion chosen: the list stays
    QueryUsers->Close();
    QueryUsers->SetSQL(search->sql, search->params);
    ReopenList();
}

void TFormAdmin::ToolButton1Click()
{
    // The same form serves editing, so it still holds the text of the last user shown until it is
    // cleared.
    UserEditForm->EditName->clear();
    UserEditForm->EditPass->clear();
    UserEditForm->EditLog->clear();
    UserEditForm->SetProfile(0);
    if (UserEditForm->exec() != QDialog::Accepted)
        return;
    const UserInput input{UserEditForm->EditName->text(), UserEditForm->EditLog->text(),
                          UserEditForm->EditPass->text(), UserEditForm->Profile()};
    // There is no stored row yet, hence nullopt; an edit passes its id_index instead. A refusal
    // ends the handler with nothing stored, and the typed text is gone at the next add.
    if (const std::optional<QString> refused = RefuseUser(m_db, input, std::nullopt)) {
        m_dialogs.Message(*refused);
        return;
    }
    const qint64 idIndex = AddUser(m_db, input);
    // The user is already stored at this point, so a failed upload does not undo the addition.
    UploadUsers();
    ReopenList();
    QueryUsers->Locate(QStringLiteral("id_index"), idIndex);
}

void TFormAdmin::ToolButton3Click()
{
    if (!HasUser())
        return;
    // Taken before the list is reopened, since ReopenList moves to the first record; with this key
    // the edited user is found again.
    const qint64 idIndex = QueryUsers->Field(QStringLiteral("id_index")).toLongLong();
    UserEditForm->EditName->setText(QueryUsers->AsString(QStringLiteral("name")));
    UserEditForm->EditPass->setText(QueryUsers->AsString(QStringLiteral("uspass")));
    UserEditForm->EditLog->setText(QueryUsers->AsString(QStringLiteral("uslog")));
    UserEditForm->SetProfile(QueryUsers->AsInteger(QStringLiteral("is_client")));
    if (UserEditForm->exec() != QDialog::Accepted)
        return;
    const UserInput input{UserEditForm->EditName->text(), UserEditForm->EditLog->text(),
                          UserEditForm->EditPass->text(), UserEditForm->Profile()};
    if (const std::optional<QString> refused = RefuseUser(m_db, input, idIndex)) {
        m_dialogs.Message(*refused);
        return;
    }
    UpdateUser(m_db, idIndex, input);
    UploadUsers();
    ReopenList();
    QueryUsers->Locate(QStringLiteral("id_index"), idIndex);
}

void TFormAdmin::ToolButton5Click()
{
    if (!HasUser())
        return;
    if (!m_dialogs.AskYesNo(QString::fromUtf8("Удалить пользователя?"),
                            QString::fromUtf8("Запрос")))
        return;
    // the administrator (1), and a user the server has not numbered, stay
    if (QueryUsers->Field(QStringLiteral("id_man")).toLongLong() < 2) {
        // A null id_man reads as 0 and ends up here like 1; 2 is the lowest number that can be
        // deleted.
        m_dialogs.Message(QString::fromUtf8("Невозможно удалить администратора"));
        return;
    }
    DeleteUser(m_db, QueryUsers->Field(QStringLiteral("id_index")).toLongLong());
    UploadUsers();
    // No Locate follows as it does after an edit, so the first user becomes current.
    ReopenList();
}

void TFormAdmin::ToolButton2Click()
{
    close();
}

void TFormAdmin::ToolButton6Click()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The destructor puts the cursor back even when AssignManagers throws; otherwise the busy
    // cursor would stay for the whole program.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    AssignManagers(m_db);
}

// Works through all marked users, not just the one last changed, so rows left from an earlier
// upload are tried again. A row is confirmed only after its own reply, and a failure leaves it
// unconfirmed while the loop goes on.
void TFormAdmin::UploadUsers()
{
    const QString caption = QString::fromUtf8("Обновление данных сервера");
    // Ends the progress window and resets its title on each way out: the normal end, a cancel or
    // an exception.
    struct Done {
        TFormInfo &info;
        ~Done()
        {
            info.Finish();
            info.setWindowTitle(QString::fromUtf8("Построение"));
        }
    } done{m_info};
    m_info.Start(caption, QString(), true);
    // Set again at each call, so changed proxy settings count from the next upload. NoProxy asks
    // for a direct connection, where a default proxy object would follow the application's own
    // proxy.
    m_http->SetProxy(m_settings.UseProxy == 1
                         ? QNetworkProxy(QNetworkProxy::HttpProxy, m_settings.ProxyHost,
                                         static_cast<quint16>(m_settings.ProxyPort))
                         : QNetworkProxy(QNetworkProxy::NoProxy));
    // Without a usable address the loop still runs and each row fails by itself: three marked
    // users give three messages.
    const std::optional<QUrl> url = UploadUrl(m_settings.ServerUrl);
    const QList<QPair<QByteArray, QByteArray>> headers{
        {"Accept", "text/html, */*"}, {"Content-Type", "application/x-www-form-urlencoded"}};
    for (const UserRow &row : MarkedUsers(m_db)) {
        if (!m_info.isVisible())
            m_info.Start(caption, QString(), true); // closed for a message: shown again
        if (m_info.CancelRequested())
            return; // the rows left stay marked for the next upload
        platform::HttpClient::Reply reply;
        if (url)
            reply = m_http->Post(*url, UploadBody(row), headers, UploadTimeoutMs,
                                 [this] { return m_info.CancelRequested(); });
        else
            reply.error = QStringLiteral("no server address in \"%1\"").arg(m_settings.ServerUrl);
        // A cancel is not an error: no message appears, and this row and those after it are not
        // confirmed.
        if (reply.cancelled)
            return;
        const UploadReply answer = reply.body ? ReadUploadReply(*reply.body) : UploadReply{};
        if (!answer.confirmed) {
            // The log tells the two failures apart: a reply that came but did not confirm, and a
            // request that brought no body, for which the client's error text is written.
            qWarning("Uploading user %lld: %s", row.idIndex,
                     qUtf8Printable(reply.body ? QStringLiteral("unconfirmed reply")
                                               : reply.error));
            // The progress window is finished before the message opens; the visibility test at the
            // top of the loop starts it again for the next row.
            m_info.Finish();
            m_dialogs.Message(QString::fromUtf8(ConnectionError));
            continue;
        }
        // Gets the row as it was posted together with the server id from the reply, and is reached
        // only when the server confirmed this user.
        ConfirmUser(m_db, row, answer.serverId);
    }
}

} // namespace catalogue
