#pragma once

#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class TImage;

// The print page (TabPrint): the print tool bar over the nine print sheets.
class PrintPage : public QWidget {
public:
    explicit PrintPage(QWidget *parent);

    QTabWidget *PagePrints = nullptr;   // the sheets
    QTabWidget *PageControl4 = nullptr; // drawing sheet pages
    QWidget *PanelSheet = nullptr;      // page switch of the coordinates table
    QLabel *LabelSheet = nullptr;
    QPushButton *ButtonSheetPrev = nullptr;
    std::vector<TImage *> Pictures;     // the sheets' pictures, in sheet order
};
