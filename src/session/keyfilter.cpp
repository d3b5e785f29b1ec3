/*
 * Filters key presses on watched controls before they handle them: a character from the swallowed
 * set is dropped, and one with a replacement is sent again as the other character.
 */
#include "session/keyfilter.h"

#include <QCoreApplication>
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

void KeyFilter::Replace(QChar from, QChar to)
{
    m_from += from;
    m_to += to;
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (text.size() == 1 && m_swallowed.contains(text))
            return true;
        // m_from and m_to run in parallel, so one index serves both.
        if (const qsizetype at = text.size() == 1 ? m_from.indexOf(text[0]) : -1; at >= 0) {
            QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(),
                               QString(m_to[at]));
            // The new event passes this filter too, so a replacement must not lead back to its own
            // source.
            QCoreApplication::sendEvent(watched, &replaced);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
