/*
 * Edits the five values of a texture in text boxes. The caller puts the texts in with SetBoxes,
 * runs the dialog and, after OK, calls Values, which passes the boxes to ReadTextureBoxes. The
 * boxes hold plain text throughout, so a number is first read in Values and not while typing.
 */
#include "catalogue/tinsertfaktura.h"

#include "catalogue/cataloguetexts.h"
#include "session/keyfilter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace catalogue {

TInsertFaktura::TInsertFaktura(const UiTexts &texts, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertFaktura"));
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Label4 = new QLabel(this);
    Label5 = new QLabel(this);
    EditName = new QLineEdit(this);
    EditSFakt = new QLineEdit(this);
    EditKpr = new QLineEdit(this);
    EditPrice = new QLineEdit(this);
    EditPriced = new QLineEdit(this);
    OKBtn = new QPushButton(this);
    CancelBtn = new QPushButton(this);
    const std::pair<QWidget *, const char *> names[] = {
        {Label1, "Label1"},       {Label2, "Label2"},       {Label3, "Label3"},
        {Label4, "Label4"},       {Label5, "Label5"},       {EditName, "EditName"},
        {EditSFakt, "EditSFakt"}, {EditKpr, "EditKpr"},     {EditPrice, "EditPrice"},
        {EditPriced, "EditPriced"}, {OKBtn, "OKBtn"},       {CancelBtn, "CancelBtn"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));

    // top to bottom: name, width, shrink, price, dealer price
    auto *grid = new QGridLayout(this);
    // The label numbers don't follow the rows: Label3 stands beside EditSFakt and Label2 beside
    // EditKpr. Keep each pair together when the order changes.
    const std::pair<QLabel *, QLineEdit *> boxes[] = {{Label1, EditName},
                                                      {Label3, EditSFakt},
                                                      {Label2, EditKpr},
                                                      {Label4, EditPrice},
                                                      {Label5, EditPriced}};
    int row = 0;
    for (const auto &[label, edit] : boxes) {
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        // The row advances after the second cell, so label and box share it; after the five pairs
        // it is 5, the row of the buttons.
        grid->addWidget(edit, row++, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, row, 0, 1, 2);
    OKBtn->setDefault(true);
    resize(313, 208);

    auto *nameKeys = new KeyFilter(QStringLiteral("';"), this); // EditNameKeyPress
    nameKeys->Watch(EditName);
    // One filter serves the four number boxes, with the comma paired to the point: 2,5 is to be
    // entered as 2.5.
    auto *numberKeys = new KeyFilter(QString(), this); // EditSFaktKeyPress
    numberKeys->Replace(QLatin1Char(','), QLatin1Char('.'));
    for (QLineEdit *edit : {EditSFakt, EditKpr, EditPrice, EditPriced})
        numberKeys->Watch(edit);
    // OK closes the dialog without calling Values, so the caller handles boxes that hold no
    // number.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ApplyCatalogueTexts(this, texts);
}

// All five arguments are strings, so the compiler can't catch two in the wrong order. Texts set
// here produce no key presses.
void TInsertFaktura::SetBoxes(const QString &name, const QString &sfakt, const QString &kpr,
                              const QString &price, const QString &priced)
{
    EditName->setText(name);
    EditSFakt->setText(sfakt);
    EditKpr->setText(kpr);
    EditPrice->setText(price);
    EditPriced->setText(priced);
}

std::optional<TextureValues> TInsertFaktura::Values() const
{
    return ReadTextureBoxes(EditName->text(), EditSFakt->text(), EditKpr->text(),
                            EditPrice->text(), EditPriced->text());
}

} // namespace catalogue
