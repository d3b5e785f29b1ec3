// The road of a newcomer, walked once as a user walks it, keys and clicks through the real
// window: the first start on fresh settings and a fresh database, the sample catalogue, a client
// and an order, an outline typed with a mistake and mended, the seams, a lamp, the sheets on
// paper (PDF), the order file out and in, the calculation workbook and a restart. Each step
// checks that what was typed is stored and that what the window shows is what is stored.
#include "reports/readback.h"
#include "usertyping.h"
#include "windowfixture.h"

#include "additions/additionspage.h"
#include "cutting/seamspage.h"
#include "mounting/mountingpanel.h"
#include "orderfiles/orderfilescontroller.h"
#include "orderfiles/tzagrzakaz.h"
#include "orders/orderspage.h"
#include "orders/tinsertclientdlg.h"
#include "orders/tinsertzakazdlg.h"
#include "outline/outlinecontroller.h"
#include "outline/outlinecontrols.h"
#include "plan/plancontroller.h"
#include "plan/planpage.h"
#include "reports/reportscontroller.h"
#include "reports/tzagrcalc.h"
#include "session/stagebits.h"
#include "sheets/printpage.h"
#include "sheets/printrun.h"
#include "sheets/sheetprinter.h"
#include "sheets/sheetscontroller.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using session::StepBit;

// The window's main reads of one order, as shown and as stored.
struct OrderShown {
    QString title, texture, colour, harpoon;
    QStringList tree;  // the measurement tree's captions
    QString error;     // the build error caption
    QStringList lamps; // the mounting list
};

class NewcomerWalkTest : public WindowFixture, public testing::WithParamInterface<int> {
protected:
    QVariant Stored(const QString &column, int idZakaz) const
    {
        return platform::QueryValue(form->Session().ADOConnection,
                                    "select " + column + " from zakaz where id_zakaz=?",
                                    {idZakaz});
    }
    QVariant Value(const QString &sql) const
    {
        return platform::QueryValue(form->Session().ADOConnection, sql);
    }
    const QString &Msg(int slot) const
    {
        return form->Session().MsgText[static_cast<std::size_t>(slot)];
    }
    OrderShown Shown() const
    {
        OrderShown shown;
        const OrdersPage &order = *form->TabInput;
        shown.title = order.DBText4->text();
        shown.texture = order.DBLookupComboBox2->currentText();
        shown.colour = order.DBLookupComboBox3->currentText();
        shown.harpoon = order.DBLookupComboBox4->currentText();
        for (QTreeWidgetItemIterator it(form->TabBaseForm->Outline.TreeView); *it; ++it)
            shown.tree << (*it)->text(0).trimmed();
        shown.error = form->TabBaseForm->LabelPogr->text();
        const QListWidget *lamps = form->TabForms->Mounting.ListBoxMont;
        for (int k = 0; k < lamps->count(); ++k)
            shown.lamps << lamps->item(k)->text();
        return shown;
    }
    // One length typed into the box the tree's selection gave the focus, and Enter.
    void TypeLength(const QString &length)
    {
        ASSERT_EQ(QApplication::focusWidget(), form->TabBaseForm->Outline.EditOrt);
        TypeIntoFocus(length);
        PressEnter();
    }
    QString Script(int idZakaz) const { return Stored("BForm", idZakaz).toString(); }
};

