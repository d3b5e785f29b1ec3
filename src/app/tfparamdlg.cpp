/*
 * Builds the settings dialog in code and carries its contents in and out as app::ParamValues. The
 * caller constructs it, sets the translated texts and the refusal messages, calls SetValues, runs
 * exec and then reads Values. While it is open, an event filter corrects two number boxes after a
 * key release and keeps small boxes lying over the blanks inside captions. Closing goes through
 * done, which holds the dialog open while a visible box has a value that app::SettingsOf refuses.
 * The tab pages are built and filled but stay hidden, so their values make the round trip without
 * being shown.
 */
#include "app/tfparamdlg.h"

#include "platform/dialogs.h"
#include "session/numformat.h"
#include "session/programfolders.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The object name is more than a label here: done looks it up in the list of refused names and
// passes it to app::WholeNumberRange. It has to stay equal to the name that app::SettingsOf
// reports for the box.
template <typename T>
T *Make(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The spin box pulls a value outside 1 to 100 to the nearer end, so a stored 0 given to SetValues
// comes back from Values as 1.
QSpinBox *Copies(QWidget *parent, const char *name)
{
    auto *spin = Make<QSpinBox>(parent, name);
    spin->setRange(1, 100);
    return spin;
}

// The runs of two blanks or more in a text: start and length.
std::vector<std::pair<qsizetype, qsizetype>> BlankRuns(const QString &text)
{
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    // The index moves past a whole run at once, or by one character when there is no blank, so the
    // loop always advances. For "a  b    c" the result is (1, 2) and (4, 4); a single blank
    // between words is skipped because it is ordinary spacing.
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && text[end] == QLatin1Char(' '))
            ++end;
        if (end - i >= 2)
            runs.emplace_back(i, end - i);
        i = std::max(end, i + 1);
    }
    return runs;
}

// A caption as a box's name: the blanks the boxes stand in and a closing colon left out.
QString CaptionName(const QString &caption)
{
    // simplified() turns each run of blanks into one and trims the ends, so "Show    days:" gives
    // "Show days". This also removes blanks that PlaceInGaps has added to a caption.
    QString name = caption.simplified();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

// The clamp comes before the cast because converting a double that does not fit an int is
// undefined; 1e12 becomes 2000000000. The cast drops the fraction, so 3.7 counts as 3.
int IntegerOf(const QLineEdit *edit)
{
    return static_cast<int>(std::clamp(session::ReadNumber(edit->text()), -2e9, 2e9));
}

} // namespace

