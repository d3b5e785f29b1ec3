#pragma once

#include "platform/dialogs.h"

#include <QDialog>
#include <QSqlDatabase>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
namespace platform {
class DataSet;
}

// The new-order dialog: a typed short name, or a client chosen in the grid of clients. Made
// once at start and reused, so its controls keep what the last use left.
class TInsertZakazDlg : public QDialog {
    Q_OBJECT
public:
    TInsertZakazDlg(QSqlDatabase db, platform::Dialogs &dialogs, QWidget *parent);

    // The live client groups by name: (id_clgroup, name).
    std::vector<std::pair<int, QString>> ReadGroups();
    // Fills ComboGrClient and ClientGroupIds; item 0 is chosen.
    void SetGroups(const std::vector<std::pair<int, QString>> &groups);
    // The clients of the grid: a new statement, read at once.
    void ShowClients(const QString &sql, const QVariantList &params = {});
    // The local key of the client of the grid's current row; none when the grid is empty.
    std::optional<int> ChosenClient() const;

    void CheckBoxClick();
    void SpeedButton1Click();
    void EditSearchChange();
    void ComboGrClientChange();
    // OK closes the dialog only when it names a client: a refusal keeps what was typed.
    void OKBtnClick();

    QCheckBox *CheckBox;
    QLabel *Label1, *Label2, *Label3;
    QLineEdit *EditNik, *EditSearch;
    QTableWidget *DBGrid1; // columns Nik and Company of Query
    QToolButton *SpeedButton1;
    QComboBox *ComboGrClient;
    QPushButton *OKBtn, *CancelBtn;
    platform::DataSet *Query;
    platform::DataSet *ClGroup;
    std::vector<int> ClientGroupIds; // entry i: the group of item i of ComboGrClient
    QString NikMissingText;          // the refusal of an OK that names no client

private:
    platform::Dialogs &m_dialogs;
    void SearchClients(const QString &typed);
    std::optional<int> ChosenGroup() const;
    void FillGrid();
    void EnableGrid(bool on);
};

