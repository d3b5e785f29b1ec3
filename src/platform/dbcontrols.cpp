/*
 * Ties widgets to the current row of a DataSet, in both directions. DataChange leads to a refresh
 * that fills the widget, and a finished user action leads to Edit, SetField and Post on the
 * dataset. Widget signals are blocked during a fill, so a value set by the program is not taken
 * for one typed. A lookup box works with two datasets: it stores a key in one and keeps the cursor
 * of the other on the row with that key, with a flag that stops this move from feeding back.
 */
#include "platform/dbcontrols.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <cmath>
#include <utility>

namespace platform {

namespace {

// Null equals only null. Values that both read as numbers compare as numbers, so an integer 5
// matches the text "5"; anything else compares as text with case, so "A1" and "a1" differ.
bool SameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool numberA = false;
    bool numberB = false;
    const double x = a.toDouble(&numberA);
    const double y = b.toDouble(&numberB);
    if (numberA && numberB)
        return x == y; // keys are whole numbers read from rows
    return a.toString() == b.toString();
}

// Mutes a dataset's DataChange for a scope.
class MutedDataSet {
public:
    explicit MutedDataSet(DataSet *dataSet) : m_dataSet(dataSet) { m_dataSet->SetNotify(false); }
    // Notification is switched on here, not put back to its earlier state, so these scopes must
    // not be nested on one dataset.
    ~MutedDataSet() { m_dataSet->SetNotify(true); }
    MutedDataSet(const MutedDataSet &) = delete;
    MutedDataSet &operator=(const MutedDataSet &) = delete;

private:
    DataSet *m_dataSet;
};

} // namespace

// The control is the parent, so the link is destroyed with it. A plain text edit gets no
// connection here, having no editingFinished signal; its commit comes from the event filter.
DataLink::DataLink(Dialogs &dialogs, QWidget *control, DataSet *dataSet, const QString &field,
                   FieldRules rules, FieldFormatter formatter)
    : QObject(control), m_dialogs(dialogs), m_control(control), m_dataSet(dataSet),
      m_field(field), m_rules(std::move(rules)), m_formatter(std::move(formatter))
{
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        if (m_rules.maxLength > 0)
            edit->setMaxLength(m_rules.maxLength);
        connect(edit, &QLineEdit::editingFinished, this,
                [this] { Guarded(m_dialogs, [this] { Commit(); }); });
    } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
        // clicked comes from the user only, whereas toggled would also follow setChecked.
        connect(box, &QCheckBox::clicked, this,
                [this] { Guarded(m_dialogs, [this] { Commit(); }); });
    }
    Connect();
}

// With m_field left empty, HasRow asks only for a row, and m_text makes Commit a mere refresh.
DataLink::DataLink(Dialogs &dialogs, QLabel *label, DataSet *dataSet,
                   std::function<QString()> text)
    : QObject(label), m_dialogs(dialogs), m_control(label), m_dataSet(dataSet),
      m_text(std::move(text))
{
    Connect();
}

void DataLink::Connect()
{
    m_control->installEventFilter(this);
    if (m_dataSet)
        connect(m_dataSet, &DataSet::DataChange, this,
                [this] { Guarded(m_dialogs, [this] { Refresh(); }); });
    // The dataset may be open already, with its DataChange long past, so the first fill is done
    // here.
    Refresh();
}

// Field throws for an unknown name or an empty dataset, so this is asked before a field is read. A
// link to a column the query lacks shows as empty.
bool DataLink::HasRow() const
{
    return m_dataSet && m_dataSet->Active() && m_dataSet->RecordCount() > 0
           && (m_field.isEmpty() || m_dataSet->HasField(m_field));
}

// The formatter is handed null values too and decides how they look.
QString DataLink::ShownText() const
{
    if (!HasRow())
        return {};
    if (m_text)
        return m_text();
    const QVariant value = m_dataSet->Field(m_field);
    if (m_formatter)
        return m_formatter(value);
    return value.isNull() ? QString() : value.toString();
}

void DataLink::Refresh()
{
    const bool hasRow = HasRow();
    if (auto *box = qobject_cast<QCheckBox *>(m_control)) {
        const QSignalBlocker blocker(box);
        box->setChecked(hasRow && m_dataSet->Field(m_field).toBool());
        return;
    }
    // m_shown keeps the text as displayed, and Commit compares with it to tell whether anything
    // was typed. The cut never splits a surrogate pair: with maxLength 10 and the first half of a
    // pair at index 9, nine units stay.
    m_shown = ShownText();
    // A box shows no more than its field holds: a note of a megabyte, stored by an import that
    // did not check it, held the window in its layout at every start. Unless typed over, the
    // row keeps it whole.
    if (m_rules.maxLength > 0 && m_shown.size() > m_rules.maxLength)
        m_shown.truncate(m_shown.at(m_rules.maxLength - 1).isHighSurrogate()
                             ? m_rules.maxLength - 1
                             : m_rules.maxLength);
    if (auto *label = qobject_cast<QLabel *>(m_control)) {
        label->setText(m_shown);
    } else if (auto *edit = qobject_cast<QLineEdit *>(m_control)) {
        edit->setReadOnly(!hasRow);
        // setText moves the cursor to the end and clears the undo history, so a box with the right
        // text is left alone.
        if (edit->text() != m_shown) {
            const QSignalBlocker blocker(edit);
            edit->setText(m_shown);
        }
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(m_control)) {
        memo->setReadOnly(!hasRow);
        if (memo->toPlainText() != m_shown) {
            const QSignalBlocker blocker(memo);
            memo->setPlainText(m_shown);
        }
    }
}

