#pragma once

#include "orders/orderoperations.h"

#include <QImage>
#include <QString>
#include <QObject>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QColor;
class QWidget;
class OrdersListPanel;
class OrdersPage;
namespace session {
class OrderSession;
}
namespace platform {
class DataSet;
}

// The orders list and the orders page: searching and filtering the list, new, copied and
// deleted orders, the order header, the archive, and the order's summary and preview.
class OrdersController : public QObject {
    Q_OBJECT
public:
    // What a texture chosen in the header makes of the cut layout's shrink and seam shift.
    struct TextureShrink {
        double shrinkX = 0, shrinkY = 0, seamShift = 0;
        bool withoutHarpoon = false; // the Y shrink is the row's own, not the texture's
    };
    // The steps of other subsystems the orders set off; set once by the frame.
    struct Links {
        std::function<void()> loadOrder;      // the current order into every subsystem
        std::function<void()> showOrdersPage; // the orders page in front of the others
        std::function<void(const TextureShrink &)> applyShrink;
        std::function<void()> enablePlanPage;   // the header accepted: the plan follows it
        std::function<void()> enablePlanButton;
        std::function<void(bool)> enableMultiTexture; // the multi-texture page's button
        std::function<void()> unlockPages; // a locked order unlocked: the stage pages open
    };

    // window: the parent of the dialogs
    OrdersController(session::OrderSession &session, QWidget &window, OrdersPage &page,
                     OrdersListPanel &list);
    void Link(Links links);
    // The list grid, the header's bindings and the page's controls, once the connection and its
    // datasets are open.
    void ConnectDataSets();

    // The version window of an order copy, for the order files too: the label, none when
    // cancelled.
    std::optional<QString> AskVersion(const QString &shown);
    // The new-client dialog in the interface language, for the clients window too.
    std::optional<orders::TypedClient>
    AskNewClient(QWidget *parent, const std::vector<std::pair<int, QString>> &groups);

    OrdersPage &Page() { return m_page; }
    OrdersListPanel &List() { return m_list; }

    // ---- the orders list ----
    void SpeedButton1Click(); // search the orders list
    void CheckBoxGrClick();   // rights filters
    void CheckBoxClClick();
    void OpenOrdersList();
    // Reopens the order table and the orders list and locates the order in the list.
    void RelocateOrdersList(int idZakaz);
    // The list statement under OrderFilter, reopened, with the order located and loaded.
    void ShowOrderInList(int idZakaz);
    // The same under the search the list shows, if any: a changed language or period keeps it.
    void ReloadOrdersList(int idZakaz);
    // The grid on the list's current row, its rows read again when the list changed under it.
    void ShowListRow();
    // The status bar's total of the list; its label alone while the count is on its way.
    QString ListCountText() const;

    // ---- orders ----
    void InsertZakazButtonClick(); // new order
    void ToolButton45Click();      // copy of the current order
    void DeleteZakazButtonClick();
    void N16Click(); // move a period to the archive
    void N17Click(); // the archive window
    void MarkInProduction();

    // ---- order header ----
    void BitBtn1Click();             // header "OK"
    void DBCheckBox1Click();         // multi-texture tick
    void DBLookupComboBox2CloseUp(); // texture chosen: shrink factors and seam shift
    void DataQfakturaDataChange();   // the colour list follows the texture
    void TableZakazNumzakChange();   // an order number of 0 becomes 1
    void BitBtn2Click();             // "Изменить": unlocks a locked order
    platform::DataSet *QueryColor = nullptr; // the colours of the texture shown in the header

    // ---- what the page shows of the loaded order ----
    // The locked state lives in the visibility of the hidden "Изменить" button.
    bool Locked() const;
    void ShowLockState(bool locked);
    void EnablePreview();
    void ShowSummaryCaptions(); // the summary's captions without values
    // Corners, area, perimeter, curves and cuts as the row holds them; areaWithheld in place of
    // the area where it is not the ceiling's.
    void ShowOrderSummary(const QString &areaWithheld = {});
    // another outline fits the measurements as well: said under the area; empty hides it
    void ShowTieNote(const QString &note);
    void ShowAdditionCount(int count);
    const QImage &Preview() const;
    // with the count of point names it had no room for, said under it
    void ShowPreview(QImage preview, int waiting = 0);
    void ClearPreview(const QColor &colour);
    void SizePreview(); // the preview's picture as large as its panel

private:
    void ConnectOrdersGrid();
    void ConnectOrdersControls();
    void BindOrderHeader();

    session::OrderSession &m_session;
    QWidget &m_window;
    OrdersPage &m_page;
    OrdersListPanel &m_list;
    Links m_links;
    // The search the list shows: its mode and text, none for the plain list.
    std::optional<std::pair<int, QString>> m_search;
};
