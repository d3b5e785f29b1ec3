/*
 * Builds the additions dialog in code and ties its widgets to the members of an EditFState.
 * BuildPages fills tables that pair a pointer to a state member with a widget; Connect, Values and
 * SetValues then walk these tables. A user's change goes through Changed: Values reads the widgets
 * into m_state, a rule adjusts that state, and SetValues shows it again with the change signals
 * blocked, so that showing does not start another round. Button1Click ends the dialog once the
 * caller's check agrees; pictures, outlines and messages come through the callbacks in m_inputs.
 */
#include "additions/tformeditf.h"

#include "additions/editfrules.h"
#include "additions/editfwidgets.h"
#include "additions/illustrations.h"
#include "session/numformat.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using additions::EditFState;

namespace {

constexpr int DataErrorSlot = 141; // "data error"
constexpr int SidePointsSlot = 146;    // "Dots quantity not defined"
constexpr int PolygonPointsSlot = 147; // "Points quantity not defined"
constexpr int FirstMirror = 8; // the hidden boxes that mirror the selectors: Edit8, Edit9 ...
constexpr int GridColumnWidth = 90;
constexpr int PointColumnWidth = 70;

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string S(const QString &text)
{
    return text.toStdString();
}

// The names are keys as well as labels for the widget tree: an illustration is loaded by its name,
// and ShowEnables compares the same name with the list of pictures to show. Renaming one in
// BuildPages alone breaks that match.
template <class T>
T *Named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

QLabel *Label(QWidget *parent, QLayout *layout, const char *name)
{
    auto *label = Named(new QLabel(parent), name);
    layout->addWidget(label);
    return label;
}

void SetText(QLineEdit *edit, const std::string &text)
{
    const QString value = Q(text);
    // SetValues runs after every typed character, and setText moves the cursor to the end. Leaving
    // an equal text alone keeps the cursor where the user is typing.
    if (edit->text() != value) {
        const QSignalBlocker blocker(edit);
        edit->setText(value);
    }
}

// A grid whose row 0 and column 0 are fixed, as the pages' string grids are.
QTableWidget *StringGrid(QWidget *parent, const char *name, int columns, int width)
{
    // Starts with two rows; ShowGrid later sets the real number from the state. ShowGrid also
    // makes the first row and column fixed, since the table widget has no such setting of its own.
    auto *grid = Named(new QTableWidget(2, columns, parent), name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    for (int c = 0; c < columns; ++c)
        grid->setColumnWidth(c, width);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setMinimumHeight(120);
    return grid;
}

template <std::size_t N>
void ShowGrid(QTableWidget *grid, const std::vector<std::array<std::string, N>> &rows)
{
    // The change signal of the grids is connected to Changed, which would call SetValues and come
    // back here for each cell written below.
    const QSignalBlocker blocker(grid);
    if (grid->rowCount() != static_cast<int>(rows.size()))
        grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < static_cast<int>(N); ++c) {
            const QString text = Q(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            // A cell has no item until one is set, which is the case for the whole grid at first
            // and for rows added by a larger count.
            QTableWidgetItem *item = grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                grid->setItem(r, c, item);
            }
            if (item->text() != text)
                item->setText(text);
            // Fixed cells stay enabled but can be neither selected nor edited, and they take the
            // window colour so that they look like headings.
            const bool fixed = r == 0 || c == 0;
            item->setFlags(fixed ? Qt::ItemIsEnabled
                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            if (fixed)
                item->setBackground(grid->palette().window());
        }
}

template <std::size_t N>
std::vector<std::array<std::string, N>> ReadGrid(const QTableWidget *grid)
{
    // Cells without an item stay empty strings. The result keeps the heading row, so the indices
    // match those of the state and the values begin at row 1.
    std::vector<std::array<std::string, N>> rows(static_cast<std::size_t>(grid->rowCount()));
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < static_cast<int>(N); ++c)
            if (const QTableWidgetItem *item = grid->item(r, c))
                rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = S(item->text());
    return rows;
}

void ShowContours(QComboBox *list, const std::vector<std::string> &names, int item)
{
    const QSignalBlocker blocker(list);
    QStringList wanted;
    for (const std::string &name : names)
        wanted << Q(name);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    // Refills the list only when the names differ, since clearing it would drop the entries and
    // the choice on each change made elsewhere in the dialog.
    if (shown != wanted) {
        list->clear();
        list->addItems(wanted);
    }
    // An index outside the list becomes -1, nothing chosen. With three contours an item of 3 is
    // treated that way, just as -1 itself is.
    list->setCurrentIndex(item >= 0 && item < list->count() ? item : -1);
}

} // namespace

TFormEditF::TFormEditF(const EditFState &state, EditFInputs inputs, QWidget *parent)
    : QDialog(parent), m_state(state), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("FormEditF"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint); // that hint fixes nothing on Linux
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // one size for every page, not resizable
    ComboBoxF = Named(new QComboBox(this), "ComboBoxF");
    // Adds blank entries up front so that SetValues can select by index.
    for (int i = 0; i < additions::KindItemCount; ++i)
        ComboBoxF->addItem(QString());
    ComboBoxF->setMaxVisibleItems(additions::KindItemCount);
    ComboBoxF->setVisible(false);
    layout->addWidget(ComboBoxF);
    PageControl2 = Named(new QTabWidget(this), "PageControl2");
    PageControl2->tabBar()->hide(); // the callers and the kind list choose the page
    PageControl2->setDocumentMode(true);
    layout->addWidget(PageControl2, 1);
    BuildPages();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = Named(new QPushButton(this), "Button1");
    Button2 = Named(new QPushButton(this), "Button2");
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    Button1->setDefault(true);
    // Needs the finished widget tree, because it works on this dialog and what lies under it.
    // Widgets added after this call would not get their texts from it.
    texts::ApplyDesignTexts(this, texts::EmbeddedTable(QStringLiteral("additionsdialog")));
    // Needs the tables that BuildPages filled: it loops over them and looks up boxes for the
    // Return moves. The first SetValues comes last and fills widgets that are already connected,
    // which works because it blocks their signals.
    Connect();
    SetValues(m_state);
}

// Searches the table by member pointer. The result is null for a member without an entry, such as
// EditF8_S and EditF8_D, which are created by hand on the sides page.
QLineEdit *TFormEditF::FieldEdit(std::string EditFState::*member) const
{
    for (const TextField &field : m_fields)
        if (field.member == member)
            return field.edit;
    return nullptr;
}

// The last argument is the object name of the label, not the text it shows.
void TFormEditF::BuildHeading(QWidget *page, QLayout *layout, const char *title)
{
    QLabel *label = Label(page, layout, title);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
}

