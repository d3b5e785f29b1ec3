#pragma once

#include <QDialog>

// The about box of the "?" menu.
class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget *parent);
};
