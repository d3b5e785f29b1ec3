#pragma once

#include "app/paramvalues.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace platform {
class Dialogs;
}

// The settings dialog: folders, copies, zoom, grid and dimensions, decimals, corner count of
// new orders, the orders period, the exit question, the build error, curve detection and the
// interface language. The page control and the controls the design hides stay hidden. It writes
// nothing itself: its owner reads Values() when it closes.
class TFparamDlg : public QDialog {
    Q_OBJECT
public:
    TFparamDlg(platform::Dialogs &dialogs, QWidget *parent = nullptr);

    void SetValues(const app::ParamValues &values);
    app::ParamValues Values() const;
    // The message of a box whose text is refused: %1 its caption, %2 what it holds.
    // "%1": the box's caption, "%2" what it holds; the whole-number boxes add "%3" to "%4"
    void SetRefusedText(const QString &text, const QString &whole)
    {
        m_refusedText = text;
        m_refusedWholeText = whole;
    }
    // Closing, in any way, is refused while a box the user sees holds a value the settings
    // would not take: the box is named and keeps what was typed.
    void done(int result) override;

    void Button6Click(); // the orders folder, through the folder browser
    void Button1Click(); // the client files folder (hidden)
    void Button2Click(); // the settlement files folder (hidden)
    void Button4Click(); // the database folder (hidden): only a folder holding the database
    void EditAngKeyUp();  // the corner count stays within 3 to 100
    void EditZoomKeyUp(); // the zoom stays within 1 to 400
    void CheckProxyClick();

    QLabel *Label33, *Label17, *Label18, *Label19, *Label7, *Label8, *Label5, *Label6, *Label14,
        *Label15, *Label28, *Label29, *Label30, *Label31, *Label32, *LabelLanguage;
    QLineEdit *EditFileSave5;
    QPushButton *Button6, *OKBtn;
    QSpinBox *EditList1, *EditList2;
    QLineEdit *EditZoom, *EditnDigit, *EditAng, *Editn_day, *EditPogrMax, *Edit_test_num,
        *Edit_test_side, *Edit_test_ang;
    QCheckBox *CheckBoxSetka, *CheckBoxRazm, *CheckDayR, *CheckBoxOut, *CheckDugSol;
    QComboBox *ComboLanguage; // the interface language, each named in its own language
    // hidden in the design
    QTabWidget *PageControl1;
    QWidget *TabSheet2, *TabSheet8, *TabSheet1, *TabSheet5, *TabSheet4, *TabSheet6, *TabSheet7;
    QCheckBox *CheckAutoArch, *CheckPeres, *CheckSUsad, *CheckProxy;
    QLineEdit *EditArchD, *Edit_doterror, *EditFileSave3, *EditIndexCount, *EditSObr,
        *EditSobrPr, *EditNDay, *EditFileSave1, *EditFileSave, *EditServer, *EditPort;
    QLabel *Label22, *Label4, *Label9, *Label10, *Label11, *Label12, *Label13, *Label16, *Label1,
        *Label3, *Label20, *Label21, *Label2, *Label26, *Label25, *Label24;
    QPushButton *Button4, *Button2, *Button1;
    QGroupBox *RadioGroupTPogr;
    QRadioButton *RadioMean, *RadioLargest; // its items 0 and 1
    QComboBox *ComboMirror;
    QSpinBox *EditList3, *EditList4, *EditList5, *EditSMin, *EditSek;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A box placed in the widest runs of blanks of its label's text, as the design has it.
    struct Gap {
        QWidget *host;
        std::vector<QWidget *> boxes; // in text order
    };
    void PlaceInGaps(const Gap &gap);
    QString ChooseFolder(const QString &caption, const QString &current);

    platform::Dialogs &m_dialogs;
    std::vector<Gap> m_gaps;
    QString m_refusedText;
    QString m_refusedWholeText;
};