QLineEdit *TFormEditF::Field(QWidget *page, QLayout *layout, const char *label, const char *edit,
                             std::string EditFState::*member)
{
    auto *row = new FieldRow(page, label, edit);
    layout->addWidget(row);
    // This entry is what makes the box live: through it Values reads the box, SetValues fills it
    // and Connect gives it a rule. The row is kept too, so that ShowEnables can disable the
    // caption along with the box.
    m_fields.push_back({member, row->Edit(), row});
    return row->Edit();
}

void TFormEditF::CornerRow(QWidget *page, QLayout *layout, const char *label, const char *upDown,
                           const char *nameBox, int EditFState::*position,
                           std::string EditFState::*name, bool followsPlan)
{
    auto *row = new QWidget(page);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // The page for a deleted corner passes no label name, because its heading already says what
    // the selector is for.
    if (label)
        Label(row, rowLayout, label);
    auto *box = Named(new QLineEdit(row), nameBox);
    box->setReadOnly(true);
    box->setFixedWidth(50);
    rowLayout->addWidget(box);
    auto *spin = Named(new CornerUpDown(row), upDown);
    rowLayout->addWidget(spin);
    // The number follows from how many selectors exist so far: the first is Edit8, the second
    // Edit9. A selector inserted in the middle of BuildPages therefore renames the mirrors after
    // it.
    const std::string mirrorName = "Edit" + std::to_string(FirstMirror + m_selectors.size());
    auto *mirror = new QLineEdit(row);
    mirror->setObjectName(Q(mirrorName));
    mirror->setReadOnly(true);
    mirror->setVisible(false);
    rowLayout->addStretch();
    layout->addWidget(row);
    // The last value chooses the upper limit in SetValues: the plan's PointMax when true, the
    // fixed maximum when false.
    m_selectors.push_back({position, spin, name, box, mirror, followsPlan});
}

QGroupBox *TFormEditF::Radio(QWidget *page, QLayout *layout, const char *name, int count,
                             int columns, int EditFState::*item)
{
    QGroupBox *group = RadioColumns(page, name, count, columns);
    layout->addWidget(group);
    m_groups.push_back({item, group});
    return group;
}

QCheckBox *TFormEditF::CheckBox(QWidget *page, QLayout *layout, const char *name,
                                bool EditFState::*checked)
{
    auto *box = Named(new QCheckBox(page), name);
    layout->addWidget(box);
    m_checks.push_back({checked, box});
    return box;
}

QWidget *TFormEditF::Illustrations(QWidget *page, std::initializer_list<const char *> names)
{
    auto *column = new QWidget(page);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    for (const char *name : names) {
        auto *picture = Named(new QLabel(column), name);
        picture->setPixmap(Illustration(QLatin1String(name)));
        columnLayout->addWidget(picture);
        // Kept in one list across the pages, so that ShowEnables can set the visibility of each
        // picture in a single loop.
        m_illustrations.push_back(picture);
    }
    columnLayout->addStretch();
    return column;
}

