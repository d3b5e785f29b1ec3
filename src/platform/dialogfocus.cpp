/*
 * Puts the focus into a box the user can type in whenever a dialog is shown, through one event
 * filter on the application object. On the Show event of a top-level dialog the filter keeps a
 * fitting focus or walks the tab chain for the first fitting box, then queues the activation. The
 * application object must exist before the filter is installed; without it the call does nothing.
 */
#include "platform/dialogfocus.h"

#include "platform/titleroom.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace platform {

namespace {

bool TakesTyping(const QWidget *widget)
{
    // Visibility is asked relative to the window, so a box counts before its window is up, while
    // one inside a hidden panel does not.
    if (!widget->isVisibleTo(widget->window()) || !widget->isEnabled()
        || !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        // the line of an editable combo box counts as the box itself
        return !line->isReadOnly() && !qobject_cast<const QComboBox *>(line->parentWidget());
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

class FirstBoxFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && dialog->isWindow()) {
                WidenToTitle(*dialog);
                // The dialog's own choice stands only if it takes typing: focus on a push button
                // is moved to the first box, if there is one.
                const QWidget *held = dialog->focusWidget();
                if (!held || !TakesTyping(held))
                    if (QWidget *box = FirstBox(dialog))
                        box->setFocus(Qt::ActiveWindowFocusReason);
                // once its window is up: activation asked for before is dropped
                QMetaObject::invokeMethod(
                    dialog, [dialog] { dialog->activateWindow(); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QWidget *FirstBox(QWidget *window)
{
    // The window is the start and end of the walk and is not tested itself.
    QWidget *widget = window;
    // the tab chain is a ring through every widget of the window
    while ((widget = widget->nextInFocusChain()) != window)
        if (widget->window() == window && TakesTyping(widget))
            return widget;
    return nullptr;
}

void FocusFirstBoxOfDialogs()
{
    static QPointer<QObject> installed; // gone with its application
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || installed)
        return;
    installed = new FirstBoxFocus(application);
    application->installEventFilter(installed);
}

} // namespace platform
