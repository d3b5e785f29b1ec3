#pragma once
// Small builders of the main window's pages and panels. The texts of most
// controls come from the window's text tables (the design column), so controls are made bare.

#include "platform/timage.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>


namespace design {

template <typename T>
T *Named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// A string grid: its first row holds the column titles, as the program fills it.
// A spin box that shows its arrows only, an up-down beside the box that names its value: a
// spin box narrowed to its arrows showed a sliver of its number ("(") between them.
inline void ArrowsOnly(QSpinBox *upDown)
{
    if (auto *number = upDown->findChild<QLineEdit *>())
        number->setVisible(false);
    QStyleOptionSpinBox option;
    option.initFrom(upDown);
    option.rect = QRect(QPoint(0, 0), QSize(200, upDown->sizeHint().height()));
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    const QRect up = upDown->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                     QStyle::SC_SpinBoxUp, upDown);
    const int frame = upDown->style()->pixelMetric(QStyle::PM_SpinBoxFrameWidth, &option, upDown);
    upDown->setFixedWidth(option.rect.right() - up.left() + 1 + frame); // the arrows and the frame
}

inline QTableWidget *Grid(QWidget *parent, const char *name)
{
    auto *grid = Named(new QTableWidget(parent), name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

inline QLabel *Label(QWidget *parent, const char *name)
{
    return Named(new QLabel(parent), name);
}

inline QPushButton *Button(QWidget *parent, const char *name)
{
    return Named(new QPushButton(parent), name);
}

// A tool-bar button: an entry of the bar in design order, reached by name or by position.
inline QAction *Tool(QToolBar *bar, const char *name, QStyle::StandardPixmap icon,
                     bool visible = true)
{
    QAction *action = Named(bar->addAction(bar->style()->standardIcon(icon), QString()), name);
    action->setVisible(visible);
    return action;
}

// A separator counts as an entry of its tool bar.
inline QAction *Separator(QToolBar *bar, const char *name)
{
    return Named(bar->addSeparator(), name);
}

inline QToolBar *ToolBar(QWidget *parent, const char *name)
{
    auto *bar = Named(new QToolBar(parent), name);
    bar->setIconSize(QSize(20, 20));
    bar->setMovable(false);
    return bar;
}

// A combo box holding count items whose texts the text tables give.
inline QComboBox *Combo(QWidget *parent, const char *name, int count)
{
    auto *combo = Named(new QComboBox(parent), name);
    for (int i = 0; i < count; ++i)
        combo->addItem(QString());
    return combo;
}

// A zoom list: the percentages are read back as numbers, so they are the same in every language.
inline QComboBox *ZoomCombo(QWidget *parent, const char *name)
{
    auto *combo = Named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->addItems({"100%", "150%", "200%", "400%"});
    combo->setCurrentText(QStringLiteral("100%"));
    return combo;
}

// A radio group: item i is the i-th radio button of the group; the first is chosen.
inline QGroupBox *RadioGroup(QWidget *parent, const char *name, int count)
{
    auto *group = Named(new QGroupBox(parent), name);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < count; ++i) {
        auto *item = new QRadioButton(group);
        layout->addWidget(item);
        item->setChecked(i == 0);
    }
    return group;
}

// A data grid with its designed columns; the data model is set by the code that fills it.
inline QTableView *Grid(QWidget *parent, const char *name, int columns)
{
    auto *grid = Named(new QTableView(parent), name);
    grid->setModel(new QStandardItemModel(0, columns, grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

// A scroll box holding a picture.
inline QScrollArea *PictureBox(QWidget *page, const char *boxName, TImage *&image,
                               const char *imageName)
{
    auto *box = Named(new QScrollArea(page), boxName);
    image = Named(new TImage(box), imageName);
    box->setWidget(image);
    box->setWidgetResizable(false);
    box->setBackgroundRole(QPalette::Base);
    return box;
}

// The line under a picture that says how many of its labels wait for a larger zoom: its height
// kept when empty, so that its text coming and going never resizes the picture it counts.
inline QLabel *WaitingLabelsLine(QWidget *parent, const char *name)
{
    auto *label = Named(new QLabel(parent), name);
    label->setFixedHeight(label->fontMetrics().height() + 2);
    return label;
}

// A page's side panel that scrolls on a screen too low for its rows, and is never narrower than
// they are: the pages asked 843 pixels of height, more than a 768-pixel screen has.
class ScrollPane : public QScrollArea {
public:
    ScrollPane(QWidget *content, QWidget *parent) : QScrollArea(parent)
    {
        setObjectName(content->objectName() + QLatin1String("Scroll"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(content);
    }
    QSize minimumSizeHint() const override
    {
        const QWidget *content = widget();
        if (!content)
            return QScrollArea::minimumSizeHint();
        const QSize rows = content->minimumSizeHint().expandedTo(content->minimumSize());
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        constexpr int LeastHeight = 120;
        return {rows.width() + bar + 2 * frameWidth(), std::min(rows.height(), LeastHeight)};
    }
};

// The hidden panel of a drawing's ruler: its caption, the reset button and the read-outs;
// `button` and `memo` are the last two.
inline QWidget *RulerPanel(QWidget *parent, const char *panelName, const char *labelName,
                           const char *buttonName, const char *memoName, QPushButton *&button,
                           QPlainTextEdit *&memo)
{
    auto *ruler = Named(new QWidget(parent), panelName);
    ruler->setVisible(false);
    auto *layout = new QGridLayout(ruler);
    layout->addWidget(Named(new QLabel(ruler), labelName), 0, 0);
    button = Named(new QPushButton(ruler), buttonName);
    layout->addWidget(button, 1, 0);
    memo = Named(new QPlainTextEdit(ruler), memoName);
    memo->setReadOnly(true);
    memo->setMaximumHeight(80);
    layout->addWidget(memo, 0, 1, 2, 1);
    return ruler;
}

// A hidden panel holding the grid step box of a drawing, shown with the grid; `edit` is the box.
inline QWidget *GridStepPanel(QWidget *parent, const char *panelName, const char *editName,
                              QLineEdit *&edit)
{
    auto *panel = Named(new QWidget(parent), panelName);
    panel->setVisible(false);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *step = Named(new QLineEdit(panel), editName);
    step->setMaximumWidth(50);
    layout->addWidget(step);
    edit = step;
    return panel;
}

// The caption a grid step panel shows before its box, as the page's language has it.
inline QString GridStepCaption(const QWidget *panel)
{
    const auto *caption = qobject_cast<const QLabel *>(panel->layout()->itemAt(0)->widget());
    return caption ? caption->text() : QString();
}

inline QWidget *Page(QTabWidget *tabs, const char *name)
{
    auto *page = Named(new QWidget(tabs), name);
    tabs->addTab(page, QString());
    return page;
}

} // namespace design