void TFormEditF::BuildPages()
{
    // Each page: its fields on the left in their tab order, its illustrations on the right.
    const auto page = [this](const char *name, QVBoxLayout *&left,
                             std::initializer_list<const char *> pictures) {
        auto *sheet = Named(new QWidget(PageControl2), name);
        // The index of a tab is the page number stored in the state, and AddStatement picks the
        // statement by it. The page calls below must therefore keep their order; a new page in the
        // middle would shift the kinds behind it.
        PageControl2->addTab(sheet, QString());
        auto *columns = new QHBoxLayout(sheet);
        // Given back through the reference parameter, so the variable l in the code below stands
        // for the left column of the page started last.
        left = new QVBoxLayout;
        left->setSpacing(3);
        columns->addLayout(left, 1);
        if (pictures.size() > 0)
            columns->addWidget(Illustrations(sheet, pictures), 0, Qt::AlignTop);
        return sheet;
    };
    QVBoxLayout *l = nullptr;

    QWidget *p = page("SheetTriAng", l, {"Image1", "Image1_1"});
    BuildHeading(p, l, "Label94");
    CornerRow(p, l, "Label30", "UpDownF1", "EditAngF1", &EditFState::UpDownF1,
              &EditFState::EditAngF1);
    BuildHeading(p, l, "Label82");
    Field(p, l, "LabelF1Base1", "EditF1_l1", &EditFState::EditF1_l1);
    Field(p, l, "Label33", "EditF1_a", &EditFState::EditF1_a);
    Field(p, l, "Label32", "EditF1_b", &EditFState::EditF1_b);
    Field(p, l, "Label34", "EditF1_c", &EditFState::EditF1_c);
    Field(p, l, "LabelF1Base2", "EditF1_l2", &EditFState::EditF1_l2);
    Field(p, l, "Label42", "EditF1_l3", &EditFState::EditF1_l3);
    Label(p, l, "LabelInfoForm");
    Radio(p, l, "RadioGroupF1", 3, 3, &EditFState::RadioGroupF1);
    l->addStretch();

    p = page("SheetPrym", l, {"Image2", "Image2_1", "Image2_2"});
    BuildHeading(p, l, "Label118");
    CornerRow(p, l, "Label41", "UpDownF2", "EditAngF2", &EditFState::UpDownF2,
              &EditFState::EditAngF2);
    BuildHeading(p, l, "Label35");
    Field(p, l, "Label40", "EditF2_l1", &EditFState::EditF2_l1);
    Field(p, l, "Label37", "EditF2_a", &EditFState::EditF2_a);
    Field(p, l, "Label36", "EditF2_b", &EditFState::EditF2_b);
    Field(p, l, "Label39", "EditF2_l2", &EditFState::EditF2_l2);
    Field(p, l, "Label38", "EditF2_l3", &EditFState::EditF2_l3);
    CheckBoxF2 = CheckBox(p, l, "CheckBoxF2", &EditFState::CheckBoxF2);
    Radio(p, l, "RadioGroupF2", 3, 3, &EditFState::RadioGroupF2);
    l->addStretch();

    p = page("TabSheet3", l, {"Image3", "Image3_1"});
    BuildHeading(p, l, "Label119");
    CornerRow(p, l, "Label68", "UpDownF3", "EditAngF3", &EditFState::UpDownF3,
              &EditFState::EditAngF3);
    BuildHeading(p, l, "Label57");
    Field(p, l, "Label67", "EditF3_l1", &EditFState::EditF3_l1);
    Field(p, l, "Label66", "EditF3_l2", &EditFState::EditF3_l2);
    Field(p, l, "Label65", "EditF3_l3", &EditFState::EditF3_l3);
    Field(p, l, "Label64", "EditF3_a", &EditFState::EditF3_a);
    Field(p, l, "Label62", "EditF3_l4", &EditFState::EditF3_l4);
    Field(p, l, "Label63", "EditF3_b", &EditFState::EditF3_b);
    Radio(p, l, "RadioGroupF3", 3, 3, &EditFState::RadioGroupF3);
    l->addStretch();

    p = page("TabSheet1", l, {"Image4", "Image4_1"});
    BuildHeading(p, l, "Label120");
    CornerRow(p, l, "Label76", "UpDownF4", "EditAngF4", &EditFState::UpDownF4,
              &EditFState::EditAngF4);
    BuildHeading(p, l, "Label102");
    Field(p, l, "Label69", "EditF4_l1", &EditFState::EditF4_l1);
    Field(p, l, "Label70", "EditF4_l2", &EditFState::EditF4_l2);
    Field(p, l, "Label71", "EditF4_l3", &EditFState::EditF4_l3);
    Field(p, l, "Label73", "EditF4_l5", &EditFState::EditF4_l5);
    Field(p, l, "Label72", "EditF4_l4", &EditFState::EditF4_l4);
    Field(p, l, "Label74", "EditF4_l6", &EditFState::EditF4_l6);
    Field(p, l, "Label101", "EditF4_a", &EditFState::EditF4_a);
    Radio(p, l, "RadioGroupF4", 3, 3, &EditFState::RadioGroupF4);
    l->addStretch();

    p = page("TabSheet5", l, {"Image5"});
    BuildHeading(p, l, "Label121");
    CornerRow(p, l, "Label84", "UpDownF5", "EditAngF5", &EditFState::UpDownF5,
              &EditFState::EditAngF5);
    BuildHeading(p, l, "Label83");
    Field(p, l, "Label25", "EditF5_S", &EditFState::EditF5_S);
    Field(p, l, "Label79", "EditF5_l1", &EditFState::EditF5_l1);
    Field(p, l, "Label80", "EditF5_c", &EditFState::EditF5_c);
    Field(p, l, "Label78", "EditF5_N", &EditFState::EditF5_N);
    Field(p, l, "Label81", "EditF5_h", &EditFState::EditF5_h);
    Label(p, l, "Label75");
    Label(p, l, "Label77");
    Radio(p, l, "RadioGroupF5", 2, 2, &EditFState::RadioGroupF5);
    l->addStretch();

    p = page("TabSheet6", l, {"Image6"});
    BuildHeading(p, l, "Label122");
    CornerRow(p, l, "Label92", "UpDownF6", "EditAngF6", &EditFState::UpDownF6,
              &EditFState::EditAngF6);
    BuildHeading(p, l, "Label91");
    Field(p, l, "Label90", "EditF6_l1", &EditFState::EditF6_l1);
    Field(p, l, "Label89", "EditF6_l2", &EditFState::EditF6_l2);
    l->addStretch();

    p = page("TabSheet7", l, {"Image7", "Image7_1", "Image7_2", "Image7_3"});
    BuildHeading(p, l, "Label123");
    CornerRow(p, l, "Label100", "UpDownF7", "EditAngF7", &EditFState::UpDownF7,
              &EditFState::EditAngF7);
    BuildHeading(p, l, "Label99");
    Field(p, l, "Label98", "EditF7_l1", &EditFState::EditF7_l1);
    Field(p, l, "Label97", "EditF7_l2", &EditFState::EditF7_l2);
    Field(p, l, "Label95", "EditF7_r1", &EditFState::EditF7_r1);
    Field(p, l, "Label85", "EditF7_N", &EditFState::EditF7_N);
    Field(p, l, "Label96", "EditF7_a", &EditFState::EditF7_a);
    // Refers to the field added just before, so this line has to stay directly behind that call.
    // The box is hidden but still registered: an angle held in a stored circle passes through the
    // dialog and is written back.
    m_fields.back().row->setVisible(false); // the angle is not asked for
    Label(p, l, "Label86");
    Radio(p, l, "RadioGroupF7", 4, 1, &EditFState::RadioGroupF7);
    l->addStretch();

    p = page("TabSheet8", l, {"Image8", "Image8_1"});
    BuildHeading(p, l, "Label124");
    CornerRow(p, l, "Label87", "UpDownF8", "EditAngF8", &EditFState::UpDownF8,
              &EditFState::EditAngF8);
    Field(p, l, "Label93", "EditF8_l1", &EditFState::EditF8_l1);
    Field(p, l, "Label105", "EditF8_l2", &EditFState::EditF8_l2);
    Field(p, l, "Label103", "EditF8_l3", &EditFState::EditF8_l3);
    // Kept in a member because Return in this box is handled apart from the other fields: it
    // applies the side length.
    EditF8_N = Field(p, l, "Label104", "EditF8_N", &EditFState::EditF8_N);
    CheckBox(p, l, "CheckBoxF8", &EditFState::CheckBoxF8);
    BuildHeading(p, l, "Label88");
    TreeViewF9 = Named(new QTreeWidget(p), "TreeViewF9");
    TreeViewF9->setHeaderHidden(true);
    TreeViewF9->setMinimumHeight(140);
    l->addWidget(TreeViewF9, 1);
    auto *apply = new QHBoxLayout;
    // These two boxes are not in m_fields, so Values and SetValues name them directly, and Connect
    // attaches the event filter to the length box by hand.
    EditF8_S = Named(new QLineEdit(p), "EditF8_S");
    EditF8_S->setReadOnly(true);
    EditF8_S->setFixedWidth(60);
    EditF8_D = Named(new QLineEdit(p), "EditF8_D");
    ButtonF9Aply = Named(new QPushButton(p), "ButtonF9Aply");
    ButtonF9Aply->setAutoDefault(false); // Return in the length box applies it, see below
    apply->addWidget(EditF8_S);
    apply->addWidget(EditF8_D);
    apply->addWidget(ButtonF9Aply);
    l->addLayout(apply);
    auto *extras = new QHBoxLayout;
    LabelPogrF9 = Named(new QLabel(p), "LabelPogrF9");
    extras->addWidget(LabelPogrF9, 1);
    SpeedPogr = Named(new QToolButton(p), "SpeedPogr");
    SpeedPogr->setToolTip(QString::fromUtf8("минимизация погрешности"));
    extras->addWidget(SpeedPogr);
    ButtonReDrawF9 = Named(new QPushButton(p), "ButtonReDrawF9");
    ButtonReDrawF9->setVisible(false);
    extras->addWidget(ButtonReDrawF9);
    Button4 = Named(new QPushButton(p), "Button4");
    extras->addWidget(Button4);
    l->addLayout(extras);

    p = page("TabSheet12", l, {"Image9", "Image9_1", "Image9_2"});
    BuildHeading(p, l, "Label125");
    CornerRow(p, l, "Label117", "UpDownF9", "EditAngF9", &EditFState::UpDownF9,
              &EditFState::EditAngF9);
    BuildHeading(p, l, "Label126");
    Field(p, l, "Label115", "EditF9_l1", &EditFState::EditF9_l1);
    Field(p, l, "Label114", "EditF9_l2", &EditFState::EditF9_l2);
    Field(p, l, "Label113", "EditF9_a", &EditFState::EditF9_a);
    Field(p, l, "Label112", "EditF9_r1", &EditFState::EditF9_r1);
    Field(p, l, "Label111", "EditF9_r2", &EditFState::EditF9_r2);
    Field(p, l, "Label110", "EditF9_N", &EditFState::EditF9_N);
    Label(p, l, "Label109");
    Radio(p, l, "RadioGroupF9", 3, 1, &EditFState::RadioGroupF9);
    l->addStretch();

    p = page("TabSheet13", l, {"Image10"});
    BuildHeading(p, l, "Label139");
    CornerRow(p, l, "Label132", "UpDownF10", "EditAngF10", &EditFState::UpDownF10,
              &EditFState::EditAngF10);
    BuildHeading(p, l, "Label24");
    Field(p, l, "Label133", "EditF10_l1", &EditFState::EditF10_l1);
    Field(p, l, "Label134", "EditF10_l2", &EditFState::EditF10_l2);
    Field(p, l, "Label135", "EditF10_l3", &EditFState::EditF10_l3);
    Field(p, l, "Label137", "EditF10_a", &EditFState::EditF10_a);
    Field(p, l, "Label138", "EditF10_b", &EditFState::EditF10_b);
    l->addStretch();

    p = page("TabSheet16", l, {});
    auto *title = new QHBoxLayout;
    BuildHeading(p, title, "Label179");
    l->addLayout(title);
    CornerRow(p, l, nullptr, "UpDownF11", "EditAngF11", &EditFState::UpDownF11,
              &EditFState::EditAngF11);
    l->addStretch();

    p = page("TabSheet2", l, {"Image11", "Image11_2", "Image11_3"});
    BuildHeading(p, l, "Label3");
    CornerRow(p, l, "Label1", "UpDownF12_1", "EditAngF12_1", &EditFState::UpDownF12_1,
              &EditFState::EditAngF12_1);
    CornerRow(p, l, "Label29", "UpDownF12_2", "EditAngF12_2", &EditFState::UpDownF12_2,
              &EditFState::EditAngF12_2);
    // The column count must match the row width of the state's grid and the 2 that Values gives to
    // ReadGrid; the points grid does the same with 3.
    StringOtst = StringGrid(p, "StringOtst", 2, GridColumnWidth);
    l->addWidget(StringOtst, 1);
    auto *all = new QHBoxLayout;
    EditDefOtst = Field(p, all, "Label2", "EditDefOtst", &EditFState::EditDefOtst);
    Button3 = Named(new QPushButton(p), "Button3");
    Button3->setAutoDefault(false);
    all->addWidget(Button3);
    l->addLayout(all);
    Radio(p, l, "RadioOtstV", 3, 1, &EditFState::RadioOtstV);
    CheckBox(p, l, "CheckL", &EditFState::CheckL);

    p = page("TabSheet4", l, {});
    // Kept in a member so that Connect can tell this group from the others and attach the rule
    // that changes the inner page.
    RadioFreeHand = Radio(p, l, "RadioFreeHand", 4, 2, &EditFState::RadioFreeHand);
    PageControl5 = Named(new QTabWidget(p), "PageControl5");
    PageControl5->tabBar()->hide();
    l->addWidget(PageControl5, 1);
    const auto inner = [this](const char *name) {
        auto *sheet = Named(new QWidget(PageControl5), name);
        // The inner index is stored in PageControl5, and the statement code maps 0 to 3 to point,
        // contour, rotation and side. The four calls below have to keep that order.
        PageControl5->addTab(sheet, QString());
        auto *innerLayout = new QVBoxLayout(sheet);
        return std::pair{sheet, innerLayout};
    };
    auto [shift, shiftLayout] = inner("TabShift");
    BuildHeading(shift, shiftLayout, "Label187");
    CornerRow(shift, shiftLayout, "Label191", "UpDownF12", "EditAngF12", &EditFState::UpDownF12,
              &EditFState::EditAngF12);
    Field(shift, shiftLayout, "Label186", "EditF12_l1", &EditFState::EditF12_l1);
    Field(shift, shiftLayout, "Label188", "EditF12_l2", &EditFState::EditF12_l2);
    shiftLayout->addStretch();
    auto [contour, contourLayout] = inner("TabShiftCont");
    BuildHeading(contour, contourLayout, "Label198");
    Label(contour, contourLayout, "Label194");
    ComboCont = Named(new QComboBox(contour), "ComboCont");
    contourLayout->addWidget(ComboCont);
    Field(contour, contourLayout, "Label193", "EditF13_l1", &EditFState::EditF13_l1);
    Field(contour, contourLayout, "Label192", "EditF13_l2", &EditFState::EditF13_l2);
    contourLayout->addStretch();
    auto [rotation, rotationLayout] = inner("TabRot");
    BuildHeading(rotation, rotationLayout, "Label196");
    CornerRow(rotation, rotationLayout, "Label195", "UpDownF14", "EditAngF14",
              &EditFState::UpDownF14, &EditFState::EditAngF14);
    Label(rotation, rotationLayout, "Label197");
    ComboCont1 = Named(new QComboBox(rotation), "ComboCont1");
    rotationLayout->addWidget(ComboCont1);
    Field(rotation, rotationLayout, "Label189", "EditF14_l1", &EditFState::EditF14_l1);
    rotationLayout->addStretch();
    auto [side, sideLayout] = inner("TabShiftSide");
    BuildHeading(side, sideLayout, "Label21");
    CornerRow(side, sideLayout, "Label20", "UpDownF18", "EditAngF18", &EditFState::UpDownF18,
              &EditFState::EditAngF18, false);
    Field(side, sideLayout, "Label22", "EditF18_l1", &EditFState::EditF18_l1);
    Field(side, sideLayout, "Label23", "EditF18_l2", &EditFState::EditF18_l2);
    sideLayout->addStretch();

    p = page("TabSheet9", l, {"Image15"});
    BuildHeading(p, l, "Label4");
    CornerRow(p, l, "Label6", "UpDownF15", "EditAngF15", &EditFState::UpDownF15,
              &EditFState::EditAngF15);
    Field(p, l, "Label7", "EditF15_N", &EditFState::EditF15_N);
    StringF15 = StringGrid(p, "StringF15", 3, PointColumnWidth);
    l->addWidget(StringF15, 1);
    BitBtn1 = Named(new QPushButton(p), "BitBtn1");
    l->addWidget(BitBtn1);

    p = page("TabSheet10", l, {"Image16"});
    BuildHeading(p, l, "Label5");
    CornerRow(p, l, "Label14", "UpDownF16", "EditAngF16", &EditFState::UpDownF16,
              &EditFState::EditAngF16);
    Field(p, l, "Label9", "EditF16_l1", &EditFState::EditF16_l1);
    Field(p, l, "Label10", "EditF16_l2", &EditFState::EditF16_l2);
    Field(p, l, "Label11", "EditF16_l3", &EditFState::EditF16_l3);
    Field(p, l, "Label12", "EditF16_a", &EditFState::EditF16_a);
    auto *ratio = Named(new QLineEdit(p), "EditF16_b");
    ratio->setVisible(false);
    // A hidden box without a caption or row of its own, so it stands in as its own row.
    // Button1Click fills it with the picture's ratio, and Values then reads it like a typed field.
    m_fields.push_back({&EditFState::EditF16_b, ratio, ratio});
    QLabel *note = Label(p, l, "Label13");
    note->setWordWrap(true);
    Button5 = Named(new QPushButton(p), "Button5");
    l->addWidget(Button5);
    // Remembered so that ShowPicture and Button1Click can recognise the page by its widget instead
    // of by a number.
    m_picturePage = p;
    DBImage1 = Named(new QLabel(p), "DBImage1");
    DBImage1->setFixedSize(220, 140);
    DBImage1->setAlignment(Qt::AlignCenter);
    DBImage1->setFrameShape(QFrame::Box);
    l->addWidget(DBImage1);
    CheckBox1 = Named(new QCheckBox(p), "CheckBox1");
    CheckBox1->setVisible(false);
    CheckBox1->setEnabled(false);
    l->addWidget(CheckBox1);
    l->addStretch();

    p = page("TabSheet11", l, {"Image17"});
    BuildHeading(p, l, "Label18");
    CornerRow(p, l, "Label16", "UpDownF17", "EditAngF17", &EditFState::UpDownF17,
              &EditFState::EditAngF17, false);
    BuildHeading(p, l, "Label17");
    Field(p, l, "Label15", "EditF17_l1", &EditFState::EditF17_l1);
    Field(p, l, "Label8", "EditF17_l2", &EditFState::EditF17_l2);
    Field(p, l, "Label19", "EditF17_l3", &EditFState::EditF17_l3);
    Radio(p, l, "RadioGroupF17", 2, 2, &EditFState::RadioGroupF17);
    l->addStretch();

    p = page("TabSheet14", l, {"Image19"});
    BuildHeading(p, l, "Label26");
    CornerRow(p, l, "Label27", "UpDownF19", "EditAngF19", &EditFState::UpDownF19,
              &EditFState::EditAngF19, false);
    Field(p, l, "Label28", "EditF19_l1", &EditFState::EditF19_l1);
    l->addStretch();

    // Without the callback there is nothing to choose from, so the button is greyed out from the
    // start.
    Button5->setEnabled(static_cast<bool>(m_inputs.pickPicture));
}