// The order matters: first all controls, then their design texts, then the gap boxes and filters,
// and last the click handlers. The dialogs object is kept by the dialog and used by the handlers,
// so it must outlive them.
TFparamDlg::TFparamDlg(platform::Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FparamDlg"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    // Counts the grid lines; the row++ stands in the last addWidget of each line, so a control
    // added to a line must go before that one.
    int row = 0;

    Label33 = Make<QLabel>(this, "Label33");
    grid->addWidget(Label33, row++, 0, 1, 4);
    EditFileSave5 = Make<QLineEdit>(this, "EditFileSave5");
    EditFileSave5->setReadOnly(true);
    Button6 = Make<QPushButton>(this, "Button6");
    grid->addWidget(EditFileSave5, row, 0, 1, 3);
    grid->addWidget(Button6, row++, 3);

    Label17 = Make<QLabel>(this, "Label17");
    grid->addWidget(Label17, row++, 0, 1, 4);
    Label18 = Make<QLabel>(this, "Label18");
    EditList1 = Copies(this, "EditList1");
    Label19 = Make<QLabel>(this, "Label19");
    EditList2 = Copies(this, "EditList2");
    grid->addWidget(Label18, row, 0);
    grid->addWidget(EditList1, row, 1);
    grid->addWidget(Label19, row, 2);
    grid->addWidget(EditList2, row++, 3);

    Label7 = Make<QLabel>(this, "Label7");
    EditZoom = Make<QLineEdit>(this, "EditZoom");
    Label8 = Make<QLabel>(this, "Label8");
    grid->addWidget(Label7, row, 0);
    grid->addWidget(EditZoom, row, 1);
    grid->addWidget(Label8, row++, 2);

    CheckBoxSetka = Make<QCheckBox>(this, "CheckBoxSetka");
    grid->addWidget(CheckBoxSetka, row++, 0, 1, 4);
    CheckBoxRazm = Make<QCheckBox>(this, "CheckBoxRazm");
    grid->addWidget(CheckBoxRazm, row++, 0, 1, 4);
    Label5 = Make<QLabel>(this, "Label5");
    EditnDigit = Make<QLineEdit>(this, "EditnDigit");
    // EditnDigit gets no grid cell, because PlaceInGaps lays it over the blanks in the text of
    // Label5. The same holds for the other boxes listed in m_gaps.
    grid->addWidget(Label5, row++, 0, 1, 4);
    Label6 = Make<QLabel>(this, "Label6");
    EditAng = Make<QLineEdit>(this, "EditAng");
    grid->addWidget(Label6, row, 0, 1, 3);
    grid->addWidget(EditAng, row++, 3);
    CheckDayR = Make<QCheckBox>(this, "CheckDayR");
    Editn_day = Make<QLineEdit>(this, "Editn_day");
    grid->addWidget(CheckDayR, row++, 0, 1, 4);
    CheckBoxOut = Make<QCheckBox>(this, "CheckBoxOut");
    grid->addWidget(CheckBoxOut, row++, 0, 1, 4);
    Label14 = Make<QLabel>(this, "Label14");
    EditPogrMax = Make<QLineEdit>(this, "EditPogrMax");
    Label15 = Make<QLabel>(this, "Label15");
    grid->addWidget(Label14, row, 0, 1, 2);
    grid->addWidget(EditPogrMax, row, 2);
    grid->addWidget(Label15, row++, 3);
    CheckDugSol = Make<QCheckBox>(this, "CheckDugSol");
    grid->addWidget(CheckDugSol, row++, 0, 1, 4);
    Label28 = Make<QLabel>(this, "Label28");
    Edit_test_num = Make<QLineEdit>(this, "Edit_test_num");
    grid->addWidget(Label28, row, 0, 1, 2);
    grid->addWidget(Edit_test_num, row++, 2);
    Label29 = Make<QLabel>(this, "Label29");
    Edit_test_side = Make<QLineEdit>(this, "Edit_test_side");
    Label31 = Make<QLabel>(this, "Label31");
    grid->addWidget(Label29, row, 0, 1, 2);
    grid->addWidget(Edit_test_side, row, 2);
    grid->addWidget(Label31, row++, 3);
    Label30 = Make<QLabel>(this, "Label30");
    Edit_test_ang = Make<QLineEdit>(this, "Edit_test_ang");
    Label32 = Make<QLabel>(this, "Label32");
    grid->addWidget(Label30, row, 0, 1, 2);
    grid->addWidget(Edit_test_ang, row, 2);
    grid->addWidget(Label32, row++, 3);
    // The position in the list is itself the language number that SetValues and Values exchange.
    // The order is therefore that of the codes in TFormMain::SetLanguage: "ru" is 0, "en" 1, "it"
    // 2, "fr" 3 and "es" 4.
    LabelLanguage = Make<QLabel>(this, "LabelLanguage");
    ComboLanguage = Make<QComboBox>(this, "ComboLanguage");
    // each language named in its own words, whatever the interface language
    for (const char *name : {"Русский", "English", "Italiano", "Français", "Español"})
        ComboLanguage->addItem(QString::fromUtf8(name));
    grid->addWidget(LabelLanguage, row, 0, 1, 2);
    grid->addWidget(ComboLanguage, row++, 2, 1, 2);
    for (QLineEdit *edit : {EditZoom, EditAng, EditPogrMax, Edit_test_num, Edit_test_side,
                            Edit_test_ang})
        edit->setMaximumWidth(80);

    // the page control, hidden with every control on its pages
    PageControl1 = Make<QTabWidget>(this, "PageControl1");
    // Each page gets its grid here, since place casts the page's layout to QGridLayout without a
    // check. The tab titles start empty.
    auto page = [this](const char *name) {
        QWidget *sheet = Make<QWidget>(PageControl1, name);
        PageControl1->addTab(sheet, QString());
        new QGridLayout(sheet);
        return sheet;
    };
    // Tab indexes follow the order of these calls, not the numbers in the names: TabSheet2 is 0
    // and TabSheet4 is 4. The setTabVisible call below relies on that, so a page inserted before
    // TabSheet4 would shift its index.
    TabSheet2 = page("TabSheet2");
    TabSheet8 = page("TabSheet8");
    TabSheet1 = page("TabSheet1");
    TabSheet5 = page("TabSheet5");
    TabSheet4 = page("TabSheet4");
    TabSheet6 = page("TabSheet6");
    TabSheet7 = page("TabSheet7");
    PageControl1->setTabVisible(4, false);
    // The last argument is the number of columns; a widget placed this way takes one row.
    auto place = [](QWidget *sheet, QWidget *widget, int r, int c, int span = 1) {
        static_cast<QGridLayout *>(sheet->layout())->addWidget(widget, r, c, 1, span);
    };
    CheckAutoArch = Make<QCheckBox>(TabSheet2, "CheckAutoArch");
    EditArchD = Make<QLineEdit>(TabSheet2, "EditArchD");
    place(TabSheet2, CheckAutoArch, 0, 0, 3);

    RadioGroupTPogr = Make<QGroupBox>(TabSheet8, "RadioGroupTPogr");
    auto *radios = new QVBoxLayout(RadioGroupTPogr);
    RadioMean = Make<QRadioButton>(RadioGroupTPogr, "RadioMean");
    RadioLargest = Make<QRadioButton>(RadioGroupTPogr, "RadioLargest");
    radios->addWidget(RadioMean);
    radios->addWidget(RadioLargest);
    place(TabSheet8, RadioGroupTPogr, 0, 0, 3);
    Label22 = Make<QLabel>(TabSheet8, "Label22");
    Edit_doterror = Make<QLineEdit>(TabSheet8, "Edit_doterror");
    place(TabSheet8, Label22, 1, 0, 3);
    CheckPeres = Make<QCheckBox>(TabSheet8, "CheckPeres");
    place(TabSheet8, CheckPeres, 2, 0, 3);

    Label4 = Make<QLabel>(TabSheet1, "Label4");
    EditFileSave3 = Make<QLineEdit>(TabSheet1, "EditFileSave3");
    Button4 = Make<QPushButton>(TabSheet1, "Button4");
    place(TabSheet1, Label4, 0, 0, 3);
    place(TabSheet1, EditFileSave3, 1, 0, 2);
    place(TabSheet1, Button4, 1, 2);
    Label9 = Make<QLabel>(TabSheet1, "Label9");
    EditIndexCount = Make<QLineEdit>(TabSheet1, "EditIndexCount");
    EditIndexCount->setMaxLength(4);
    place(TabSheet1, Label9, 2, 0, 2);
    place(TabSheet1, EditIndexCount, 2, 2);

    Label10 = Make<QLabel>(TabSheet5, "Label10");
    EditSObr = Make<QLineEdit>(TabSheet5, "EditSObr");
    Label12 = Make<QLabel>(TabSheet5, "Label12");
    Label11 = Make<QLabel>(TabSheet5, "Label11");
    EditSobrPr = Make<QLineEdit>(TabSheet5, "EditSobrPr");
    Label13 = Make<QLabel>(TabSheet5, "Label13");
    CheckSUsad = Make<QCheckBox>(TabSheet5, "CheckSUsad");
    place(TabSheet5, Label10, 0, 0);
    place(TabSheet5, EditSObr, 0, 1);
    place(TabSheet5, Label12, 0, 2);
    place(TabSheet5, Label11, 1, 0);
    place(TabSheet5, EditSobrPr, 1, 1);
    place(TabSheet5, Label13, 1, 2);
    place(TabSheet5, CheckSUsad, 2, 0, 3);

    Label16 = Make<QLabel>(TabSheet4, "Label16");
    EditNDay = Make<QLineEdit>(TabSheet4, "EditNDay");
    Label1 = Make<QLabel>(TabSheet4, "Label1");
    EditFileSave1 = Make<QLineEdit>(TabSheet4, "EditFileSave1");
    Button2 = Make<QPushButton>(TabSheet4, "Button2");
    Label3 = Make<QLabel>(TabSheet4, "Label3");
    EditFileSave = Make<QLineEdit>(TabSheet4, "EditFileSave");
    Button1 = Make<QPushButton>(TabSheet4, "Button1");
    place(TabSheet4, Label16, 0, 0, 2);
    place(TabSheet4, EditNDay, 0, 2);
    place(TabSheet4, Label1, 1, 0, 3);
    place(TabSheet4, EditFileSave1, 2, 0, 2);
    place(TabSheet4, Button2, 2, 2);
    place(TabSheet4, Label3, 3, 0, 3);
    place(TabSheet4, EditFileSave, 4, 0, 2);
    place(TabSheet4, Button1, 4, 2);

    Label20 = Make<QLabel>(TabSheet6, "Label20");
    EditList3 = Copies(TabSheet6, "EditList3");
    Label21 = Make<QLabel>(TabSheet6, "Label21");
    EditList4 = Copies(TabSheet6, "EditList4");
    Label2 = Make<QLabel>(TabSheet6, "Label2");
    EditList5 = Copies(TabSheet6, "EditList5");
    ComboMirror = Make<QComboBox>(TabSheet6, "ComboMirror");
    // The two empty entries must exist before SetValues runs: in an empty combo box
    // setCurrentIndex has nothing to select and currentIndex stays -1.
    ComboMirror->addItem(QString());
    ComboMirror->addItem(QString());
    place(TabSheet6, Label20, 0, 0);
    place(TabSheet6, EditList3, 0, 1);
    place(TabSheet6, Label21, 1, 0);
    place(TabSheet6, EditList4, 1, 1);
    place(TabSheet6, Label2, 2, 0);
    place(TabSheet6, EditList5, 2, 1);
    place(TabSheet6, ComboMirror, 3, 0, 2);

    CheckProxy = Make<QCheckBox>(TabSheet7, "CheckProxy");
    Label26 = Make<QLabel>(TabSheet7, "Label26");
    EditServer = Make<QLineEdit>(TabSheet7, "EditServer");
    Label25 = Make<QLabel>(TabSheet7, "Label25");
    EditPort = Make<QLineEdit>(TabSheet7, "EditPort");
    Label24 = Make<QLabel>(TabSheet7, "Label24");
    EditSMin = Make<QSpinBox>(TabSheet7, "EditSMin");
    // Minutes may go up to 9999 since there is no box for hours, while seconds stop at 59.
    EditSMin->setRange(0, 9999);
    EditSek = Make<QSpinBox>(TabSheet7, "EditSek");
    EditSek->setRange(0, 59);
    place(TabSheet7, CheckProxy, 0, 0, 2);
    place(TabSheet7, Label26, 1, 0);
    place(TabSheet7, EditServer, 1, 1);
    place(TabSheet7, Label25, 2, 0);
    place(TabSheet7, EditPort, 2, 1);
    place(TabSheet7, Label24, 3, 0, 2);
    layout->addWidget(PageControl1);
    // Hiding the tab widget hides all its pages, but the controls on them still hold values, which
    // SetValues fills and Values reads.
    PageControl1->setVisible(false);

    OKBtn = Make<QPushButton>(this, "OKBtn");
    // As the default button it also answers Enter, which leads through accept to done like a
    // click.
    OKBtn->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Runs after the last control is made, so that each of them exists when the texts are applied.
    // The caller can put other texts over these before exec, because PlaceInGaps measures the
    // captions only when the hosts are shown, moved or resized.
    texts::ApplyDesignTexts(this, texts::EmbeddedTable(QStringLiteral("settings")));

    // Pairs each caption with the boxes that lie in its blanks, listed in the order of the text. A
    // box and its host must have the same parent, because PlaceInGaps uses the host's geometry
    // directly for the box.
    m_gaps = {{Label5, {EditnDigit}}, {CheckDayR, {Editn_day}}, {Label22, {Edit_doterror}},
              {CheckAutoArch, {EditArchD}}, {Label24, {EditSMin, EditSek}}};
    // The filter reports when a host is shown, moved or resized. Raising the boxes keeps them
    // above the host they overlap, so that they are visible and take the clicks.
    for (const Gap &gap : m_gaps) {
        gap.host->installEventFilter(this);
        for (QWidget *box : gap.boxes)
            box->raise();
    }
    for (QLineEdit *edit : {EditAng, EditZoom, EditPogrMax, Edit_doterror})
        edit->installEventFilter(this);

    // Wraps a handler without arguments, so the checked flag of clicked is dropped and one helper
    // serves push buttons and check boxes alike.
    auto guarded = [this](auto *sender, auto signal, void (TFparamDlg::*handler)()) {
        platform::ConnectGuarded(m_dialogs, sender, signal, this,
                                 [this, handler] { (this->*handler)(); });
    };
    guarded(Button6, &QPushButton::clicked, &TFparamDlg::Button6Click);
    guarded(Button1, &QPushButton::clicked, &TFparamDlg::Button1Click);
    guarded(Button2, &QPushButton::clicked, &TFparamDlg::Button2Click);
    guarded(Button4, &QPushButton::clicked, &TFparamDlg::Button4Click);
    // clicked is sent for the user's clicks but not for setChecked, which is why SetValues has to
    // call CheckProxyClick itself.
    guarded(CheckProxy, &QCheckBox::clicked, &TFparamDlg::CheckProxyClick);
}

