// The window in its passing states (the dialogs, the progress window, the manual cuts, the
// messages) shows the words of its interface language only.
#include "showntexts.h"
#include "windowfixture.h"

#include "additions/additionscontroller.h"
#include "additions/tformeditf.h"
#include "app/aboutbox.h"
#include "app/tfparamdlg.h"
#include "catalogue/cataloguecontroller.h"
#include "catalogue/tformclient.h"
#include "catalogue/tformfaktura.h"
#include "catalogue/tformqstatus.h"
#include "catalogue/tinsertcolor1.h"
#include "catalogue/tinsertfaktura.h"
#include "cutting/cutcontroller.h"
#include "cutting/cutdrawing.h"
#include "cutting/seamspage.h"
#include "contours/contourscontroller.h"
#include "contours/tformfdesign.h"
#include "multitexture/multitexturecontroller.h"
#include "multitexture/tformmulti.h"
#include "multitexture/tformponline.h"
#include "orders/tdlgdatearch.h"
#include "orders/tformnewvers.h"
#include "orders/tformzakarch.h"
#include "orders/tinsertclientdlg.h"
#include "orders/tinsertzakazdlg.h"
#include "outline/outlinecontroller.h"
#include "outline/tinsertform.h"
#include "platform/qtdialogs.h"
#include "platform/tforminfo.h"
#include "platform/timage.h"
#include "texts/texttable.h"
#include "transfer/tformloapoly.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTreeView>

namespace {

// Drives the main window through its dialogs, editors and messages in one interface language per
// run and checks the words they show. The fixture fills a database, starts the window on it and
// gathers texts as "name: text" entries, which Stray filters for the wrong script. A dialog's
// handler has to be registered before the click that opens the dialog, because the result is read
// as soon as that click returns. One test compares a window switched at run time with one started
// in the target language, and another compares the file dialog's date with the text QLocale gives.
struct LanguageCase {
    const char *name;
    int lang;
};

// An order with a manual cut of a texture that has no colour, and the window started on it.
class WindowStatesTexts : public WindowFixture, public testing::WithParamInterface<LanguageCase> {
protected:
    TFormMain &StartWithManualCut()
    {
        // The rows have to be in place before Start, since the window loads its order from them
        // while starting.
        WithDatabase([](QSqlDatabase db) {
            session::CreateSchema(db);
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr, status) "
                                        "values(1, 'Film', 320, 0.07, 0)");
            // The lengths agree with each other: sides 300 and 400 with diagonal 0_2=500 make a
            // right angle (90000 + 160000 = 250000), so the outline is a 300 by 400 rectangle.
            platform::ExecStatement(
                db, "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, id_faktura, "
                    "MShov) values('K1', 1, 45000, 1, 7, "
                    "'Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;', 1, '1;0;')");
        });
        // The override is static and outlives the window, so it is set just before Start and reset
        // right after; left set, it would also decide the language of later starts.
        TFormMain::TestLanguageOverride = GetParam().lang;
        TFormMain &main = Start();
        TFormMain::TestLanguageOverride.reset();
        // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function that returns
        // void.
        EXPECT_FALSE(main.StartupFailed());
        return main;
    }
    // The texts of the language's other script (Russian in any other language, Latin words in
    // Russian), but for those named in allowed.
    QStringList Stray(const QStringList &texts, const QStringList &allowed = {}) const
    {
        QStringList stray;
        for (const QString &text : texts) {
            // Takes what follows the first ": " and keeps later ones, so "LabelX: Size: 3" gives
            // "Size: 3".
            const QString shown = text.section(": ", 1);
            // The allowed list is matched against the whole shown text: "English" alone passes, a
            // sentence containing it does not.
            if (allowed.contains(shown) || shown.contains("://") || shown.contains('@'))
                continue; // the program's web and mail addresses
            // In Russian the part before ": " has to be cut off first, because widget names are
            // Latin and would be reported themselves. In the other languages the names hold no
            // Cyrillic, so the whole entry can be searched.
            if (GetParam().lang == 0 ? !LatinWords(text.section(": ", 1)).isEmpty()
                                     : HasCyrillic(text))
                stray << text;
        }
        return stray;
    }
    // The windows of their own: the multi-texture editor with its point-on-line dialog, the
    // outline picker, the contour editor. The editor stays open.
    std::vector<std::pair<const char *, QStringList>> OwnWindowTexts(TFormMain &main)
    {
        std::vector<std::pair<const char *, QStringList>> walked;
        main.Multi().BitBtn3Click();
        TFormMulti *editor = main.Multi().FormMulti();
        EXPECT_NE(editor, nullptr);
        // The expectation above does not stop the function, so without this return the null editor
        // would be used below.
        if (!editor)
            return walked;
        walked.push_back({"multi-texture editor", ShownTexts(editor)});
        walked.push_back({"point on a line",
                          DialogTexts<TFormPOnLine>([&] { editor->BitBtn8Click(); })});
        // The picker lives on the stack and is gone when the function returns; its list is not
        // opened here, so the texts come from construction alone.
        TFormLoaPoly picker(main.Session(), &main);
        walked.push_back({"outline picker", ShownTexts(&picker)});
        walked.push_back({"contour editor", DialogTexts<TFormFDesign>([&] {
                              main.Contours().ToolButton64Click();
                          })});
        return walked;
    }
    // The texts of the next dialog of type T that open shows, which is then closed.
    template <class T>
    QStringList DialogTexts(const std::function<void()> &open)
    {
        QStringList texts;
        bool shown = false;
        // The handler writes to locals of this function by reference, so it has to run inside
        // open(), before the function returns.
        AnswerNext<T>([&](T &dialog) {
            shown = true;
            texts = ShownTexts(&dialog);
            // Rejecting closes the dialog without accepting its values, so that the states visited
            // later start from the same order.
            dialog.reject();
        });
        open();
        // Without this check a click that opens nothing would yield an empty list, and an empty
        // list has no stray text to report. The class name in the message tells which dialog was
        // missing.
        EXPECT_TRUE(shown) << T::staticMetaObject.className();
        return texts;
    }
};

