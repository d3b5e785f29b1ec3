/*
 * Swallows key presses that type one of a given set of characters in the controls it watches;
 * other events go on as usual.
 */
#include "app/keyfilter.h"

#include <QKeyEvent>
#include <QWidget>

KeyFilter::KeyFilter(const QString &swallowed, QObject *parent)
    : QObject(parent), m_swallowed(swallowed)
{
}

void KeyFilter::Watch(QWidget *control)
{
    if (control)
        control->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Arrow and function keys give an empty text. Without the length test they would be
        // swallowed too, since contains is true for an empty string.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text.size() == 1 && m_swallowed.contains(text))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
