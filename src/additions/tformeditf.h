#pragma once

#include "additions/editfstate.h"
#include "additions/outlineload.h"
#include "plan/plandrawing.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>
#include <vector>

class CornerUpDown;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;

// What the additions dialog shows besides its own state.
struct EditFInputs {
    plan::ContourSet contours; // the built plan: the segment page estimates on its sides
    QString indentText;        // "Indent l": the offsets grid names its rows with it
    QString sidePolygonReport; // LabelPogrF9: the last side polygon the plan built, if any
    bool speedPogrVisible = false;
    // the picture the images table's current row holds, read once the picture page shows
    std::function<QImage()> loadPicture;
    // the images window: the picture chosen in it, none when it closed without a choice
    std::function<std::optional<QImage>()> pickPicture;
    std::function<void(int slot)> refuse; // says, by its message slot, why a value is refused
    // The outline of another stored order picked for a page, the dialog the picker's owner;
    // none after Cancel. Without it the loaders stay disabled.
    std::function<std::optional<additions::PickedOutline>(additions::OutlineLoad, QWidget *owner)>
        pickOutline;
};

// The additions dialog: one page per shape group, the kind list above them. It maps its state
// to its controls and back; the page handlers keep a page consistent while it is filled, and the
// caller reads the state once the dialog is closed.
class TFormEditF : public QDialog {
    Q_OBJECT
public:
    TFormEditF(const additions::EditFState &state, EditFInputs inputs, QWidget *parent);

    // What the controls hold, also after Cancel: the fields keep what was typed.
    additions::EditFState Values() const;
    void SetValues(const additions::EditFState &state);

    // What OK asks before it closes: false keeps the dialog open on its page as typed, after
    // the check has said why.
    void SetCheck(std::function<bool(const additions::EditFState &)> check);
    void Button1Click(); // OK: the picture's width-to-height ratio, the check, then close
    void Button5Click(); // a picture of the images table
    void Button4Click();  // the sides and diagonals page from another order's outline
    void BitBtn1Click();  // the polygon page from another order's outline

    QTabWidget *PageControl2 = nullptr;
    QComboBox *ComboBoxF = nullptr; // the kind list
    QPushButton *Button1 = nullptr; // OK
    QPushButton *Button2 = nullptr; // Cancel
    // the sides and diagonals page
    QTreeWidget *TreeViewF9 = nullptr;
    QLineEdit *EditF8_N = nullptr;
    QLineEdit *EditF8_S = nullptr;
    QLineEdit *EditF8_D = nullptr;
    QPushButton *ButtonF9Aply = nullptr;
    QPushButton *Button4 = nullptr; // complex cut-out from another order
    QPushButton *ButtonReDrawF9 = nullptr;
    QLabel *LabelPogrF9 = nullptr;
    QToolButton *SpeedPogr = nullptr;
    // the level transition page
    QTableWidget *StringOtst = nullptr;
    QLineEdit *EditDefOtst = nullptr;
    QPushButton *Button3 = nullptr;
    // the transform page
    QGroupBox *RadioFreeHand = nullptr;
    QTabWidget *PageControl5 = nullptr;
    QComboBox *ComboCont = nullptr;
    QComboBox *ComboCont1 = nullptr;
    // the polygon and picture pages
    QTableWidget *StringF15 = nullptr;
    QPushButton *BitBtn1 = nullptr; // polygon from another order
    QPushButton *Button5 = nullptr; // picture from the images table
    QLabel *DBImage1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBoxF2 = nullptr; // the rectangle cut-out's orthogonal offsets

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct TextField {
        std::string additions::EditFState::*member;
        QLineEdit *edit;
        QWidget *row; // the edit with its label
    };
    struct Selector {
        int additions::EditFState::*position;
        CornerUpDown *upDown;
        std::string additions::EditFState::*name;
        QLineEdit *nameBox;
        QLineEdit *mirror; // a hidden box that shows the position
        bool followsPlan;
    };
    struct Group {
        int additions::EditFState::*item;
        QGroupBox *group;
    };
    struct Check {
        bool additions::EditFState::*checked;
        QCheckBox *box;
    };
    // Return in `from` moves to `to` when that is enabled, else to `otherwise` (none: stays).
    struct ReturnMove {
        QLineEdit *from;
        QLineEdit *to;
        QLineEdit *otherwise;
    };

    void BuildPages();
    void BuildHeading(QWidget *page, QLayout *layout, const char *title);
    QLineEdit *Field(QWidget *page, QLayout *layout, const char *label, const char *edit,
                     std::string additions::EditFState::*member);
    void CornerRow(QWidget *page, QLayout *layout, const char *label, const char *upDown,
                   const char *nameBox, int additions::EditFState::*position,
                   std::string additions::EditFState::*name, bool followsPlan = true);
    QGroupBox *Radio(QWidget *page, QLayout *layout, const char *name, int count, int columns,
                     int additions::EditFState::*item);
    QCheckBox *CheckBox(QWidget *page, QLayout *layout, const char *name,
                        bool additions::EditFState::*checked);
    QWidget *Illustrations(QWidget *page, std::initializer_list<const char *> names);
    QLineEdit *FieldEdit(std::string additions::EditFState::*member) const;

    void Connect();
    void Refuse(int slot) const;
    // A change by the user: the state read back, the page's rule applied, the state shown.
    void Changed(const std::function<void(additions::EditFState &)> &rule = {});
    void ShowTree(const additions::EditFState &state);
    void ShowEnables(const additions::EditFState &state);

    // The picture of the images table, read on first need: most pages never show it.
    const QImage &Picture();
    void ShowPicture(); // on the picture page, once

    additions::EditFState m_state;
    EditFInputs m_inputs;
    QWidget *m_picturePage = nullptr;
    std::optional<QImage> m_picture;
    bool m_pictureShown = false;
    std::vector<TextField> m_fields;
    std::vector<Selector> m_selectors;
    std::vector<Group> m_groups;
    std::vector<Check> m_checks;
    std::vector<ReturnMove> m_returns;
    std::vector<QLabel *> m_illustrations;
    std::vector<additions::SidesNode> m_shownTree;
    std::function<bool(const additions::EditFState &)> m_check;
};