void TFormEditF::Connect()
{
    using namespace additions;
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] { ShowPicture(); });
    const auto rule = [this](QLineEdit *edit, std::function<void(EditFState &)> apply) {
        // textEdited is sent for typing but not for setText, so a rule may fill this box or others
        // without setting itself off again.
        connect(edit, &QLineEdit::textEdited, this, [this, apply] { Changed(apply); });
    };
    // Points into m_inputs, a member of the dialog, so it stays valid for the connections made
    // here, which end with the dialog.
    const plan::ContourSet *contours = &m_inputs.contours;
    for (const TextField &field : m_fields) {
        const std::string EditFState::*member = field.member;
        // Chooses the rule by member pointer. The fields not named here get an empty rule: Changed
        // then just takes over the text and shows the state again.
        if (member == &EditFState::EditF8_N)
            rule(field.edit, RebuildSidesTree);
        else if (member == &EditFState::EditF15_N)
            rule(field.edit, SizePointsGrid);
        else if (member == &EditFState::EditF7_r1)
            rule(field.edit, SuggestCirclePoints);
        else if (member == &EditFState::EditF9_r1 || member == &EditFState::EditF9_r2)
            rule(field.edit, SuggestEllipsePoints);
        else if (member == &EditFState::EditF5_S || member == &EditFState::EditF5_h ||
                 member == &EditFState::EditF5_l1 || member == &EditFState::EditF5_c)
            rule(field.edit, [contours](EditFState &s) { EstimateSegmentPoints(s, *contours); });
        else
            rule(field.edit, {});
        // Lets eventFilter see Return before the box passes it on to the dialog, where it would
        // press the default button.
        field.edit->installEventFilter(this);
    }
    EditF8_D->installEventFilter(this);
    connect(EditF8_D, &QLineEdit::textEdited, this, [this] { Changed(); });
    const std::string indent = S(m_inputs.indentText);
    // The spin box reports changes made by code too, unlike the clicks and the typing above.
    // SetValues therefore blocks it while setting the maximum and the value.
    for (const Selector &selector : m_selectors)
        connect(selector.upDown, &QSpinBox::valueChanged, this, [this, indent] {
            Changed([indent](EditFState &s) { RefreshCornerLabels(s, indent); });
        });
    for (const Group &group : m_groups) {
        // the transform group also turns its inner page
        const std::function<void(EditFState &)> apply =
            group.group == RadioFreeHand ? SelectTransform : std::function<void(EditFState &)>();
        for (QAbstractButton *item : group.group->findChildren<QAbstractButton *>())
            connect(item, &QAbstractButton::clicked, this, [this, apply] { Changed(apply); });
    }
    for (const Check &check : m_checks)
        connect(check.box, &QCheckBox::clicked, this, [this] { Changed(); });
    connect(ComboBoxF, &QComboBox::activated, this,
            [this](int item) { Changed([item](EditFState &s) { SelectKindItem(s, item); }); });
    for (QComboBox *list : {ComboCont, ComboCont1})
        connect(list, &QComboBox::activated, this, [this] { Changed(); });
    for (QTableWidget *grid : {StringOtst, StringF15})
        connect(grid, &QTableWidget::itemChanged, this, [this] { Changed(); });
    connect(TreeViewF9, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // The item carries the position of its node in the state's list, put there by ShowTree. It
        // has to be read from the item, since its row within the tree counts differently once
        // diagonals are nested.
        const auto index = static_cast<std::size_t>(item->data(0, Qt::UserRole).toULongLong());
        Changed([index](EditFState &s) {
            s.SelectedNode = index;
            ShowSelectedNode(s);
        });
        EditF8_D->setFocus();
        EditF8_D->selectAll();
    });
    connect(ButtonF9Aply, &QPushButton::clicked, this, [this] {
        // "2OO" typed for 200 was taken as 2: the length stays to be corrected
        const QString typed = EditF8_D->text().trimmed();
        // An empty box is let through to ApplySideLength; a text that is not a number as a whole
        // is reported and leaves the tree as it was.
        if (!typed.isEmpty() && !session::ReadTypedValue(S(typed), session::Offsets)) {
            if (m_inputs.refuse)
                m_inputs.refuse(DataErrorSlot);
        } else {
            Changed(ApplySideLength);
        }
        // Done in both cases, with the text selected, so that the next length typed replaces the
        // old one and a run of sides can be entered from the keyboard.
        EditF8_D->setFocus();
        EditF8_D->selectAll();
    });
    connect(Button3, &QPushButton::clicked, this, [this] { Changed(ApplyOffsetToAll); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Both buttons load an outline through the same callback and are disabled together when it is
    // absent.
    for (QPushButton *loader : {Button4, BitBtn1})
        loader->setEnabled(static_cast<bool>(m_inputs.pickOutline));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Return moves from field to field as the pages' handlers do.
    using Field = std::string EditFState::*;
    // The second target is used when the first is missing or disabled. A move without either still
    // belongs in the list: it makes Return do nothing in that box instead of pressing the default
    // button.
    const auto move = [this](Field from, Field to, Field otherwise = nullptr) {
        m_returns.push_back({FieldEdit(from), to ? FieldEdit(to) : nullptr,
                             otherwise ? FieldEdit(otherwise) : nullptr});
    };
    move(&EditFState::EditF1_l1, &EditFState::EditF1_l2, &EditFState::EditF1_a);
    move(&EditFState::EditF1_b, nullptr);
    move(&EditFState::EditF1_c, nullptr);
    // With the cut-out fields enabled Return walks l1, l2, l3, a, b. With them disabled it goes
    // from l1 straight to a and then b, because the first target is skipped.
    move(&EditFState::EditF2_l1, &EditFState::EditF2_l2, &EditFState::EditF2_a);
    move(&EditFState::EditF2_l2, &EditFState::EditF2_l3, &EditFState::EditF2_a);
    move(&EditFState::EditF2_l3, &EditFState::EditF2_a);
    move(&EditFState::EditF2_a, &EditFState::EditF2_b);
    move(&EditFState::EditF3_l1, &EditFState::EditF3_l2);
    move(&EditFState::EditF3_l2, &EditFState::EditF3_l3);
    move(&EditFState::EditF3_l3, &EditFState::EditF3_l4, &EditFState::EditF3_a);
    move(&EditFState::EditF3_l4, &EditFState::EditF3_a);
    move(&EditFState::EditF3_a, &EditFState::EditF3_b);
    move(&EditFState::EditF4_l1, &EditFState::EditF4_l2);
    move(&EditFState::EditF4_l2, &EditFState::EditF4_l3);
    move(&EditFState::EditF4_l3, &EditFState::EditF4_l4, &EditFState::EditF4_l5);
    move(&EditFState::EditF4_l4, &EditFState::EditF4_l5);
    move(&EditFState::EditF4_l5, &EditFState::EditF4_l6, &EditFState::EditF4_a);
    move(&EditFState::EditF4_l6, &EditFState::EditF4_a);
    move(&EditFState::EditF5_S, &EditFState::EditF5_h, &EditFState::EditF5_l1);
    move(&EditFState::EditF5_h, &EditFState::EditF5_l1);
    move(&EditFState::EditF5_l1, &EditFState::EditF5_c);
    move(&EditFState::EditF5_c, &EditFState::EditF5_N);
    move(&EditFState::EditF6_l1, &EditFState::EditF6_l2);
    move(&EditFState::EditF7_l1, &EditFState::EditF7_l2);
    move(&EditFState::EditF7_l2, &EditFState::EditF7_r1);
    move(&EditFState::EditF7_r1, &EditFState::EditF7_N);
    move(&EditFState::EditF8_l1, &EditFState::EditF8_l2);
    move(&EditFState::EditF8_l2, &EditFState::EditF8_l3);
    move(&EditFState::EditF8_l3, &EditFState::EditF8_N);
    move(&EditFState::EditF9_l1, &EditFState::EditF9_l2);
    move(&EditFState::EditF9_l2, &EditFState::EditF9_a);
    move(&EditFState::EditF9_a, &EditFState::EditF9_r1);
    move(&EditFState::EditF9_r1, &EditFState::EditF9_r2);
    move(&EditFState::EditF9_r2, &EditFState::EditF9_N);
    move(&EditFState::EditF10_l1, &EditFState::EditF10_l2);
    move(&EditFState::EditF10_l2, &EditFState::EditF10_l3);
    move(&EditFState::EditF10_l3, &EditFState::EditF10_a);
    move(&EditFState::EditF10_a, &EditFState::EditF10_b);
    // the picture page moves on within itself, as the other pages do
    move(&EditFState::EditF16_l1, &EditFState::EditF16_l2);
    move(&EditFState::EditF16_l2, &EditFState::EditF16_l3);
    move(&EditFState::EditF16_l3, &EditFState::EditF16_a);
}

bool TFormEditF::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // on the sides page Return applies the typed length, never closes the window
    if (watched == EditF8_D || watched == EditF8_N) {
        // Returning true swallows the key. Passed on, it would reach the dialog and press Button1,
        // which is the default button.
        ButtonF9Aply->click();
        return true;
    }
    if (watched == EditDefOtst) {
        Button3->click();
        return true;
    }
    for (const ReturnMove &move : m_returns) {
        if (move.from != watched)
            continue;
        // Checks the row as well as the box, because ShowEnables disables the row and leaves the
        // box's own setting alone.
        QLineEdit *target = move.to && move.to->parentWidget()->isEnabled() && move.to->isEnabled()
                                ? move.to
                                : move.otherwise;
        if (target) {
            target->setFocus();
            target->selectAll();
        }
        return true;
    }
    // A box that has no move, such as the last one of a page, leaves Return to the dialog and so
    // to the default button.
    return QDialog::eventFilter(watched, event);
}

