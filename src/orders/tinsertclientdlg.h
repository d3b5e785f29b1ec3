#pragma once

#include "orders/orderoperations.h"

#include <QDialog>

#include <functional>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The new-client dialog of the order creation: a short name, a company and a client group (the
// group's list is hidden). It writes nothing itself.
class TInsertClientDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInsertClientDlg(QWidget *parent = nullptr);

    // Fills ComboGr with the group names and ClientGroupIds with their ids; item 0 is chosen.
    void SetGroups(const std::vector<std::pair<int, QString>> &groups);
    // The id of the chosen group; none when the installation has no client groups.
    std::optional<int> ChosenGroup() const;

    QLabel *Label1, *Label2, *Label3;
    QLineEdit *EditNik;  // short name
    QLineEdit *EditName; // company
    QComboBox *ComboGr;
    QPushButton *OKBtn, *CancelBtn;
    std::vector<int> ClientGroupIds; // entry i: the group of item i of ComboGr
    // When set, OK without a short name or a company shows this text and keeps the dialog open.
    std::function<void()> RefuseEmpty;
};


// Asks for a new client over the parent: the groups to choose from, the dialog's texts applied
// by applyTexts; none when cancelled. The clients window asks through it too.
std::optional<orders::TypedClient>
AskNewClient(QWidget *parent, const std::vector<std::pair<int, QString>> &groups,
             const std::function<void(QDialog &)> &applyTexts);