TEST_P(WindowStatesTexts, EveryDialogAndStateSpeaksTheInterfaceLanguage)
{
    TFormMain &main = StartWithManualCut();
    // the name of each language in its own language, whatever the interface's
    const QStringList languages = {QString::fromUtf8("Русский"), "English", "Italiano",
                                   QString::fromUtf8("Français"), QString::fromUtf8("Español")};
    // States are collected first and judged in one loop at the end, so a wrong text in one of them
    // does not keep the others from being visited.
    std::vector<std::pair<const char *, QStringList>> walked;
    walked.push_back({"window", ShownTexts(&main)});
    walked.push_back({"progress", ShownTexts(main.Session().FormInfo)});
    walked.push_back({"new order", DialogTexts<TInsertZakazDlg>([&] {
                          main.Orders().InsertZakazButtonClick();
                      })});
    QStringList client;
    // Two dialogs nest here: the order dialog gets "X", a client that none of the inserted rows
    // uses, and its accept() brings up the client dialog. The inner handler is therefore
    // registered before accept() is called, and it copies the texts out before closing.
    AnswerNext<TInsertZakazDlg>([&](TInsertZakazDlg &dialog) {
        dialog.EditNik->setText("X");
        AnswerNext<TInsertClientDlg>([&](TInsertClientDlg &clientDialog) {
            client = ShownTexts(&clientDialog);
            clientDialog.reject();
        });
        dialog.accept();
    });
    main.Orders().InsertZakazButtonClick();
    walked.push_back({"new client", client});
    walked.push_back({"archive period", DialogTexts<TDlgDateArch>([&] { main.Orders().N16Click(); })});
    walked.push_back({"archive", DialogTexts<TFormZakArch>([&] { main.Orders().N17Click(); })});
    walked.push_back({"copy", DialogTexts<TFormNewVers>([&] { main.Orders().ToolButton45Click(); })});
    walked.push_back({"settings", DialogTexts<TFparamDlg>([&] { main.BitBtn6Click(); })});
    walked.push_back({"about", DialogTexts<TAboutBox>([&] { main.BitBtn16Click(); })});
    walked.push_back({"radii", DialogTexts<TInsertForm>([&] { main.Outline().ToolButton54Click(); })});
    walked.push_back({"side polygon", DialogTexts<TFormEditF>([&] {
                          main.Additions().ToolButton72Click();
                      })});
    walked.push_back({"textures in use", DialogTexts<catalogue::TFormQStatus>([&] {
                          main.Catalogue().N9Click();
                      })});
    walked.push_back({"clients", DialogTexts<catalogue::TFormClient>([&] {
                          main.Catalogue().N14Click();
                      })});
    // This leaves the multi-texture editor open while the remaining states are visited.
    for (const auto &[state, texts] : OwnWindowTexts(main))
        walked.push_back({state, texts});
    main.Catalogue().MenuFaktClick();
    // The texture editor is reached through the controller instead of a dialog handler, since the
    // code goes on while it is open. The pointer is dereferenced below, so a null one ends the
    // test here.
    ASSERT_NE(main.Catalogue().TextureEditor(), nullptr);
    QWidget *editor = main.Catalogue().TextureEditor();
    walked.push_back({"textures", ShownTexts(editor)});
    walked.push_back({"texture", ShownTexts(editor->findChild<catalogue::TInsertFaktura *>())});
    walked.push_back({"colour", ShownTexts(editor->findChild<catalogue::TInsertColor1 *>())});
    editor->close();
    // Runs the events that closing the editor queued, before the cuts page is examined.
    QCoreApplication::processEvents();

    // the manual cuts: the calculated shrink, the numbers' heading, a cut without a colour
    SeamsPage &seams = *main.TabSquare;
    walked.push_back({"shrink", {"LabelUsad: " + seams.LabelUsad->text()}});
    // The 0.07 is the kpr stored with the texture; the label shows it with a minus sign at its
    // end.
    EXPECT_TRUE(seams.LabelUsad->text().endsWith("-0.07")) << seams.LabelUsad->text().toStdString();
    // the heading over the cuts' numbers is painted: the picture is the one drawn with the
    // heading of the interface language
    const QString heading = texts::StateText("States.CutNumbers", GetParam().lang);
    walked.push_back({"cut numbers", {"heading: " + heading}});
    // QImage shares its data until written to, so painting on this copy leaves the page's own
    // picture as it was for the comparison.
    QImage drawn = seams.ImageWork->Picture;
    cutting::CutView view;
    // Dimensions, decimals and grid step are taken from the running page, so that the heading is
    // the one input that could make the two pictures differ.
    view.showDimensions = main.Session().Settings().ShowDimensions;
    view.decimalDigits = main.Session().Settings().DecimalDigits;
    view.gridStepText = seams.EditStep2->text();
    view.cutNumbersHeading = heading;
    cutting::DrawCutLayout(drawn, main.Cut().State().Layout, view);
    // A heading in another language would put other pixels on the copy and the images would not be
    // equal.
    EXPECT_EQ(drawn, seams.ImageWork->Picture);
    // These clicks follow the picture check, so that whatever they change on the page cannot
    // disturb it. They provoke the messages gathered below.
    main.Cut().PageControl3Change();
    main.Cut().ButtonInsertShovClick();
    main.Cut().BitBtn4Click();
    walked.push_back({"optimisation", {"FormInfo: " + main.Session().FormInfo->windowTitle()}});
    QStringList messages;
    // The list holds the messages recorded so far in the test, not just those of the last clicks.
    // Each gives two entries, with prefixes that Stray can cut off.
    for (const auto &shown : dialogs.shown)
        messages << "message: " + shown.text << "caption: " + shown.caption;
    walked.push_back({"messages", messages});

    for (const auto &[state, texts] : walked)
        EXPECT_TRUE(Stray(texts, languages).isEmpty())
            << state << ":\n" << Stray(texts, languages).join("\n").toStdString();
}

