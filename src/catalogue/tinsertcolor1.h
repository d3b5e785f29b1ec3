#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace catalogue {

struct UiTexts;

// The colour dialog of the textures window: a name; the code box is hidden.
class TInsertColor1 : public QDialog {
    Q_OBJECT
public:
    TInsertColor1(const UiTexts &texts, QWidget *parent);

    QLabel *Label1, *Label2; // name, code
    QLineEdit *EditName, *EditCod;
    QPushButton *OKBtn, *CancelBtn;
};

} // namespace catalogue