// Numbers arrive as text and are shown as given: setText causes no key release, so the corrections
// of EditAngKeyUp and EditZoomKeyUp do not run here. Lists and spin boxes, in contrast, force a
// value into their range.
void TFparamDlg::SetValues(const app::ParamValues &v)
{
    const std::pair<QLineEdit *, const QString *> texts[] = {
        {EditFileSave5, &v.EditFileSave5}, {EditFileSave1, &v.EditFileSave1},
        {EditFileSave3, &v.EditFileSave3}, {EditFileSave, &v.EditFileSave},
        {EditnDigit, &v.EditnDigit},       {EditAng, &v.EditAng},
        {EditZoom, &v.EditZoom},           {Edit_doterror, &v.Edit_doterror},
        {EditSObr, &v.EditSObr},           {EditSobrPr, &v.EditSobrPr},
        {EditPogrMax, &v.EditPogrMax},     {EditArchD, &v.EditArchD},
        {Editn_day, &v.Editn_day},         {EditIndexCount, &v.EditIndexCount},
        {Edit_test_num, &v.Edit_test_num}, {Edit_test_ang, &v.Edit_test_ang},
        {Edit_test_side, &v.Edit_test_side}, {EditServer, &v.EditServer},
        {EditPort, &v.EditPort}};
    for (const auto &[edit, text] : texts)
        edit->setText(*text);
    const std::pair<QCheckBox *, bool> ticks[] = {
        {CheckBoxSetka, v.CheckBoxSetka}, {CheckBoxOut, v.CheckBoxOut},
        {CheckBoxRazm, v.CheckBoxRazm},   {CheckPeres, v.CheckPeres},
        {CheckSUsad, v.CheckSUsad},       {CheckDayR, v.CheckDayR},
        {CheckAutoArch, v.CheckAutoArch}, {CheckDugSol, v.CheckDugSol},
        {CheckProxy, v.CheckProxy}};
    for (const auto &[box, on] : ticks)
        box->setChecked(on);
    // An index outside the list would clear the selection, and Values would then return -1; after
    // the clamp 5 selects entry 1 and -1 selects entry 0.
    ComboMirror->setCurrentIndex(std::clamp(v.ComboMirror, 0, 1));
    // A number other than 0 or 1 checks neither button in a new dialog, and Values then returns 0,
    // because it tests RadioLargest alone.
    RadioMean->setChecked(v.RadioGroupTPogr == 0);
    RadioLargest->setChecked(v.RadioGroupTPogr == 1);
    // The array order fixes which entry of EditList belongs to which box; Values builds the list
    // in the same order, and the two must be changed together.
    QSpinBox *copies[] = {EditList1, EditList2, EditList3, EditList4, EditList5};
    for (std::size_t i = 0; i < 5; ++i)
        copies[i]->setValue(v.EditList[i]);
    EditSMin->setValue(v.EditSMin);
    EditSek->setValue(v.EditSek);
    // With five languages the range is 0 to 4, so 9 selects the last entry and -1 the first.
    ComboLanguage->setCurrentIndex(std::clamp(v.Language, 0, ComboLanguage->count() - 1));
    // Must come after the check boxes are set, since it enables the server and port boxes from the
    // state of CheckProxy.
    CheckProxyClick();
}

