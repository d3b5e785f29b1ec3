#pragma once

#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class TFormInfo;
namespace session {
struct Settings;
}
namespace platform {
class DataSet;
class Dialogs;
class HttpClient;
} // namespace platform

namespace catalogue {

class TUserEditForm;

// The users window: the live users of one profile, added, edited and deleted; every stored change
// is posted to the order server at once. Created once and reused: the chosen profile stays.
// Russian in every language.
class TFormAdmin : public QDialog {
    Q_OBJECT
public:
    // settings and info live as long as the program: the server's address and proxy are read at
    // each upload, and info is the progress window shown during it
    TFormAdmin(QSqlDatabase db, platform::Dialogs &dialogs, const session::Settings &settings,
               TFormInfo &info, QWidget *parent);
    ~TFormAdmin() override;

    void ToolButton1Click(); // add a user
    void ToolButton3Click(); // edit the current user (also a double-click)
    void ToolButton5Click(); // delete the current user
    void ToolButton2Click(); // close
    void RadioGroup1Click(); // the profile shown
    void EditSChange();      // the hidden search
    void ToolButton6Click(); // the hidden manager assignment
    // Posts every user marked as changed to the order server and stores what it confirms.
    void UploadUsers();
    // Opens the list with the text it holds, for a showing of the window.
    void OpenList();

    int UploadTimeoutMs = 20000; // a server that does not answer holds the window no longer

    QToolBar *ToolBar1;
    QToolButton *ToolButton1, *ToolButton3, *ToolButton5, *ToolButton2, *ToolButton6;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QTableWidget *DBGrid1; // name, uslog, uspass, profile of QueryUsers
    QWidget *Panel1;
    QGroupBox *RadioGroup1; // managers, measurers, dealers
    QLabel *Label1, *Label2;
    QComboBox *ComboBox; // the search criterion: none, the user's name, the group
    QLineEdit *EditS;
    platform::DataSet *QueryUsers;
    TUserEditForm *UserEditForm;

private:
    bool HasUser() const;
    void ReopenList();
    void FillGrid();
    int ChosenProfile() const;
    void Guard(const std::function<void()> &body);

    QSqlDatabase m_db;
    platform::Dialogs &m_dialogs;
    const session::Settings &m_settings;
    TFormInfo &m_info;
    std::unique_ptr<platform::HttpClient> m_http; // keeps the server's cookies for the run
};

} // namespace catalogue
