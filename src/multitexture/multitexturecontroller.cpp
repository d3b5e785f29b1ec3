/*
 * Connects the page's controls to their handlers and manages the split editors, at most one per
 * order. m_editors maps an order's key to its editor, while m_formMulti points to the one last
 * opened or raised. BitBtn3Click reads the order row, makes and links the editor, then fills and
 * draws it; when the editor closes, its callback clears both records and redraws the page.
 */
#include "multitexture/multitexturecontroller.h"

#include "multitexture/multipage.h"
#include "multitexture/splitoutline.h"
#include "multitexture/tformmulti.h"
#include "platform/dataset.h"
#include "session/ordersession.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

MultiTextureController::MultiTextureController(session::OrderSession &session, QWidget &window,
                                               MultiPage &page, const plan::PlanState &plan)
    : m_session(session), m_window(window), m_page(page), m_plan(plan)
{
    platform::Dialogs &dialogs = m_session.Dialogs();
    // The handlers are connected through ConnectGuarded with the session's dialogs rather than by
    // a plain connect, so a new control should be connected in the same way.
    platform::ConnectGuarded(dialogs, m_page.BitBtn3, &QPushButton::clicked, this,
                             [this] { BitBtn3Click(); });
    platform::ConnectGuarded(dialogs, m_page.ToolButton20, &QAction::triggered, this,
                             [this] { ToolButton20Click(); });
    platform::ConnectGuarded(dialogs, m_page.EditStep3, &QLineEdit::returnPressed, this,
                             [this] { EditStep3KeyUp(); });
    platform::ConnectGuarded(dialogs, m_page.ComboBox4, &QComboBox::activated, this,
                             [this] { ComboBox4Change(); });
    m_page.ScrollBoxMulti->viewport()->installEventFilter(this);
}

void MultiTextureController::BitBtn3Click()
{
    // The editor needs an outline to split and an order row to read the split from; without either
    // the click does nothing.
    const plan::ContourSet &contours = m_plan.Contours;
    if (contours.empty() || contours[0].empty() || !m_session.HasOrderRow())
        return;
    // Kept in a local and captured by the closing callback, because the table may stand on another
    // order by the time the editor closes.
    const int idZakaz = m_session.TableZakaz->AsInteger(QStringLiteral("id_zakaz"));
    // a second editor on the same order would overwrite the first one's split
    if (const auto open = m_editors.find(idZakaz); open != m_editors.end() && open->second) {
        // The editor raised may belong to another order than the last one used, so the current
        // pointer moves with it.
        m_formMulti = open->second;
        // a minimised editor is shown again as it was: raising alone left it on the task bar
        m_formMulti->setWindowState(m_formMulti->windowState() & ~Qt::WindowMinimized);
        m_formMulti->show();
        m_formMulti->raise();
        m_formMulti->activateWindow();
        return;
    }
    const std::string planText =
        m_session.TableZakaz->AsString(QStringLiteral("fpoint")).toStdString();
    auto *editor =
        new TFormMulti(m_session, idZakaz, contours, planText, DrawnOn(planText), &m_window);
    m_session.ApplyDialogTexts(editor, QStringLiteral("multitexture"));
    // Linked before anything is loaded or shown, so the callbacks are in place for whatever the
    // editor does next.
    editor->Link({.partOrdersWritten =
                      [this](int id) {
                          if (m_links.relocateOrders)
                              m_links.relocateOrders(id);
                      },
                  .closed =
                      [this, idZakaz, editor] {
                          // a window closing is deleted later: the next opening makes a new one
                          m_editors.erase(idZakaz);
                          // Several orders can have editors open; closing one must not clear the
                          // pointer to another.
                          if (m_formMulti == editor)
                              m_formMulti = nullptr;
                          DrawMultiPlan();
                      }});
    editor->LoadCatalogue();
    m_editors[idZakaz] = editor;
    m_formMulti = editor;
    // Shown first and drawn after, so that the resize step and the drawing work with the maximised
    // window.
    editor->showMaximized();
    editor->ScrollBox1Resize();
    editor->DrawOutline();
    editor->DrawParts();
    editor->WarnOutlineChanged();
}

// Gives the part boundaries stored with the split. Where a row has a split but no boundaries, they
// are built from the current contours and stored, so the next call finds them. It reads and writes
// the table's current row, so planText must come from that same row.
std::string MultiTextureController::DrawnOn(const std::string &planText)
{
    const std::string stored =
        m_session.TableZakaz->AsString(QStringLiteral("fpartxy")).toStdString();
    // An empty text is returned when there is no split or no contour to build the boundaries from.
    if (!stored.empty() || planText.empty() || m_plan.Contours.empty())
        return stored;
    // the split and the script came to this row together: the script's outline is the split's
    const std::string built = multitexture::BoundariesText(
        multitexture::ParseData(planText, m_plan.Contours).PartPoints);
    platform::RowChanges changes;
    changes.Set(QStringLiteral("fpartxy"), QString::fromStdString(built));
    m_session.PostOrder(changes);
    return built;
}

void MultiTextureController::LanguageChanged()
{
    // Covers the open editors of all orders, not just the current one. Entries whose editor is
    // gone are skipped.
    for (const auto &[idZakaz, editor] : m_editors)
        if (editor) {
            m_session.ReapplyDialogTexts(editor, QStringLiteral("multitexture"));
            editor->DrawParts(); // its caption and part lines from the slots
        }
}

TFormMulti *MultiTextureController::FormMulti() const
{
    return m_formMulti;
}
