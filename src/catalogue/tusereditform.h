#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace catalogue {

// The user dialog of the users window: name, login, password and profile. Russian in every
// language.
class TUserEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TUserEditForm(QWidget *parent);

    int Profile() const; // the chosen item: 0 manager, 1 measurer, 2 dealer
    void SetProfile(int profile);

    QLineEdit *EditName, *EditLog, *EditPass;
    QGroupBox *RadioGroup1;
    QPushButton *Button1, *Button2;
};

} // namespace catalogue
