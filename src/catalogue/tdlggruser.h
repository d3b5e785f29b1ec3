#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace catalogue {

// The choice of user groups: a check list with a switch that checks or clears every group.
// Nothing fills the list in this edition. Russian in every language.
class TDlgGrUser : public QDialog {
    Q_OBJECT
public:
    explicit TDlgGrUser(QWidget *parent);

    void CheckBoxClick(); // every group takes the state of "all groups"

    QCheckBox *CheckBox;
    QListWidget *CheckList;
    QPushButton *OKBtn, *CancelBtn;
};

} // namespace catalogue
