#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace catalogue {

// A user group: its name and its profile. Nothing shows it in this edition. Russian in every
// language.
class TEditGroupForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditGroupForm(QWidget *parent);

    QLineEdit *EditName;
    QGroupBox *RadioGroup; // administrator, chief manager, manager, client
    QPushButton *Button1, *Button2;
};

} // namespace catalogue
