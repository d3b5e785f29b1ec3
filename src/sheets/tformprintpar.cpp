/*
 * Builds the dialog's tabs from one static table and keeps a Tab of widget pointers for each, in
 * table order, so that an index into m_tabs is also the page's index in PageControl1. SetValues
 * copies stored rows into the boxes by row id, Values reads the boxes back, hidden ones included,
 * and RefuseBox checks them when done is called with Accepted. SetRefusedTexts has to come before
 * the user can press OK, since a refusal formats those strings and they start empty. Button3Click
 * serves the font button of every tab and finds its tab from the current page.
 */
#include "sheets/tformprintpar.h"

#include "platform/design.h"
#include "platform/dialogs.h"
#include "session/schema.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

using design::Named;

// What a control on a tab edits.
enum class Field { Font, Size, Line, Memo };
struct Control {
    const char *label;
    const char *name;
    Field field;
    int index = 0; // fstyle / line number from 1
    bool hidden = false;
};
struct TabDesign {
    const char *name;
    // The id of the stored row, not the tab's position: TabSheet6 stands sixth and edits row 9.
    int id;
    bool shown;
    const char *button;
    std::vector<Control> controls;
};

const std::vector<TabDesign> &Design()
{
    // Built at the first call and kept. Moving an entry moves its page and its place in m_tabs
    // together, but WarrantyTab has to be changed by hand.
    static const std::vector<TabDesign> tabs = {
        {"TabSheet1", 1, true, "Button3",
         {{"Label2", "EditFont1", Field::Font},
          {"Label35", "EditSize12", Field::Size, 2},
          {"Label4", "EditSize1", Field::Size, 1},
          {"Label1", "ComboLine1", Field::Line, 1},
          {"Label3", "ComboLine2", Field::Line, 2}}},
        {"TabSheet2", 2, true, "Button4",
         {{"Label5", "EditFont2", Field::Font},
          {"Label36", "EditSize23", Field::Size, 3},
          {"Label6", "EditSize2", Field::Size, 1},
          {"Label9", "EditSize21", Field::Size, 2},
          {"Label7", "ComboLine21", Field::Line, 1},
          {"Label8", "ComboLine22", Field::Line, 2}}},
        {"TabSheet3", 3, false, "Button5",
         {{"Label10", "EditFont3", Field::Font},
          {"Label11", "EditSize3", Field::Size, 1},
          {"Label12", "EditSize31", Field::Size, 2},
          {"Label13", "ComboLine31", Field::Line, 1},
          {"Label14", "ComboLine32", Field::Line, 2}}},
        {"TabSheet4", 4, false, "Button6",
         {{"Label15", "EditFont4", Field::Font},
          {"Label37", "EditSize42", Field::Size, 3},
          {"Label16", "EditSize4", Field::Size, 1},
          {"Label17", "EditSize41", Field::Size, 2},
          {"Label40", "EditSize43", Field::Size, 4},
          {"Label18", "ComboLine41", Field::Line, 1},
          {"Label19", "ComboLine42", Field::Line, 2},
          {"Label22", "ComboLine43", Field::Line, 3}}},
        {"TabSheet5", 5, false, "Button7",
         {{"Label20", "EditFont5", Field::Font},
          {"Label38", "EditSize51", Field::Size, 2},
          {"Label21", "EditSize5", Field::Size, 1}}},
        {"TabSheet6", 9, false, "Button8",
         {{"Label24", "EditFont6", Field::Font},
          {"Label25", "EditSize6", Field::Size, 1},
          {"Label26", "EditSize61", Field::Size, 2, true},
          {"Label27", "ComboLine61", Field::Line, 1, true},
          {"Label28", "ComboLine62", Field::Line, 2, true},
          {"Label34", "Memo6", Field::Memo}}},
        {"TabSheet7", 10, true, "Button9",
         {{"Label29", "EditFont7", Field::Font},
          {"Label39", "EditSize72", Field::Size, 3},
          {"Label30", "EditSize7", Field::Size, 1},
          {"Label31", "EditSize71", Field::Size, 2},
          {"Label32", "ComboLine71", Field::Line, 1},
          {"Label33", "ComboLine72", Field::Line, 2}}},
    };
    return tabs;
}

// A position in Design() counted from 0, so 5 is TabSheet6, the one tab with a Memo control. It
// indexes both m_tabs and the pages.
constexpr int WarrantyTab = 5;

} // namespace

