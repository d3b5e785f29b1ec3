/*
 * Opens the contour editor on the plan's contours and stores the script it produces in the order
 * row. ToolButton64Click fills the editor's inputs with callbacks into the session, runs it
 * modally and afterwards asks for the order to be loaded again. The callbacks capture this, and
 * the editor that holds them ends with that call.
 */
#include "contours/contourscontroller.h"

#include "contours/tformfdesign.h"
#include "outline/script.h"
#include "plan/planstate.h"
#include "platform/dataset.h"
#include "session/ordersession.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

namespace {

constexpr int SavedSteps = 31; // header, corner count, measurements, outline, calculations

} // namespace

ContoursController::ContoursController(session::OrderSession &session, QWidget &window,
                                       const plan::PlanState &plan)
    : m_session(session), m_window(window), m_plan(plan)
{
}

void ContoursController::ApplyTexts(QWidget *window) const
{
    const QString table = QStringLiteral("contours");
    texts::ApplyDesignTexts(window, texts::EmbeddedTable(table));
    m_session.ApplyDialogTexts(window, table);
}

void ContoursController::ToolButton64Click()
{
    TFormFDesign::Inputs inputs;
    // Without points in contour 0 the editor starts on the default contours of its inputs.
    if (!m_plan.Contours.empty() && !m_plan.Contours[0].empty())
        inputs.contours = m_plan.Contours;
    inputs.message = [this](int slot) { return m_session.MsgText[static_cast<std::size_t>(slot)]; };
    inputs.applyTexts = [this](QWidget *window) { ApplyTexts(window); };
    inputs.lang = m_session.LangIndex;
    inputs.save = [this](const std::string &script) {
        if (!m_session.HasOrderRow())
            return;
        platform::RowChanges changes;
        changes.Set(QStringLiteral("BForm"),
                    QString::fromStdString(outline::EncodeFormText(script)));
        changes.Set(QStringLiteral("steps"), SavedSteps);
        // corner positions stored for the old script would be taken over the new one
        changes.Set(QStringLiteral("DKoord"), QVariant());
        // The three columns go out in one post, so script, step count and cleared corner positions
        // belong to the same write.
        m_session.PostOrder(changes);
    };
    inputs.info = m_session.FormInfo;
    TFormFDesign editor(std::move(inputs), m_session.Dialogs(), &m_window);
    editor.setWindowState(editor.windowState() | Qt::WindowMaximized);
    editor.exec();
    const contours::ContourModel &model = editor.Model();
    // Decided by the model at closing, not by whether a save took place; the bound of three points
    // is the one SaveScript has.
    if (!model.empty() && model[0].size() > 2 && m_links.reloadOrder)
        m_links.reloadOrder();
}
