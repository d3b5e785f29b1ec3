/*
 * Holds the small controls with which the additions dialog picks corners, types dimensions and
 * chooses radio items. A dimension row measures its label's text to find the gap for its edit box,
 * and moves the box only when the row is resized or shown. Radio groups have no class of their
 * own: an item's number is the order in which its button was created, and the helpers that read or
 * set an item rely on that order.
 */
#include "additions/editfwidgets.h"

#include "platform/design.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int RowHeight = 24;
constexpr int MinEditWidth = 60;
constexpr int GapRun = 3; // spaces that make room for the edit box

} // namespace

CornerUpDown::CornerUpDown(QWidget *parent) : QSpinBox(parent)
{
    setWrapping(true);
    setMinimum(0);
    setGroupSeparatorShown(false);
    lineEdit()->setReadOnly(true);
    design::ArrowsOnly(this); // the name box beside it shows the corner
}

void CornerUpDown::keyPressEvent(QKeyEvent *event)
{
    // Ignoring the event without calling the base class keeps the position and passes the key on
    // to the parent widget.
    event->ignore(); // the arrows of the control only
}

void CornerUpDown::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

FieldRow::FieldRow(QWidget *parent, const char *labelName, const char *editName)
    : QWidget(parent), m_label(new QLabel(this)), m_edit(new QLineEdit(this))
{
    m_label->setObjectName(QLatin1String(labelName));
    m_edit->setObjectName(QLatin1String(editName));
    setFixedHeight(RowHeight);
}

QRect FieldRow::EditRect() const
{
    // Looks for the longest run of spaces, the first one winning a tie. In "Отступ l1   см" the
    // runs are 1 space at 6 and 3 spaces at 9, so the box goes over the second, 6 pixels clear of
    // the text before it.
    const QString text = m_label->text();
    const QFontMetrics metrics(m_label->font());
    int runStart = -1;
    int bestStart = -1;
    int bestLength = 0;
    for (int k = 0; k <= text.size(); ++k) {
        const bool space = k < text.size() && text[k] == QLatin1Char(' ');
        if (space && runStart < 0)
            runStart = k;
        if (!space && runStart >= 0) {
            if (k - runStart > bestLength && k < text.size()) { // a gap, not trailing blanks
                bestStart = runStart;
                bestLength = k - runStart;
            }
            runStart = -1;
        }
    }
    if (bestLength >= GapRun) {
        const int left = metrics.horizontalAdvance(text.left(bestStart)) + 6;
        const int right = metrics.horizontalAdvance(text.left(bestStart + bestLength)) - 6;
        return QRect(left, 0, std::max(right - left, MinEditWidth), RowHeight);
    }
    const int left = metrics.horizontalAdvance(text) + 8; // no room in the label: beside it
    return QRect(left, 0, 2 * MinEditWidth, RowHeight);
}

void FieldRow::PlaceEdit()
{
    m_label->setGeometry(0, 0, std::max(width(), m_label->sizeHint().width()), RowHeight);
    m_edit->setGeometry(EditRect().adjusted(0, 1, 0, -1));
    // The label spans the whole row, so the box must lie above it to be seen and clicked.
    m_edit->raise();
}

QSize FieldRow::sizeHint() const
{
    const QRect edit = EditRect();
    return QSize(std::max(m_label->sizeHint().width(), edit.right()) + 4, RowHeight);
}

void FieldRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceEdit();
}

void FieldRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateGeometry(); // the label may hold another language's text by now
    PlaceEdit();
}

QGroupBox *RadioColumns(QWidget *parent, const char *name, int count, int columns)
{
    auto *group = new QGroupBox(parent);
    group->setObjectName(QLatin1String(name));
    auto *layout = new QGridLayout(group);
    layout->setContentsMargins(6, 2, 6, 2);
    // Rounded up and filled column by column: 5 items in 2 columns give 3 rows, with items 0 to 2
    // in the first column and 3 and 4 in the second.
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        auto *item = new QRadioButton(group);
        layout->addWidget(item, i % rows, i / rows);
        item->setChecked(i == 0);
    }
    return group;
}

int CheckedItem(const QGroupBox *group)
{
    const QList<QRadioButton *> items =
        group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}

void CheckItem(QGroupBox *group, int item)
{
    const QList<QRadioButton *> items =
        group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    if (item >= 0 && item < items.size()) {
        items[item]->setChecked(true);
        return;
    }
    for (QRadioButton *button : items) { // no item: every button released
        // A checked exclusive button refuses to be unchecked, so exclusivity is lifted for the
        // change and restored for later clicks.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}
