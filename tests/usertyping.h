#pragma once

// Keys as a user presses them: into the control that holds the focus, through the window's own
// key handling.

#include "platform/dbcontrols.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Types text where the focus is; Cyrillic has no key code of QTest's own.
inline void TypeIntoFocus(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no control holds the focus";
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Enter where the focus is: a box's own or the dialog's default button.
inline void PressEnter()
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no control holds the focus";
    QTest::keyClick(focus, Qt::Key_Return);
}

// The box takes the focus, and text typed replaces what it held.
inline void TypeOver(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Picks the entry of that text from a lookup's list, as choosing it with the mouse does.
inline void PickFromList(platform::DBLookupComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->showPopup();
    combo->hidePopup();
    QApplication::setActiveWindow(combo->window()); // offscreen, the closed list stayed active
    emit combo->activated(index);
    QCoreApplication::processEvents();
}
