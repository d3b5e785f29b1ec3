/*
 * Drives the settings dialog through the main window and checks four places that must agree: the
 * dialog's boxes, the settings of the running session, the stored values and the settings after
 * another start. A test hands AnswerNext a function first and then triggers the menu action or
 * button that opens the dialog, so the function runs while the dialog is open and its results are
 * read after the trigger returns. Messages and chosen folders go through the fixture's dialogs
 * object. Other tests build the dialog directly to check typing, folder choice, texts and the
 * placing of boxes, or call the conversion functions without a dialog.
 */
#include "windowfixture.h"

#include "catalogue/cataloguecontroller.h"
#include "cutting/seamspage.h"
#include "plan/plancontroller.h"

#include "app/tfparamdlg.h"
#include "orders/orderslistmodel.h"
#include "texts/texttable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

// The QSettings object is made just to learn the path; the file need not exist. The tests use the
// path to remove the file, to look for it, and to put a folder in its place.
QString SettingsFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "RurEzovizAzoroZezudaDil",
                     "settings")
        .fileName();
}

QString Stored(const QString &name)
{
    return platform::RegistryKey(platform::SettingsKey).ReadString(name).value_or("<none>");
}

class SettingsDialogTest : public WindowFixture {};

TEST_F(SettingsDialogTest, ShowsTheSettingsAndWritesWhatItClosesWith)
{
    MakeDatabase();
    // Without this, settings left by an earlier test would show up where the defaults are
    // expected.
    QFile::remove(SettingsFile());
    TFormMain &main = Start();
    const QString folder = ProgramDir() + "Ордера клиентов";
    QDir().mkpath(folder);
    // The folder that the dialog's Button6Click receives as the user's choice, so it has to be set
    // before the dialog opens. It ends up in EditFileSave5 and then in OrderFilesDir.
    dialogs.paths = {folder};
    app::ParamValues shown;
    AnswerNext<TFparamDlg>([&](TFparamDlg &dialog) {
        // Taken before the first change, so that it holds what the dialog was filled with and not
        // what the test types below.
        shown = dialog.Values();
        dialog.Button6Click();
        dialog.EditnDigit->setText("4");
        dialog.EditAng->setText("12");
        dialog.EditZoom->setText("150");
        dialog.Edit_test_side->setText("12.5");
        dialog.Edit_test_num->setText("5");
        dialog.CheckDayR->setChecked(true);
        dialog.Editn_day->setText("30");
        dialog.EditList1->setValue(3);
        dialog.CheckBoxOut->setChecked(true);
        dialog.CheckBoxRazm->setChecked(false);
        dialog.EditPogrMax->setText("2.5");
        dialog.OKBtn->click();
    });
    main.N4->trigger();
    // what the dialog showed: the start's settings
    EXPECT_EQ(shown.EditnDigit, "1");
    EXPECT_EQ(shown.EditAng, "3");
    EXPECT_EQ(shown.EditZoom, "100");
    EXPECT_EQ(shown.EditFileSave5, QDir::homePath() + "/"); // the test's home has no documents
    EXPECT_TRUE(shown.CheckBoxRazm);
    EXPECT_EQ(shown.EditList[0], 1);
    EXPECT_EQ(shown.Language, 2);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();

    // The dialog is closed by now and its values are in force. Its texts have become typed values
    // here: "12.5" is a double, and the checked CheckBoxOut is ConfirmExit.
    const session::Settings &now = main.Session().Settings();
    EXPECT_EQ(now.DecimalDigits, 4);
    EXPECT_EQ(now.DefaultCornerCount, 12);
    EXPECT_DOUBLE_EQ(now.ZoomFactor, 1.0); // a new zoom waits for the next start
    EXPECT_DOUBLE_EQ(now.ArcMaxSide, 12.5);
    EXPECT_EQ(now.ArcSideCount, 5);
    EXPECT_TRUE(now.LimitOrderDays);
    EXPECT_EQ(now.OrderDays, 30);
    EXPECT_EQ(now.CopiesFax, 3);
    EXPECT_TRUE(now.ConfirmExit);
    EXPECT_FALSE(now.ShowDimensions);
    EXPECT_DOUBLE_EQ(now.MaxBuildError, 2.5);
    EXPECT_EQ(now.OrderFilesDir, folder);
    // One # for each decimal: 4 decimals give 0.####, and a later test with 3 expects 0.###.
    EXPECT_EQ(main.Session().DisplayFormatOf("SForm"), "0.####");
    // The 30 typed into Editn_day moves the lower limit to 30 days before today. The same
    // condition must be in the kept filter and in the statement the list really ran, otherwise the
    // rows shown would not match the setting.
    const QString window = "(Zakaz.ZakDate >= DateValue('"
                           + QDate::currentDate().addDays(-30).toString("dd/MM/yyyy") + "'))";
    EXPECT_TRUE(main.Session().Orders().OrderFilter.contains(window));
    EXPECT_TRUE(main.Session().Zakaz->SQL().contains(window));

    ASSERT_TRUE(QFile::exists(SettingsFile()));
    EXPECT_EQ(Stored("nDigit"), "4");
    EXPECT_EQ(Stored("Zoom"), "150");
    EXPECT_EQ(Stored("test_side"), "12.5");
    EXPECT_EQ(Stored("FileSave5"), folder);
    EXPECT_EQ(Stored("FileSave"), QDir::homePath() + "/");
    EXPECT_EQ(Stored("f_razm"), "0");
    EXPECT_EQ(Stored("flDayR"), "1");
    EXPECT_EQ(Stored("n_page1"), "3");
    EXPECT_EQ(Stored("IndexCount"), "100"); // the default, also on a first start
    EXPECT_EQ(Stored("fl_mirror"), "1");     // the hidden choice keeps the panels seen from below
    EXPECT_EQ(Stored("f_Peres"), "1");
    // An absent value stays absent when the dialog is saved; the next start below still gets a
    // server address ending in /cgi-bin/.
    EXPECT_EQ(Stored("wserver"), "<none>");

    // The second start has to take everything from the stored values, which is how the test tells
    // a setting that was saved from one that was only applied. The zoom shows the difference:
    // stored as 150, it was still 1.0 before the restart and is 1.5 after it.
    Stop();
    TFormMain &again = Start();
    EXPECT_DOUBLE_EQ(again.Session().Settings().ZoomFactor, 1.5);
    EXPECT_DOUBLE_EQ(again.Session().Settings().ArcMaxSide, 12.5);
    EXPECT_EQ(again.Session().Settings().DecimalDigits, 4);
    EXPECT_EQ(again.Session().Settings().OrderFilesDir, folder);
    EXPECT_TRUE(again.Session().Orders().OrderFilter.contains(window));
    EXPECT_EQ(again.Session().Settings().ServerUrl.endsWith("/cgi-bin/"), true); // (b) defaults now
    AnswerNext<TFparamDlg>([&](TFparamDlg &dialog) {
        shown = dialog.Values();
        dialog.accept();
    });
    // Opens the same dialog as N4, by the button instead of the menu. Accepting it unchanged must
    // write back what was there, hence the second look at IndexCount.
    again.BitBtn6Click();
    EXPECT_EQ(shown.EditZoom, "150");
    EXPECT_EQ(shown.Edit_test_side, "12.5");
    EXPECT_EQ(shown.EditIndexCount, "100");
    EXPECT_EQ(Stored("IndexCount"), "100");
}

