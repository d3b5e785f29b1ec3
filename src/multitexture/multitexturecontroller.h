#pragma once

#include "multitexture/multipagestate.h"
#include "plan/planstate.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>

#include <functional>
#include <map>
#include <set>

namespace session {
class OrderSession;
}
class MultiPage;
class QWidget;
class TFormMulti;

// The multi-texture page of the main window and the editors of the orders' splits.
class MultiTextureController : public QObject {
    Q_OBJECT
public:
    struct Links {
        std::function<void(int)> relocateOrders; // the orders list reopened on that order
        // the order's area is its parts' now, or is said to be in part
        std::function<void()> summaryChanged;
    };
    // window: the owner of the editors
    MultiTextureController(session::OrderSession &session, QWidget &window, MultiPage &page,
                           const plan::PlanState &plan);
    void Link(Links links) { m_links = std::move(links); }

    // "Дизайн": the editor of the current order's split; one editor per order.
    void BitBtn3Click();
    // The editor opened last; none once it closed.
    TFormMulti *FormMulti() const;
    // The open editors take the texts of the interface language just chosen.
    void LanguageChanged();

    // ---- the page ----
    // The split of the current order drawn with each part's seams, the parts table filled and
    // the part orders' totals written to the order.
    void DrawMultiPlan();
    void TabMultiShow(); // the picture sized to the box and the zoom, then drawn
    void ToolButton20Click(); // grid
    void EditStep3KeyUp(); // Enter in the grid step box
    void ComboBox4Change(); // zoom
    const multitexture::MultiPageState &State() const { return m_state; }
    // Said in place of the current order's area where it is a multi-texture ceiling whose part
    // orders do not all count in its totals; empty otherwise.
    QString AreaWithheld() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where the parts of the current order's split lay when it was stored. A split kept from
    // before they were kept with it takes where they lie on the outline its script builds now.
    std::string DrawnOn(const std::string &planText);
    void ShowMovedParts(const multitexture::MultiPlan &split, const std::string &drawnOn);
    void LayOutIfMadeBefore(QSqlDatabase db, const multitexture::PlanPart &part);

    session::OrderSession &m_session;
    QWidget &m_window;
    MultiPage &m_page;
    const plan::PlanState &m_plan;
    Links m_links;
    std::map<int, QPointer<TFormMulti>> m_editors; // order key: its open editor
    QPointer<TFormMulti> m_formMulti;
    multitexture::MultiPageState m_state;
    bool GridOnMulti = false;
    double m_gridStepDrawn = 0; // cm, of the last drawing with its grid on
    std::set<int> m_laidOutHere; // part orders laid out by this run's drawing of their ceiling
};