TEST_P(NewcomerWalkTest, EveryStepKeepsWhatWasTypedAndShowsWhatIsStored)
{
    const int lang = GetParam();
    TFormMain::TestLanguageOverride = lang;
    const auto reset = qScopeGuard([] { TFormMain::TestLanguageOverride.reset(); });
    const PrivateDataFolder data; // a first start: the program makes its database there
    for (const char *name : {"calculation.xlsx", "calcolazione.xlsx", "калькуляция.xlsx"})
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(TEMPLATES_DIR "/") + QString::fromUtf8(name),
                                ProgramDir() + QString::fromUtf8(name)));

    // first start
    TFormMain &main = Start();
    ASSERT_FALSE(main.StartupFailed()) << dialogs.LastText().toStdString();
    main.resize(1016, 679);
    main.show();
    QApplication::setActiveWindow(&main);
    EXPECT_TRUE(QFile::exists(data.ProgramData() + "kvdb.sqlite"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    QDir(main.Reports().CalculationFolder()).removeRecursively();

    // the catalogue
    dialogs.paths = {QStringLiteral(SAMPLE_CATALOGUE)};
    main.N23->trigger();
    EXPECT_EQ(main.Session().QueryFaktura->RecordCount(), 5);
    ASSERT_EQ(dialogs.shown.size(), 1u); // what came in is said
    EXPECT_TRUE(dialogs.LastText().contains(" 5")) << dialogs.LastText().toStdString();
    dialogs.shown.clear();

    // a client and its first order, typed into the boxes that have the focus
    const QString nik = lang == 0 ? QString::fromUtf8("Иванов") : QStringLiteral("Rossi");
    const QString company = lang == 0 ? QString::fromUtf8("ООО Потолки") : "Soffitti s.r.l.";
    AnswerNext<TInsertZakazDlg>([&](TInsertZakazDlg &dialog) {
        if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog.EditNik; })) {
            ADD_FAILURE() << "the new order's dialog took no focus";
            dialog.reject();
            return;
        }
        TypeIntoFocus(nik);
        AnswerNext<TInsertClientDlg>([&](TInsertClientDlg &client) {
            if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == client.EditNik; })) {
                ADD_FAILURE() << "the client's dialog took no focus";
                client.reject();
                return;
            }
            QTest::keyClick(client.EditNik, Qt::Key_Tab);
            TypeIntoFocus(company);
            PressEnter();
            if (client.isVisible())
                client.reject(); // refused: the failure above says why
        });
        PressEnter();
        if (dialog.isVisible())
            dialog.reject();
    });
    main.InsertZakazButton->trigger();
    QApplication::setActiveWindow(&main); // the dialogs closed: the window is the user's again
    ASSERT_EQ(Value("select count(*) from zakaz where status<>5").toInt(), 1);
    const int id = Value("select id_zakaz from zakaz where status<>5").toInt();
    EXPECT_EQ(Value("select company from client where nik='" + nik + "'").toString(), company);
    EXPECT_EQ(main.TabInput->DBText4->text(), nik + "-1");
    EXPECT_EQ(Named<QLineEdit>(main.TabInput, "DBEdit35")->text(), company);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();

    // the header: harpoon, texture and colour picked, then OK
    const QString harpoon = Value("select garpun from garpun where id_garpun=1").toString();
    PickFromList(main.TabInput->DBLookupComboBox4, harpoon);
    PickFromList(main.TabInput->DBLookupComboBox2, "Lumen gloss");
    PickFromList(main.TabInput->DBLookupComboBox3, "White");
    QTest::mouseClick(main.TabInput->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Stored("id_faktura||'/'||id_color||'/'||id_garpun", id).toString(), "101/201/1");

    // the outline: 4 corners, the sides one after another, a typo refused and mended, a diagonal
    QTest::mouseClick(main.ButtonBF, Qt::LeftButton);
    outline::OutlineControls &outline = main.TabBaseForm->Outline;
    TypeOver(outline.EditUD, "4");
    QTest::mouseClick(outline.ButtonApplyAng, Qt::LeftButton);
    EXPECT_EQ(Script(id), "Last=4;");
    for (const char *side : {"300", "400", "300"})
        TypeLength(side);
    dialogs.shown.clear();
    TypeLength("4OO"); // the closing side DA, with letters for zeros
    EXPECT_EQ(dialogs.Texts(), QStringList{Msg(280).arg("4OO")});
    EXPECT_EQ(outline.EditOrt->text(), "4OO"); // still there to be mended
    EXPECT_EQ(Script(id), "Last=4;0_1=300.0000;1_2=400.0000;2_3=300.0000;");
    dialogs.shown.clear();
    TypeOver(outline.EditOrt, "400");
    PressEnter();
    TypeOver(outline.EditOrtView, "ac");
    TypeOver(outline.EditOrt, "500");
    PressEnter();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(Script(id),
              "Last=4;0_1=300.0000;1_2=400.0000;2_3=300.0000;0_3=400.0000;0_2=500.0000;");
    ASSERT_TRUE(main.Plan().State().FigureReady);
    EXPECT_EQ(Shown().tree, (QStringList{"AB:300.0", "AC:500.0", "BC:400.0", "BD:", "CD:300.0",
                                         "AD:400.0"}));
    EXPECT_EQ(Shown().error, Msg(16) + " 0 %");

    // the order page right after the build: the built ceiling laid out, never 0
    main.PageControl1->setCurrentWidget(main.TabInput);
    EXPECT_DOUBLE_EQ(Stored("sform", id).toDouble(), 12);
    EXPECT_DOUBLE_EQ(Stored("pform", id).toDouble(), 14);
    EXPECT_EQ(main.TabInput->LabelPA->text(), Msg(3) + "14.0" + Msg(308)) // " m."
        << main.TabInput->LabelPA->text().toStdString();
    EXPECT_FALSE(main.TabInput->LabelSA->text().contains(" 0.0 "))
        << main.TabInput->LabelSA->text().toStdString();
    main.PageControl1->setCurrentWidget(main.TabBaseForm);

    // the seams accepted
    QTest::mouseClick(main.ButtonS, Qt::LeftButton);
    QTest::mouseClick(main.TabSquare->ButtonShovApply, Qt::LeftButton);
    EXPECT_TRUE(session::TestBit(Stored("steps", id).toInt(), StepBit::SeamsAccepted));
    EXPECT_TRUE(Script(id).contains(";Shov(")) << Script(id).toStdString();
    EXPECT_GT(Stored("sopl", id).toDouble(), 11.9); // a 3 x 4 room with its shrink
    EXPECT_EQ(main.TabInput->LabelSA->text().contains(
                  QString::number(Stored("sopl", id).toDouble(), 'f', 1)),
              true)
        << main.TabInput->LabelSA->text().toStdString();

    // a lamp, placed by its coordinates
    QTest::mouseClick(main.ButtonMont, Qt::LeftButton);
    mounting::MountingPanel &mounting = main.TabForms->Mounting;
    mounting.PageControl2->setCurrentIndex(1);
    const mounting::ElementPage &lamp = mounting.Pages[1];
    lamp.Coordinates.Items[1]->click(); // absolute
    TypeOver(lamp.X, "100");
    TypeOver(lamp.Y, "150");
    TypeOver(lamp.Size, "4");
    QTest::mouseClick(lamp.New, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    EXPECT_TRUE(Script(id).endsWith("Form1(20,0,1,0,100.0000,150.0000,4.0000);"))
        << Script(id).toStdString();
    ASSERT_EQ(Shown().lamps.size(), 1);
    EXPECT_TRUE(Shown().lamps[0].contains("X=100.0,Y=150.0,R=4.0")) << Shown().lamps[0].toStdString();

    // the fax and picture sheets on paper: PDF files where no printer is installed
    QTest::mouseClick(main.ButtonP, Qt::LeftButton);
    if (sheets::InstalledPrinters().isEmpty() && sheets::DefaultPrinter().isEmpty()) {
        for (const sheets::Sheet sheet : {sheets::Sheet::Faks, sheets::Sheet::Ris}) {
            main.TabPrint->PagePrints->setCurrentIndex(static_cast<int>(sheet));
            const QString pdf = ProgramDir() + QString("sheet%1.pdf").arg(static_cast<int>(sheet));
            dialogs.paths = {pdf};
            main.Sheets().ToolPrintClick();
            QFile file(pdf);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
            EXPECT_TRUE(file.read(5) == "%PDF-");
        }
        EXPECT_TRUE(session::TestBit(Stored("steps", id).toInt(), StepBit::PictureSheetPrinted));
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    }
    QTest::mouseClick(main.Button7, Qt::LeftButton);
    const OrderShown before = Shown();
    const QStringList columns = {"bform", "dkoord", "steps", "kusad", "id_faktura", "id_color",
                                 "id_garpun", "nik", "company", "sopl"};
    QVariantList stored;
    for (const QString &column : columns)
        stored << Stored(column, id);

    // the order file out, and in again as the client's next order
    const QString file = ProgramDir() + "order";
    dialogs.paths = {file};
    main.OrderFiles().ToolButton26Click();
    ASSERT_TRUE(QFile::exists(file + ".nts"));
    dialogs.paths = {file + ".nts"};
    AnswerNext<TZagrZakaz>([](TZagrZakaz &clash) { clash.Button3->click(); }); // new number
    main.OrderFiles().ToolButton27Click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    const int copy = Value("select max(id_zakaz) from zakaz where status<>5").toInt();
    ASSERT_NE(copy, id);
    EXPECT_EQ(Stored("numzak", copy).toInt(), 2);
    for (int k = 0; k < columns.size(); ++k) {
        if (columns[k] != "steps") { // the copy's stages are its own
            EXPECT_EQ(Stored(columns[k], copy), stored[k]) << columns[k].toStdString();
        }
    }
    EXPECT_EQ(main.TabInput->DBText4->text(), nik + "-2");
    EXPECT_TRUE(main.Plan().State().FigureReady);

    // the calculation workbook of the first order
    SelectOrder(id);
    QStringList shownBooks;
    main.Reports().SetWorkbookViewer([&shownBooks](const QString &path) {
        shownBooks << path;
        return true;
    });
    AnswerNext<TZagrCalc>([](TZagrCalc &dialog) { dialog.Button1->click(); });
    QTest::mouseClick(main.ButtonCalc, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    ASSERT_EQ(shownBooks.size(), 1);
    {
        READ_BACK_OR_SKIP(cells, shownBooks[0], (QStringList{"1!A3", "1!D8"}));
        EXPECT_EQ(cells.at("1!A3").value, "'" + Msg(261) + nik + "-1'");
        EXPECT_DOUBLE_EQ(cells.at("1!D8").value.toDouble(), Stored("sopl", id).toDouble());
    }

    // a restart shows the order as it was
    Stop();
    TFormMain &again = Start();
    again.resize(1016, 679);
    again.show();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    SelectOrder(id);
    for (int k = 0; k < columns.size(); ++k)
        EXPECT_EQ(Stored(columns[k], id), stored[k]) << columns[k].toStdString();
    const OrderShown after = Shown();
    EXPECT_EQ(after.title, before.title);
    EXPECT_EQ(after.texture, "Lumen gloss");
    EXPECT_EQ(after.colour, "White");
    EXPECT_EQ(after.harpoon, harpoon);
    EXPECT_EQ(after.tree, before.tree);
    EXPECT_EQ(after.error, before.error);
    EXPECT_EQ(after.lamps, before.lamps);
}

INSTANTIATE_TEST_SUITE_P(Languages, NewcomerWalkTest, testing::Values(0, 2),
                         [](const auto &row) { return row.param == 0 ? "Russian" : "Italian"; });

} // namespace
