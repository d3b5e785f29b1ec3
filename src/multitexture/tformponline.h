#pragma once

#include "multitexture/multiplan.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Точка на прямой": picks a line through two of the opener's points by its corner names and a
// distance from the line's first point.
class TFormPOnLine : public QDialog {
    Q_OBJECT
public:
    explicit TFormPOnLine(QWidget *parent);

    // The lines over the opener's points, line 0 chosen, distance 0.
    void SetPoints(int pointCount);
    // The chosen line; none when there is no line.
    std::optional<multitexture::PointPair> Line() const;

    void UpDown1Click();   // the arrows moved: the name follows
    void Edit2KeyPress();  // Enter: the line of the typed name, either way round

    QLabel *Label1 = nullptr;
    QLineEdit *Edit2 = nullptr;  // the chosen line's name
    QSpinBox *UpDown1 = nullptr; // the chosen line's number
    QLineEdit *Edit1 = nullptr;  // the number as text; hidden
    QLabel *Label2 = nullptr;
    QLineEdit *Edit3 = nullptr;  // distance from the first point, cm
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString LineName(int position) const;

    std::vector<multitexture::PointPair> m_lines;
};