TFormPrintPar::TFormPrintPar(platform::Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    // Needed before the texts are applied at the end: ApplyDesignTexts takes only rows whose key
    // starts with this name and a dot.
    setObjectName(QStringLiteral("FormPrintPar"));
    resize(509, 346);
    auto *layout = new QVBoxLayout(this);
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    layout->addWidget(PageControl1, 1);
    for (const TabDesign &design : Design()) {
        QWidget *page = design::Page(PageControl1, design.name);
        auto *form = new QFormLayout(page);
        Tab tab;
        tab.id = design.id;
        for (const Control &control : design.controls) {
            QLabel *label = design::Label(page, control.label);
            QWidget *box = nullptr;
            switch (control.field) {
            case Field::Font: {
                tab.font = Named(new QLineEdit(page), control.name);
                tab.font->setReadOnly(true);
                auto *row = new QWidget(page);
                auto *rowLayout = new QHBoxLayout(row);
                rowLayout->setContentsMargins(0, 0, 0, 0);
                rowLayout->addWidget(tab.font);
                QPushButton *button = design::Button(row, design.button);
                button->setMaximumWidth(30);
                rowLayout->addWidget(button);
                // One handler is enough for all tabs, because only the button on the current page
                // can be clicked.
                connect(button, &QPushButton::clicked, this, &TFormPrintPar::Button3Click);
                box = row;
                break;
            }
            case Field::Size:
                tab.sizes[static_cast<std::size_t>(control.index - 1)] = Named(new QLineEdit(page),
                                                                               control.name);
                tab.sizeLabels[static_cast<std::size_t>(control.index - 1)] = label;
                box = tab.sizes[static_cast<std::size_t>(control.index - 1)];
                break;
            case Field::Line: {
                QComboBox *list = design::Combo(page, control.name, 6);
                // Editable, so that a stored width missing from the list can still be shown and a
                // new one typed; NoInsert keeps typed text from becoming a list entry.
                list->setEditable(true);
                list->setInsertPolicy(QComboBox::NoInsert);
                tab.lines[static_cast<std::size_t>(control.index - 1)] = list;
                tab.lineLabels[static_cast<std::size_t>(control.index - 1)] = label;
                box = list;
                break;
            }
            case Field::Memo:
                Memo6 = Named(new QPlainTextEdit(page), control.name);
                Label34 = label;
                Memo6->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                box = Memo6;
                break;
            }
            form->addRow(label, box);
            // A hidden control is still created and entered in tab, so its stored value passes
            // through SetValues and Values unchanged; RefuseBox leaves it out.
            if (control.hidden) {
                label->setVisible(false);
                box->setVisible(false);
            }
        }
        // Hiding a tab does not shift the indexes of the others, which keeps page and m_tabs
        // indexes equal.
        PageControl1->setTabVisible(PageControl1->indexOf(page), design.shown);
        m_tabs.push_back(tab);
    }

    auto *panel = Named(new QWidget(this), "Panel1");
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(design::Label(panel, "Label23"));
    ComboPrinters = Named(new QComboBox(panel), "ComboPrinters");
    ComboPrinters->setMinimumWidth(316);
    panelLayout->addWidget(ComboPrinters);
    panelLayout->addStretch();
    Button1 = design::Button(panel, "Button1");
    Button1->setDefault(true);
    Button2 = design::Button(panel, "Button2");
    panelLayout->addWidget(Button1);
    panelLayout->addWidget(Button2);
    layout->addWidget(panel);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Runs last because controls are looked up by object name, and a text row naming a control
    // that does not exist throws.
    texts::ApplyDesignTexts(this, texts::EmbeddedTable(QStringLiteral("printparams")));
}

// Goes by the tabs, not by the rows: a row whose id no tab has is ignored, and a tab without a row
// is filled from a default PrintParRow, which clears what an earlier call left there.
void TFormPrintPar::SetValues(const std::vector<sheets::PrintParRow> &rows)
{
    for (const Tab &tab : m_tabs) {
        const sheets::PrintParRow row =
            sheets::FindPrintPar(rows, tab.id).value_or(sheets::PrintParRow{});
        tab.font->setText(row.namefont);
        for (std::size_t k = 0; k < tab.sizes.size(); ++k)
            if (tab.sizes[k])
                tab.sizes[k]->setText(sheets::SizeText(row.fstyle[k]));
        for (std::size_t k = 0; k < tab.lines.size(); ++k)
            if (tab.lines[k])
                tab.lines[k]->setEditText(sheets::WidthText(row.line[k]));
        // Only the warranty row's terms reach the memo; without the test, each later tab would
        // overwrite them with its own datatxt.
        if (tab.id == m_tabs[WarrantyTab].id)
            Memo6->setPlainText(row.datatxt);
    }
}

// Returns the raw text of the boxes without checking it; the checks happen in done, so the values
// are known to be acceptable only after the dialog was accepted. Slots without a control keep the
// defaults of PrintParEdit.
std::vector<sheets::PrintParEdit> TFormPrintPar::Values() const
{
    std::vector<sheets::PrintParEdit> edits;
    for (const Tab &tab : m_tabs) {
        sheets::PrintParEdit edit;
        edit.id = tab.id;
        edit.namefont = tab.font->text();
        for (std::size_t k = 0; k < tab.sizes.size(); ++k)
            if (tab.sizes[k])
                edit.sizes[k] = tab.sizes[k]->text();
        for (std::size_t k = 0; k < tab.lines.size(); ++k)
            if (tab.lines[k])
                edit.lines[k] = tab.lines[k]->currentText();
        if (tab.id == m_tabs[WarrantyTab].id)
            edit.datatxt = Memo6->toPlainText();
        edits.push_back(edit);
    }
    return edits;
}

