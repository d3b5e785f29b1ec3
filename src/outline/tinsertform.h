#pragma once

#include "outline/roundoutline.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The radii dialog of the ellipse tool: two radii in cm beside a picture of what they measure.
// It writes nothing itself.
class TInsertForm : public QDialog {
    Q_OBJECT
public:
    explicit TInsertForm(QWidget *parent = nullptr);

    void SetValues(const outline::TypedRadii &radii);
    outline::TypedRadii Values() const;

    QLabel *Label1, *Label2;
    QLineEdit *EditR1, *EditR2;
    QLabel *Image1; // the picture
    QPushButton *OKBtn, *CancelBtn;

protected:
    void showEvent(QShowEvent *event) override; // centred on the screen, not on the window
};
