/*
 * Builds two modal-style dialogs in code: one asks which orders a report should cover, the other
 * asks for a new status with a date and three names. Each constructor creates its controls, lays
 * them out and ties one button to accept() and the other to reject(). Neither dialog acts on the
 * input: the choices stay in the widgets for the caller to read once the dialog has ended.
 */
#include "reports/totchform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression. The object names let findChild() and style sheets reach the widgets.
template <typename T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TOtchForm::TOtchForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OtchForm"));
    setWindowTitle(QString::fromUtf8("Формирование отчетов"));
    resize(435, 251);
    Check1 = Named(new QCheckBox(QString::fromUtf8("По новым заказам"), this), "Check1");
    Check2 = Named(new QCheckBox(QString::fromUtf8("По принятым к производству заказам"), this), "Check2");
    Check3 = Named(new QCheckBox(QString::fromUtf8("По изготовленным заказам"), this), "Check3");
    // All three states are ticked at the start, so the choice begins with none of them left out.
    for (QCheckBox *box : {Check1, Check2, Check3})
        box->setChecked(true);
    auto *period = Named(new QGroupBox(this), "Bevel1");
    CheckBoxDateSol = Named(new QCheckBox(QString::fromUtf8("За период"), period), "CheckBoxDateSol");
    Label1 = Named(new QLabel(QString::fromUtf8("От"), period), "Label1");
    Label2 = Named(new QLabel(QString::fromUtf8("по"), period), "Label2");
    // No date is passed here, so both fields keep Qt's default and not today's date until a caller
    // sets them.
    DateBeg = Named(new QDateEdit(period), "DateBeg");
    DateEnd = Named(new QDateEdit(period), "DateEnd");
    for (QDateEdit *date : {DateBeg, DateEnd}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    auto *periodLayout = new QGridLayout(period);
    periodLayout->addWidget(CheckBoxDateSol, 0, 0, 1, 2);
    periodLayout->addWidget(Label1, 1, 0);
    periodLayout->addWidget(DateBeg, 1, 1);
    periodLayout->addWidget(Label2, 2, 0);
    periodLayout->addWidget(DateEnd, 2, 1);
    auto *company = Named(new QGroupBox(this), "Bevel2");
    Label3 = Named(new QLabel(QString::fromUtf8("По компании"), company), "Label3");
    ComboBox = Named(new QComboBox(company), "ComboBox");
    // Added first, so it has index 0 and becomes the current item of the empty list. Companies
    // should be appended after it if index 0 is to go on meaning all of them.
    ComboBox->addItem(QString::fromUtf8("по всем компаниям"));
    auto *companyLayout = new QVBoxLayout(company);
    companyLayout->addWidget(Label3);
    companyLayout->addWidget(ComboBox);
    Button1 = Named(new QPushButton(QStringLiteral("OK"), this), "Button1");
    Button2 = Named(new QPushButton(QString::fromUtf8("Отмена"), this), "Button2");
    // Enter presses this button when no other button has the focus.
    Button1->setDefault(true);
    auto *layout = new QGridLayout(this);
    auto *states = new QVBoxLayout;
    for (QCheckBox *box : {Check1, Check2, Check3})
        states->addWidget(box);
    layout->addLayout(states, 0, 0);
    // Spans two rows, so the period stands beside both the states and the company box.
    layout->addWidget(period, 0, 1, 2, 1);
    layout->addWidget(company, 1, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons, 2, 0, 1, 2);
    // Ends the dialog with a result code and checks nothing, not even whether the first date
    // precedes the last.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TFormQStatusAll::TFormQStatusAll(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormQStatusAll"));
    setWindowTitle(QString::fromUtf8("Изменить статус"));
    RadioStatus = Named(new QGroupBox(QString::fromUtf8("Статус"), this), "RadioStatus");
    auto *radios = new QVBoxLayout(RadioStatus);
    // Buttons with the same parent exclude one another, so at most one is checked, and none is at
    // the start. They get no object names; their order in the group is what tells them apart.
    for (const char *item : {"новый", "в производстве", "изготовлен"})
        radios->addWidget(new QRadioButton(QString::fromUtf8(item), RadioStatus));
    Label1 = Named(new QLabel(QString::fromUtf8("Дата"), this), "Label1");
    DateT = Named(new QDateEdit(QDate::currentDate(), this), "DateT");
    Label2 = Named(new QLabel(QString::fromUtf8("Замерил"), this), "Label2");
    Label3 = Named(new QLabel(QString::fromUtf8("Построил"), this), "Label3");
    Label4 = Named(new QLabel(QString::fromUtf8("Изготовил"), this), "Label4");
    Editzam = Named(new QLineEdit(this), "Editzam");
    Editproiz = Named(new QLineEdit(this), "Editproiz");
    Editizg = Named(new QLineEdit(this), "Editizg");
    Labelzam = Named(new QLabel(QStringLiteral("Labelzam"), this), "Labelzam");
    Labelproiz = Named(new QLabel(QStringLiteral("Label5"), this), "Labelproiz");
    Labelizg = Named(new QLabel(QStringLiteral("Label5"), this), "Labelizg");
    // Red, green and black run in the same order as the colours OrderStatusModel gives to states
    // 1, 2 and 3.
    Labelzam->setStyleSheet(QStringLiteral("color: red"));
    Labelproiz->setStyleSheet(QStringLiteral("color: green"));
    Labelizg->setStyleSheet(QStringLiteral("color: black"));
    // Takes apostrophes out as the user types or pastes: "ab'c" becomes "abc". textEdited is not
    // emitted by setText(), so the correction does not call the handler again, and for the same
    // reason text set by code is not filtered.
    for (QLineEdit *edit : {Editzam, Editproiz, Editizg})
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
            // The test comes first because setText() moves the cursor to the end, which would
            // disturb typing in the middle of a name without an apostrophe.
            if (text.contains(QLatin1Char('\'')))
                edit->setText(QString(text).remove(QLatin1Char('\'')));
        });
    ButtonApply = Named(new QPushButton(QString::fromUtf8("Принять"), this), "ButtonApply");
    Button1 = Named(new QPushButton(QString::fromUtf8("Отмена"), this), "Button1");
    auto *layout = new QGridLayout(this);
    layout->addWidget(RadioStatus, 0, 0, 1, 3);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(DateT, 1, 1);
    const std::tuple<QLabel *, QLineEdit *, QLabel *> rows[] = {
        {Label2, Editzam, Labelzam}, {Label3, Editproiz, Labelproiz}, {Label4, Editizg, Labelizg}};
    // Rows 0 and 1 hold the status group and the date. The three name rows take 2 to 4, which
    // leaves row at 5 for the buttons; another entry in rows moves them down by itself.
    int row = 2;
    for (const auto &[label, edit, after] : rows) {
        layout->addWidget(label, row, 0);
        layout->addWidget(edit, row, 1);
        layout->addWidget(after, row, 2);
        ++row;
    }
    layout->addWidget(ButtonApply, row, 1);
    layout->addWidget(Button1, row, 2);
    // Closes the dialog without checking that a status is chosen or a name filled in; that is left
    // to the caller.
    connect(ButtonApply, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}
