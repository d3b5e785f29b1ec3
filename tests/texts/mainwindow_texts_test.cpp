// The language switch on the real main window: message slots, control texts by name and by
// position, the two refilled lists, and the window's design that the texts rely on.
#include "showntexts.h"
#include "windowfixture.h"

#include "additions/additionspage.h"
#include "cutting/seamspage.h"
#include "multitexture/multipage.h"
#include "orders/orderspage.h"
#include "plan/planpage.h"
#include "reports/settlementpage.h"
#include "sheets/printpage.h"

#include "app/tformmain.h"
#include "platform/fakedialogs.h"
#include "platform/qtdialogs.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QRegularExpression>
#include <QListWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// The real main window started in a folder without a database: start-up stops at the database
// step, after the language switch. language: what the constructor applies (5 = none).
class MainWindow {
public:
    explicit MainWindow(int language = 2)
    {
        TFormMain::TestLanguageOverride = language;
        form = std::make_unique<TFormMain>(dialogs,
                                           "\"" + dir.path() + "/RurEzovizAzoroZezudaDil\"");
        TFormMain::TestLanguageOverride.reset();
    }

    template <typename T = QObject>
    T *Find(const char *name) const
    {
        T *found = form->findChild<T *>(QLatin1String(name));
        if (!found)
            ADD_FAILURE() << "no control " << name;
        return found;
    }

    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;
};

QString Tip(const MainWindow &window, const char *name)
{
    QObject *object = window.Find(name);
    if (auto *action = qobject_cast<QAction *>(object))
        return action->toolTip();
    return object ? qobject_cast<QWidget *>(object)->toolTip() : QString();
}

QString Caption(const MainWindow &window, const char *name)
{
    QObject *object = window.Find(name);
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto *menu = qobject_cast<QMenu *>(object))
        return menu->title();
    if (auto *action = qobject_cast<QAction *>(object))
        return action->text();
    ADD_FAILURE() << "no caption on " << name;
    return {};
}

QStringList Items(const MainWindow &window, const char *name)
{
    QStringList items;
    if (auto *combo = window.Find<QComboBox>(name))
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    return items;
}

QStringList Tabs(const MainWindow &window, const char *name)
{
    QStringList tabs;
    if (auto *pages = window.Find<QTabWidget>(name))
        for (int i = 0; i < pages->count(); ++i)
            tabs << pages->tabText(i);
    return tabs;
}

// Every text the window shows, keyed by control: to compare a window before and after.
QMap<QString, QString> Snapshot(TFormMain &form)
{
    QMap<QString, QString> texts;
    texts[QStringLiteral("FormMain")] = form.windowTitle();
    for (QObject *object : form.findChildren<QObject *>()) {
        const QString name = object->objectName();
        if (name.isEmpty())
            continue;
        QStringList parts;
        if (auto *widget = qobject_cast<QWidget *>(object))
            parts << widget->toolTip();
        if (auto *action = qobject_cast<QAction *>(object))
            parts << action->text() << action->toolTip();
        if (auto *label = qobject_cast<QLabel *>(object))
            parts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(object))
            parts << button->text();
        if (auto *menu = qobject_cast<QMenu *>(object))
            parts << menu->title();
        if (auto *group = qobject_cast<QGroupBox *>(object))
            for (QRadioButton *item : group->findChildren<QRadioButton *>())
                parts << item->text();
        if (auto *combo = qobject_cast<QComboBox *>(object)) {
            parts << QString::number(combo->count()) << QString::number(combo->currentIndex());
            for (int i = 0; i < combo->count(); ++i)
                parts << combo->itemText(i);
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(object))
            for (int i = 0; i < tabs->count(); ++i)
                parts << tabs->tabText(i);
        if (auto *grid = qobject_cast<QTableView *>(object))
            parts << grid->property("ColumnTitle0").toString()
                  << grid->property("ColumnTitle1").toString();
        if (auto *bar = qobject_cast<QStatusBar *>(object))
            for (QLabel *panel : bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                parts << panel->text();
        texts[name] = parts.join(QLatin1Char('|'));
    }
    return texts;
}

