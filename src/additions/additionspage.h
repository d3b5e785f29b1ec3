#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolBar;
class TImage;

// The additions page (TabForms): the mounting tool bar, the element panels and the additions
// picture.
class AdditionsPage : public QWidget {
public:
    explicit AdditionsPage(QWidget *parent);

    QToolBar *ToolBar6 = nullptr;
    QAction *ToolUndo1 = nullptr;
    QAction *ToolRedo1 = nullptr;
    QAction *ToolButton37 = nullptr; // grid
    QAction *ToolButton15 = nullptr; // fewer decimals
    QAction *ToolButton16 = nullptr; // more decimals
    QAction *ToolLine = nullptr;     // ruler
    QAction *ToolAng = nullptr;      // protractor
    QWidget *Panel22 = nullptr;      // grid step panel
    QLineEdit *EditStep1 = nullptr;
    QComboBox *ComboBox1 = nullptr;  // zoom
    QWidget *PanelLine = nullptr;    // the ruler's read-outs
    QPushButton *Button4 = nullptr;  // "Сброс" of the ruler
    QPlainTextEdit *MemoLine = nullptr;
    QScrollArea *ScrollBoxForms = nullptr;
    TImage *ImageForms = nullptr;
};
