#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolBar;
class TImage;

// The seams and calculations page (TabSquare): its bar, the automatic seams and multi-texture
// cuts sheets, the curves and ruler panels, the cutting picture and the cuts list.
class SeamsPage : public QWidget {
public:
    explicit SeamsPage(QWidget *parent);

    QLabel *LabelShov = nullptr;
    QToolBar *ToolBar8 = nullptr;
    QAction *ToolUndo2 = nullptr;
    QAction *ToolRedo2 = nullptr;
    QAction *ToolButton40 = nullptr; // grid
    QAction *ToolCurv = nullptr;     // curved sides
    QWidget *Panel23 = nullptr;      // grid step panel
    QLineEdit *EditStep2 = nullptr;
    QWidget *Panel12 = nullptr;      // scale panel
    QComboBox *ComboBox2 = nullptr;  // zoom
    QTabWidget *PageControl3 = nullptr;
    QWidget *TabSheet10 = nullptr;   // automatic seams
    QTabWidget *PageControlLR = nullptr; // side of the seam offset
    QLineEdit *EditShov = nullptr;   // the seam line's pair of corners
    QSpinBox *UpDownShov = nullptr;  // the seam line
    QLineEdit *Editotst = nullptr;   // seam offset
    QRadioButton *RadioPerp = nullptr;
    QRadioButton *RadioPar = nullptr;
    QComboBox *RadioShovP = nullptr; // seam reference
    QPushButton *ButtonShovApply = nullptr; // "Принять"
    QLineEdit *EditKusad = nullptr;  // transverse shrink
    QLineEdit *EditKusadY = nullptr; // longitudinal shrink
    QLineEdit *EditShovShift = nullptr;
    QLineEdit *EditKusad1 = nullptr; // shrink on the multi-texture sheet
    QLabel *EditFakt = nullptr;      // the texture's name
    QLabel *EditSFakt = nullptr;     // its roll width
    // paid area, offcut, film, business waste, total, paid offcut
    QLabel *Label37 = nullptr, *Label26 = nullptr, *Label30 = nullptr, *Label32 = nullptr;
    QLabel *Label35 = nullptr, *Label36 = nullptr;
    QLabel *Label166 = nullptr;      // film area of the multi-texture sheet
    QLabel *LabelUsad = nullptr;     // computed shrink of the manual cuts
    QPushButton *ButtonInsertShov = nullptr;
    QWidget *PanelAng = nullptr;     // curved sides
    QScrollArea *ScrollBoxWork = nullptr;
    TImage *ImageWork = nullptr;
    QTableWidget *ListShov = nullptr; // the cuts list
};
