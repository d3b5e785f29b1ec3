#pragma once

#include "transfer/storedoutline.h"

#include <QDialog>

#include <optional>
#include <vector>

class PickerOrdersModel;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class TImage;
namespace session {
class OrderSession;
}
namespace platform {
class DataSet;
}

// What both outline pickers share: the live orders listed beside a preview of the outline of
// the order under the cursor, rebuilt from its stored corners and script at every row change,
// with its width and height. "Load" closes the window with OK; the opener reads the result.
class OutlinePicker : public QDialog {
    Q_OBJECT
public:
    // Where the window definitions of the two pickers differ.
    struct Design {
        const char *name;      // the window's object name
        int clientHeight;
        int previewTop;        // the frame's top; the preview lies 8 pixels lower
        int titleTop;
        int sizesLeft[2];      // of the width and the height labels
        int gridHeight;
        int buttonsTop;
        QSize buttonSize;
    };
    // The live orders, newest order date first; opening rebuilds the first row.
    void OpenOrders();
    // A row change of the order list: the row's outline rebuilt and shown. A row without an
    // outline to show clears the preview, the labels and the result.
    void DataSource1DataChange();
    // Contour 0 of the result as "Load" hands it over: levelled, cm; empty when none.
    const std::vector<plan::PlanPoint> &ResultContour() const;

    QFrame *Bevel1 = nullptr;
    TImage *Image = nullptr;  // the preview
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr; // width
    QLabel *Label3 = nullptr; // height
    QTableView *DBGrid1 = nullptr;
    PickerOrdersModel *DBGrid1Model = nullptr;
    QPushButton *Button1 = nullptr; // "Load"
    QPushButton *Button2 = nullptr; // "Cancel"
    platform::DataSet *Zakaz = nullptr; // the order list

protected:
    OutlinePicker(session::OrderSession &session, const Design &design, QWidget *parent);
    // After the controls of the subclass are built: the designed texts, then the language's.
    void ApplyTexts();
    // The polygon picker shows the first side of a new outline, and forgets it with the outline.
    virtual void ShowOutline(const transfer::PickedOutline &) {}
    virtual void ClearOutline() {}

    session::OrderSession &m_session;

private:
    void RowChanged();

    std::optional<transfer::PickedOutline> m_result;
};
