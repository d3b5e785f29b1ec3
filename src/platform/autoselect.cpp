/*
 * Filters a line edit's events and, when focus comes by other means than the mouse, queues the
 * selection for the event loop's next turn.
 */
#include "platform/autoselect.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace platform {

namespace {

class AutoSelect : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
            // The cast holds because SelectAllOnFocus alone installs this filter, on a line edit.
            auto *box = static_cast<QLineEdit *>(watched);
            // after the box's own focus handling, which places the cursor
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void SelectAllOnFocus(QLineEdit *box)
{
    // The box is the filter's parent and deletes it.
    box->installEventFilter(new AutoSelect(box));
}

} // namespace platform
