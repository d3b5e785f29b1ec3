#pragma once

#include "platform/dialogs.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QImage>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
namespace platform {
class DataSet;
}

// The archive window: archived orders chosen by period or one by one, previewed, and copied
// back into the working table. Made on demand by the main window.
class TFormZakArch : public QDialog {
    Q_OBJECT
public:
    // periodMessage: the message of a period whose start lies after its end
    TFormZakArch(QSqlDatabase db, platform::Dialogs &dialogs, QString periodMessage,
                 QWidget *parent);

    void CheckBox1Click();
    void Button1Click();
    void SpeedButton1Click();
    void ComboBoxSearchChange();
    void EditNzakChange();
    void DataSource1DataChange();

    // The title of an archived order as the grid shows it.
    static QString VersZak(const QString &nik, const QString &numzak, const QString &dvers);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QTableWidget *DBGrid1; // VersZak, Company, ZakDate; several rows may be chosen
    QCheckBox *CheckBox1;
    QDateEdit *DateBeg, *DateEnd;
    QLabel *Image; // the outline preview
    QLineEdit *EditSearch, *EditNzak;
    QToolButton *SpeedButton1;
    QComboBox *ComboBoxSearch;
    QPushButton *Button1, *Button2;
    platform::DataSet *Zakaz;
    QString ListCondition;
    QImage Preview; // what Image shows

protected:
    void done(int result) override;

private:
    QSqlDatabase m_db;
    platform::Dialogs &m_dialogs;
    QString m_periodMessage;
    void Reopen();
    void FillGrid();
};

