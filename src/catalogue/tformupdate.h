#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace catalogue {

struct UiTexts;

// A second progress window of an update. Nothing shows it in this edition; its texts follow the
// language.
class TFormUpdate : public QDialog {
    Q_OBJECT
public:
    TFormUpdate(const UiTexts &texts, QWidget *parent);

    void Button1Click(); // closes the window

    QLabel *Label;
    QProgressBar *ProgressBar1;
    QPushButton *Button1;
};

} // namespace catalogue
