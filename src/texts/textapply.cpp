#include "texts/textapply.h"

#include "platform/errors.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>

#include <optional>

namespace texts {

namespace {

[[noreturn]] void Fail(const TextRow &row, const QString &why)
{
    throw platform::ProgramError(
        QStringLiteral("Text row %1 (line %2): %3").arg(row.key).arg(row.line).arg(why)
            .toStdString());
}

// The controls of a window by name, as findChild finds them: the first of a name among an
// object's children, else the first in the children's own trees in turn. Made once per pass:
// a dialog of 1,500 controls and 1,200 texts spent most of its opening in findChild.
class Controls {
public:
    explicit Controls(QWidget *window) : m_window(window) { Add(window); }
    QObject *Find(const QString &name) const
    {
        if (const auto found = m_byName.constFind(name); found != m_byName.cend() && *found)
            return *found;
        return m_window->findChild<QObject *>(name); // made or renamed since, if at all
    }

private:
    void Add(const QObject *parent)
    {
        const QObjectList &children = parent->children();
        for (QObject *child : children) {
            const QString name = child->objectName();
            if (!name.isEmpty() && !m_byName.contains(name))
                m_byName.insert(name, child);
        }
        for (const QObject *child : children)
            Add(child);
    }

    QWidget *m_window;
    QHash<QString, QPointer<QObject>> m_byName;
};

// The radio buttons of a radio group, in the order of the design.
QList<QRadioButton *> RadioItems(QGroupBox *group)
{
    return group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
}

// The entries of a tool bar in design order, separators included.
QList<QAction *> ToolBarEntries(QToolBar *bar)
{
    return bar->actions();
}

void SetCaption(QObject *target, const QString &text, const TextRow &row)
{
    if (auto *label = qobject_cast<QLabel *>(target))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(target))
        group->setTitle(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->setText(text);
    else if (auto *menu = qobject_cast<QMenu *>(target))
        menu->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(target))
        action->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(target))
        combo->setEditText(text);
    else if (auto *widget = qobject_cast<QWidget *>(target)) {
        // a tab sheet: its caption is the tab text of its page control
        QWidget *parent = widget->parentWidget();
        while (parent && !qobject_cast<QTabWidget *>(parent))
            parent = parent->parentWidget();
        auto *tabs = qobject_cast<QTabWidget *>(parent);
        if (!tabs || tabs->indexOf(widget) < 0) {
            if (widget->isWindow()) {
                widget->setWindowTitle(text);
                return;
            }
            Fail(row, QStringLiteral("no caption on this control"));
        }
        tabs->setTabText(tabs->indexOf(widget), text);
    } else
        Fail(row, QStringLiteral("no caption on this control"));
}

void SetHint(QObject *target, const QString &text)
{
    if (auto *action = qobject_cast<QAction *>(target))
        action->setToolTip(text);
    else if (auto *widget = qobject_cast<QWidget *>(target))
        widget->setToolTip(text);
}

void SetItem(QObject *target, int index, const QString &text, const TextRow &row)
{
    if (auto *combo = qobject_cast<QComboBox *>(target)) {
        if (index >= combo->count())
            Fail(row, QStringLiteral("item index beyond the list"));
        combo->setItemText(index, text); // in place: the item keeps its data
    } else if (auto *list = qobject_cast<QListWidget *>(target)) {
        if (index >= list->count())
            Fail(row, QStringLiteral("item index beyond the list"));
        list->item(index)->setText(text);
    } else if (auto *group = qobject_cast<QGroupBox *>(target)) {
        const QList<QRadioButton *> items = RadioItems(group);
        if (index >= items.size())
            Fail(row, QStringLiteral("item index beyond the radio group"));
        items[index]->setText(text);
    } else
        Fail(row, QStringLiteral("no list items on this control"));
}

// The lists a run of texts refilled, each with the item it had chosen.
using Cleared = QHash<QObject *, int>;

// chosen: the item the list had chosen before it was emptied, -1 for none
void AppendItem(QObject *target, const QString &text, const TextRow &row, int chosen)
{
    if (auto *combo = qobject_cast<QComboBox *>(target)) {
        // quietly: the list ends as chosen as it was, so nothing changed for its handlers
        const QSignalBlocker quiet(combo);
        combo->addItem(text);
        // a refilled list chooses what it had chosen, and no item by itself: a search mode
        // went blank on a language change while the list it filtered stayed filtered
        combo->setCurrentIndex(chosen < combo->count() ? chosen : -1);
    } else if (auto *list = qobject_cast<QListWidget *>(target))
        list->addItem(text);
    else
        Fail(row, QStringLiteral("cannot append to this control"));
}

// The item the list had chosen, -1 for none or for a list that chooses none.
int ClearItems(QObject *target)
{
    if (auto *combo = qobject_cast<QComboBox *>(target)) {
        const int chosen = combo->currentIndex();
        const QSignalBlocker quiet(combo);
        combo->clear();
        return chosen;
    }
    if (auto *list = qobject_cast<QListWidget *>(target))
        list->clear();
    return -1;
}