// Turns the control's content into a value by the rules' kind and posts it. Input that fails
// conversion or the range leaves the row untouched and brings the old text back.
void DataLink::Commit()
{
    if (!HasRow() || m_text) {
        Refresh();
        return;
    }
    QVariant value;
    if (auto *box = qobject_cast<QCheckBox *>(m_control)) {
        value = box->isChecked();
    } else {
        QString text;
        if (const auto *edit = qobject_cast<QLineEdit *>(m_control))
            text = edit->text();
        else if (const auto *memo = qobject_cast<QPlainTextEdit *>(m_control))
            text = memo->toPlainText();
        else
            return;
        if (text == m_shown)
            return; // nothing typed: a formatted value is not written back rounded
        if (m_rules.maxLength > 0)
            text.truncate(m_rules.maxLength); // pasted text is not stopped by the key filter
        const QString trimmed = text.trimmed();
        bool ok = true;
        switch (m_rules.kind) {
        case FieldRules::Kind::Text:
            value = text;
            break;
        case FieldRules::Kind::Integer:
            // An emptied number leaves the value invalid with ok still true, so the range check is
            // passed over and null is stored, not 0. Emptied text is stored as an empty string.
            if (!trimmed.isEmpty())
                value = trimmed.toLongLong(&ok);
            break;
        // "2,5" becomes 2.5, while "1,234.5" turns into "1.234.5", fails to convert and is
        // rejected.
        case FieldRules::Kind::Real:
            // "." whatever the locale; a pasted decimal comma reads as the point
            if (!trimmed.isEmpty())
                value = QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            break;
        }
        if (ok && value.isValid() && m_rules.kind != FieldRules::Kind::Text) {
            const double number = value.toDouble();
            ok = std::isfinite(number) && number >= m_rules.min && number <= m_rules.max;
        }
        if (!ok) {
            Refresh(); // not a number, or none the field can hold: the row keeps its value
            return;
        }
    }
    m_dataSet->Edit();
    m_dataSet->SetField(m_field, value);
    // Raised between SetField and Post: a directly connected slot sees the new value in the edit
    // buffer and can still set other fields that go out in the same post.
    emit Assigned();
    m_dataSet->Post();
    // Shows the stored value in its formatted form and renews m_shown even when the dataset is
    // muted, so a second editingFinished finds nothing to write.
    Refresh();
}

// The refused list wins over the accepted one, and an empty accepted list lets every other
// character through.
bool DataLink::Refuses(const QString &typed) const
{
    if (typed.size() != 1 || !typed.at(0).isPrint())
        return false; // editing keys pass
    if (m_rules.refused.contains(typed))
        return true;
    return !m_rules.accepted.isEmpty() && !m_rules.accepted.contains(typed);
}