// One row of the typing test: box is the object name of the field typed into, and shown is the
// text expected afterwards in EditAng if that was the field, otherwise in EditZoom.
struct TypedCase {
    const char *name;
    const char *box;
    const char *typed;
    const char *shown;
};

class TypedClampTest : public WindowFixture, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedClampTest, KeysReleasedInTheBoxKeepItInRange)
{
    TFparamDlg dialog(dialogs);
    dialog.SetValues(app::ParamValuesOf(session::Settings{}, std::nullopt, 2));
    dialog.show();
    auto *typedInto = Named<QLineEdit>(&dialog, GetParam().box);
    // Setting the text from code is no key release, so the 900 stays until a key is released. In
    // the rows that type into EditZoom it is cleared again; it matters for zoomFromTheErrorBox,
    // where a key in EditPogrMax brings the untouched zoom down to 400.
    dialog.EditZoom->setText("900"); // as a hand-edited file may give it
    typedInto->clear();
    // keyClicks presses and releases a key for each character, so the range is applied while
    // typing. For 500 the box holds 5, then 50, both in range, and the last 0 takes it over 400.
    QTest::keyClicks(typedInto, GetParam().typed);
    auto *clamped = std::string(GetParam().box) == "EditAng" ? dialog.EditAng : dialog.EditZoom;
    EXPECT_EQ(clamped->text(), GetParam().shown);
}