void TFormPrintPar::SetPrinters(const QStringList &names, int chosen)
{
    ComboPrinters->clear();
    ComboPrinters->addItems(names);
    // Filling an empty combo box selects its first entry by itself, so the -1 is set explicitly.
    // With 3 names, chosen 2 selects the last and chosen 3 selects none, which ChosenPrinter then
    // reports as -1.
    ComboPrinters->setCurrentIndex(chosen >= 0 && chosen < names.size() ? chosen : -1);
}

int TFormPrintPar::ChosenPrinter() const
{
    return ComboPrinters->currentIndex();
}

void TFormPrintPar::SetRefusedTexts(const QString &width, const QString &size,
                                    const QString &terms)
{
    m_refusedWidth = width;
    m_refusedSize = size;
    m_refusedTerms = terms;
}

// Both accept and reject end here. Returning without the base call keeps the dialog open; Cancel
// skips the checks, so bad input never stops the user from leaving.
void TFormPrintPar::done(int result)
{
    if (result == QDialog::Accepted && RefuseBox())
        return;
    QDialog::done(result);
}

bool TFormPrintPar::RefuseBox()
{
    // Tabs are checked in page order and the first refusal ends the search, so one message appears
    // for each press of OK.
    for (std::size_t t = 0; t < m_tabs.size(); ++t) {
        const Tab &tab = m_tabs[t];
        const int index = static_cast<int>(t);
        // Turns to the box's page first, so the box is in view behind the message, and sets the
        // focus after the message has closed. The result is always true, which lets callers return
        // it directly.
        const auto refuse = [&](QWidget *box, const QString &message) {
            PageControl1->setCurrentIndex(index);
            platform::Guarded(m_dialogs, [&] { m_dialogs.Message(message); });
            box->setFocus();
            return true;
        };
        // stored from a hidden tab too: the warranty card lays its whole text out at every
        // showing
        if (t == WarrantyTab && Memo6) {
            // An empty memo has a characterCount of 1, giving 0 here. Text of exactly
            // MaxMemoLength characters passes.
            const int characters = Memo6->document()->characterCount() - 1; // its closing mark
            if (characters > session::MaxMemoLength) {
                return refuse(Memo6, m_refusedTerms.arg(
                                         Label34 ? Label34->text().simplified() : QString(),
                                         QString::number(characters),
                                         QString::number(session::MaxMemoLength)));
            }
        }
        if (!PageControl1->isTabVisible(index))
            continue; // filled from the table and kept as it is
        for (std::size_t k = 0; k < tab.sizes.size(); ++k) {
            QLineEdit *box = tab.sizes[k];
            // isHidden is true only for a box hidden explicitly, not for one on a page that is
            // merely not current; isVisible would wrongly skip every page but the open one.
            if (!box || box->isHidden() || sheets::SizeAccepted(box->text()))
                continue;
            box->selectAll();
            // The arguments go in with a single call, so a typed "%3" is shown as it is and not
            // taken for a placeholder.
            return refuse(box, m_refusedSize.arg(tab.sizeLabels[k]->text().simplified(), box->text(),
                                            QString::number(sheets::FontSizes.min),
                                            QString::number(sheets::FontSizes.max)));
        }
        for (std::size_t k = 0; k < tab.lines.size(); ++k) {
            QComboBox *box = tab.lines[k];
            if (!box || box->isHidden() || sheets::WidthAccepted(box->currentText()))
                continue;
            return refuse(box, m_refusedWidth.arg(tab.lineLabels[k]->text().simplified(),
                                                  box->currentText(),
                                                  QString::number(sheets::LineWidths.min),
                                                  QString::number(sheets::LineWidths.max)));
        }
    }
    return false;
}

// Offers the font dialog the tab's present family and writes back the chosen one. Cancelling
// leaves the boxes as they were.
void TFormPrintPar::Button3Click()
{
    const int tab = PageControl1->currentIndex();
    if (tab < 0 || tab >= static_cast<int>(m_tabs.size()))
        return;
    const Tab &chosen = m_tabs[static_cast<std::size_t>(tab)];
    QFont font(chosen.font->text());
    // Only the warranty tab takes the size from the font dialog, into its first size box. The
    // other tabs keep their sizes, and a bold or italic choice is dropped on every tab.
    const bool withSize = tab == WarrantyTab;
    // When the box holds no usable size, the font dialog opens with the font's default size.
    if (withSize)
        if (const std::optional<int> size = sheets::StoredSize(chosen.sizes[0]->text()))
            font.setPointSize(*size);
    QFontDialog dialog(font, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    chosen.font->setText(dialog.selectedFont().family());
    if (withSize)
        chosen.sizes[0]->setText(QString::number(dialog.selectedFont().pointSize()));
}