std::set<int> Range(int from, int to, std::set<int> without = {})
{
    std::set<int> range;
    for (int slot = from; slot <= to; ++slot)
        if (!without.count(slot))
            range.insert(slot);
    return range;
}

QString Spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

// ---- message slots ----

struct SlotCase {
    int lang;
    int slot;
    const char *text; // UTF-8
};

class SlotTextTest : public testing::TestWithParam<SlotCase> {};

TEST_P(SlotTextTest, SlotHoldsTheLanguagesText)
{
    MainWindow window(5);
    const SlotCase &c = GetParam();
    window.form->SetLanguage(c.lang);
    EXPECT_EQ(window.form->Session().MsgText[static_cast<std::size_t>(c.slot)], QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SlotTextTest,
    testing::Values(SlotCase{0, 55, "Выйти из программы"}, SlotCase{0, 15, "заданы с ошибками"},
                    SlotCase{1, 1, "Angles: "}, SlotCase{1, 15, ""},
                    SlotCase{1, 122, "harpoon is not defined\n"},
                    SlotCase{1, 253, "\\calculation"}, SlotCase{2, 0, "In Totale :"},
                    SlotCase{2, 37, " Saldatura dal lato"}, SlotCase{2, 39, " Telo dal centro"},
                    SlotCase{2, 89, "\n Gia definito\n"}, SlotCase{3, 37, " Soudure a partir de cote"},
                    SlotCase{3, 55, "Sortie"}, SlotCase{3, 253, "\\Calcul"},
                    SlotCase{4, 39, " pano desde el centro"}, SlotCase{4, 55, "salir"},
                    SlotCase{4, 41, "Relative to "}),
    [](const auto &row) {
        return "lang" + std::to_string(row.param.lang) + "slot" + std::to_string(row.param.slot);
    });

TEST(LanguageSwitch, EachLanguageFillsItsSlotsAndNoOther)
{
    // Russian fills every slot the others fill, where it once left most of them empty
    std::set<int> full = Range(0, 264, {50, 120});
    full.merge(Range(279, 308)); // the program's own messages, in every language
    full.insert(319); // the layout's own limit, in every language
    full.merge(Range(380, 387)); // the bounds of what a file may make the program do
    full.merge(Range(350, 352)); // a stored value the order file reader refuses
    full.merge(Range(360, 365)); // refused boxes, corners to turn, the mounting's own messages
    // the full disk at start, the start it refuses, the stored texts cut to their columns
    full.merge(Range(390, 396)); // 394: a statement of more numbers than a ceiling's; 395 and
                                 // 396: stored drawings longer than a ceiling's, left as stored
    // measurements that build no outline, corners they leave open, a turn that would cross or
    // miss a measurement, a search that stopped at its bound
    full.merge(Range(397, 402));
    // another outline that fits as well, a corner that lacks a measurement, the side search
    // stopped at its bound
    full.merge(Range(450, 453));
    full.merge(Range(454, 455)); // a stored script larger than a ceiling's, left unread
    // a cut-out beyond a wall, a typed place off the film, a whole number, a line width or
    // warranty terms longer than a memo refused
    full.merge(Range(440, 445));
    const std::set<int> &russian = full;
    const std::vector<texts::TextRow> &rows = texts::EmbeddedTable("messages");
    for (int lang = 0; lang < texts::LanguageCount; ++lang) {
        SCOPED_TRACE(lang);
        std::set<int> filled;
        for (const auto &entry : texts::MessageTexts(rows, lang))
            filled.insert(entry.first);
        EXPECT_EQ(filled, lang == 0 ? russian : full);

        MainWindow window(lang);
        for (int slot = 0; slot < texts::MessageSlotCount; ++slot) {
            if (!filled.count(slot)) {
                EXPECT_TRUE(window.form->Session().MsgText[static_cast<std::size_t>(slot)].isEmpty())
                    << slot;
            }
        }
    }
}

TEST(LanguageSwitch, OutOfRangeLanguageChangesNothing)
{
    MainWindow window(5);
    const QMap<QString, QString> designed = Snapshot(*window.form);
    EXPECT_EQ(window.form->windowTitle(),
              QString::fromUtf8("NewVelkar 1.15.1 -  Программа раскроя натяжных потолков - "
                                "Локальный  менеджер"));
    for (int lang : {5, -1, 1000}) {
        window.form->SetLanguage(lang);
        EXPECT_EQ(Snapshot(*window.form), designed) << lang;
    }
    for (const QString &text : window.form->Session().MsgText)
        EXPECT_TRUE(text.isEmpty());
}

TEST(LanguageSwitch, EveryLanguageFindsEveryControlAndTwiceIsOnce)
{
    MainWindow window(5);
    for (int lang = 0; lang < texts::LanguageCount; ++lang) {
        SCOPED_TRACE(lang);
        ASSERT_NO_THROW(window.form->SetLanguage(lang)); // a row naming no control throws
        const QMap<QString, QString> once = Snapshot(*window.form);
        window.form->SetLanguage(lang);
        EXPECT_EQ(Snapshot(*window.form), once);
    }
}

TEST(LanguageSwitch, RussianSetsOnlyItsOwnControls)
{
    MainWindow window(5);
    const QMap<QString, QString> designed = Snapshot(*window.form);
    window.form->SetLanguage(0);
    const QMap<QString, QString> russian = Snapshot(*window.form);
    const std::set<QString> allowed = {
        "FormMain", "N18", "MenuFakt", "N23", "N19", "N14", "N15", "N16", "N17", "N2", "N3",
        "N20", "N4", "N5", "N6", "InsertZakazButton", "ToolButton27", "ToolButton26",
        "ToolButton45", "DeleteZakazButton", "Button7", "ButtonBF", "ButtonS", "ButtonMont",
        "ButtonMultiPot", "ButtonP", "ButtonCalc", "DBGrid1", "Label3", "Label4", "Label12",
        "Label136", "Label14", "Label178", "Label180", "Label181", "Label6", "Label7", "Label1",
        "Label10", "Label5", "Label9", "ComboSearch", "SpeedButton1", "Label183",
        "PageControlBaseForm", "TabSheetLines", "TabSheetPoints", "TabSheet9", "Label28",
        "RadioShovP", // the seam modes from the slots, as in every language
        "CheckRazm",  // designed in English: Russian names it in Russian
        // each summary label its own slot's text, as loading an order sets it: the design
        // named all six "Углы"
        "LabelAngA", "LabelSA", "LabelPA", "LabelDA", "LabelCutA", "LabelFormA"};
    std::set<QString> changed;
    for (auto it = designed.begin(); it != designed.end(); ++it)
        if (russian.value(it.key()) != it.value())
            changed.insert(it.key());
    for (const QString &name : changed)
        EXPECT_TRUE(allowed.count(name)) << name.toStdString();
    // the version differs from the design's, and two blanks stay around the dash and the end
    EXPECT_EQ(window.form->windowTitle(),
              QString::fromUtf8("NewVelkar 1.15.6 -  Программа раскроя натяжных потолков - "
                                "Локальный  менеджер"));
    EXPECT_EQ(Caption(window, "N5"), QString::fromUtf8("О программе"));
    EXPECT_EQ(Tip(window, "SpeedButton1"), QString::fromUtf8("Поиск"));
    EXPECT_EQ(Tip(window, "InsertZakazButton"), QString::fromUtf8("Новый заказ"));
    EXPECT_EQ(Tabs(window, "PageControlBaseForm"),
              QStringList({QString::fromUtf8("Длины"), QString::fromUtf8("Координаты"),
                           QString::fromUtf8("Углы")}));
    // what language 0 leaves as designed
    EXPECT_EQ(window.form->StatusPanels[0]->text(), QString::fromUtf8("Заказ"));
    EXPECT_EQ(Tip(window, "ToolLustr"), QString::fromUtf8("Люстра потолочного крепления"));
    EXPECT_EQ(Tip(window, "ToolRazm"), QString::fromUtf8("Установочные размеры"));
    EXPECT_EQ(Caption(window, "LabelMont1"),
              QString::fromUtf8("Координата X") + Spaces(34) + QString::fromUtf8("см"));
    EXPECT_EQ(Caption(window, "N9"), QString::fromUtf8("Использование..."));
}

TEST(LanguageSwitch, RussianRebuildsTheSearchListWithFiveKinds)
{
    MainWindow window(5);
    ASSERT_EQ(Items(window, "ComboSearch").size(), 5);
    window.form->SetLanguage(0);
    const QStringList kinds = {QString::fromUtf8("Поиск по заказу"),
                               QString::fromUtf8("Поиск по номеру"),
                               QString::fromUtf8("По расш. номеру"),
                               QString::fromUtf8("По компании"), QString::fromUtf8("По адресу")};
    EXPECT_EQ(Items(window, "ComboSearch"), kinds); // five, not ten
    EXPECT_EQ(window.Find<QComboBox>("ComboSearch")->currentIndex(), -1);
    window.form->SetLanguage(2); // the other languages replace the items in place
    EXPECT_EQ(Items(window, "ComboSearch"),
              QStringList({"Ricerca per ordine", "Ricerca per numero", "Per numero allargato",
                           "Per azienda", "Per indirizzo"}));
}

// The first search mode chosen stays chosen through a language that refills the list: its box
// went blank while the orders list stayed filtered by it.
TEST(LanguageSwitch, ARefilledListKeepsTheChosenItem)
{
    MainWindow window(5);
    auto *search = window.Find<QComboBox>("ComboSearch");
    search->setCurrentIndex(0);
    int changes = 0;
    QObject::connect(search, &QComboBox::currentIndexChanged, [&changes] { ++changes; });
    for (const int lang : {0, 2, 0}) {
        window.form->SetLanguage(lang);
        EXPECT_EQ(search->currentIndex(), 0) << lang;
        EXPECT_EQ(search->currentText(), Items(window, "ComboSearch").value(0)) << lang;
    }
    EXPECT_EQ(changes, 0); // nothing changed for the search
}

TEST(LanguageSwitch, SeamModesAreRefilledFromSlotsInEveryLanguage)
{
    MainWindow design(5);
    EXPECT_EQ(Items(design, "RadioShovP").size(), 5);
    EXPECT_EQ(Items(design, "RadioShovP").value(0), QString::fromUtf8("Шов от главной точки"));

    MainWindow window(5);
    for (int lang = 0; lang < texts::LanguageCount; ++lang) {
        const int chosen = window.Find<QComboBox>("RadioShovP")->currentIndex();
        window.form->SetLanguage(lang);
        const std::vector<QString> &msg = window.form->Session().MsgText;
        EXPECT_EQ(Items(window, "RadioShovP"), QStringList({msg[37], msg[38], msg[39]}))
            << lang;
        // the mode chosen stays chosen while the list has it
        EXPECT_EQ(window.Find<QComboBox>("RadioShovP")->currentIndex(), chosen < 3 ? chosen : -1);
    }
    window.form->SetLanguage(2);
    EXPECT_EQ(Items(window, "RadioShovP"),
              QStringList({" Saldatura dal lato", " Saldatura dal centro della figura",
                           " Telo dal centro"})); // Italian, where the tables once had English
    window.form->SetLanguage(0);
    EXPECT_FALSE(Items(window, "RadioShovP").join("").trimmed().isEmpty()); // no empty items
}

// ---- control texts ----

enum class Kind { Caption, Hint, Item0, Tab };

struct TextCase {
    const char *name;
    int lang;
    const char *control;
    Kind kind;
    QString text;
};

class ControlTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ControlTextTest, ControlShowsTheText)
{
    const TextCase &c = GetParam();
    MainWindow window(c.lang);
    switch (c.kind) {
    case Kind::Caption:
        EXPECT_EQ(Caption(window, c.control), c.text);
        break;
    case Kind::Hint:
        EXPECT_EQ(Tip(window, c.control), c.text);
        break;
    case Kind::Item0:
        EXPECT_EQ(Items(window, c.control).value(0), c.text);
        break;
    case Kind::Tab:
        EXPECT_EQ(Tabs(window, c.control).join(QLatin1Char('|')), c.text);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ControlTextTest,
    testing::Values(
        TextCase{"lampXEnglish", 1, "LabelMont1", Kind::Caption, "Coordinate X" + Spaces(35) + "cm"},
        TextCase{"lampXSpanish", 4, "LabelMont1", Kind::Caption, "Coordinar X" + Spaces(37) + "cm"},
        TextCase{"sizeFrench", 3, "Label84", Kind::Caption, "Mesure" + Spaces(26) + "cm"},
        TextCase{"widthRussianDesign", 0, "Label61", Kind::Caption,
                 QString::fromUtf8("Ширина") + Spaces(40) + QString::fromUtf8("см")},
        TextCase{"paymentItalian", 2, "Label162", Kind::Caption,
                 "Pagamento per superfice:" + Spaces(17) + "sq.m."},
        TextCase{"trailingBlankItalian", 2, "CheckBoxCl", Kind::Caption,
                 "Visualizza gli ordini dei clienti "},
        TextCase{"trailingBlankSpanish", 4, "ComboBoxSearch", Kind::Item0, "para ordenes numero "},
        TextCase{"angleItalian", 2, "Label63", Kind::Caption, "Grado di angolo"},
        TextCase{"clearedDataText", 1, "DBText2", Kind::Caption, ""},
        TextCase{"separatorHint", 2, "ToolButton19", Kind::Hint, ""},
        TextCase{"entryOnPrintBar", 2, "ToolButton58", Kind::Hint, "Impostazioni di stampa"},
        TextCase{"zoomHintSecondTextFrench", 3, "ComboBox3", Kind::Hint, "L'echelle"},
        TextCase{"zoomHintSecondTextSpanish", 4, "ComboBox3", Kind::Hint, "escala"},
        TextCase{"zoomHintItalian", 2, "ComboBox3", Kind::Hint, "Scala"},
        TextCase{"orderButtonByPosition", 3, "ToolButton27", Kind::Hint,
                 "Chargez l'ordre a partir du fichier"},
        TextCase{"hiddenProtractor", 2, "ToolAng3", Kind::Hint, "Angolo meter"},
        TextCase{"hintFromSlotItalian", 2, "ToolLustr", Kind::Hint, "Luster of ceiling fastening"},
        TextCase{"hintFromSlotSpanish", 4, "ToolRazm", Kind::Hint, "Fitting dimensions"},
        TextCase{"noHintEver", 2, "ToolButton37", Kind::Hint, ""},
        TextCase{"hiddenOptimise", 2, "BitBtn4", Kind::Caption, "Ottimizzare"},
        TextCase{"hiddenMenu", 2, "N2", Kind::Caption, "Analitica"},
        TextCase{"archiveMenu", 2, "N16", Kind::Caption, "Aggiungi in archivio"},
        TextCase{"pageButton", 4, "ButtonMultiPot", Kind::Caption, "Multitextura"},
        TextCase{"printTabsItalian", 2, "PagePrints", Kind::Tab,
                 "Fax|Figura|Progetto|Coordinate tavolo|Taglio|Parti|Coordinate|Garanzia|"
                 "Montaggio"},
        TextCase{"outlineTabsEnglish", 1, "PageControlBaseForm", Kind::Tab,
                 "Lengths|Coordinates|Angles"},
        TextCase{"mainTabsSpanish", 4, "PageControl1", Kind::Tab,
                 "ordenes|Proyectos|complementos|Calculos|Imprimir|Calculo|TabMulti"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(LanguageSwitch, StatusPanelAndGridTitle)
{
    MainWindow italian(2);
    EXPECT_EQ(italian.form->StatusPanels[0]->text(), "Ordine");
    EXPECT_EQ(italian.Find<QTableView>("DBGrid1")->property("ColumnTitle0").toString(), "Ordine");
    EXPECT_EQ(italian.Find<QTableView>("DBGrid2")->model()->headerData(1, Qt::Horizontal),
              "Azienda");
    MainWindow design(5);
    EXPECT_EQ(design.form->StatusPanels[0]->text(), QString::fromUtf8("Заказ"));
    EXPECT_EQ(design.Find<QTableView>("DBGrid1")->property("ColumnTitle0").toString(),
              QString::fromUtf8("Заказы"));
}

// ---- the design the positions rely on ----

// Hidden by the design itself or inside a hidden panel, not merely on a page not shown.
bool HiddenInDesign(QWidget *widget)
{
    for (; widget && !qobject_cast<QStackedWidget *>(widget->parentWidget());
         widget = widget->parentWidget())
        if (widget->isHidden())
            return true;
    return false;
}

struct BarCase {
    const char *bar;
    std::vector<const char *> entries; // "-" marks a separator, named after it
};

TEST(MainWindowDesign, ToolBarEntriesInDesignOrder)
{
    const std::vector<BarCase> bars = {
        {"ToolBar3",
         {"InsertZakazButton", "ToolButton27", "ToolButton26", "-ToolButton1", "ToolButton45",
          "DeleteZakazButton", "-ToolButton47", "Button7", "ButtonBF", "ButtonS", "ButtonMont",
          "ButtonMultiPot", "ButtonP", "ButtonCalc", "Button23"}},
        {"ToolBar4",
         {"ToolButton64", "-ToolButton55", "ToolButton54", "-ToolButton59", "ToolForms",
          "-ToolButton12", "ToolUndo", "ToolRedo", "-ToolButton6", "ToolButton7", "ToolButton8",
          "ToolButton33", "ToolButton52", "ToolButton53", "-ToolButton49", "ToolLine3",
          "ToolAng3", "-ToolButton51"}},
        {"ToolBar1", {"ToolButton28", "ToolButton36", "ToolButton48", "-ToolButton57"}},
        {"ToolBar6",
         {"ToolSvet", "ToolLustr", "ToolLustrK", "ToolTrub", "ToolSplit", "ToolRazm",
          "-ToolButton38", "-ToolButton17", "ToolMontDel", "-ToolButton9", "ToolUndo1",
          "ToolRedo1", "ToolButton37", "ToolButton15", "ToolButton16", "-ToolButton35",
          "ToolLine", "ToolAng", "-ToolButton56"}},
        {"ToolBar8",
         {"-ToolButton19", "ToolUndo2", "ToolRedo2", "-ToolButton39", "ToolButton40",
          "-ToolButton41", "ToolButton43", "ToolButton44", "-ToolButton46", "ToolLine2",
          "ToolAng2", "-ToolButton50", "ToolCurv", "-ToolButton62"}},
        {"ToolBar7",
         {"ToolPrint", "-ToolButton11", "ToolButton58", "-ToolButton61", "ToolButton60",
          "-ToolButton10", "ToolButton30", "ToolButton32", "ToolButton31", "ComboBox3",
          "-ToolButton4", "Panel8"}}};
    MainWindow window(5);
    for (const BarCase &c : bars) {
        SCOPED_TRACE(c.bar);
        auto *bar = window.Find<QToolBar>(c.bar);
        ASSERT_NE(bar, nullptr);
        const QList<QAction *> actions = bar->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(c.entries.size()));
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            QString expected = QString::fromLatin1(c.entries[i]);
            const bool separator = expected.startsWith(QLatin1Char('-'));
            if (separator)
                expected.remove(0, 1);
            QAction *action = actions[static_cast<qsizetype>(i)];
            EXPECT_EQ(action->isSeparator(), separator) << i;
            QWidget *widget = bar->widgetForAction(action);
            const QString name = action->objectName().isEmpty() && widget
                                     ? widget->objectName()
                                     : action->objectName();
            EXPECT_EQ(name, expected) << i;
        }
    }
}

TEST(MainWindowDesign, ListsPagesAndHiddenControls)
{
    MainWindow window(5);
    const std::vector<std::pair<const char *, int>> lists = {
        {"ComboBoxSearch", 5}, {"ComboBoxAng", 5}, {"ComboBoxMash", 4}, {"ComboBox1", 4},
        {"ComboBox2", 4},      {"ComboBox3", 7},   {"ComboBoxSearchR", 2}, {"ComboBox4", 4},
        {"ComboSearch", 5},    {"RadioShovP", 5}};
    for (const auto &[name, count] : lists)
        EXPECT_EQ(Items(window, name).size(), count) << name;
    for (const char *name : {"RadioGroupF1", "RadioGroupF2", "RadioGroupF2_1", "RadioGroupF3",
                             "RadioGroupF4", "RadioGroupF5"})
        EXPECT_EQ(window.Find<QGroupBox>(name)->findChildren<QRadioButton *>().size(), 2) << name;
    const std::vector<std::pair<const char *, QStringList>> pages = {
        {"PageControl1",
         {"TabInput", "TabBaseForm", "TabForms", "TabSquare", "TabPrint", "TabSchet", "TabMulti"}},
        {"PageControlBaseForm", {"TabSheetLines", "TabSheetPoints", "TabSheet9"}},
        {"PageControl2",
         {"TabSheet5", "TabSheet1", "TabSheet3", "TabSheet6", "TabSheet7", "TabSheet8",
          "TabSheet12"}},
        {"PageControl3", {"TabSheet10", "TabSheet11"}},
        {"PageControlLR", {"TabSheet2", "TabSheet4"}},
        {"PagePrints",
         {"TabFaks", "TabRis", "TabRabRis", "TabKoord", "TabCut", "TabSheetCut2", "TabKoord2",
          "TabGar", "TabMont"}},
        {"PageControl4", {"TabSheet14", "TabSheet15"}}};
    for (const auto &[name, sheets] : pages) {
        auto *tabs = window.Find<QTabWidget>(name);
        QStringList names;
        for (int i = 0; i < tabs->count(); ++i)
            names << tabs->widget(i)->objectName();
        EXPECT_EQ(names, sheets) << name;
    }
    auto *prints = window.Find<QTabWidget>("PagePrints");
    for (int i = 0; i < prints->count(); ++i)
        EXPECT_EQ(prints->isTabVisible(i), i < 2 || i == 8) << i;
    for (const char *name : {"BitBtn4", "ButtonReDraw", "CheckRazm", "Label27", "Label2",
                             "ComboBoxSearch", "CheckBoxGr", "CheckBoxCl", "BitBtn2", "Label15",
                             "LabelInfo", "Label183", "Label13", "Label161", "PageControl4",
                             "Button23"})
        EXPECT_TRUE(HiddenInDesign(window.Find<QWidget>(name))) << name;
    for (const char *name : {"LabelMont1", "Label22", "ComboBoxMash", "Label59"})
        EXPECT_FALSE(HiddenInDesign(window.Find<QWidget>(name))) << name;
    // the grid step's heading and unit show with its box, as the grid does
    for (const char *name : {"Label142", "Label176"})
        EXPECT_EQ(window.Find<QWidget>(name)->parentWidget(), window.Find<QWidget>("Panel22"));
    for (const char *name : {"ToolAng3", "ToolLine", "ToolAng", "ToolAng2", "MenuFakt", "N19"})
        EXPECT_FALSE(window.Find<QAction>(name)->isVisible()) << name;
    EXPECT_FALSE(window.Find<QMenu>("N2")->menuAction()->isVisible());
    EXPECT_TRUE(window.Find<QRadioButton>("RadioPar")->isChecked());
    // archive and analytics as the menu names them
    EXPECT_EQ(window.Find<QAction>("N16")->parent(), window.Find<QMenu>("N15"));
    EXPECT_EQ(window.Find<QAction>("N20")->parent(), window.Find<QMenu>("N2"));
}

} // namespace

namespace {

// Qt's own texts follow the interface language: the buttons of a question and the caption of a
// message box in an Italian window.
TEST(QtOwnTexts, AQuestionInTheItalianWindowHasItalianButtons)
{
    MainWindow window(2);
    platform::QtDialogs real;
    real.SetParent(window.form.get());
    QStringList buttons;
    QTimer::singleShot(0, [&buttons] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            buttons << button->text().remove(QLatin1Char('&'));
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(real.AskYesNo(window.form->Session().MsgText[53], window.form->Session().MsgText[52]));
    EXPECT_TRUE(buttons.contains(QString::fromUtf8("Sì"))) << buttons.join('|').toStdString();
    EXPECT_TRUE(buttons.contains("No"));

    QString caption;
    QTimer::singleShot(0, [&caption] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        box->accept();
    });
    real.Message("Fatto");
    EXPECT_EQ(caption, window.form->windowTitle()); // the program's title, never "Information"
}

} // namespace

namespace {

// An Italian window shows no Russian text, and a Russian one no English words.
TEST(LanguageSwitch, NoTextOfAnotherScriptIsShown)
{
    MainWindow window(2);
    QStringList stray;
    for (const QString &text : ShownTexts(window.form.get()))
        if (HasCyrillic(text))
            stray << text;
    EXPECT_TRUE(stray.isEmpty()) << stray.join("\n").toStdString();
}

} // namespace

namespace {

class LoadedWindowTexts : public WindowFixture {};

// With an order loaded, the Italian window shows no Russian and the Russian window no English.
TEST_F(LoadedWindowTexts, NoTextOfAnotherScriptIsShownWithAnOrderLoaded)
{
    MakeBuiltOrder();
    Start();
    QStringList stray;
    for (const QString &text : ShownTexts(form.get()))
        if (HasCyrillic(text))
            stray << text;
    EXPECT_TRUE(stray.isEmpty()) << stray.join("\n").toStdString();
    Stop();

    QFile::remove(DatabasePath()); // a fresh database names its rows in Russian
    MakeBuiltOrder();
    TFormMain::TestLanguageOverride = 0;
    Start();
    TFormMain::TestLanguageOverride.reset();
    stray.clear();
    for (const QString &text : ShownTexts(form.get()))
        if (!LatinWords(text.section(": ", 1)).isEmpty())
            stray << text;
    EXPECT_TRUE(stray.isEmpty()) << stray.join("\n").toStdString();
}

} // namespace

namespace {

// A control named twice takes its text where findChild finds it: among the window's own
// children first, else in the first child's tree before the next one's; a control made after
// the first text of a pass is found too.
TEST(TextRows, EachNameReachesTheControlFindChildFinds)
{
    QWidget window;
    window.setObjectName("Form");
    auto *first = new QWidget(&window);
    auto *deep = new QLabel(first);
    deep->setObjectName("Twice");
    auto *inFirst = new QLabel(new QWidget(first));
    inFirst->setObjectName("Nested");
    auto *second = new QWidget(&window);
    auto *inSecond = new QLabel(second);
    inSecond->setObjectName("Nested");
    auto *own = new QLabel(&window); // a child of the window itself, made last
    own->setObjectName("Twice");
    const auto row = [](const char *key, const char *text) {
        texts::TextRow made;
        made.key = QString::fromLatin1(key);
        made.design = QString::fromLatin1(text);
        return made;
    };
    texts::ApplyDesignTexts(&window, {row("Form.Twice.Caption", "own"),
                                      row("Form.Nested.Caption", "first")});
    EXPECT_EQ(own->text(), "own");
    EXPECT_EQ(deep->text(), "");
    EXPECT_EQ(inFirst->text(), "first");
    EXPECT_EQ(inSecond->text(), "");
    delete inFirst; // the next pass finds the other one
    texts::ApplyDesignTexts(&window, {row("Form.Nested.Caption", "second")});
    EXPECT_EQ(inSecond->text(), "second");
}

} // namespace
