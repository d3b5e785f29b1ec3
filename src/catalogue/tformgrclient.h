#pragma once

#include "catalogue/cataloguetexts.h"

#include <QDialog>
#include <QSqlDatabase>

#include <functional>

class QTableWidget;
class QToolBar;
class QToolButton;
namespace platform {
class DataSet;
class Dialogs;
} // namespace platform

namespace catalogue {

class TInsertColor;

// The client groups: the live groups by name, added, renamed and deleted at once. Its texts are
// Russian in every language; only the name dialog's follow the language.
class TFormGrClient : public QDialog {
    Q_OBJECT
public:
    TFormGrClient(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                  QWidget *parent);

    void InsertClientButtonClick(); // add a group
    void EditClientButtonClick();   // rename the current group (also a double-click)
    void DeleteClientButtonClick();
    void CloseButtonClick();

    QToolBar *ToolBar1;
    QToolButton *InsertClientButton, *DeleteClientButton, *EditClientButton, *CloseButton;
    QTableWidget *DBGrid1; // name of Color
    platform::DataSet *Color;
    TInsertColor *InsertColor;

private:
    bool HasGroup() const;
    void ReopenGroups();
    void Guard(const std::function<void()> &body);

    QSqlDatabase m_db;
    platform::Dialogs &m_dialogs;
    int m_lang = 0; // of the questions
};

} // namespace catalogue
