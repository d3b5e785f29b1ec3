#pragma once

#include "mounting/mountingpanel.h"
#include "outline/rulercontrols.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolBar;
class TImage;

// The additions page (TabForms): the tool bar, the mounting panel and the additions picture.
class AdditionsPage : public QWidget {
public:
    explicit AdditionsPage(QWidget *parent);

    QToolBar *ToolBar6 = nullptr;
    QAction *ToolUndo1 = nullptr;
    QAction *ToolRedo1 = nullptr;
    QAction *ToolButton37 = nullptr; // grid
    QAction *ToolButton15 = nullptr; // fewer decimals
    QAction *ToolButton16 = nullptr; // more decimals
    QWidget *Panel22 = nullptr;      // grid step panel
    QLineEdit *EditStep1 = nullptr;
    QComboBox *ComboBox1 = nullptr;  // zoom
    mounting::MountingPanel Mounting; // the element tools, ListBoxMont and PageControl2
    outline::RulerControls Ruler;    // ToolLine, ToolAng, PanelLine, Button4, MemoLine
    QScrollArea *ScrollBoxForms = nullptr;
    TImage *ImageForms = nullptr;
    QLabel *LabelWaitForms = nullptr; // how many names wait for a larger zoom
};
