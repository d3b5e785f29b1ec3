/*
 * Builds a column of labels, a combo box and an OK button in one shared base constructor; the two
 * dialogs supply only their object name, texts and height, and the colour dialog one font change.
 * Fill sets the prompt and choices after construction and replaces earlier ones, so a dialog can
 * be filled again. OK merely accepts the dialog, so the choice has to be read from ComboBox, where
 * index -1 means none.
 */
#include "orderfiles/pickdialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

QLabel *BoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // font() returns a read-only reference, so a copy is changed and set back. The label belongs
    // to its parent, which deletes it.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

PickDialog::PickDialog(QWidget *parent, const char *name, const QString &caption,
                       const QString &named, int height)
    : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    resize(371, height);
    Label1 = BoldLabel(named, this);
    Label = BoldLabel(QString(), this);
    Label->setAlignment(Qt::AlignCenter);
    Label->setStyleSheet(QStringLiteral("color: navy"));
    Label3 = BoldLabel(QString::fromUtf8("Заменить на:"), this);
    ComboBox = new QComboBox(this);
    ComboBox->setFixedWidth(270);
    ComboBox->setEditable(false);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    const std::pair<QWidget *, const char *> names[] = {{Label1, "Label1"},
                                                        {Label, "Label"},
                                                        {Label3, "Label3"},
                                                        {ComboBox, "ComboBox"},
                                                        {Button1, "Button1"}};
    for (const auto &[widget, widgetName] : names)
        widget->setObjectName(QLatin1String(widgetName));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label);
    layout->addWidget(Label3);
    layout->addWidget(ComboBox, 0, Qt::AlignHCenter);
    // Takes up the spare height, so that OK stays at the bottom edge.
    layout->addStretch();
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void PickDialog::Fill(const QString &prompt, const QStringList &items)
{
    Label->setText(prompt);
    // addItems appends, so the items of an earlier call must go first.
    ComboBox->clear();
    ComboBox->addItems(items);
    // Has to follow addItems, because a combo box filled from empty selects its first item by
    // itself.
    ComboBox->setCurrentIndex(-1); // OK without a choice declines
}

TFormZagrFakt::TFormZagrFakt(QWidget *parent)
    : PickDialog(parent, "FormZagrFakt", QString::fromUtf8("Загрузка фактуры"),
                 QString::fromUtf8("В загружаемом заказе задана фактура"), 179)
{
}

TFormZagrColor::TFormZagrColor(QWidget *parent)
    : PickDialog(parent, "FormZagrColor", QString::fromUtf8("Загрузка цвета"),
                 QString::fromUtf8("В загружаемом заказе задан цвет"), 191)
{
    // The base constructor has already made Label1 bold, so this undoes it for this dialog alone.
    QFont font = Label1->font();
    font.setBold(false); // the colour dialog's first line is plain
    Label1->setFont(font);
}
