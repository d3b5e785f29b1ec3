/*
 * Builds a small dialog with an icon, four lines of text and an OK button in the constructor, and
 * fits its size again each time it is shown.
 */
#include "app/aboutbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QString::fromUtf8("О программе"));
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    Label1 = new QLabel(
        QString::fromUtf8("Программа автоматизированного расчета натяжных потолков"), this);
    Label2 = new QLabel(QString::fromUtf8("NewVelkarVedor1.15 от 05.12.2010"), this);
    // the same addresses stand in every language
    Label3 = new QLabel(QStringLiteral("https://rurezovizazorozezudadil.example"), this);
    Label4 = new QLabel(QStringLiteral("E-mail: info@rurezovizazorozezudadil.example"), this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    const std::pair<QWidget *, const char *> names[] = {
        {Image1, "Image1"}, {Label1, "Label1"}, {Label2, "Label2"}, {Label3, "Label3"},
        {Label4, "Label4"}, {OKButton, "OKButton"}};
    // Labels and button get their member names as object names, which is how Qt looks up a child
    // by name.
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    // Lets the user copy these lines with the mouse; Label2 is left out and stays plain text.
    for (QLabel *label : {Label1, Label3, Label4})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Works on a copy because font() can't be changed in place; only setFont makes the bold take
    // effect.
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    for (QLabel *label : {Label1, Label2, Label3, Label4})
        texts->addWidget(label);
    // The stretch gives spare width to the texts, so the icon keeps its own.
    top->addLayout(texts, 1);
    layout->addLayout(top);
    auto *buttons = new QHBoxLayout;
    // Pushes the button to the right edge.
    buttons->addStretch();
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // as large as its texts, no larger
    // Return then closes the dialog just as a click does.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent *event)
{
    adjustSize(); // the texts of the language were set after the layout was made
    QDialog::showEvent(event);
}