void TFormEditF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // the build's report replaces the label's text, whatever language put there before
    if (!m_inputs.sidePolygonReport.isEmpty())
        LabelPogrF9->setText(m_inputs.sidePolygonReport);
    SpeedPogr->setVisible(m_inputs.speedPogrVisible);
    // The label and the button just changed may need a different amount of room, so the window is
    // fitted again.
    adjustSize();
}

// The one path for a change by the user. The widgets are read first so that the rule sees what was
// just typed, and the whole state is shown afterwards because a rule may alter other fields, the
// tree or a grid. An empty rule leaves out the middle step.
void TFormEditF::Changed(const std::function<void(EditFState &)> &rule)
{
    m_state = Values();
    if (rule)
        rule(m_state);
    SetValues(m_state);
}

EditFState TFormEditF::Values() const
{
    // Starts from the current state because parts of it have no widget to read from: the contour
    // names, PointMax, the lock of the level corners and the nodes of the side tree. Starting from
    // an empty state would lose them on the next change.
    EditFState state = m_state;
    state.PageControl2 = PageControl2->currentIndex();
    state.PageControl5 = PageControl5->currentIndex();
    // Asks whether the list was hidden on purpose. isVisible would be false for every widget until
    // the dialog itself is shown, and the flag would be lost on a change before that.
    state.ComboBoxFVisible = !ComboBoxF->isHidden();
    state.ComboBoxF = ComboBoxF->currentIndex();
    for (const TextField &field : m_fields)
        state.*field.member = S(field.edit->text());
    state.EditF8_S = S(EditF8_S->text());
    state.EditF8_D = S(EditF8_D->text());
    for (const Selector &selector : m_selectors) {
        state.*selector.position = selector.upDown->value();
        state.*selector.name = S(selector.nameBox->text());
    }
    for (const Group &group : m_groups)
        state.*group.item = CheckedItem(group.group);
    for (const Check &check : m_checks)
        state.*check.checked = check.box->isChecked();
    // With no current item the selection already in the state stays as it is.
    if (const QTreeWidgetItem *current = TreeViewF9->currentItem())
        state.SelectedNode =
            static_cast<std::size_t>(current->data(0, Qt::UserRole).toULongLong());
    state.StringOtst = ReadGrid<2>(StringOtst);
    state.StringF15 = ReadGrid<3>(StringF15);
    state.ComboCont = ComboCont->currentIndex();
    state.ComboCont1 = ComboCont1->currentIndex();
    return state;
}

