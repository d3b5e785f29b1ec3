#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box of the "?" menu: a picture, the program's description, its name with version
// and date, its web and e-mail addresses. Sized to its texts in every language.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr; // description
    QLabel *Label2 = nullptr; // name, version and date
    QLabel *Label3 = nullptr; // web address
    QLabel *Label4 = nullptr; // e-mail address
    QPushButton *OKButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