// Returns the texts exactly as typed, without checking or converting them. app::SettingsOf does
// that, once in done to find refused boxes and once more in the caller after exec. A new field has
// to be added both here and in SetValues, or it returns with its default.
app::ParamValues TFparamDlg::Values() const
{
    app::ParamValues v;
    v.EditFileSave5 = EditFileSave5->text();
    v.EditFileSave1 = EditFileSave1->text();
    v.EditFileSave3 = EditFileSave3->text();
    v.EditFileSave = EditFileSave->text();
    v.EditnDigit = EditnDigit->text();
    v.EditAng = EditAng->text();
    v.EditZoom = EditZoom->text();
    v.Edit_doterror = Edit_doterror->text();
    v.EditSObr = EditSObr->text();
    v.EditSobrPr = EditSobrPr->text();
    v.EditPogrMax = EditPogrMax->text();
    v.EditArchD = EditArchD->text();
    v.Editn_day = Editn_day->text();
    v.EditIndexCount = EditIndexCount->text();
    v.Edit_test_num = Edit_test_num->text();
    v.Edit_test_ang = Edit_test_ang->text();
    v.Edit_test_side = Edit_test_side->text();
    v.CheckBoxSetka = CheckBoxSetka->isChecked();
    v.CheckBoxOut = CheckBoxOut->isChecked();
    v.CheckBoxRazm = CheckBoxRazm->isChecked();
    v.CheckPeres = CheckPeres->isChecked();
    v.CheckSUsad = CheckSUsad->isChecked();
    v.CheckDayR = CheckDayR->isChecked();
    v.CheckAutoArch = CheckAutoArch->isChecked();
    v.CheckDugSol = CheckDugSol->isChecked();
    v.ComboMirror = ComboMirror->currentIndex();
    v.RadioGroupTPogr = RadioLargest->isChecked() ? 1 : 0;
    v.EditList = {EditList1->value(), EditList2->value(), EditList3->value(),
                  EditList4->value(), EditList5->value()};
    v.CheckProxy = CheckProxy->isChecked();
    v.EditServer = EditServer->text();
    v.EditPort = EditPort->text();
    v.EditSMin = EditSMin->value();
    v.EditSek = EditSek->value();
    v.Language = ComboLanguage->currentIndex();
    return v;
}