// A language chosen in the running window leaves no text of the language before: the window and
// its windows of their own show what they show when the program starts in that language.
TEST_P(WindowStatesTexts, AChosenLanguageLeavesNoTextOfTheOneBefore)
{
    // The target lies across the script border: Russian (0) goes to Spanish (4), Italian (2) and
    // Spanish (4) go to Russian (0).
    const int to = GetParam().lang == 0 ? 4 : 0;
    const auto gathered = [this](TFormMain &main) {
        QStringList texts = ShownTexts(&main);
        for (const auto &[state, own] : OwnWindowTexts(main))
            texts += own;
        // Sorting makes the report independent of the order in which the windows were visited.
        texts.sort();
        return texts;
    };
    TFormMain &before = StartWithManualCut();
    before.Multi().BitBtn3Click(); // the editor open while the language changes
    // The combo box index is the language number itself, which the check of LangIndex below relies
    // on.
    AnswerNext<TFparamDlg>([to](TFparamDlg &dialog) {
        dialog.ComboLanguage->setCurrentIndex(to);
        dialog.accept();
    });
    before.BitBtn6Click();
    ASSERT_EQ(before.Session().LangIndex, to);
    // Gathered before Stop, which ends this window; the reference before is not used afterwards.
    const QStringList switched = gathered(before);
    Stop();
    // The second start takes its language from the override, so the comparison does not depend on
    // the choice made in the first window.
    TFormMain::TestLanguageOverride = to;
    TFormMain &fresh = Start();
    TFormMain::TestLanguageOverride.reset();
    const QStringList started = gathered(fresh);
    // The lists are compared in both directions: left holds texts that only the switched window
    // shows, missing those that only the fresh one shows. How often a text occurs is not compared.
    QStringList left, missing;
    for (const QString &text : switched)
        if (!started.contains(text))
            left << text;
    for (const QString &text : started)
        if (!switched.contains(text))
            missing << text;
    EXPECT_TRUE(left.isEmpty()) << "left from before:\n" << left.join("\n").toStdString();
    EXPECT_TRUE(missing.isEmpty()) << "not shown:\n" << missing.join("\n").toStdString();
}

