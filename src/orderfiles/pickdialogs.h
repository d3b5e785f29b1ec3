#pragma once

// The import's two pick dialogs: a texture, or a colour, of the local catalogue chosen in place
// of one the imported order names. The caller writes the prompt into Label and fills ComboBox.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

class PickDialog : public QDialog {
    Q_OBJECT
public:
    // The prompt and the items, none chosen yet.
    void Fill(const QString &prompt, const QStringList &items);

    QLabel *Label1;
    QLabel *Label; // the prompt: the name the order carries
    QLabel *Label3;
    QComboBox *ComboBox;
    QPushButton *Button1; // "OK"; the close box is the only way to decline

protected:
    PickDialog(QWidget *parent, const char *name, const QString &caption, const QString &named,
               int height);
};

// "Загрузка фактуры"
class TFormZagrFakt : public PickDialog {
    Q_OBJECT
public:
    explicit TFormZagrFakt(QWidget *parent = nullptr);
};

// "Загрузка цвета"
class TFormZagrColor : public PickDialog {
    Q_OBJECT
public:
    explicit TFormZagrColor(QWidget *parent = nullptr);
};
