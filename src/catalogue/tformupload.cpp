/*
 * Builds a dialog of a label, a bar standing at half and one button, which is wired to a slot with
 * an empty body. The widgets are named before ApplyCatalogueTexts gets the dialog.
 */
#include "catalogue/tformupload.h"

#include "catalogue/cataloguetexts.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

TFormUpLoad::TFormUpLoad(const UiTexts &texts, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUpLoad"));
    Label = new QLabel(this);
    ProgressBar = new QProgressBar(this);
    Button1 = new QPushButton(this);
    const std::pair<QWidget *, const char *> names[] = {
        {Label, "Label"}, {ProgressBar, "ProgressBar"}, {Button1, "Button1"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    Label->setAlignment(Qt::AlignCenter);
    ProgressBar->setRange(0, 100);
    // The bar stands at 50 of 100 until outside code changes it through the public member.
    ProgressBar->setValue(50);
    ProgressBar->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    layout->addWidget(ProgressBar);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &TFormUpLoad::Button1Click);
    resize(320, 110);
    ApplyCatalogueTexts(this, texts);
}

// The click leaves the dialog open; Escape or the window's own close button still ends it.
void TFormUpLoad::Button1Click()
{
}

} // namespace catalogue
