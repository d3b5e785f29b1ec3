/*
 * Asks for one name and ends with accept or reject. The caller fills EditName beforehand and reads
 * it after OK; the dialog itself neither trims nor checks the text.
 */
#include "catalogue/tinsertcolor.h"

#include "catalogue/cataloguetexts.h"
#include "session/keyfilter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace catalogue {

TInsertColor::TInsertColor(const UiTexts &texts, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertColor"));
    Label1 = new QLabel(this);
    EditName = new QLineEdit(this);
    OKBtn = new QPushButton(this);
    CancelBtn = new QPushButton(this);
    const std::pair<QWidget *, const char *> names[] = {
        {Label1, "Label1"}, {EditName, "EditName"}, {OKBtn, "OKBtn"}, {CancelBtn, "CancelBtn"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));

    auto *grid = new QGridLayout(this);
    Label1->setBuddy(EditName);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(EditName, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 1, 0, 1, 2);
    // Enter in the name box presses OK.
    OKBtn->setDefault(true);
    // The limit also cuts a text set by the program: of 60 characters set, the first 50 stay.
    EditName->setMaxLength(50); // the column's width
    resize(313, 112);

    auto *nameKeys = new KeyFilter(QStringLiteral("'"), this); // EditNameKeyPress
    nameKeys->Watch(EditName);
    // An empty name is accepted as well, so the caller has to look at the text before using it.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ApplyCatalogueTexts(this, texts);
}

} // namespace catalogue
