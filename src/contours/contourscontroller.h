#pragma once

#include <QObject>

#include <functional>

class QWidget;
namespace session {
class OrderSession;
}
namespace plan {
struct PlanState;
}

// The contour editor of the current order: opened on the order's built contours, saving into
// the order row, and the order loaded again once it has closed.
class ContoursController : public QObject {
    Q_OBJECT
public:
    struct Links {
        // the order built again from its row, as its drawing may have changed
        std::function<void()> reloadOrder;
    };
    // window: the parent of the editor; plan: the built contours it opens with
    ContoursController(session::OrderSession &session, QWidget &window, const plan::PlanState &plan);
    void Link(Links links) { m_links = std::move(links); }

    void ToolButton64Click(); // the editor, modal

private:
    void ApplyTexts(QWidget *window) const;

    session::OrderSession &m_session;
    QWidget &m_window;
    const plan::PlanState &m_plan; // read only: the plan owns it
    Links m_links;
};
