#pragma once

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TImage;
namespace platform {
class DBLookupComboBox;
}

// The orders page (TabInput): the order header and client block on the left, the order
// preview on the right.
class OrdersPage : public QWidget {
public:
    explicit OrdersPage(QWidget *parent);

    QWidget *Panel1 = nullptr;
    QWidget *Panel3 = nullptr;    // the preview's panel
    TImage *ImageSForm = nullptr; // the order preview
    QLabel *LabelPreviewWait = nullptr; // the preview's names with no room in it
    QWidget *Panel29 = nullptr;   // the order header
    // the list row's title, date, time and state
    QLabel *DBText4 = nullptr, *DBText1 = nullptr, *DBText3 = nullptr, *DBText2 = nullptr;
    QLineEdit *DBEdit1 = nullptr; // order number
    QPlainTextEdit *DBMemoPrim = nullptr; // note
    platform::DBLookupComboBox *DBLookupComboBox2 = nullptr; // texture
    platform::DBLookupComboBox *DBLookupComboBox3 = nullptr; // colour
    platform::DBLookupComboBox *DBLookupComboBox4 = nullptr; // harpoon
    QCheckBox *DBCheckBox1 = nullptr; // multi-texture order
    // the order's summary: corners, additions, area, perimeter, curves, cuts
    QLabel *LabelAngA = nullptr, *LabelFormA = nullptr, *LabelSA = nullptr;
    QLabel *LabelPA = nullptr, *LabelDA = nullptr, *LabelCutA = nullptr;
    QLabel *LabelTie = nullptr; // the plan's note of another outline that fits as well
    QPushButton *BitBtn1 = nullptr;   // header "OK"
    QCheckBox *CheckBoxGr = nullptr;  // rights filters, hidden
    QCheckBox *CheckBoxCl = nullptr;
    QPushButton *BitBtn2 = nullptr;   // "Изменить": its own visible flag marks a locked order
    // edits bound to a column of the order row: the header's, and the client's copied fields
    std::vector<std::pair<QWidget *, QString>> HeaderFields;
    std::vector<std::pair<QLineEdit *, QString>> ClientFields;
};
