#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace catalogue {

struct UiTexts;

// The name dialog of the client groups: a group's name, set by the caller before each use.
class TInsertColor : public QDialog {
    Q_OBJECT
public:
    TInsertColor(const UiTexts &texts, QWidget *parent);

    QLabel *Label1;
    QLineEdit *EditName;
    QPushButton *OKBtn, *CancelBtn;
};

} // namespace catalogue