void TFormEditF::SetValues(const EditFState &state)
{
    // Changed and the constructor pass m_state itself, so this is then a self-assignment and
    // changes nothing; it matters for a caller with a state of its own.
    m_state = state;
    {
        // Blocks the page change signal, so ShowPicture is called explicitly further down, once
        // the fields hold their new values.
        const QSignalBlocker pages(PageControl2);
        PageControl2->setCurrentIndex(state.PageControl2);
    }
    PageControl5->setCurrentIndex(state.PageControl5);
    ComboBoxF->setVisible(state.ComboBoxFVisible);
    {
        const QSignalBlocker list(ComboBoxF);
        ComboBoxF->setCurrentIndex(state.ComboBoxF);
    }
    for (const TextField &field : m_fields)
        SetText(field.edit, state.*field.member);
    SetText(EditF8_S, state.EditF8_S);
    SetText(EditF8_D, state.EditF8_D);
    for (const Selector &selector : m_selectors) {
        const QSignalBlocker blocker(selector.upDown);
        // The limit is set before the value, because a spin box cuts a value to its current range:
        // with an old maximum of 3, a position of 5 would be shown as 3.
        selector.upDown->setMaximum(selector.followsPlan ? state.PointMax
                                                         : additions::FixedSelectorMax);
        selector.upDown->setValue(state.*selector.position);
        SetText(selector.nameBox, state.*selector.name);
        // Taken from the spin box and not from the state, so the mirror shows the number that is
        // left after the range was applied.
        SetText(selector.mirror, std::to_string(selector.upDown->value()));
    }
    for (const Group &group : m_groups) {
        const QSignalBlocker blocker(group.group);
        CheckItem(group.group, state.*group.item);
    }
    for (const Check &check : m_checks) {
        const QSignalBlocker blocker(check.box);
        check.box->setChecked(state.*check.checked);
    }
    ShowTree(state);
    ShowGrid(StringOtst, state.StringOtst);
    ShowGrid(StringF15, state.StringF15);
    ShowContours(ComboCont, state.ContourNames, state.ComboCont);
    ShowContours(ComboCont1, state.ContourNames, state.ComboCont1);
    ShowPicture();
    // Comes last and sets no values. It derives from the finished state which rows can be used and
    // which pictures are visible.
    ShowEnables(state);
}

