#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableWidget;
class QToolBar;
class TImage;

// The multi-texture page (TabMulti): its tool bar, the zoom and grid step, the parts table with
// the totals, and the picture of the split.
class MultiPage : public QWidget {
public:
    explicit MultiPage(QWidget *parent);

    QToolBar *ToolBar2 = nullptr;
    QPushButton *BitBtn3 = nullptr;  // "Дизайн": the editor of the split
    QAction *ToolButton20 = nullptr; // grid
    QComboBox *ComboBox4 = nullptr;  // zoom
    QLabel *Label82 = nullptr, *Label83 = nullptr;
    QLineEdit *EditStep3 = nullptr;  // grid step, cm
    QTableWidget *StringMulti = nullptr; // the parts; row 0 the heading
    QLabel *LabelOutlineChanged = nullptr; // the parts drawn on another outline; hidden if none
    QWidget *Panel36 = nullptr;
    QLabel *Label81 = nullptr, *LabelSOplAll = nullptr, *Label77 = nullptr,
           *LabelSplenAll = nullptr;
    QSplitter *Splitter8 = nullptr;
    QScrollArea *ScrollBoxMulti = nullptr;
    TImage *ImageMulti = nullptr;
    QLabel *LabelWait = nullptr;     // how many labels wait for a larger zoom
};
