#include "orders/orderspage.h"

#include "platform/dbcontrols.h"
#include "platform/design.h"
#include "platform/timage.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>

#include <tuple>

using design::Label;
using design::Named;

namespace {

QLineEdit *Edit(QWidget *parent, const char *name)
{
    return Named(new QLineEdit(parent), name);
}

// Gives a splitter's pane the width its rows need whenever they change: the splitter kept the
// header's earlier width, and a new order's longer title showed cut until a restart.
class FollowRowsWidth : public QObject {
public:
    FollowRowsWidth(QSplitter *splitter, QWidget *pane) : QObject(pane), m_splitter(splitter)
    {
        pane->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            m_splitter->refresh();
        return QObject::eventFilter(watched, event);
    }

private:
    QSplitter *m_splitter;
};

} // namespace

OrdersPage::OrdersPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabInput"));
    auto *inputLayout = new QHBoxLayout(this);
    auto *splitter1 = Named(new QSplitter(Qt::Horizontal, this), "Splitter1");
    inputLayout->addWidget(splitter1);
    Panel1 = Named(new QWidget, "Panel1");
    Panel3 = Named(new QWidget(splitter1), "Panel3");
    splitter1->addWidget(new design::ScrollPane(Panel1, splitter1));
    splitter1->addWidget(Panel3);
    // the header is never narrower than its rows: a fixed 300 squeezed the order's title, date
    // and time over each other
    splitter1->setChildrenCollapsible(false);
    splitter1->setStretchFactor(1, 1); // the preview takes the room the header leaves
    splitter1->setSizes({300, 700});
    new FollowRowsWidth(splitter1, Panel1);
    ImageSForm = Named(new TImage(Panel3), "ImageSForm");
    auto *previewLayout = new QVBoxLayout(Panel3);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    previewLayout->addWidget(ImageSForm);
    // its row kept whether it says anything or not: the picture is sized to what is left, so
    // the words coming and going never cut the figure's bottom off
    LabelPreviewWait = Named(new QLabel(Panel3), "LabelPreviewWait");
    LabelPreviewWait->setFixedHeight(LabelPreviewWait->fontMetrics().height() + 4);
    previewLayout->addWidget(LabelPreviewWait);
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
    DBText4 = Label(Panel29, "DBText4");
    DBText1 = Label(Panel29, "DBText1");
    DBText3 = Label(Panel29, "DBText3");
    for (QLabel *label : {DBText4, DBText1, DBText3})
        versions->addWidget(label);
    versions->addStretch();
    grid->addLayout(versions, row++, 1);
    grid->addWidget(Label(Panel29, "Label14"), row, 0);
    auto *number = new QHBoxLayout;
    QLineEdit *numzak = Edit(Panel29, "DBEdit1");
    DBEdit1 = numzak;
    numzak->setMaximumWidth(70);
    number->addWidget(numzak);
    QLineEdit *version = Edit(Panel29, "DBEdit28");
    HeaderFields.push_back({version, QStringLiteral("Dvers")});
    HeaderFields.push_back({numzak, QStringLiteral("Numzak")});
    version->setMaximumWidth(90);
    number->addWidget(version);
    DBText2 = Label(Panel29, "DBText2");
    number->addWidget(DBText2, 1);
    grid->addLayout(number, row++, 1);
    DBMemoPrim = Named(new QPlainTextEdit(Panel29), "DBMemoPrim");
    QPlainTextEdit *note = DBMemoPrim;
    note->setTabChangesFocus(true);
    note->setMaximumHeight(4 * note->fontMetrics().lineSpacing());
    field("Label136", note);
    auto lookup = [&](const char *name) {
        auto *combo = Named(new platform::DBLookupComboBox(Panel29), name);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return combo;
    };
    DBLookupComboBox2 = lookup("DBLookupComboBox2");
    field("Label6", DBLookupComboBox2); // texture
    DBLookupComboBox3 = lookup("DBLookupComboBox3");
    field("Label7", DBLookupComboBox3); // colour
    DBLookupComboBox4 = lookup("DBLookupComboBox4");
    field("Label12", DBLookupComboBox4); // harpoon
    for (const auto &[caption, name, column] :
         {std::tuple{"Label178", "DBEdit38", "namezamer"}, // measured by
          {"Label180", "DBEdit39", "namesost"},            // built by
          {"Label181", "DBEdit40", "nameizg"}}) {          // made by
        QLineEdit *edit = Edit(Panel29, name);
        field(caption, edit);
        HeaderFields.push_back({edit, QLatin1String(column)});
    }
    DBCheckBox1 = Named(new QCheckBox(Panel29), "DBCheckBox1");
    grid->addWidget(DBCheckBox1, row++, 0, 1, 2);
    HeaderFields.push_back({DBCheckBox1, QStringLiteral("spayk")});
    LabelAngA = Label(Panel29, "LabelAngA");
    LabelFormA = Label(Panel29, "LabelFormA");
    LabelSA = Label(Panel29, "LabelSA");
    LabelPA = Label(Panel29, "LabelPA");
    LabelDA = Label(Panel29, "LabelDA");
    LabelCutA = Label(Panel29, "LabelCutA");
    for (QLabel *label : {LabelAngA, LabelFormA, LabelSA, LabelPA, LabelDA, LabelCutA})
        grid->addWidget(label, row++, 0, 1, 2);
    // another outline fits the measurements as well: said beside the area it puts in doubt
    LabelTie = Named(new QLabel(Panel29), "LabelTie");
    LabelTie->setWordWrap(true);
    LabelTie->setStyleSheet(QStringLiteral("color: red"));
    LabelTie->setVisible(false);
    grid->addWidget(LabelTie, row++, 0, 1, 2);
    BitBtn1 = design::Button(Panel29, "BitBtn1");
    grid->addWidget(BitBtn1, row++, 0);

    // client block, in the same columns as the header
    grid->setRowMinimumHeight(row++, 12);
    // the client fields copied into the order row
    for (const auto &[caption, name, column] :
         {std::tuple{"Label4", "DBEdit2", "nik"}, {"Label10", "DBEdit35", "company"},
          {"Label5", "DBEdit6", "gorod"}, {"Label1", "DBEdit5", "ulica"},
          {"Label9", "DBEdit10", "tel"}, {"Label11", "DBEdit13", "email"}}) {
        QLineEdit *edit = Edit(Panel29, name);
        field(caption, edit);
        ClientFields.push_back({edit, QLatin1String(column)});
    }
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
    CheckBoxGr = static_cast<QCheckBox *>(hidden[hidden.size() - 2]);
    CheckBoxCl = static_cast<QCheckBox *>(hidden.constLast());
    // the lock's "Изменить" button: its own visible flag marks a locked order, its panel hides it
    auto *panel28 = Named(new QWidget(Panel29), "Panel28");
    hidden << panel28;
    grid->addWidget(panel28, row++, 0);
    auto *lockLayout = new QHBoxLayout(panel28);
    BitBtn2 = design::Button(panel28, "BitBtn2");
    lockLayout->addWidget(BitBtn2);
    for (QWidget *widget : hidden)
        widget->setVisible(false);
    grid->setRowStretch(row, 1);
}