// Returns the folder with "/" as separator, whatever the platform writes. An empty result means
// that no folder was chosen, and the button handlers then keep the old text.
QString TFparamDlg::ChooseFolder(const QString &caption, const QString &current)
{
    return QDir::fromNativeSeparators(m_dialogs.ExistingDirectory(caption, current));
}

void TFparamDlg::Button6Click()
{
    const QString folder = ChooseFolder(QStringLiteral("Select folder"), EditFileSave5->text());
    if (!folder.isEmpty())
        EditFileSave5->setText(folder);
}

void TFparamDlg::Button1Click()
{
    const QString folder = ChooseFolder(QString(), EditFileSave->text());
    if (!folder.isEmpty())
        EditFileSave->setText(folder);
}

void TFparamDlg::Button2Click()
{
    const QString folder = ChooseFolder(QString(), EditFileSave1->text());
    if (!folder.isEmpty())
        EditFileSave1->setText(folder);
}

// Unlike the other folder buttons, this one accepts a folder only if it contains a file named
// session::DatabaseFileName. A directory of that name does not count, and after the message the
// box keeps its previous path.
void TFparamDlg::Button4Click()
{
    const QString folder = ChooseFolder(QString(), EditFileSave3->text());
    if (folder.isEmpty())
        return;
    if (QFileInfo(QDir(folder).filePath(session::DatabaseFileName)).isFile())
        EditFileSave3->setText(folder);
    else
        m_dialogs.Message(QStringLiteral("In selected folder does not database"));
}

