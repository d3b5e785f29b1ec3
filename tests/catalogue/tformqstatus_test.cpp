/*
 * Checks the dialog that ticks which textures are in use and writes the ticks to the vfakt column.
 * The column is reversed: 0 or null gives a ticked item, 1 an unticked one. Answer is set up
 * before Run, which returns true only for an applied dialog.
 */
#include "catalogueui.h"

#include "catalogue/tformqstatus.h"

#include <QListWidget>
#include <QPushButton>

namespace {

using catalogue::TFormQStatus;

class UsageDialogTest : public CatalogueWindowTest {
protected:
    QStringList Items(const TFormQStatus &dialog)
    {
        QStringList items;
        for (int i = 0; i < dialog.CheckListDiag->count(); ++i) {
            const QListWidgetItem *item = dialog.CheckListDiag->item(i);
            items << (item->checkState() == Qt::Checked ? "+" : "-") + item->text();
        }
        return items;
    }
    // group_concat leaves nulls out, so a null mark shortens this list instead of showing in it.
    QString Marks() { return db.Value("select group_concat(vfakt) from faktura").toString(); }
};

TEST_F(UsageDialogTest, ShowsItsTextsInTheLanguage)
{
    TFormQStatus italianDialog(db.db, italian, dialogs, nullptr);
    EXPECT_EQ(italianDialog.windowTitle(), "Utilizzo texture");
    EXPECT_EQ(italianDialog.ButtonApply->text(), "Entra");
    EXPECT_EQ(italianDialog.Button1->text(), "Cancella");
    TFormQStatus russian(db.db, Texts(0), dialogs, nullptr);
    EXPECT_EQ(russian.windowTitle(), QString::fromUtf8("Использование фактур"));
    EXPECT_EQ(russian.ButtonApply->text(), QString::fromUtf8("Принять"));
    TFormQStatus french(db.db, Texts(3), dialogs, nullptr);
    EXPECT_EQ(french.Button1->text(), "annuler");
}

TEST_F(UsageDialogTest, MarksTheLiveTexturesInUseAndWritesEveryMark)
{
    // Covers null, 1 and a deleted texture. Ticked 101 goes from null to 0, 102 stays 1, and
    // unticking "Cloud fabric" turns 105 into 1.
    db.Exec("update faktura set vfakt=null where id_server=101");
    db.Exec("update faktura set vfakt=1 where id_server=102");
    db.Exec("update faktura set status=1, vfakt=1 where id_server=104");
    TFormQStatus dialog(db.db, italian, dialogs, nullptr);
    Answer(&dialog, [&] {
        EXPECT_EQ(Items(dialog), QStringList({"+Aster satin", "+Cloud fabric", "+Lumen gloss",
                                              "-Lumen matt"}));
        dialog.CheckListDiag->item(1)->setCheckState(Qt::Unchecked);
        dialog.ButtonApply->click();
    });
    EXPECT_TRUE(dialog.Run());
    // by key 101..105: no value became in use, the deleted texture kept its mark
    EXPECT_EQ(Marks(), "0,1,0,1,1");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(UsageDialogTest, CancelWritesNothing)
{
    db.Exec("update faktura set vfakt=null where id_server=101");
    TFormQStatus dialog(db.db, italian, dialogs, nullptr);
    Answer(&dialog, [&] {
        dialog.CheckListDiag->item(0)->setCheckState(Qt::Unchecked);
        dialog.Button1->click();
    });
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(db.Value("select count(*) from faktura where vfakt is null").toInt(), 1);
    // Four values for five textures: the fifth is the null counted above, which Cancel left as it
    // was.
    EXPECT_EQ(Marks(), "0,0,0,0");
}

TEST_F(UsageDialogTest, WithoutLiveTexturesNothingIsShown)
{
    db.Exec("update faktura set status=1");
    TFormQStatus dialog(db.db, italian, dialogs, nullptr);
    bool shown = false;
    Answer(&dialog, [&] {
        shown = true;
        // Only reached if the dialog does open; closing it lets Run return, so the test fails
        // instead of hanging.
        dialog.reject();
    });
    EXPECT_FALSE(dialog.Run());
    EXPECT_FALSE(shown);
}

} // namespace