// Qt's own formats follow the interface language too: the file dialog dates a file with the
// month names of the interface language, and the default locale is that language's.
TEST_P(WindowStatesTexts, TheFileDialogDatesInTheInterfaceLanguage)
{
    TFormMain &main = StartWithManualCut();
    // Cases other than 0 and 4 fall through to Italian, so a language added to the instantiation
    // below needs its own branch here.
    const QLocale language(GetParam().lang == 0   ? QLocale::Russian
                           : GetParam().lang == 4 ? QLocale::Spanish
                                                  : QLocale::Italian);
    EXPECT_EQ(QLocale().language(), language.language());
    QTemporaryDir folder;
    const QString path = folder.filePath("order.nts");
    {
        // Qt sets file times on an open file, and the enclosing block closes it before the dialog
        // lists the folder.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QDateTime march(QDate(2024, 3, 15), QTime(10, 30));
        ASSERT_TRUE(file.setFileTime(march, QFileDevice::FileModificationTime));
    }
    platform::QtDialogs real(&main);
    QString dated;
    // OpenFileName blocks in its own event loop, so the inspection is queued beforehand and runs
    // inside that loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const QTreeView *view = dialog->findChild<QTreeView *>();
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel *files = view->model();
        // The file model fills in the background, so the row is polled for, with events being
        // processed, until its date is there.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // Starting from the first child of the view's root keeps the search inside the
            // temporary folder.
            const QModelIndexList found = files->match(files->index(0, 0, view->rootIndex()),
                                                       Qt::DisplayRole, "order.nts", 1,
                                                       Qt::MatchExactly);
            // Column 3 of Qt's file model, after name, size and type, is the modification date.
            if (!found.isEmpty())
                dated = found[0].siblingAtColumn(3).data().toString();
            return !dated.isEmpty();
        }));
        // Ends the blocking call below, which then returns an empty name.
        dialog->reject();
    });
    EXPECT_TRUE(real.OpenFileName("", folder.path(), "*.nts").isEmpty());
    EXPECT_EQ(dated, language.toString(QDateTime(QDate(2024, 3, 15), QTime(10, 30)),
                                       "d MMM yyyy HH:mm"));
    EXPECT_TRUE(dated.contains(language.monthName(3, QLocale::ShortFormat)));
}

// The second value indexes the message tables and the language box; the first becomes part of the
// test name, where gtest accepts letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, WindowStatesTexts,
                         testing::Values(LanguageCase{"italian", 2}, LanguageCase{"russian", 0},
                                         LanguageCase{"spanish", 4}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
