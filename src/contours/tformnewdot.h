#pragma once

#include "contours/contourmodel.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Where a new point goes: a running number (its name shown) and a contour, or a new contour.
class TFormNewDot : public QDialog {
    Q_OBJECT
public:
    // contourItems: "Contour1" ... then "New Contour" last
    TFormNewDot(const contours::ContourModel &model, const QStringList &contourItems,
                QWidget *parent);
    void UpDown1Click(); // the name of the number and the contour of the point it names
    contours::NewPointPlace Place() const;

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLineEdit *Edit2 = nullptr; // the name of the chosen number
    QSpinBox *UpDown1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

private:
    const contours::ContourModel &m_model;
};
