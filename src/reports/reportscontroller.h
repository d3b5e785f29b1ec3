#pragma once

#include <QObject>
#include <QString>

#include "reports/settlement.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class SettlementPage;
class TFormQStatusAll;
class TOtchForm;
namespace session {
class OrderSession;
}
namespace reports {
class Workbook;
}

// The reports: the calculation workbook of the loaded order and the texture and colour totals,
// each filled from a template into a workbook that the desktop's spreadsheet program then shows.
class ReportsController : public QObject {
    Q_OBJECT
public:
    // window: the parent of the dialogs
    ReportsController(session::OrderSession &session, QWidget &window, SettlementPage &settlement);
    ~ReportsController() override;

    // What the calculation reads of other subsystems' pages and states.
    struct Links {
        std::function<QString()> materialText; // "texture/colour" as the order page shows them
        std::function<double()> levelTransitions; // cm of level-transition lines of the last plan
        // said in place of the area of a multi-texture ceiling whose totals are not whole
        std::function<QString()> areaWithheld;
        std::function<bool()> settlementPageShown;
        std::function<void()> showSettlementPage;
        std::function<void()> markInProduction; // the current order, once its stages are done
    };
    void Link(Links links) { m_links = std::move(links); }
    // Shows a saved workbook; true when it could. The desktop's default program unless a test
    // sets another.
    using WorkbookViewer = std::function<bool(const QString &path)>;
    void SetWorkbookViewer(WorkbookViewer viewer) { m_viewer = std::move(viewer); }

    void ButtonCalcClick(); // the calculation workbook of the loaded order
    void N7Click();         // the area of the live orders per texture
    void N8Click();         // and per colour
    void N20Click();        // the order-status window
    void N3Click();         // the analytic report
    TOtchForm &OtchForm();  // made at its first showing and kept: its state boxes stay
    TFormQStatusAll &FormQStatusAll(); // kept though no command of this edition shows it
    void LanguageChanged(); // the kept windows take the texts of the interface language
    QString ReportFile() const;

    // the settlement page
    void TabSchetShow();
    void DataQueryCDataChange(); // another client chosen
    void DateZakChange();
    void EditsearchRChange();
    void Button1Click(); // writes the settlement document
    void N29Click();     // shows the settlement page
    const std::vector<reports::SettlementClient> &SettlementClients() const { return m_clients; }
    const std::vector<reports::SettlementOrder> &SettlementOrders() const { return m_orders; }

    // Where the workbooks go: the calculation folder of the interface language and the working
    // file of the totals.
    QString CalculationFolder() const;
    QString TotalsFile() const;

private:
    void KeyTotals(bool textures);
    QString Text(const char *key) const;
    // Saved, then shown; a failure of either is said once, and false returned.
    bool SaveAndShow(const reports::Workbook &book, const QString &path, const QString &unsaved);

    void ConnectSettlement();
    void ReloadClients(std::optional<int> locate);
    std::optional<int> ChosenClient() const;
    void FillOrders(int blanksBefore);

    session::OrderSession &m_session;
    QWidget &m_window;
    SettlementPage &m_settlement;
    std::vector<reports::SettlementClient> m_clients;
    std::vector<reports::SettlementOrder> m_orders;
    Links m_links;
    WorkbookViewer m_viewer;
    std::unique_ptr<TOtchForm> m_otchForm;
    std::unique_ptr<TFormQStatusAll> m_formQStatusAll;
};