// The rows show the limits at work: 1 to 400 for the zoom and 3 to 100 for the corners. The
// function at the end makes the test names, so each name must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Settings, TypedClampTest,
    testing::Values(TypedCase{"zoomAbove", "EditZoom", "500", "400"},
                    TypedCase{"zoomZero", "EditZoom", "0", "1"},
                    TypedCase{"zoomInRange", "EditZoom", "250", "250"},
                    TypedCase{"cornersBelow", "EditAng", "2", "3"},
                    TypedCase{"cornersAbove", "EditAng", "150", "100"},
                    TypedCase{"zoomFromTheErrorBox", "EditPogrMax", "1", "400"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(SettingsDialogTest, DecimalsAreKeptFromNoneToFour)
{
    // what is no number or beyond the display's 0 to 4 keeps the decimals there were: 1 by default
    for (const auto &[typed, kept] :
         {std::pair{"-2", 1}, {"9", 1}, {"abc", 1}, {"3", 3}, {"0", 0}, {"4", 4}}) {
        app::ParamValues values = app::ParamValuesOf(session::Settings{}, std::nullopt, 2);
        values.EditnDigit = typed;
        // The first argument supplies what is kept when a text is refused. Here it is a default
        // Settings with 1 decimal, so "9" gives 1 and not the nearest allowed value, 4, while "0"
        // is taken as a real choice.
        EXPECT_EQ(app::SettingsOf(session::Settings{}, values).DecimalDigits, kept) << typed;
    }
}

// A box the user sees that holds a typo or a value beyond its range keeps the dialog open with
// what was typed, and the message names the box by its caption, in the interface language.
struct RefusedCase {
    // The name becomes part of the test's name. The language is an index: 0 is Russian, 1 English,
    // 2 Italian, 3 French and 4 Spanish. The typed text and the message are UTF-8 and must be read
    // as such before comparing.
    const char *name;
    int language;
    const char *box;
    const char *typed;
    const char *message;
};

class RefusedBoxTest : public WindowFixture, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedBoxTest, KeepsTheDialogOpenAndNamesTheBox)
{
    const RefusedCase &c = GetParam();
    MakeDatabase();
    TFormMain &main = Start();
    main.ApplyLanguage(c.language);
    // Read before the dialog opens, because a refused EditAng has to leave this number as it is.
    const int cornersBefore = main.Session().Settings().DefaultCornerCount;
    bool stayedOpen = false;
    QString kept;
    QStringList said;
    AnswerNext<TFparamDlg>([&](TFparamDlg &dialog) {
        auto *box = Named<QLineEdit>(&dialog, c.box);
        const QString before = box->text();
        box->setText(QString::fromUtf8(c.typed));
        // The 5 in EditAng is a witness: when another box is the refused one, it must still arrive
        // in the settings. When EditAng itself is under test it must keep the wrong text, so the
        // witness is left out.
        if (box != dialog.EditAng)
            dialog.EditAng->setText("5");
        dialog.OKBtn->click();
        stayedOpen = dialog.isVisible();
        kept = box->text();
        // Copied after the first refusal alone, so that said.front() is the message the OK button
        // caused. The refusal of reject adds the second one.
        said = dialogs.Texts();
        dialog.reject(); // closing in another way is refused the same
        stayedOpen = stayedOpen && dialog.isVisible();
        // With the old text back the last OK can close the dialog. Otherwise it would be refused
        // again and the trigger below would not return.
        box->setText(before);
        dialog.OKBtn->click();
    });
    main.N4->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept, QString::fromUtf8(c.typed));
    ASSERT_FALSE(said.isEmpty());
    EXPECT_EQ(said.front(), QString::fromUtf8(c.message));
    // Two refusals, two messages. A third would mean that the final OK, with the box mended, still
    // complained.
    EXPECT_EQ(dialogs.Texts().size(), 2); // the OK and the other close, nothing after it
    // the box keeps its setting; the other boxes are taken
    EXPECT_EQ(main.Session().Settings().DefaultCornerCount,
              std::string(c.box) == "EditAng" ? cornersBefore : 5);
}

