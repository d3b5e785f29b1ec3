#pragma once

#include "platform/dataset.h"
#include "platform/dialogs.h"
#include "platform/fieldrules.h"

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class QLabel;

namespace platform {

// The shown text of a field's value; without one the value's own text.
using FieldFormatter = std::function<QString(const QVariant &value)>;

// A control bound to a field of a dataset's current row, as a data-aware control is: it shows
// the row's value on every DataChange of the dataset and writes what the user typed back into
// the row when editing finishes. The write is posted at once: a row left in edit would lose it
// when the dataset is closed or moved. The link is a child of its control.
// Edited: QLineEdit, QPlainTextEdit, QCheckBox. Shown only: QLabel.
class DataLink : public QObject {
    Q_OBJECT
public:
    DataLink(Dialogs &dialogs, QWidget *control, DataSet *dataSet, const QString &field,
             FieldRules rules = {}, FieldFormatter formatter = {});
    // A label showing a text made from the current row, for calculated fields.
    DataLink(Dialogs &dialogs, QLabel *label, DataSet *dataSet, std::function<QString()> text);

    const QString &FieldName() const { return m_field; }
    // Shows the current row; an empty or closed dataset shows nothing and takes no typing.
    // Also done when the control is shown, so that a changed display format shows.
    void Refresh();
    // Writes the control's value into the row when it differs from the value shown.
    void Commit();

signals:
    // A typed value was set into the row, before the post (the field's change event).
    void Assigned();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool HasRow() const;
    bool Refuses(const QString &typed) const;
    QString ShownText() const;
    void Connect();

    Dialogs &m_dialogs;
    QWidget *m_control; // the parent: lives as long as the link
    QPointer<DataSet> m_dataSet;
    QString m_field;
    FieldRules m_rules;
    FieldFormatter m_formatter;
    std::function<QString()> m_text;
    QString m_shown; // the text last shown from the row
};

// A lookup combo: its items are the rows of a list dataset (key and shown field); it shows the
// item whose key the bound field of the edited dataset holds, and choosing an item writes that
// key into the row (posted). Like the class library's lookup combo it positions the list dataset
// on the key, when an item is chosen and whenever the bound row's key changes.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);

    void Bind(Dialogs &dialogs, DataSet *dataSet, const QString &dataField, DataSet *list,
              const QString &keyField, const QString &listField);
    // The key of the shown item; null when none is shown.
    QVariant KeyValue() const;
    // As the user choosing the item: the key goes into the row, the list moves to it.
    void Choose(int index);
    // Shows the bound row's key and moves the list to it.
    void Refresh();
    void showPopup() override;
    void hidePopup() override;

signals:
    // The drop-down was closed, after any choice made in it was written.
    void CloseUp();

private:
    bool HasRow() const;
    QVariant BoundKey() const;
    bool Refill(); // true when the items changed
    void ShowKey();
    void PositionList();
    void ListChanged();

    Dialogs *m_dialogs = nullptr;
    QPointer<DataSet> m_dataSet;
    QPointer<DataSet> m_list;
    QString m_dataField;
    QString m_keyField;
    QString m_listField;
    QVariantList m_keys;
    bool m_positioning = false; // our own locate moves the list
    bool m_popupOpen = false;   // Qt also hides a closed drop-down when the combo is hidden
};

} // namespace platform
