#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace catalogue {

// The login of a user: login and password. Nothing shows it in this edition. Russian in every
// language.
class TDlgUser : public QDialog {
    Q_OBJECT
public:
    explicit TDlgUser(QWidget *parent);

    QLineEdit *LogUser, *EditPass;
    QPushButton *OKBtn, *CancelBtn;
};

} // namespace catalogue