// Whole-number boxes name their limits in the message, while boxes for fractions speak of
// permitted limits without figures. The caption is quoted without the run of blanks that the label
// keeps for its box. The "3O" row ends in a letter O, and "inf" is there because Qt's
// text-to-double conversion accepts it, so a successful conversion alone does not prove a usable
// number.
INSTANTIATE_TEST_SUITE_P(
    Settings, RefusedBoxTest,
    testing::Values(
        RefusedCase{"cornersRussian", 0, "EditAng", "7x",
                    "«Количество углов для новых заказов»: значение «7x» не принято. Введите "
                    "целое число от 3 до 100."},
        RefusedCase{"cornersItalian", 2, "EditAng", "7x",
                    "\"Quantita di angoli per i nuovi ordini\": il valore \"7x\" non è accettato. "
                    "Digitare un numero intero da 3 a 100."},
        RefusedCase{"cornersBeyondTheBoxRange", 2, "EditAng", "101",
                    "\"Quantita di angoli per i nuovi ordini\": il valore \"101\" non è "
                    "accettato. Digitare un numero intero da 3 a 100."},
        RefusedCase{"decimalsInTheBlanksOfTheirCaption", 0, "EditnDigit", "2x",
                    "«Округлять размеры до знака после запятой»: значение «2x» не принято. "
                    "Введите целое число от 0 до 4."},
        // decimals the display does not know were changed to 4 or 0 without a word
        RefusedCase{"decimalsAboveFrench", 3, "EditnDigit", "99",
                    "« Ronde des dimensions jusqu'a signe apres la virgule » : la valeur « 99 » "
                    "n'est pas acceptée. Saisissez un nombre entier de 0 à 4."},
        RefusedCase{"decimalsBelowSpanish", 4, "EditnDigit", "-1",
                    "\"ronda de las dimensiones hasta firmar\": el valor \"-1\" no se acepta. "
                    "Escriba un número entero de 0 a 4."},
        // fractions in whole-number boxes were cut to their whole part without a word
        RefusedCase{"decimalsFractionRussian", 0, "EditnDigit", "3.7",
                    "«Округлять размеры до знака после запятой»: значение «3.7» не принято. "
                    "Введите целое число от 0 до 4."},
        RefusedCase{"cornersFractionItalian", 2, "EditAng", "5,5",
                    "\"Quantita di angoli per i nuovi ordini\": il valore \"5,5\" non è "
                    "accettato. Digitare un numero intero da 3 a 100."},
        RefusedCase{"daysFractionFrench", 3, "Editn_day", "7.5",
                    "« Vue de commandes pour jours. » : la valeur « 7.5 » n'est pas acceptée. "
                    "Saisissez un nombre entier de 0 à 100000."},
        RefusedCase{"analysedSidesFractionSpanish", 4, "Edit_test_num", "3.5",
                    "\"Cantidad de lados analizados\": el valor \"3.5\" no se acepta. Escriba "
                    "un número entero de 0 a 100000."},
        RefusedCase{"arcSideRussian", 0, "Edit_test_side", "3O",
                    "«Максимальная длина стороны»: значение «3O» не принято. Введите число в "
                    "допустимых пределах."},
        RefusedCase{"errorItalian", 2, "EditPogrMax", "inf",
                    "\"Errore massimo durante la costruzione\": il valore \"inf\" non è "
                    "accettato. Digitare un numero entro i limiti consentiti."}),
    [](const auto &row) { return std::string(row.param.name); });

