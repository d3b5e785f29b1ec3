#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Swallows the typed characters of a set on the controls it watches, as the key-press
// handlers of the order fields do (the key becomes none); pasted text is not filtered.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    KeyFilter(const QString &swallowed, QObject *parent);
    void Watch(QWidget *control);
    // A typed `from` arrives as `to` (a decimal comma typed into a number box).
    void Replace(QChar from, QChar to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_swallowed;
    QString m_from, m_to;
};