void TFormEditF::ShowTree(const EditFState &state)
{
    const QSignalBlocker blocker(TreeViewF9);
    // Does as little as it can. An unchanged tree is left alone, changed names or lengths only
    // replace texts, and items are rebuilt only for another shape, since rebuilding folds the
    // branches the user has opened.
    if (state.TreeViewF9 != m_shownTree) {
        bool sameShape = state.TreeViewF9.size() == m_shownTree.size();
        // The count and the order of sides and diagonals fix the nesting completely, so comparing
        // these flags is enough to know whether the existing items can be kept.
        for (std::size_t k = 0; sameShape && k < m_shownTree.size(); ++k)
            sameShape = state.TreeViewF9[k].Diagonal == m_shownTree[k].Diagonal;
        if (!sameShape) {
            TreeViewF9->clear();
            QTreeWidgetItem *side = nullptr;
            for (std::size_t k = 0; k < state.TreeViewF9.size(); ++k) {
                const additions::SidesNode &node = state.TreeViewF9[k];
                // A diagonal goes under the side listed last before it. For four corners the
                // second node is a child of the first, the fourth is a child of the third, and the
                // others are roots.
                auto *item = node.Diagonal && side ? new QTreeWidgetItem(side)
                                                   : new QTreeWidgetItem(TreeViewF9);
                if (!node.Diagonal)
                    side = item;
                item->setData(0, Qt::UserRole, static_cast<qulonglong>(k));
            }
        }
        std::size_t k = 0;
        // The iterator visits a parent before its children, which is the order of the list, so
        // item k belongs to node k.
        for (QTreeWidgetItemIterator it(TreeViewF9); *it && k < state.TreeViewF9.size(); ++it, ++k)
            (*it)->setText(0, Q(state.TreeViewF9[k].Text));
        m_shownTree = state.TreeViewF9;
    }
    // Stays null when no node is selected or none carries the index, and setting a null item
    // clears the current one.
    QTreeWidgetItem *selected = nullptr;
    if (state.SelectedNode)
        for (QTreeWidgetItemIterator it(TreeViewF9); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toULongLong() == *state.SelectedNode)
                selected = *it;
    TreeViewF9->setCurrentItem(selected);
}