// The boxes of the hidden pages, filled from the settings, cannot be mended in the dialog: one
// that holds no number keeps its setting, and the user hears of it once the dialog is closed.
TEST_F(SettingsDialogTest, AHiddenBoxThatHoldsNoNumberKeepsItsSettingAndSaysSo)
{
    MakeDatabase();
    TFormMain &main = Start();
    // A copy, not a reference: the settings change when the dialog closes, and a reference would
    // then compare the new values with themselves.
    const session::Settings before = main.Session().Settings();
    const struct {
        const char *box;
        // The three are refused for different reasons: "5OO" has letters O in it, while "150" and
        // "-1" are numbers that these settings do not take.
        const char *typed;
    } refused[] = {{"EditArchD", "5OO"}, {"EditSobrPr", "150"}, {"Edit_doterror", "-1"}};
    AnswerNext<TFparamDlg>([&](TFparamDlg &dialog) {
        for (const auto &box : refused)
            Named<QLineEdit>(&dialog, box.box)->setText(box.typed);
        dialog.EditSObr->setText("2,5"); // a decimal comma is a number
        dialog.OKBtn->click();
    });
    main.N4->trigger();
    // One message for all three boxes, not one each; comparing the whole list also proves that
    // nothing else was said.
    EXPECT_EQ(dialogs.Texts(), QStringList({main.Session().MsgText[18]}));
    const session::Settings &now = main.Session().Settings();
    EXPECT_EQ(now.ArchiveDays, before.ArchiveDays);
    EXPECT_EQ(now.PaidOffcutShare, before.PaidOffcutShare);
    EXPECT_EQ(now.MinSideLength, before.MinSideLength);
    // The good box beside the refused ones is still taken, and its "2,5" is read as 2.5.
    EXPECT_DOUBLE_EQ(now.FreeOffcutArea, 2.5);
}

TEST_F(SettingsDialogTest, ShowsAndKeepsTheDataFolderTheOrdersLiveIn)
{
    // Must exist before Start, since the window takes its database folder from it.
    const PrivateDataFolder data;
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
    QString shown;
    AnswerNext<TFparamDlg>([&](TFparamDlg &dialog) {
        shown = dialog.EditFileSave3->text();
        dialog.OKBtn->click();
    });
    main.N4->trigger();
    EXPECT_EQ(shown, data.ProgramData());
    EXPECT_EQ(Stored("FileSave3"), data.ProgramData());
    EXPECT_EQ(main.Session().Settings().DatabaseDir, data.ProgramData());
    // The window is stopped here, while the data folder object still exists. That object is
    // destroyed at the end of this body, before the fixture's own tear-down.
    Stop();
}

TEST_F(SettingsDialogTest, TheDatabaseFolderMustHoldTheDatabase)
{
    MakeDatabase();
    QTemporaryDir empty;
    TFparamDlg dialog(dialogs);
    dialog.EditFileSave3->setText("/before");
    // Answers used up in order, one for each folder question: a folder without a database, the one
    // MakeDatabase filled, and an empty path for a cancelled choice.
    dialogs.paths = {empty.path(), ProgramDir(), ""};
    dialog.Button4Click();
    // A refused folder must leave the earlier text in place, even one like /before that nobody
    // checked.
    EXPECT_EQ(dialog.EditFileSave3->text(), "/before");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "In selected folder does not database");
    dialog.Button4Click();
    EXPECT_EQ(dialog.EditFileSave3->text(), ProgramDir());
    dialog.Button6Click(); // cancelled: nothing changes
    EXPECT_EQ(dialog.EditFileSave5->text(), "");
}

