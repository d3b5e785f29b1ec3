#pragma once

#include <QWidget>

class QPushButton;
class QToolBar;

// The multi-texture page (TabMulti): its tool bar, the zoom and grid step, and the parts' totals.
class MultiPage : public QWidget {
public:
    explicit MultiPage(QWidget *parent);

    QToolBar *ToolBar2 = nullptr;
    QPushButton *BitBtn3 = nullptr; // "Дизайн": the editor of the split
};