bool DataLink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control) {
        if (event->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent *>(event)->text();
            auto *edit = qobject_cast<QLineEdit *>(m_control);
            if (edit && m_rules.kind == FieldRules::Kind::Real && typed == QLatin1String(",")
                && !Refuses(QStringLiteral("."))) {
                edit->insert(QStringLiteral(".")); // a decimal comma was dropped: 2,5 became 25
                return true;
            }
            // Returning true swallows the key before the control sees it.
            if (Refuses(typed))
                return true;
            // QPlainTextEdit has no length limit of its own. A key that replaces a selection
            // passes, and so does Enter, whose text is not printable; Commit cuts what still runs
            // over.
            const auto *memo = qobject_cast<QPlainTextEdit *>(m_control);
            if (memo && m_rules.maxLength > 0 && typed.size() == 1 && typed.at(0).isPrint()
                && !memo->textCursor().hasSelection()
                && memo->toPlainText().size() >= m_rules.maxLength)
                return true;
        } else if (event->type() == QEvent::FocusOut
                   && qobject_cast<QPlainTextEdit *>(m_control)) {
            Guarded(m_dialogs, [this] { Commit(); });
        } else if (event->type() == QEvent::Show) {
            // Changes made while the dataset was muted raised no DataChange; the control picks
            // them up when it appears.
            Guarded(m_dialogs, [this] { Refresh(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

// activated follows a choice by the user, not setCurrentIndex, so filling the box posts nothing.
DBLookupComboBox::DBLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_dialogs)
            Guarded(*m_dialogs, [this, index] { Choose(index); });
    });
}

// Each call adds connections and removes none, so a box is to be bound once. Refill comes before
// Refresh because the key is looked up among the keys it gathers.
void DBLookupComboBox::Bind(Dialogs &dialogs, DataSet *dataSet, const QString &dataField,
                            DataSet *list, const QString &keyField, const QString &listField)
{
    m_dialogs = &dialogs;
    m_dataSet = dataSet;
    m_list = list;
    m_dataField = dataField;
    m_keyField = keyField;
    m_listField = listField;
    connect(dataSet, &DataSet::DataChange, this,
            [this] { Guarded(*m_dialogs, [this] { Refresh(); }); });
    connect(list, &DataSet::DataChange, this,
            [this] { Guarded(*m_dialogs, [this] { ListChanged(); }); });
    Refill();
    Refresh();
}

void DBLookupComboBox::Refresh()
{
    ShowKey();
    PositionList();
}

bool DBLookupComboBox::HasRow() const
{
    return m_dataSet && m_dataSet->Active() && m_dataSet->RecordCount() > 0;
}

QVariant DBLookupComboBox::BoundKey() const
{
    return HasRow() ? m_dataSet->Field(m_dataField) : QVariant();
}

QVariant DBLookupComboBox::KeyValue() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_keys.size() ? m_keys.at(index) : QVariant();
}

// Walks the list dataset with its notification off and puts the cursor back before the mute ends.
// Returns whether the items were replaced; after a replacement the first item is current, so the
// caller must follow with ShowKey.
bool DBLookupComboBox::Refill()
{
    QVariantList keys;
    QStringList texts;
    if (m_list && m_list->Active() && m_list->RecordCount() > 0) {
        const int current = m_list->RecNo();
        const MutedDataSet muted(m_list);
        for (int row = 0; row < m_list->RecordCount(); ++row) {
            m_list->MoveTo(row);
            keys << m_list->Field(m_keyField);
            texts << m_list->AsString(m_listField);
        }
        m_list->MoveTo(current);
    }
    QStringList shown;
    for (int i = 0; i < count(); ++i)
        shown << itemText(i);
    // The sizes are compared first because std::equal with three iterators reads as many keys from
    // m_keys as the new list has.
    if (texts == shown && keys.size() == m_keys.size()
        && std::equal(keys.cbegin(), keys.cend(), m_keys.cbegin(), SameKey))
        return false;
    const QSignalBlocker blocker(this);
    clear();
    addItems(texts);
    m_keys = keys;
    return true;
}

// Of duplicate keys the first is shown. A null key, or one not in the list, leaves the box with no
// selection.
void DBLookupComboBox::ShowKey()
{
    const QVariant key = BoundKey();
    int index = -1;
    for (int i = 0; i < m_keys.size() && !key.isNull(); ++i) {
        if (SameKey(m_keys.at(i), key)) {
            index = i;
            break;
        }
    }
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

void DBLookupComboBox::PositionList()
{
    const QVariant key = BoundKey();
    if (key.isNull() || !m_list || !m_list->Active() || m_list->RecordCount() == 0)
        return;
    if (SameKey(m_list->Field(m_keyField), key))
        return; // already there: its data-change event is not raised again
    // Locate raises DataChange on the list, which comes back into ListChanged; the flag ends that
    // round there. The rollback clears it even when Locate throws.
    const QScopedValueRollback<bool> positioning(m_positioning, true);
    m_list->Locate(m_keyField, key);
}

void DBLookupComboBox::ListChanged()
{
    if (m_positioning)
        return;
    // a reopened list starts on its first row even when its items are the same ones: it goes
    // back to the row's key, or what follows the list (a texture's colours) shows another's
    if (Refill())
        ShowKey();
    PositionList();
}

// An index without a row or key posts nothing, and the box returns to the stored key.
void DBLookupComboBox::Choose(int index)
{
    if (!HasRow() || index < 0 || index >= m_keys.size()) {
        ShowKey();
        return;
    }
    m_dataSet->Edit();
    m_dataSet->SetField(m_dataField, m_keys.at(index));
    m_dataSet->Post();
    ShowKey();
    PositionList();
}

void DBLookupComboBox::showPopup()
{
    m_popupOpen = true;
    QComboBox::showPopup();
}

void DBLookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // hiding the page of a closed drop-down closed it "again" and reset the order's shrink
    if (!std::exchange(m_popupOpen, false))
        return;
    // the choice of a click in the drop-down is applied after the drop-down hides
    QMetaObject::invokeMethod(this, &DBLookupComboBox::CloseUp, Qt::QueuedConnection);
}

} // namespace platform