TEST_F(SettingsDialogTest, ItsTextsFollowTheLanguageAndTheHiddenPartStaysHidden)
{
    MakeDatabase();
    TFormMain &main = Start();
    TFparamDlg dialog(dialogs, &main);
    // The texts the dialog is built with are Russian; ApplyDialogTexts then replaces them with
    // those of the session's language, Italian here.
    EXPECT_EQ(dialog.windowTitle(), "Параметры");
    main.Session().ApplyDialogTexts(&dialog, "settings");
    EXPECT_EQ(dialog.windowTitle(), "Impostazioni");
    EXPECT_EQ(dialog.RadioMean->text(), "Mezzo");
    EXPECT_EQ(dialog.RadioLargest->text(), "Maximal ");
    EXPECT_EQ(dialog.ComboMirror->count(), 2);
    EXPECT_EQ(dialog.ComboMirror->itemText(1), "Ricambi-vista dall basso");
    EXPECT_EQ(dialog.PageControl1->count(), 7);
    // The tab gets its translated text although it is hidden, so the index of a page does not
    // depend on which pages are shown.
    EXPECT_EQ(dialog.PageControl1->tabText(4), "Export in 1C");
    EXPECT_FALSE(dialog.PageControl1->isTabVisible(4));
    EXPECT_EQ(dialog.Label5->text(),
              "Tondo le dimensioni fino a                segno dopo la virgola");
    // Before a window is shown, isVisible is false for everything in it, and the checks for hidden
    // parts would pass without proving anything. Processing the events also lets the layout settle
    // before the geometry is read.
    dialog.show();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.PageControl1->isVisible());
    EXPECT_FALSE(dialog.CheckPeres->isVisible());
    EXPECT_TRUE(dialog.EditFileSave5->isReadOnly());
    // the decimals box stands in the blanks of its label
    const QRect label = dialog.Label5->geometry();
    const QRect box = dialog.EditnDigit->geometry();
    EXPECT_GT(box.left(), label.left() + 20);
    EXPECT_LT(box.right(), label.left() + dialog.Label5->fontMetrics().horizontalAdvance(
                                              dialog.Label5->text()));
}

// In every language a box standing in the blanks of its label or check box stays within them:
// a run of blanks too narrow for the box (the Spanish decimals) had the box over the next word.
TEST_F(SettingsDialogTest, EachBoxStaysInTheBlanksOfItsTextInEveryLanguage)
{
    MakeDatabase();
    TFormMain &main = Start();
    for (int lang = 0; lang < texts::LanguageCount; ++lang) {
        // Set straight on the session, without the settings dialog's own language change; a new
        // dialog for each round keeps the positions of one language from reaching the next.
        main.Session().LangIndex = lang;
        TFparamDlg dialog(dialogs, &main);
        main.Session().ApplyDialogTexts(&dialog, "settings");
        dialog.show();
        QApplication::processEvents();
        // Each text with the boxes that stand in its blanks. The last label has two boxes, and
        // each is measured against the run of blanks it stands in itself.
        const std::pair<QWidget *, std::vector<QWidget *>> gaps[] = {
            {dialog.Label5, {dialog.EditnDigit}}, {dialog.CheckDayR, {dialog.Editn_day}},
            {dialog.Label22, {dialog.Edit_doterror}}, {dialog.CheckAutoArch, {dialog.EditArchD}},
            {dialog.Label24, {dialog.EditSMin, dialog.EditSek}}};
        int checked = 0;
        for (const auto &[host, boxes] : gaps) {
            // A hidden text is skipped because its position says nothing about what the user sees.
            if (!host->isVisible())
                continue;
            // The host is either a label or a check box, so exactly one of the two casts gives a
            // pointer, and the text is read through that one.
            auto *label = qobject_cast<QLabel *>(host);
            auto *check = qobject_cast<QCheckBox *>(host);
            const QString text = label ? label->text() : check->text();
            // Where the first letter is drawn, in the same coordinates as the boxes. In a check
            // box the text begins after the indicator and the spacing, both asked of the style
            // because they differ between styles.
            int textLeft = host->geometry().left() + host->contentsRect().left();
            if (check)
                textLeft += check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check)
                            + check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing,
                                                          nullptr, check);
            const QFontMetrics metrics = host->fontMetrics();
            for (QWidget *box : boxes) {
                // the blanks about the box's left edge, from the word before to the word after
                const QRect placed = box->geometry();
                // Counts the characters that end at or before the box's left edge. With letters 10
                // pixels wide and a box 35 pixels into the text, the first three end at 10, 20 and
                // 30, the fourth at 40, so first is 3.
                qsizetype first = 0;
                while (first < text.size()
                       && textLeft + metrics.horizontalAdvance(text.left(first + 1)) <= placed.left())
                    ++first;
                // From there the run is widened both ways while there are blanks. For "ab", four
                // blanks and "cd", a first of 3 gives start 2 and end 6: the box may lie between
                // 20 and 60 pixels.
                qsizetype start = first, end = first;
                while (start > 0 && text[start - 1] == ' ')
                    --start;
                while (end < text.size() && text[end] == ' ')
                    ++end;
                // A box that begins over a word finds no blanks around it, so start equals end and
                // this fails. The two checks after it compare the box's edges with the end of the
                // word before and the start of the word after.
                EXPECT_GE(end - start, 2) << lang << " " << text.toStdString();
                EXPECT_GE(placed.left(), textLeft + metrics.horizontalAdvance(text.left(start)))
                    << lang << " " << text.toStdString();
                EXPECT_LE(placed.right(), textLeft + metrics.horizontalAdvance(text.left(end)))
                    << lang << " " << text.toStdString();
                // Counts boxes really measured. If every host were skipped as hidden, the loop
                // would otherwise pass without checking anything.
                ++checked;
            }
        }
        EXPECT_GE(checked, 1) << lang; // the decimals box at least shows
    }
}

