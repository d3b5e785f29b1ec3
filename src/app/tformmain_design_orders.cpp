// The orders page: the order header and client block on the left, the order preview on the right.
#include "app/tformmain.h"

#include "app/tformmain_design.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSplitter>

using design::Label;
using design::Named;

void TFormMain::DesignOrders()
{
    auto *inputLayout = new QHBoxLayout(TabInput);
    auto *splitter1 = Named(new QSplitter(Qt::Horizontal, TabInput), "Splitter1");
    inputLayout->addWidget(splitter1);
    Panel1 = Named(new QWidget(splitter1), "Panel1");
    Panel1->setMinimumWidth(300);
    Panel3 = Named(new QWidget(splitter1), "Panel3");
    splitter1->addWidget(Panel1);
    splitter1->addWidget(Panel3);
    splitter1->setStretchFactor(1, 1); // the preview takes the room the header leaves
    splitter1->setSizes({300, 700});
    ImageSForm = Named(new TImage(Panel3), "ImageSForm");
    auto *previewLayout = new QVBoxLayout(Panel3);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(ImageSForm);

    // header: caption in column 0, the order's fields beside it
    auto *grid = new QGridLayout(Panel1);
    grid->setColumnStretch(1, 1);
    int row = 0;
    auto caption = [&](const char *name) {
        grid->addWidget(Label(Panel1, name), row++, 0);
    };
    grid->addWidget(Label(Panel1, "Label3"), row, 0);
    auto *versions = new QHBoxLayout;
    for (const char *name : {"DBText4", "DBText1", "DBText3"}) // version, date, time
        versions->addWidget(Label(Panel1, name));
    versions->addStretch();
    grid->addLayout(versions, row++, 1);
    grid->addWidget(Label(Panel1, "Label14"), row, 0);
    grid->addWidget(Label(Panel1, "DBText2"), row++, 1); // the order's state
    for (const char *name : {"Label136", "Label6", "Label7", "Label12", "Label178", "Label180",
                             "Label181"})
        caption(name);
    grid->addWidget(Named(new QCheckBox(Panel1), "DBCheckBox1"), row++, 0, 1, 2);
    for (const char *name : {"LabelAngA", "LabelFormA", "LabelSA", "LabelPA", "LabelDA",
                             "LabelCutA"})
        grid->addWidget(Label(Panel1, name), row++, 0, 1, 2);
    grid->addWidget(design::Button(Panel1, "BitBtn1"), row++, 0);

    // client block
    for (const char *name : {"Label4", "Label10", "Label5", "Label1", "Label9", "Label11"})
        caption(name);
    // client details, search controls and the picture label: hidden in this edition
    QList<QWidget *> hidden;
    for (const char *name : {"Label21", "Label19", "Label20", "Label17", "Label16", "Label8",
                             "Label23", "Label15", "Label27", "Label2"}) {
        hidden << Label(Panel1, name);
        grid->addWidget(hidden.constLast(), row++, 0);
    }
    hidden << design::Combo(Panel1, "ComboBoxSearch", 5);
    grid->addWidget(hidden.constLast(), row - 1, 1);
    for (const char *name : {"CheckBoxGr", "CheckBoxCl"}) {
        hidden << Named(new QCheckBox(Panel1), name);
        grid->addWidget(hidden.constLast(), row++, 0, 1, 2);
    }
    hidden << design::Button(Panel1, "BitBtn2");
    grid->addWidget(hidden.constLast(), row++, 0);
    for (QWidget *widget : hidden)
        widget->setVisible(false);
    grid->setRowStretch(row, 1);
}