// QDialog sends accept, reject, Esc and the window's close button through done, so the check
// covers each of them. Returning without calling QDialog::done keeps the dialog open and exec
// running.
void TFparamDlg::done(int result)
{
    QStringList refused;
    // The converted settings are thrown away; this call serves to collect the object names of the
    // boxes whose text is refused.
    app::SettingsOf(session::Settings{}, Values(), &refused);
    // the boxes in the order they stand, each with its caption; the hidden pages' boxes are
    // filled from the settings themselves and kept as they are
    const std::pair<QLineEdit *, QWidget *> shown[] = {
        {EditZoom, Label7},       {EditnDigit, Label5},         {EditAng, Label6},
        {Editn_day, CheckDayR},   {EditPogrMax, Label14},       {Edit_test_num, Label28},
        {Edit_test_side, Label29}, {Edit_test_ang, Label30}};
    // Stops at the first refused box, so the user corrects one at a time, from top to bottom. A
    // refused box that is not in this table does not hold the dialog open; the caller gets it in
    // its own refused list and reports it after exec.
    for (const auto &[box, caption] : shown) {
        if (!refused.contains(box->objectName()))
            continue;
        const auto *label = qobject_cast<const QLabel *>(caption);
        // The cast is valid because a caption in the table is either a QLabel or, for Editn_day,
        // the check box CheckDayR. A caption of another type would need its own branch.
        const QString name = label ? label->text() : static_cast<QCheckBox *>(caption)->text();
        const QString typed = box->text(); // clang 14 takes no binding into a lambda
        const std::optional<session::ValueRange> whole = app::WholeNumberRange(box->objectName());
        // A box with a whole-number range gets the message that also names the limits, the others
        // the one with just caption and text. arg with several strings replaces all markers in one
        // pass, so a "%2" typed by the user is shown as it is and not filled in.
        platform::Guarded(m_dialogs, [&] {
            m_dialogs.Message(whole ? m_refusedWholeText.arg(CaptionName(name), typed,
                                                             QString::number(whole->min),
                                                             QString::number(whole->max))
                                    : m_refusedText.arg(CaptionName(name), typed));
        });
        // Focus and selection let the next key typed replace the refused text.
        box->setFocus();
        box->selectAll();
        return;
    }
    QDialog::done(result);
}

