// The road of a new user: a fresh database, the sample catalogue imported, a new order headed
// and its plan page opened.
#include "windowfixture.h"

#include "cataloguedb.h"
#include "catalogue/cataloguecommands.h"
#include "platform/dbcontrols.h"
#include "platform/tforminfo.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace {

class CatalogueRoadTest : public WindowFixture {
protected:
    void Pick(const char *lookup, const QString &text)
    {
        auto *combo = form->Control<platform::DBLookupComboBox>(lookup);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->hidePopup();
        emit combo->activated(index);
        QCoreApplication::processEvents();
    }
    void NewOrder(const QString &nik)
    {
        QTimer::singleShot(0, InsertZakazDlg, [nik] {
            InsertZakazDlg->EditNik->setText(nik);
            QTimer::singleShot(0, InsertClientDlg, [] {
                InsertClientDlg->EditName->setText("Nuovo");
                InsertClientDlg->accept();
            });
            InsertZakazDlg->accept();
        });
        form->InsertZakazButtonClick();
    }
    QVariant Value(const QString &sql)
    {
        return platform::QueryValue(form->ADOConnection, sql);
    }
};

TEST_F(CatalogueRoadTest, TheSampleCatalogueLetsANewOrderReachItsPlanPage)
{
    MakeDatabase();
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed());
    EXPECT_EQ(main.QueryFaktura->RecordCount(), 0); // a fresh database has no catalogue

    dialogs.paths = {SamplePath()};
    ASSERT_TRUE(catalogue::ImportCatalogue(main.ADOConnection, {main.LangIndex, main.MsgText},
                                           dialogs, main.AppDir, *FormInfo));
    for (platform::DataSet *list : {main.Faktura, main.QueryFaktura, main.QueryArt}) {
        list->Close(); // as the menu entry does after the import
        list->Open();
    }
    EXPECT_EQ(main.QueryFaktura->RecordCount(), 5);

    NewOrder("N1");
    Pick("DBLookupComboBox4", Value("select garpun from garpun where id_garpun=1").toString());
    Pick("DBLookupComboBox2", "Lumen gloss");
    Pick("DBLookupComboBox3", "White");
    main.BitBtn1Click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Value("select steps||'/'||id_faktura||'/'||id_color||'/'||kusad from zakaz "
                    "where nik='N1'")
                  .toString(),
              "1/101/201/0.07");
    main.ButtonBFClick();
    EXPECT_TRUE(main.TabBaseForm->isEnabled());
    EXPECT_EQ(main.PageControl1->currentWidget(), main.TabBaseForm);
}

} // namespace