TEST_F(SettingsDialogTest, AnotherLanguageAppliesAtOnceAndAtTheNextStart)
{
    // An order with a figure is needed here: the test looks at the seams list and expects the
    // figure to be ready again after the change of language.
    MakeBuiltOrder();
    TFormMain &main = Start();
    ASSERT_EQ(main.N4->text(), "Impostazioni");
    main.Catalogue().MenuFaktClick(); // the textures window stays open meanwhile
    ASSERT_EQ(main.Catalogue().TextureEditor()->windowTitle(), "Textura");
    AnswerNext<TFparamDlg>([](TFparamDlg &dialog) {
        dialog.ComboLanguage->setCurrentIndex(1);
        dialog.accept();
    });
    main.BitBtn6Click();
    EXPECT_EQ(main.Session().LangIndex, 1);
    // A window that was already open has to change its title too, not just those opened later.
    EXPECT_EQ(main.Catalogue().TextureEditor()->windowTitle(), "Textures");
    EXPECT_EQ(main.N4->text(), "Settings");
    EXPECT_EQ(main.Session().MsgText[55], "Exit");
    // The row in the seams list must carry the new language's text. The next check rules out that
    // both sides are equal merely because both are empty.
    EXPECT_EQ(main.TabSquare->ListShov->item(0, 1)->text(), main.Session().MsgText[284]);
    EXPECT_FALSE(main.Session().MsgText[284].isEmpty());
    EXPECT_EQ(main.Orders().List().DBGrid1Model->headerData(0, Qt::Horizontal, Qt::DisplayRole)
                  .toString(),
              main.Orders().List().DBGrid1->property("ColumnTitle0").toString());
    // The names of the order states live in a database table, so a change of language has to
    // rewrite them there as well.
    EXPECT_EQ(platform::QueryValue(main.Session().ADOConnection,
                                   "select statuszak from statuszak where id_statzak=2")
                  .toString(),
              "in production");
    EXPECT_TRUE(main.Plan().State().FigureReady); // the order is loaded again
    EXPECT_EQ(Stored("Lang"), "1");
    // A second change in the same run, from 1 to 0, shows that the switch also works from a
    // language chosen in the dialog and not only from the one the program started with.
    AnswerNext<TFparamDlg>([](TFparamDlg &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Settings");
        dialog.ComboLanguage->setCurrentIndex(0);
        dialog.accept();
    });
    main.BitBtn6Click();
    EXPECT_EQ(main.Session().LangIndex, 0);
    EXPECT_EQ(main.N4->text(), "Параметры");
    EXPECT_EQ(main.Session().MsgText[55], "Выйти из программы");
    EXPECT_EQ(main.Catalogue().TextureEditor()->windowTitle(), QString::fromUtf8("Фактуры"));
    EXPECT_EQ(main.Session().MsgText[58], QString::fromUtf8("Чертеж не задан!"));
    // After a restart the language can come only from what was stored, and the seams list must be
    // filled in that language from the beginning.
    Stop();
    TFormMain &again = Start();
    EXPECT_EQ(again.Session().LangIndex, 0);
    EXPECT_EQ(again.N4->text(), "Параметры");
    EXPECT_EQ(again.TabSquare->ListShov->item(0, 1)->text(), again.Session().MsgText[284]);
}