void SetColumnTitle(QObject *target, int column, const QString &text, const TextRow &row)
{
    if (auto *table = qobject_cast<QTableWidget *>(target)) {
        if (column >= table->columnCount())
            table->setColumnCount(column + 1);
        table->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
    } else if (auto *view = qobject_cast<QTableView *>(target)) {
        if (view->model())
            view->model()->setHeaderData(column, Qt::Horizontal, text);
        view->setProperty(QStringLiteral("ColumnTitle%1").arg(column).toUtf8().constData(),
                          text); // kept for a model set later
    } else
        Fail(row, QStringLiteral("no columns on this control"));
}

void SetPanelText(QObject *target, int index, const QString &text, const TextRow &row)
{
    auto *bar = qobject_cast<QStatusBar *>(target);
    if (!bar)
        Fail(row, QStringLiteral("not a status bar"));
    const QList<QLabel *> panels = bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    if (index >= panels.size())
        Fail(row, QStringLiteral("panel index beyond the status bar"));
    panels[index]->setText(text);
}

void SetEntryHint(QObject *target, int index, const QString &text, const TextRow &row)
{
    auto *bar = qobject_cast<QToolBar *>(target);
    if (!bar)
        Fail(row, QStringLiteral("not a tool bar"));
    const QList<QAction *> entries = ToolBarEntries(bar);
    if (index >= entries.size())
        Fail(row, QStringLiteral("entry index beyond the tool bar"));
    QAction *entry = entries[index];
    entry->setToolTip(text);
    if (QWidget *widget = bar->widgetForAction(entry))
        widget->setToolTip(text);
}

void SetPageCaption(QObject *target, int index, const QString &text, const TextRow &row)
{
    auto *tabs = qobject_cast<QTabWidget *>(target);
    if (!tabs || index >= tabs->count())
        Fail(row, QStringLiteral("no such page"));
    tabs->setTabText(index, text); // hidden tabs keep their index
}

void Apply(QWidget *window, const TextRow &row, const QString &text, Cleared &cleared,
           Controls &controls)
{
    const QString prefix = window->objectName() + QLatin1Char('.');
    const QString rest = row.key.mid(prefix.size());
    static const QRegularExpression form(QStringLiteral(
        "^(?:([A-Za-z_][A-Za-z0-9_]*)\\.)?"
        "(Caption|Text|Hint|Filter|Items\\[(\\d+)\\]|Append\\[(\\d+)\\]|Pages\\[(\\d+)\\]\\.Caption|"
        "Buttons\\[(\\d+)\\]\\.Hint|Columns\\[(\\d+)\\]\\.Title\\.Caption|Panels\\[(\\d+)\\]\\.Text)$"));
    const QRegularExpressionMatch match = form.match(rest);
    if (!match.hasMatch())
        Fail(row, QStringLiteral("the key names no property"));
    QObject *target = window;
    if (!match.captured(1).isEmpty()) {
        target = controls.Find(match.captured(1));
        if (!target)
            Fail(row, QStringLiteral("the window has no control of that name"));
    }
    const QString property = match.captured(2);
    if (property == QLatin1String("Caption") || property == QLatin1String("Text")) {
        if (target == window)
            window->setWindowTitle(text);
        else
            SetCaption(target, text, row);
    } else if (property == QLatin1String("Hint"))
        SetHint(target, text);
    else if (property == QLatin1String("Filter"))
        target->setProperty("Filter", text);
    else if (!match.captured(3).isEmpty())
        SetItem(target, match.captured(3).toInt(), text, row);
    else if (!match.captured(4).isEmpty()) {
        if (!cleared.contains(target)) // a refilled list is emptied before its first item
            cleared.insert(target, ClearItems(target));
        AppendItem(target, text, row, cleared.value(target));
    } else if (!match.captured(5).isEmpty())
        SetPageCaption(target, match.captured(5).toInt(), text, row);
    else if (!match.captured(6).isEmpty())
        SetEntryHint(target, match.captured(6).toInt(), text, row);
    else if (!match.captured(7).isEmpty())
        SetColumnTitle(target, match.captured(7).toInt(), text, row);
    else if (!match.captured(8).isEmpty())
        SetPanelText(target, match.captured(8).toInt(), text, row);
}

} // namespace

void ApplyWindowTexts(QWidget *window, const std::vector<TextRow> &rows, int lang,
                      const std::function<QString(int)> &slotText)
{
    if (lang < 0 || lang >= LanguageCount)
        return;
    const QString prefix = window->objectName() + QLatin1Char('.');
    Cleared cleared;
    Controls controls(window);
    for (const TextRow &row : rows) {
        if (!row.key.startsWith(prefix))
            continue;
        const std::optional<QString> &text = row.texts[static_cast<std::size_t>(lang)];
        if (!text)
            continue;
        const std::optional<int> slot = SlotReference(*text);
        Apply(window, row, slot ? slotText(*slot) : *text, cleared, controls);
    }
}

void ApplyDesignTexts(QWidget *window, const std::vector<TextRow> &rows)
{
    const QString prefix = window->objectName() + QLatin1Char('.');
    Cleared cleared;
    Controls controls(window);
    for (const TextRow &row : rows)
        if (row.design && row.key.startsWith(prefix))
            Apply(window, row, *row.design, cleared, controls);
}

} // namespace texts
