#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace catalogue {

struct UiTexts;

// The progress window of a server data update. Nothing shows it in this edition; its texts
// follow the language.
class TFormUpLoad : public QDialog {
    Q_OBJECT
public:
    TFormUpLoad(const UiTexts &texts, QWidget *parent);

    void Button1Click(); // does nothing: there is no update to stop

    QLabel *Label;
    QProgressBar *ProgressBar;
    QPushButton *Button1;
};

} // namespace catalogue