TEST_F(SettingsDialogTest, AFileThatCannotBeWrittenIsSaidAndTheChangesHoldForThisRun)
{
    MakeDatabase();
    QFile::remove(SettingsFile());
    TFormMain &main = Start();
    // The folder is made after Start, so the program begins normally and only the later writing
    // fails.
    ASSERT_TRUE(QDir().mkpath(SettingsFile())); // a folder where the file should be
    // Used as a guard: the deleter removes the folder when the body ends, also when an ASSERT
    // leaves it early. The pointer to main is there because unique_ptr runs its deleter only for a
    // pointer that is not null; the deleter ignores it.
    const std::unique_ptr<void, void (*)(void *)> removeFolder(
        &main, [](void *) { QDir(SettingsFile()).removeRecursively(); }); // for the next tests
    AnswerNext<TFparamDlg>([](TFparamDlg &dialog) {
        dialog.EditnDigit->setText("3");
        dialog.EditAng->setText("6");
        dialog.ComboLanguage->setCurrentIndex(3);
        dialog.OKBtn->click();
    });
    main.N4->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The message is in French, the language chosen in this same dialog, so the new language must
    // be in force before the failure is reported.
    EXPECT_EQ(dialogs.shown[0].text,
              "Les parametres n'ont pas pu etre ecrits dans le fichier " + SettingsFile()
                  + ": les modifications valent jusqu'a la fermeture du programme.");
    EXPECT_EQ(main.Session().Settings().DecimalDigits, 3);
    EXPECT_EQ(main.Session().Settings().DefaultCornerCount, 6);
    EXPECT_EQ(main.Session().LangIndex, 3);
    EXPECT_EQ(main.Session().DisplayFormatOf("SForm"), "0.###");
    AnswerNext<TFparamDlg>([](TFparamDlg &dialog) {
        EXPECT_EQ(dialog.Values().EditnDigit, "3"); // the dialog shows what holds now
        dialog.OKBtn->click();
    });
    main.N4->trigger();
    // The folder still blocks the file, so the second OK fails in the same way and is reported
    // again.
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(SettingsDialogTest, AValueOfAnotherTypeTakesItsDefaultAndIsNamed)
{
    MakeDatabase();
    {
        // The inner block matters: QSettings writes its pending values at the latest when it is
        // destroyed, and they must be on disk before Start reads them.
        QSettings file(QSettings::IniFormat, QSettings::UserScope, "RurEzovizAzoroZezudaDil",
                       "settings");
        // A list and a byte array stand where plain text is expected, while the "1" for Quit is a
        // proper value. It must still be taken, which ConfirmExit shows below.
        file.setValue("Software/RurEzovizAzoroZezudaDi/nDigit", QStringList{"3", "4"});
        file.setValue("Software/RurEzovizAzoroZezudaDi/FileSave5", QByteArray("\x01\x02", 2));
        file.setValue("Software/RurEzovizAzoroZezudaDi/Quit", "1");
    }
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    // Bad values must not keep the program from starting: the orders list is open, and just the
    // two bad settings fall back, to 1 decimal and to the home folder.
    EXPECT_TRUE(main.Session().Zakaz->Active());
    EXPECT_EQ(main.Session().Settings().DecimalDigits, 1);
    EXPECT_EQ(main.Session().Settings().OrderFilesDir, QDir::homePath() + "/");
    EXPECT_TRUE(main.Session().Settings().ConfirmExit);
    // One message for each bad value and none for Quit. The size is asserted first because the
    // lines below read both entries.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "Il valore delle impostazioni \"FileSave5\" non e un testo: "
                                     "si usa il valore predefinito.");
    EXPECT_TRUE(dialogs.shown[1].text.contains("\"nDigit\""));
}

} // namespace
