#pragma once

#include "catalogue/cataloguetexts.h"
#include "orders/orderoperations.h"

#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;
class QToolBar;
class QToolButton;
namespace platform {
class DataLink;
class DataSet;
class DBLookupComboBox;
class Dialogs;
} // namespace platform

namespace catalogue {

// The clients window: the live clients with a search by short name or company, the current
// client's details, and adding, saving and deleting clients. Every change is written at once;
// a typed detail is saved, marked as changed, when it is left.
class TFormClient : public QDialog {
    Q_OBJECT
public:
    TFormClient(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                QWidget *parent);

    void SourceClientDataChange(); // the details follow the list's current client
    void EditSearchChange();
    void DBGrid1TitleClick(int column);
    void InsertClientButtonClick(); // add a client
    void EditClientButtonClick();   // save the current client (also BitBtn1)
    void DeleteClientButtonClick();
    void ToolButton3Click();        // the client card file
    void SpeedButton1Click();       // the client groups
    void CloseButtonClick();

    QString ClientExportDir; // folder of the client card files
    // The orders' new-client dialog, asked over this window with the live client groups.
    std::function<std::optional<orders::TypedClient>(
        QWidget *parent, const std::vector<std::pair<int, QString>> &groups)>
        AskNewClient;

    QToolBar *ToolBar1;
    QToolButton *InsertClientButton, *DeleteClientButton, *EditClientButton, *ToolButton4,
        *ToolButton3, *CloseButton;
    QSplitter *Splitter1;
    QTableWidget *DBGrid1; // Nik, Company of Clients
    QLabel *Label1, *Label2;
    QComboBox *ComboBoxSearch; // the search criterion
    QLineEdit *EditSearch;
    QLabel *Label4; // the detail panel's heading
    QLabel *Label3, *Label8, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18,
        *Label19, *Label20, *Label21, *Label22, *Label23, *Label25, *Label5;
    QLineEdit *DBEdit1;  // Cod, read-only
    QLineEdit *DBEdit2;  // Nik
    QLineEdit *DBEdit3;  // Name
    QLineEdit *DBEdit5;  // Ulica
    QLineEdit *DBEdit6;  // Gorod
    QLineEdit *DBEdit7;  // Dom
    QLineEdit *DBEdit8;  // postInd
    QLineEdit *DBEdit9;  // Strana
    QLineEdit *DBEdit10; // Tel
    QLineEdit *DBEdit11; // TelMob
    QLineEdit *DBEdit12; // Faks
    QLineEdit *DBEdit13; // Email
    QLineEdit *DBEdit14; // Company
    QPlainTextEdit *DBMemo1; // Prim
    platform::DBLookupComboBox *DBLookupComboBox1; // id_clgroup from ClGroup
    QGroupBox *DBRadioGroup1;                      // Face: 0 private person, 1 company
    QPushButton *SpeedButton1, *BitBtn1;
    platform::DataSet *Clients;     // the list: live clients
    platform::DataSet *ClientTable; // the list's current client, edited by the details
    platform::DataSet *ClGroup;

protected:
    void done(int result) override; // FormClose

private:
    bool HasClient() const;
    void ShowList(const QString &sql, const QVariantList &params);
    void FillGrid();
    void CommitDetails();
    void ShowFace();
    void ChooseFace(int face);
    void Guard(const std::function<void()> &body);

    QSqlDatabase m_db;
    UiTexts m_texts;
    platform::Dialogs &m_dialogs;
    std::vector<platform::DataLink *> m_links;
};

} // namespace catalogue
