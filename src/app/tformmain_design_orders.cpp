// The orders page: the order header and client block on the left, the order preview on the right.
#include "app/tformmain.h"

#include "app/tformmain_design.h"
#include "platform/dbcontrols.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>

using design::Label;
using design::Named;

namespace {

QLineEdit *Edit(QWidget *parent, const char *name)
{
    return Named(new QLineEdit(parent), name);
}

} // namespace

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
    auto *panel1Layout = new QVBoxLayout(Panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);

    // order header: captions in column 0, the current order's fields beside them
    Panel29 = Named(new QWidget(Panel1), "Panel29");
    panel1Layout->addWidget(Panel29);
    auto *grid = new QGridLayout(Panel29);
    grid->setColumnStretch(1, 1);
    int row = 0;
    auto field = [&](const char *caption, QWidget *control) {
        grid->addWidget(Label(Panel29, caption), row, 0);
        grid->addWidget(control, row++, 1);
    };
    grid->addWidget(Label(Panel29, "Label3"), row, 0);
    auto *versions = new QHBoxLayout;
    for (const char *name : {"DBText4", "DBText1", "DBText3"}) // title, date, time
        versions->addWidget(Label(Panel29, name));
    versions->addStretch();
    grid->addLayout(versions, row++, 1);
    grid->addWidget(Label(Panel29, "Label14"), row, 0);
    auto *number = new QHBoxLayout;
    QLineEdit *numzak = Edit(Panel29, "DBEdit1");
    numzak->setMaximumWidth(70);
    number->addWidget(numzak);
    QLineEdit *version = Edit(Panel29, "DBEdit28");
    version->setMaximumWidth(90);
    number->addWidget(version);
    number->addWidget(Label(Panel29, "DBText2"), 1); // the order's state
    grid->addLayout(number, row++, 1);
    auto *note = Named(new QPlainTextEdit(Panel29), "DBMemoPrim");
    note->setTabChangesFocus(true);
    note->setMaximumHeight(4 * note->fontMetrics().lineSpacing());
    field("Label136", note);
    auto lookup = [&](const char *name) {
        auto *combo = Named(new platform::DBLookupComboBox(Panel29), name);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return combo;
    };
    field("Label6", lookup("DBLookupComboBox2")); // texture
    field("Label7", lookup("DBLookupComboBox3")); // colour
    field("Label12", lookup("DBLookupComboBox4")); // harpoon
    field("Label178", Edit(Panel29, "DBEdit38"));  // measured by
    field("Label180", Edit(Panel29, "DBEdit39"));  // built by
    field("Label181", Edit(Panel29, "DBEdit40"));  // made by
    grid->addWidget(Named(new QCheckBox(Panel29), "DBCheckBox1"), row++, 0, 1, 2);
    for (const char *name : {"LabelAngA", "LabelFormA", "LabelSA", "LabelPA", "LabelDA",
                             "LabelCutA"})
        grid->addWidget(Label(Panel29, name), row++, 0, 1, 2);
    grid->addWidget(design::Button(Panel29, "BitBtn1"), row++, 0);

    // client block, in the same columns as the header
    grid->setRowMinimumHeight(row++, 12);
    for (const auto &[caption, name] : {std::pair{"Label4", "DBEdit2"}, {"Label10", "DBEdit35"},
                                        {"Label5", "DBEdit6"}, {"Label1", "DBEdit5"},
                                        {"Label9", "DBEdit10"}, {"Label11", "DBEdit13"}})
        field(caption, Edit(Panel29, name));
    // client details, search controls and the picture label: hidden in this edition
    QList<QWidget *> hidden;
    for (const char *name : {"Label21", "Label19", "Label20", "Label17", "Label16", "Label8",
                             "Label23", "Label15", "Label27", "Label2"}) {
        hidden << Label(Panel29, name);
        grid->addWidget(hidden.constLast(), row++, 0);
    }
    hidden << design::Combo(Panel29, "ComboBoxSearch", 5);
    grid->addWidget(hidden.constLast(), row - 1, 1);
    for (const char *name : {"CheckBoxGr", "CheckBoxCl"}) {
        hidden << Named(new QCheckBox(Panel29), name);
        grid->addWidget(hidden.constLast(), row++, 0, 1, 2);
    }
    // the lock's "Изменить" button: its own visible flag marks a locked order, its panel hides it
    auto *panel28 = Named(new QWidget(Panel29), "Panel28");
    hidden << panel28;
    grid->addWidget(panel28, row++, 0);
    auto *lockLayout = new QHBoxLayout(panel28);
    lockLayout->addWidget(design::Button(panel28, "BitBtn2"));
    for (QWidget *widget : hidden)
        widget->setVisible(false);
    grid->setRowStretch(row, 1);
}

void TFormMain::DesignShrinkEdits()
{
    // On the seams page: the transverse and longitudinal shrink and the seam shift of the
    // automatic seams sheet are hidden; the multi-texture sheet shows the shrink beside its label.
    auto *automatic = Control<QWidget>("TabSheet10");
    for (const char *name : {"EditKusad", "EditKusadY", "EditShovShift"})
        Edit(automatic, name)->setVisible(false);
    auto *computed = Control<QLabel>("LabelUsad");
    QLineEdit *shrink = Edit(computed->parentWidget(), "EditKusad1");
    shrink->setMaximumWidth(70);
    if (auto *grid = qobject_cast<QGridLayout *>(computed->parentWidget()->layout())) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(computed), &row, &column, &rowSpan, &columnSpan);
        grid->addWidget(shrink, row, column + 1);
    }
}
