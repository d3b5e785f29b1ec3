#pragma once

#include "transfer/outlinepicker.h"

class QLineEdit;

// The picker of the polygon page: the outline, rescaled to a typed length of its first side
// and shifted, becomes the points of a polygon addition.
class TFormLoaPoly : public OutlinePicker {
    Q_OBJECT
public:
    TFormLoaPoly(session::OrderSession &session, QWidget *parent);

    double SideAB = 0; // |AB| of the outline shown; 0 for none or one of two points or fewer

    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLineEdit *Edit1 = nullptr; // the new length of AB
    QLineEdit *Edit2 = nullptr; // DX
    QLineEdit *Edit3 = nullptr; // DY

protected:
    void ShowOutline(const transfer::PickedOutline &outline) override;
    void ClearOutline() override;
};
