/*
 * Builds a small dialog of a label, a percentage bar and one button that closes it. The
 * constructor creates and names the widgets first and hands the dialog to ApplyCatalogueTexts
 * last.
 */
#include "catalogue/tformupdate.h"

#include "catalogue/cataloguetexts.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

TFormUpdate::TFormUpdate(const UiTexts &texts, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUpdate"));
    Label = new QLabel(this);
    ProgressBar1 = new QProgressBar(this);
    Button1 = new QPushButton(this);
    const std::pair<QWidget *, const char *> names[] = {
        {Label, "Label"}, {ProgressBar1, "ProgressBar1"}, {Button1, "Button1"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    // With a range of 0 to 100 the value is a plain percentage; Qt ignores a value outside it.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &TFormUpdate::Button1Click);
    resize(320, 110);
    ApplyCatalogueTexts(this, texts);
}

void TFormUpdate::Button1Click()
{
    // Closing a visible dialog rejects it, so a modal run ends with Rejected.
    close();
}

} // namespace catalogue