// Keeps the number from 3 to 100 and rewrites the text only when it is outside: "2" becomes "3",
// "250" becomes "100", and "45" stays as typed. The second test reads the box again, so it sees
// the result of the first.
void TFparamDlg::EditAngKeyUp()
{
    if (IntegerOf(EditAng) < 3)
        EditAng->setText(QStringLiteral("3"));
    if (IntegerOf(EditAng) > 100)
        EditAng->setText(QStringLiteral("100"));
}

// Keeps EditZoom from 1 to 400 in the same way: "0" becomes "1" and "401" becomes "400".
void TFparamDlg::EditZoomKeyUp()
{
    if (IntegerOf(EditZoom) <= 0)
        EditZoom->setText(QStringLiteral("1"));
    if (IntegerOf(EditZoom) > 400)
        EditZoom->setText(QStringLiteral("400"));
}

// Disabled boxes keep their text, so the server and port survive switching the proxy off and on,
// and Values returns them in either state.
void TFparamDlg::CheckProxyClick()
{
    EditServer->setEnabled(CheckProxy->isChecked());
    EditPort->setEnabled(CheckProxy->isChecked());
}

// Works beside the normal handling: no event is swallowed here, and each one goes on to
// QDialog::eventFilter, whose answer is returned.
bool TFparamDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        if (watched == EditAng)
            platform::Guarded(m_dialogs, [this] { EditAngKeyUp(); });
        else if (watched == EditZoom || watched == EditPogrMax || watched == Edit_doterror)
            platform::Guarded(m_dialogs, [this] { EditZoomKeyUp(); });
    }
    // The gap boxes are siblings of their host and not its children, so they do not follow when
    // the layout moves it. Each move, resize or showing of the host therefore places them again.
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show)
        for (const Gap &gap : m_gaps)
            if (gap.host == watched)
                PlaceInGaps(gap);
    return QDialog::eventFilter(watched, event);
}

