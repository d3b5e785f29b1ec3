#pragma once

// The small controls of the additions dialog.

#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

class QGroupBox;
class QLabel;

// A corner selector's up-down: its position is a point index, it wraps from its maximum to 0
// and back, and only its arrows move it (no keys, no wheel).
class CornerUpDown : public QSpinBox {
public:
    explicit CornerUpDown(QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

// A dimension line: its label reads the name, a run of spaces and the unit ("Отступ l1   см"),
// and its edit box sits over the run of spaces, whatever the language's label puts there.
class FieldRow : public QWidget {
public:
    FieldRow(QWidget *parent, const char *labelName, const char *editName);
    QLabel *Label() const { return m_label; }
    QLineEdit *Edit() const { return m_edit; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void PlaceEdit();
    QRect EditRect() const;

    QLabel *m_label;
    QLineEdit *m_edit;
};

// A radio group whose items are its radio buttons in order, laid out in columns.
QGroupBox *RadioColumns(QWidget *parent, const char *name, int count, int columns);
int CheckedItem(const QGroupBox *group); // -1 when none is checked
void CheckItem(QGroupBox *group, int item);
