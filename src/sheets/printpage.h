#pragma once

#include <QWidget>

#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TImage;

// The print page (TabPrint): the print tool bar over the nine print sheets.
class PrintPage : public QWidget {
public:
    explicit PrintPage(QWidget *parent);

    QAction *ToolPrint = nullptr;     // print the active sheet
    QAction *ToolButton58 = nullptr;  // print parameters
    QAction *ToolButton60 = nullptr;  // save the sheet shown, or the drawing, to a file
    QAction *ToolButton30 = nullptr;  // hidden: the whole page in the box
    QAction *ToolButton31 = nullptr;  // hidden: 100 %
    QAction *ToolButton32 = nullptr;  // hidden: 75 %
    QComboBox *ComboBox3 = nullptr;   // zoom
    QCheckBox *CheckPolKoord = nullptr; // the panels sheet with its point tables
    QCheckBox *CheckKoord1 = nullptr;   // the cutting sheet with its coordinates table
    QTabWidget *PagePrints = nullptr;   // the sheets
    QTabWidget *PageControl4 = nullptr; // drawing sheet pages
    QCheckBox *CheckBoxDiag = nullptr;  // shows the corner panel
    QCheckBox *CheckKoord = nullptr;    // coordinates on the drawing sheet
    QWidget *PanelDiag = nullptr;       // the corner panel
    QPushButton *ButtonCancel = nullptr; // "Сброс": no corner picked
    QListWidget *CheckListDiag = nullptr; // one check box per corner
    QPushButton *ButtonSheetNext = nullptr;
    QWidget *PanelSheet = nullptr;      // page switch of the coordinates table
    QLabel *LabelSheet = nullptr;
    QPushButton *ButtonSheetPrev = nullptr;
    QCheckBox *CheckRazm = nullptr;      // the coordinates sheet with its dimension list
    // the page switches of the coordinates sheet, the warranty card and the mounting sheet,
    // shown when the sheet takes more than one page
    QWidget *PanelKoord2 = nullptr;
    QLabel *LabelKoord2 = nullptr;
    QPushButton *ButtonPrevKoord = nullptr;
    QPushButton *ButtonNextKoord = nullptr;
    QWidget *PanelGar = nullptr;
    QLabel *LabelGar = nullptr;
    QPushButton *ButtonPrevGar = nullptr;
    QPushButton *ButtonNextGar = nullptr;
    QWidget *PanelMont = nullptr;
    QLabel *LabelMont = nullptr;
    QPushButton *ButtonPrevMont = nullptr;
    QPushButton *ButtonNextMont = nullptr;
    std::vector<TImage *> Pictures;        // the sheets' pictures, in sheet order
    std::vector<QScrollArea *> ScrollBoxes; // their scroll boxes
    std::vector<QWidget *> PictureHolders;  // what each box scrolls: the picture placed on it
};