// Finds the widest blank runs in the host's caption, widens those that are too narrow, and lays
// the boxes over them from left to right. It measures the text currently set, so the boxes follow
// a caption of any language.
void TFparamDlg::PlaceInGaps(const Gap &gap)
{
    QString text;
    // Where the text begins, counted from the host's left edge. In a check box the indicator and
    // the spacing after it come first, and without them the box would sit too far left.
    int textLeft = gap.host->contentsRect().left();
    if (auto *label = qobject_cast<QLabel *>(gap.host)) {
        text = label->text();
        textLeft += label->margin();
    } else if (auto *box = qobject_cast<QCheckBox *>(gap.host)) {
        text = box->text();
        textLeft += box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
                    + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    }
    std::vector<std::pair<qsizetype, qsizetype>> runs = BlankRuns(text);
    // the widest runs hold the boxes, in the order of the text
    std::stable_sort(runs.begin(), runs.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    // With one box, the runs (1, 2) and (4, 4) leave (4, 4). The sort after this goes back to text
    // order, so that the first box gets the leftmost run. With fewer runs than boxes, the boxes
    // left over are not moved.
    runs.resize(std::min(runs.size(), gap.boxes.size()));
    std::sort(runs.begin(), runs.end());
    const QFontMetrics metrics = gap.host->fontMetrics();
    // Room for three digits plus 8 pixels for the frame. If "000" is 21 pixels wide, leastBox is
    // 29 and a run must reach 35: with blanks of 4 pixels, two blanks grow to nine, and the box
    // becomes 32 wide.
    const int leastBox = metrics.horizontalAdvance(QStringLiteral("000")) + 8;
    // a run too narrow for its box is widened: the box covered the word after it ("firmar")
    qsizetype added = 0;
    for (auto &[start, length] : runs) {
        // Blanks inserted into earlier runs push this one to the right; if the first run gained 7,
        // the second starts 7 characters later.
        start += added;
        while (metrics.horizontalAdvance(text.mid(start, length)) < leastBox + 6) {
            text.insert(start, QLatin1Char(' '));
            ++length;
            ++added;
        }
    }
    // The new text can make the layout resize the host, which brings the filter back here. That
    // ends by itself, since the runs are now wide enough, added stays 0 and the text is not set
    // again.
    if (added > 0) {
        if (auto *label = qobject_cast<QLabel *>(gap.host))
            label->setText(text);
        else if (auto *box = qobject_cast<QCheckBox *>(gap.host))
            box->setText(text);
    }
    // Given in the coordinates of the common parent, as setGeometry of the boxes expects.
    const QRect host = gap.host->geometry();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        QWidget *box = gap.boxes[i];
        // Measured in the widened text, so the blanks added before this run are already counted.
        const int left = metrics.horizontalAdvance(text.left(runs[i].first));
        const int width = std::max(metrics.horizontalAdvance(text.mid(runs[i].first,
                                                                      runs[i].second)) - 4,
                                   leastBox);
        // The box keeps its own preferred height and is centred on the host, even when it is the
        // taller one: for a host at 100 with height 20 and a box of 24, the top is 98.
        const int height = box->sizeHint().height();
        box->setGeometry(host.left() + textLeft + left + 2,
                         host.top() + (host.height() - height) / 2, width, height);
    }
}
