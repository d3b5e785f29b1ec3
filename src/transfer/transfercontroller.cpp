/*
 * Runs one modal picker for each request and copies its outcome into a plain struct. The kind of
 * load chooses the picker, and both kinds open their order list before they are shown. The polygon
 * picker also hands over its side length and the three boxes, as text that is not parsed here.
 */
#include "transfer/transfercontroller.h"

#include "session/ordersession.h"
#include "transfer/tformloadfig.h"
#include "transfer/tformloapoly.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>

#include <memory>

namespace {

// The order list opened under the wait cursor: a long list takes a moment.
void OpenOrders(OutlinePicker &picker)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack, so this one must be taken off even when opening the list throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    picker.OpenOrders();
}

std::string Text(const QLineEdit *edit)
{
    return edit->text().toStdString();
}

} // namespace

TransferController::TransferController(session::OrderSession &session) : m_session(session) {}

std::optional<additions::PickedOutline>
TransferController::PickOutline(additions::OutlineLoad load, QWidget *owner)
{
    additions::PickedOutline picked;
    if (load == additions::OutlineLoad::ComplexCutOut) {
        const auto picker = std::make_unique<TFormLoadFig>(m_session, owner);
        OpenOrders(*picker);
        if (picker->exec() != QDialog::Accepted)
            return std::nullopt;
        picked.points = picker->ResultContour();
        return picked;
    }
    const auto picker = std::make_unique<TFormLoaPoly>(m_session, owner);
    OpenOrders(*picker);
    if (picker->exec() != QDialog::Accepted)
        return std::nullopt;
    picked.points = picker->ResultContour();
    picked.sideAB = picker->SideAB;
    picked.newAB = Text(picker->Edit1);
    picked.dx = Text(picker->Edit2);
    picked.dy = Text(picker->Edit3);
    return picked;
}
