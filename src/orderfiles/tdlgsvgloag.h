#pragma once

#include "orderfiles/svgreader.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TImage;
namespace session {
class OrderSession;
}

// "Загрузка чертежа": the contours of an SVG file with their corner names and side lengths,
// and the real length of side AB that scales them. Made once and kept: Edit1 keeps the length
// typed at the previous import.
class TDlgSvgLoag : public QDialog {
    Q_OBJECT
public:
    TDlgSvgLoag(const session::OrderSession &session, QWidget *parent);

    // Shows the contours, shifted so that the outline's extents start at 0, and runs the dialog.
    // On OK the contours are scaled to the typed length of AB; false when the user cancels.
    bool PreviewSvgContours(orderfiles::SvgContours &contours);
    // The preview and the figure's parameters, without running the dialog.
    void ShowContours(orderfiles::SvgContours &contours);
    // The confirmed contours scaled to the typed length.
    void ApplyRealSize(orderfiles::SvgContours &contours) const;

    TImage *Image = nullptr;
    QFrame *Bevel1 = nullptr;
    QFrame *Bevel2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label1 = nullptr; // "Масштабирование:"
    QLabel *Label3 = nullptr; // "Действительный размер"
    QLabel *Label2 = nullptr; // "АВ="
    QLineEdit *Edit1 = nullptr; // the real length of AB, cm
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Отмена"
    QCheckBox *CheckBox1 = nullptr; // hidden, as designed
    QLabel *Label4 = nullptr;       // hidden, as designed

private:
    const session::OrderSession &m_session;
};
