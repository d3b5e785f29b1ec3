#pragma once

// What a window shows as text, for the walks that look for words of another language.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

// Every text the window shows, with the control's name: its title, labels, buttons, menu and
// tool-bar entries, combo items, grid cells and headings, tab captions, group titles, hints.
inline QStringList ShownTexts(QWidget *root)
{
    QStringList texts;
    const auto add = [&texts](const QObject *owner, const QString &text) {
        if (!text.trimmed().isEmpty())
            texts << owner->objectName() + ": " + text;
    };
    // shown, or shown once its page is chosen: no hidden control or hidden ancestor
    const auto shown = [root](const QWidget *widget) {
        for (const QWidget *w = widget; w && w != root; w = w->parentWidget())
            if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
                return false;
        return true;
    };
    add(root, root->windowTitle());
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (const QWidget *widget : widgets) {
        if (!shown(widget))
            continue;
        add(widget, widget->toolTip());
        if (auto *label = qobject_cast<const QLabel *>(widget))
            add(label, label->text());
        if (auto *button = qobject_cast<const QAbstractButton *>(widget))
            add(button, button->text());
        if (auto *group = qobject_cast<const QGroupBox *>(widget))
            add(group, group->title());
        if (auto *combo = qobject_cast<const QComboBox *>(widget))
            for (int i = 0; i < combo->count(); ++i)
                add(combo, combo->itemText(i));
        if (auto *tabs = qobject_cast<const QTabWidget *>(widget); tabs && !tabs->tabBar()->isHidden())
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs, tabs->tabText(i));
        if (auto *list = qobject_cast<const QListWidget *>(widget))
            for (int i = 0; i < list->count(); ++i)
                add(list, list->item(i)->text());
        if (auto *grid = qobject_cast<const QTableWidget *>(widget)) {
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < grid->columnCount(); ++c)
                    if (const QTableWidgetItem *item = grid->item(r, c))
                        add(grid, item->text());
            for (int c = 0; c < grid->columnCount(); ++c)
                if (const QTableWidgetItem *item = grid->horizontalHeaderItem(c);
                    item && !grid->horizontalHeader()->isHidden())
                    add(grid, item->text());
        }
        // a hidden menu shows none of its entries
        if (auto *menu = qobject_cast<const QMenu *>(widget); menu && !menu->menuAction()->isVisible())
            continue;
        for (const QAction *action : widget->actions())
            if (action->isVisible()) {
                add(action, action->text());
                if (action->toolTip() != QString(action->text()).remove(QLatin1Char('&')))
                    add(action, action->toolTip());
            }
    }
    return texts;
}

inline bool HasCyrillic(const QString &text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    return false;
}

// Latin words of three letters or more, other than the units and names every language shares
// (the program's own name among them).
inline QStringList LatinWords(const QString &text)
{
    static const QStringList shared = {"cm", "OK", "Ok", "sq", "K1", "Film", "mail", "NewVelkar",
                                       "NewVelkarVedor"};
    QStringList words;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured();
        if (!shared.contains(found))
            words << found;
    }
    return words;
}
