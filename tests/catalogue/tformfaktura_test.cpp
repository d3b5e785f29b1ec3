/*
 * Works the textures window through its click handlers and checks the two grids, the messages and
 * the stored rows. A test prepares table rows where it needs them, opens the window, picks a
 * texture by name and then calls a handler. What happens inside an add or edit dialog is handed to
 * Answer first, because the handler opens that dialog before it returns. The colour grid follows
 * the current texture, so the choice of texture decides what the colour handlers act on. Messages
 * collect in dialogs.shown, and signal spies count what the window reports to its opener.
 */
#include "catalogueui.h"

#include "catalogue/tformfaktura.h"
#include "catalogue/tinsertcolor1.h"
#include "catalogue/tinsertfaktura.h"
#include "platform/dataset.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using catalogue::TFormFaktura;

// The window is a member here while db and dialogs are inherited, so it is destroyed before the
// two objects it was given.
class TexturesWindowTest : public CatalogueWindowTest {
protected:
    // Language 2 is the Italian set, so tests that open without an argument expect Italian
    // messages. The fixture owns the window: the returned reference is good until the next Open or
    // the end of the test.
    TFormFaktura &Open(int lang = 2)
    {
        window = std::make_unique<TFormFaktura>(db.db, Texts(lang), dialogs, nullptr);
        return *window;
    }
    static QStringList Column(QTableWidget *grid, int column)
    {
        QStringList texts;
        for (int row = 0; row < grid->rowCount(); ++row)
            texts << grid->item(row, column)->text();
        return texts;
    }
    // Looks for the exact name shown in column 0 and makes its row current, which also refills the
    // colour grid. A name that is not listed gives row -1; ASSERT_GE then leaves only this helper,
    // and the calling test goes on with the old current row.
    void Choose(const QString &name)
    {
        const int row = Column(window->DBGrid1, 0).indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        window->DBGrid1->setCurrentCell(row, 0);
    }
    // Reads the current record of the data set, not the grid, so a test can check that both stand
    // on the same texture after a change.
    QString Current() { return window->Faktura->AsString("Name"); }

    std::unique_ptr<TFormFaktura> window;
};

// One row per language. The name becomes the end of the test's name, so it has to be unique and
// made of letters, digits or underscores only.
struct TextsCase {
    const char *name;
    int lang;
    const char *caption, *widthTitle, *addHint, *colours, *dialogCaption, *shrinkLabel, *code;
};
class TexturesWindowTextsTest : public TexturesWindowTest,
                                public testing::WithParamInterface<TextsCase> {};
