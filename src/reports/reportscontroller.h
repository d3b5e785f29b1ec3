#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;
namespace app {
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
    ReportsController(app::OrderSession &session, QWidget &window);
    ~ReportsController() override;

    // What the calculation reads of other subsystems' pages and states.
    struct Links {
        std::function<QString()> materialText; // "texture/colour" as the order page shows them
        std::function<double()> levelTransitions; // cm of level-transition lines of the last plan
    };
    void Link(Links links) { m_links = std::move(links); }
    // Shows a saved workbook; true when it could. The desktop's default program unless a test
    // sets another.
    using WorkbookViewer = std::function<bool(const QString &path)>;
    void SetWorkbookViewer(WorkbookViewer viewer) { m_viewer = std::move(viewer); }

    void ButtonCalcClick(); // the calculation workbook of the loaded order
    void N7Click();         // the area of the live orders per texture
    void N8Click();         // and per colour

    // Where the workbooks go: the calculation folder of the interface language and the working
    // file of the totals.
    QString CalculationFolder() const;
    QString TotalsFile() const;

private:
    void KeyTotals(bool textures);
    QString Text(const char *key) const;
    // Saved, then shown; a failure of either is said once, and false returned.
    bool SaveAndShow(const reports::Workbook &book, const QString &path, const QString &unsaved);

    app::OrderSession &m_session;
    QWidget &m_window;
    Links m_links;
    WorkbookViewer m_viewer;
};