void TFormEditF::ShowEnables(const EditFState &state)
{
    using additions::CutOutFieldsEnabled;
    using Field = std::string EditFState::*;
    // Works on the whole row, so the caption is greyed out with its box. A member that is not in
    // the table is passed over.
    const auto enable = [this](Field member, bool on) {
        for (const TextField &field : m_fields)
            if (field.member == member)
                field.row->setEnabled(on);
    };
    for (Field member : {&EditFState::EditF1_l2, &EditFState::EditF1_l3})
        enable(member, CutOutFieldsEnabled(state, additions::TrianglePage));
    for (Field member : {&EditFState::EditF2_l2, &EditFState::EditF2_l3})
        enable(member, CutOutFieldsEnabled(state, additions::RectanglePage));
    CheckBoxF2->setEnabled(CutOutFieldsEnabled(state, additions::RectanglePage));
    for (Field member : {&EditFState::EditF3_l4, &EditFState::EditF3_b})
        enable(member, CutOutFieldsEnabled(state, additions::ParallelogramPage));
    for (Field member : {&EditFState::EditF4_l4, &EditFState::EditF4_l6})
        enable(member, CutOutFieldsEnabled(state, additions::TrapezoidPage));
    enable(&EditFState::EditF5_h, additions::SegmentHeightEnabled(state));
    enable(&EditFState::EditF5_S, additions::SegmentArcEnabled(state));
    // Looks through the table for the two selectors of the level page. While the state locks them,
    // their numbers cannot be changed but remain on show.
    for (const Selector &selector : m_selectors)
        if (selector.position == &EditFState::UpDownF12_1 ||
            selector.position == &EditFState::UpDownF12_2) {
            selector.upDown->setEnabled(!state.LevelCornersLocked);
            selector.nameBox->setEnabled(!state.LevelCornersLocked);
        }
    const std::vector<std::string> shown = additions::ShownIllustrations(state);
    for (QLabel *picture : m_illustrations)
        picture->setVisible(std::find(shown.begin(), shown.end(), S(picture->objectName())) !=
                            shown.end());
}

// The check is asked each time the dialog is confirmed, with the state as read at that moment.
// Without one, confirming closes the dialog directly.
void TFormEditF::SetCheck(std::function<bool(const additions::EditFState &)> check)
{
    m_check = std::move(check);
}

void TFormEditF::Button5Click()
{
    if (!m_inputs.pickPicture)
        return;
    std::optional<QImage> picture = m_inputs.pickPicture();
    // An empty result leaves the picture already on the page in place.
    if (!picture)
        return;
    m_picture = std::move(*picture);
    // Clears the mark that would make ShowPicture return at once; without this the label would go
    // on showing the previous picture.
    m_pictureShown = false;
    ShowPicture();
}

// Loads the stored picture at the first request and keeps it. A missing callback or a failed load
// leaves a null image in the member, so the load is not tried again. Callers have to test for
// null.
const QImage &TFormEditF::Picture()
{
    if (!m_picture)
        m_picture = m_inputs.loadPicture ? m_inputs.loadPicture() : QImage();
    return *m_picture;
}

void TFormEditF::ShowPicture()
{
    // Keeps a dialog opened on another page from loading a picture at all; the work is done when
    // the picture page is first in front, and once per picture.
    if (m_pictureShown || PageControl2->currentWidget() != m_picturePage)
        return;
    m_pictureShown = true;
    // Fits the picture inside the 220 by 140 label less 4 pixels each way. One of 400 by 200 is
    // limited by the width and becomes 216 by 108.
    if (!Picture().isNull())
        DBImage1->setPixmap(QPixmap::fromImage(Picture().scaled(
            DBImage1->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFormEditF::Button1Click()
{
    // only the picture page writes a picture statement: the others need not read it
    if (PageControl2->currentWidget() == m_picturePage && !Picture().isNull() &&
        Picture().height() >= 1) {
        // Width over height, so 640 by 480 gives about 1.3333. The cast avoids a whole-number
        // division, which would give 1.
        const double ratio = static_cast<double>(Picture().width()) / Picture().height();
        // Has to happen before Values is called below, since that is how the ratio gets into the
        // state and from there into the statement.
        FieldEdit(&EditFState::EditF16_b)->setText(session::FloatToFixedQ(ratio, 4));
    }
    m_state = Values();
    if (m_check && !m_check(m_state))
        return; // a refused page closed the dialog, and what was typed was lost
    accept();
}

void TFormEditF::Button4Click()
{
    if (!m_inputs.pickOutline)
        return;
    const std::optional<additions::PickedOutline> picked =
        m_inputs.pickOutline(additions::OutlineLoad::ComplexCutOut, this);
    if (!picked)
        return;
    // Fewer than three points make no polygon. This is tested before Changed runs, so a refused
    // outline leaves the page as it was.
    if (picked->points.size() < 3) {
        Refuse(additions::DraftNotDefinedSlot);
        return;
    }
    // The loader works on the state freshly read from the widgets. If it reports a failure, the
    // message is sent from inside the rule, before SetValues shows the page again.
    Changed([this, &picked](additions::EditFState &s) {
        if (!additions::LoadSidesAndDiagonals(s, picked->points))
            Refuse(SidePointsSlot);
    });
}

void TFormEditF::BitBtn1Click()
{
    if (!m_inputs.pickOutline)
        return;
    // Runs before the outline is asked for, so the corner goes back to the first one even when the
    // user then cancels or the outline is refused.
    Changed([](additions::EditFState &s) {
        s.UpDownF15 = 0;
        s.EditAngF15 = "A";
    });
    const std::optional<additions::PickedOutline> picked =
        m_inputs.pickOutline(additions::OutlineLoad::Polygon, this);
    if (!picked)
        return;
    if (picked->points.size() < 3) {
        Refuse(additions::DraftNotDefinedSlot);
        return;
    }
    // Both tests come before the second Changed, so the points already in the grid survive a
    // refused outline.
    if (!additions::PickedFieldsAreNumbers(*picked)) {
        Refuse(DataErrorSlot);
        return;
    }
    Changed([this, &picked](additions::EditFState &s) {
        if (!additions::LoadPolygonPoints(s, *picked))
            Refuse(PolygonPointsSlot);
    });
}

// Passes the slot on to the caller, who owns the message texts. Without the callback a refusal is
// silent, and what the user typed stays in the dialog.
void TFormEditF::Refuse(int slot) const
{
    if (m_inputs.refuse)
        m_inputs.refuse(slot);
}