TEST_P(TexturesWindowTextsTest, ShowTheLanguageOrTheDesign)
{
    const TextsCase &c = GetParam();
    TFormFaktura &w = Open(c.lang);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(w.DBGrid1->horizontalHeaderItem(1)->text(), QString::fromUtf8(c.widthTitle));
    EXPECT_EQ(w.InsertClientButton->toolTip(), QString::fromUtf8(c.addHint));
    EXPECT_EQ(w.Label1->text(), QString::fromUtf8(c.colours));
    // the designed hint no language named: each names it now
    const char *importTo1C[] = {"Импорт в 1С", "Import to 1C", "Importa in 1C", "Import dans 1C",
                                "Importar a 1C"};
    // The language number is the index here, so a new row in the table below must stay within 0 to
    // 4 or bring another entry with it.
    EXPECT_EQ(w.ToolButton2->toolTip(), QString::fromUtf8(importTo1C[c.lang]));
    EXPECT_EQ(w.InsertFaktura->windowTitle(), QString::fromUtf8(c.dialogCaption));
    EXPECT_EQ(w.InsertFaktura->Label2->text(), QString::fromUtf8(c.shrinkLabel));
    EXPECT_EQ(w.InsertColor1->Label2->text(), QString::fromUtf8(c.code));
    // Asks isHidden because the window was never shown: isVisible would be false for every widget
    // in it, hidden on purpose or not.
    EXPECT_TRUE(w.InsertColor1->EditCod->isHidden());
}
INSTANTIATE_TEST_SUITE_P(
    Catalogue, TexturesWindowTextsTest,
    testing::Values(TextsCase{"russian", 0, "Фактуры", "Ширина фактуры, см", "Добавить",
                              "Цвета фактуры", "Параметры фактуры", "Коэфф. усадки", "Код"},
                    TextsCase{"italian", 2, "Textura", "Larghezza di textura, cm", "Aggiungi",
                              "Colori di texture", "Impostazione di textura",
                              "fattore di tensione", "Codice"},
                    TextsCase{"spanish", 4, "Texturas", "texturas ancho, cm", "anadir",
                              "Textureas colores", "texturas ajustes", "Tension factor",
                              "Codigo"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(TexturesWindowTest, ListsTheLiveTexturesByNameAndTheColoursOfTheCurrentOne)
{
    // 104 is "Aster satin wide". With status 1 it counts as deleted, so four of the five textures
    // are listed.
    db.Exec("update faktura set status=1 where id_server=104");
    TFormFaktura &w = Open();
    EXPECT_EQ(Column(w.DBGrid1, 0),
              QStringList({"Aster satin", "Cloud fabric", "Lumen gloss", "Lumen matt"}));
    EXPECT_EQ(Column(w.DBGrid1, 1), QStringList({"200", "152.5", "320", "270"}));
    EXPECT_EQ(Column(w.DBGrid1, 2), QStringList({"0.08", "0.05", "0.07", "0.065"}));
    // Nothing has been chosen yet: the first row, Aster satin, is current on opening and supplies
    // these two colours.
    EXPECT_EQ(Column(w.DBGrid2, 0), QStringList({"Ivory", "White"}));
    Choose("Lumen gloss");
    EXPECT_EQ(Column(w.DBGrid2, 0), QStringList({"Black", "Ivory", "White"}));
}

TEST_F(TexturesWindowTest, ATypedTextureIsAddedWithItsOwnServerIdAndBecomesCurrent)
{
    TFormFaktura &w = Open();
    QSignalSpy changed(&w, &TFormFaktura::CatalogueChanged);
    Answer(w.InsertFaktura, [&w] {
        EXPECT_TRUE(w.InsertFaktura->EditName->text().isEmpty());
        // Real key presses are sent here, so the fields' own handling of keys takes part. The
        // typed semicolon simply does not arrive, and a comma is taken as the decimal sign:
        // "120,5" is stored as 120.5 and ",05" as 0.05.
        QTest::keyClicks(w.InsertFaktura->EditName, "Stella d'oro;");
        QTest::keyClicks(w.InsertFaktura->EditSFakt, "120,5");
        QTest::keyClicks(w.InsertFaktura->EditKpr, ",05");
        QTest::keyClicks(w.InsertFaktura->EditPrice, "99,9");
        w.InsertFaktura->OKBtn->click();
    });
    w.InsertClientButtonClick();
    // The new row's server id equals its own key, 6, while the prepared textures have server ids
    // from 101 up. The apostrophe is gone from the stored name.
    EXPECT_EQ(db.Rows("faktura").back(), "6|6|Stella doro|0.05|0|<null>|1|120.5|99.9|0|0");
    EXPECT_EQ(Current(), "Stella doro");
    // By name, "Stella doro" comes after the five prepared textures, so the new current row is
    // index 5.
    EXPECT_EQ(w.DBGrid1->currentRow(), 5);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(TexturesWindowTest, ANamePastedWithTheSeparatorIsRefused)
{
    TFormFaktura &w = Open();
    Answer(w.InsertFaktura, [&w] {
        // setText puts the semicolon in without key presses, as a paste would, so it reaches the
        // check behind OK. There it is refused, not silently dropped.
        w.InsertFaktura->EditName->setText("Red;blue");
        w.InsertFaktura->OKBtn->click();
    });
    w.InsertClientButtonClick();
    EXPECT_EQ(db.Count("faktura"), 5);
    EXPECT_EQ(dialogs.LastText(), "Un nome non puo contenere il carattere \";\"");
    Choose("Lumen gloss");
    Answer(w.InsertColor1, [&w] {
        w.InsertColor1->EditName->setText("Red;blue");
        w.InsertColor1->OKBtn->click();
    });
    w.ToolButton4Click();
    EXPECT_EQ(db.Count("mcolor"), 4);
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

// A width or shrink no film can have gets the data error and is not stored.
TEST_F(TexturesWindowTest, AWidthOrShrinkNoFilmCanHaveIsRefused)
{
    TFormFaktura &w = Open();
    const QStringList before = db.Rows("faktura");
    // a width or shrink that is no number as a whole was stored as its leading number
    const std::vector<std::pair<const char *, const char *>> refused{
        {"1e308", "0.07"}, {"1e-300", "0.07"}, {"-320", "0.07"}, {"320", "0.9999999999"},
        {"32O", "0.07"},   {"320cm", "0.07"},  {"320", "0.O7"},  {"nan", "0.07"}};
    for (const auto &[width, shrink] : refused) {
        SCOPED_TRACE(std::string(width) + " " + shrink);
        // The init captures copy the two pointers under the same names, since a structured binding
        // cannot portably be captured directly in C++17.
        Answer(w.InsertFaktura, [&w, width = width, shrink = shrink] {
            w.InsertFaktura->EditName->setText("Absurd");
            w.InsertFaktura->EditSFakt->setText(width);
            w.InsertFaktura->EditKpr->setText(shrink);
            w.InsertFaktura->OKBtn->click();
        });
        w.InsertClientButtonClick();
        EXPECT_EQ(dialogs.LastText(), "L errore di data");
        // The same values go through the edit path, with the name left as the current row filled
        // it in, so only the width or the shrink can be the cause of the refusal.
        Answer(w.InsertFaktura, [&w, width = width, shrink = shrink] {
            w.InsertFaktura->EditSFakt->setText(width);
            w.InsertFaktura->EditKpr->setText(shrink);
            w.InsertFaktura->OKBtn->click();
        });
        w.EditClientButtonClick();
        EXPECT_EQ(dialogs.LastText(), "L errore di data");
    }
    EXPECT_EQ(db.Rows("faktura"), before);
    // Both paths give the same text, so LastText alone could be matching the earlier message. Two
    // messages for each of the eight pairs, 16 in all, show that every attempt was refused by
    // itself.
    EXPECT_EQ(dialogs.shown.size(), 2 * refused.size());
}

TEST_F(TexturesWindowTest, AnEditShowsTheRowAndKeepsTheServerId)
{
    // A null price has to appear as an empty field. Saving that empty field then stores 0, as the
    // expected row below shows.
    db.Exec("update faktura set price=null where id_server=101");
    TFormFaktura &w = Open();
    Choose("Lumen gloss");
    Answer(w.InsertFaktura, [&w] {
        const catalogue::TInsertFaktura *d = w.InsertFaktura;
        EXPECT_EQ(QStringList({d->EditName->text(), d->EditSFakt->text(), d->EditKpr->text(),
                               d->EditPrice->text(), d->EditPriced->text()}),
                  QStringList({"Lumen gloss", "320", "0.07", "", "0"}));
        w.InsertFaktura->EditSFakt->setText("330.5");
        w.InsertFaktura->EditName->setText("Lumen 'lucido'");
        w.InsertFaktura->OKBtn->click();
    });
    w.EditClientButtonClick();
    EXPECT_EQ(db.Rows("faktura")[0], "1|101|Lumen lucido|0.07|0|<null>|1|330.5|0|0|0");
    EXPECT_EQ(Current(), "Lumen lucido");
    // The links name the texture by its server id, 101. As the edit keeps that id, the renamed
    // texture still has its three colours.
    EXPECT_EQ(Column(w.DBGrid2, 0), QStringList({"Black", "Ivory", "White"}));
}

TEST_F(TexturesWindowTest, CancelChangesNothing)
{
    TFormFaktura &w = Open();
    // All catalogue rows are compared, so a cancelled dialog may not leave a trace in the link or
    // colour tables either.
    const QStringList before = db.CatalogueRows();
    Answer(w.InsertFaktura, [&w] {
        w.InsertFaktura->EditName->setText("Nova");
        w.InsertFaktura->CancelBtn->click();
    });
    w.InsertClientButtonClick();
    Answer(w.InsertFaktura, [&w] { w.InsertFaktura->CancelBtn->click(); });
    w.EditClientButtonClick();
    Answer(w.InsertColor1, [&w] {
        w.InsertColor1->EditName->setText("Coral");
        w.InsertColor1->CancelBtn->click();
    });
    w.ToolButton4Click();
    EXPECT_EQ(db.CatalogueRows(), before);
}

TEST_F(TexturesWindowTest, DeletingATextureAsksAndRemovesItsLinks)
{
    TFormFaktura &w = Open();
    Choose("Lumen gloss");
    w.DeleteClientButtonClick(); // No
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].question);
    EXPECT_EQ(dialogs.shown[0].text, "Eliminare?");
    EXPECT_EQ(dialogs.shown[0].caption, "Information");
    EXPECT_EQ(db.Count("faktwc"), 9);
    // Queues a Yes for the next question; the first call had no answer waiting and counted as No.
    dialogs.answers = {true};
    w.DeleteClientButtonClick();
    // The texture row stays with status 1, but its link rows are really removed. The colours
    // themselves are kept, because other textures may use them too.
    EXPECT_EQ(db.Value("select status from faktura where id_server=101").toInt(), 1);
    EXPECT_EQ(db.Value("select count(*) from faktwc where id_faktura=101").toInt(), 0);
    EXPECT_EQ(db.Count("mcolor"), 4);
    EXPECT_EQ(Column(w.DBGrid1, 0),
              QStringList({"Aster satin", "Aster satin wide", "Cloud fabric", "Lumen matt"}));
}

TEST_F(TexturesWindowTest, ColoursAreAddedEditedAndDeletedOnTheCurrentTexture)
{
    TFormFaktura &w = Open();
    Choose("Lumen matt");
    QSignalSpy changed(&w, &TFormFaktura::CatalogueChanged);
    // OK on an empty name gives a message and stores nothing, so this attempt must not be among
    // the changes counted at the end.
    Answer(w.InsertColor1, [&w] { w.InsertColor1->OKBtn->click(); });
    w.ToolButton4Click();
    EXPECT_EQ(dialogs.LastText(), "Il colore deve essere definito");
    Answer(w.InsertColor1, [&w] {
        QTest::keyClicks(w.InsertColor1->EditName, "Co'ral");
        w.InsertColor1->OKBtn->click();
    });
    w.ToolButton4Click();
    EXPECT_EQ(db.Rows("mcolor").back(), "5|5|Coral|0|0");
    // Adding a colour writes two rows: the colour, and a link that joins texture 102 with the new
    // colour 5 by their server ids.
    EXPECT_EQ(db.Rows("faktwc").back(), "10|10|102|5|0|1");
    EXPECT_EQ(Column(w.DBGrid2, 0), QStringList({"Coral", "Sky blue", "White"}));

    w.DBGrid2->setCurrentCell(1, 0);
    Answer(w.InsertColor1, [&w] {
        EXPECT_EQ(w.InsertColor1->EditName->text(), "Sky blue");
        w.InsertColor1->EditName->setText("Azure");
        w.InsertColor1->OKBtn->click();
    });
    w.ToolButton6Click();
    EXPECT_EQ(db.Value("select name from mcolor where id_server=204").toString(), "Azure");
    // Azure now sorts ahead of Coral, so the row has moved from index 1 to 0. The data set must
    // move with it, or the delete that follows would hit another link.
    EXPECT_EQ(w.Queryfc->AsString("name"), "Azure");

    dialogs.answers = {true};
    w.ToolButton5Click(); // the current link, Azure's
    // Unlike the deletion of a whole texture, removing one colour keeps its link row, with status
    // 1 and canupdate set to 1.
    EXPECT_EQ(db.Value("select status||'-'||canupdate from faktwc where id_server=405")
                  .toString(),
              "1-1");
    EXPECT_EQ(Column(w.DBGrid2, 0), QStringList({"Coral", "White"}));
    // One signal each for the add, the edit and the delete.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(TexturesWindowTest, WritesTheColourListFileOfTheCurrentTexture)
{
    QTemporaryDir folder;
    db.Exec("update mcolor set cod=12 where id_server=202");
    db.Exec("update faktura set name='Lumen/gloss' where id_server=101");
    TFormFaktura &w = Open();
    // Has to be set before the export button is used, so that the file lands in the temporary
    // folder.
    w.TextureExportDir = folder.path();
    Choose("Lumen/gloss");
    w.ToolButton2Click();
    const QString path = folder.filePath("faktura-Lumen_gloss.txt");
    // Each colour takes three CRLF lines: its code, its name with a blank after it, and a line
    // holding one blank. The slash in the texture's name becomes an underscore in the file name,
    // since it would otherwise split the path.
    EXPECT_EQ(FileBytes(path), "0\r\nBlack \r\n \r\n12\r\nIvory \r\n \r\n0\r\nWhite \r\n \r\n");
    EXPECT_EQ(dialogs.LastText(),
              "Banca dati di texture " + path + " " + " Completato");
    EXPECT_EQ(w.Queryfc->RecNo(), 2);
}

TEST_F(TexturesWindowTest, ClosingTellsTheOpener)
{
    TFormFaktura &w = Open();
    w.show();
    QSignalSpy closed(&w, &TFormFaktura::Closed);
    w.CloseButtonClick();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(w.isVisible());
    // Closing only hides the window, so the same object can be shown again and closed a second
    // time with Escape.
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 2);
}

} // namespace
