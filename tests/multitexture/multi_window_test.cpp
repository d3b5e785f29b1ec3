// The multi-texture editor in the real window: a 600 x 400 ceiling split into a glossy centre in
// a matt frame, the part orders made from it and opened again as orders of their own.
#include "windowfixture.h"

#include "additions/additionscontroller.h"
#include "additions/tformeditf.h"
#include "cutting/cutcontroller.h"
#include "multitexture/multipage.h"
#include "multitexture/multitexturecontroller.h"
#include "multitexture/partorders.h"
#include "multitexture/splitoutline.h"
#include "multitexture/tformmulti.h"
#include "multitexture/tformponline.h"
#include "orderfiles/orderfilescontroller.h"
#include "orderfiles/tzagrzakaz.h"
#include "orders/orderscontroller.h"
#include "orders/orderspage.h"
#include "plan/plancontroller.h"
#include "plan/plandrawing.h"
#include "plan/planpage.h"
#include "platform/qtdialogs.h"
#include "platform/timage.h"
#include "sheets/printpage.h"
#include "sheets/sheetprinter.h"
#include "sheets/sheetscontroller.h"
#include "texts/texttable.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

const QString Room600x400 =
    "Last=4;0_1=400.0000;1_2=600.0000;2_3=400.0000;0_3=600.0000;0_2=721.1103;";
constexpr int Built = 15;
// The glossy centre's corners, 100 cm in from every wall.
const std::vector<multitexture::PlanPoint> Centre{{100, 100}, {100, 300}, {500, 300}, {500, 100}};

class MultiWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartWithOrder(RoomScript(), Built);
        form->Session().EditSettings(); // the order stands loaded and built
        platform::ExecStatement(db(), "insert into faktura(id_server, name, sfakt, kpr, status) "
                                      "values(2, 'Glossy', 320, 0.05, 0)");
        platform::ExecStatement(db(), "insert into mcolor(id_server, name) values(7, 'White')");
        platform::ExecStatement(db(), "insert into mcolor(id_server, name) values(9, 'Black')");
        platform::ExecStatement(
            db(), "insert into faktwc(id_faktura, id_color) values(1, 7), (2, 9), (2, 7)");
        idOrder = form->Session().TableZakaz->AsInteger("id_zakaz");
    }
    virtual QString RoomScript() const { return Room600x400; }
    QSqlDatabase db() { return form->Session().ADOConnection; }
    TFormMulti &Open()
    {
        form->Multi().BitBtn3Click();
        TFormMulti *editor = form->Multi().FormMulti();
        if (!editor)
            throw std::runtime_error("no editor opened");
        return *editor;
    }
    QString Fpoint(int idZakaz)
    {
        return platform::QueryValue(db(), "select fpoint from zakaz where id_zakaz=?", {idZakaz})
            .toString();
    }
    // A release of the mouse on the plan point, in the editor's parts or points mode.
    void ClickAt(TFormMulti &editor, multitexture::PlanPoint point,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint pixel = plan::PlanPixel(point, editor.View().PickScale,
                                             editor.ImageForms->height());
        editor.ImageFormsMouseUp(pixel.x(), pixel.y(), modifiers);
    }
    // The text of a sheet of the current order printed to PDF; none where a printer would take
    // it or pdftotext is missing.
    std::optional<QString> PrintedText(sheets::Sheet sheet)
    {
        if (!sheets::InstalledPrinters().isEmpty() || !sheets::DefaultPrinter().isEmpty()
            || QStandardPaths::findExecutable("pdftotext").isEmpty())
            return std::nullopt;
        form->ButtonPClick();
        const QString path = ProgramDir() + "sheet.pdf";
        QFile::remove(path);
        dialogs.paths.push_back(path);
        form->TabPrint->PagePrints->setCurrentIndex(static_cast<int>(sheet));
        form->Sheets().ToolPrintClick();
        QProcess process;
        process.start("pdftotext", {path, "-"});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    void AddFreePoint(TFormMulti &editor, multitexture::PlanPoint point)
    {
        editor.EditX->setText(QString::number(point.x));
        editor.EditY->setText(QString::number(point.y));
        editor.BitBtn5Click();
    }
    void ChooseTexture(TFormMulti &editor, const QString &texture, const QString &colour)
    {
        editor.ComboFaktura->setCurrentIndex(editor.ComboFaktura->findText(texture));
        editor.ComboFakturaChange();
        editor.ComboColor->setCurrentIndex(editor.ComboColor->findText(colour));
    }
    // The frame on the outline's corners, the centre on four free points inside it.
    void SplitFrameAndCentre(TFormMulti &editor)
    {
        for (const multitexture::PlanPoint &point : Centre)
            AddFreePoint(editor, point);
        const plan::ContourSet &contours = editor.Contours();
        ASSERT_EQ(contours.size(), 1u);
        for (const multitexture::PlanPoint &corner : contours[0])
            ClickAt(editor, corner);
        ChooseTexture(editor, "Film", "White");
        editor.BitBtn1Click();
        for (const multitexture::PlanPoint &corner : Centre)
            ClickAt(editor, corner);
        ChooseTexture(editor, "Glossy", "Black");
        editor.EditKusad->setText("0,05");
        editor.BitBtn1Click();
    }

    int idOrder = 0;
};

double ContourArea(const std::vector<plan::PlanPoint> &contour)
{
    return std::abs(multitexture::PartSignedArea(contour));
}

TEST_F(MultiWindowTest, SplitsIntoPartOrdersThatBuildTheirOwnPlans)
{
    const int orders = RowValue("count(*)").toInt();
    TFormMulti &editor = Open();
    EXPECT_EQ(editor.windowTitle(), "Multitexture"); // the Italian texts of the program's start
    EXPECT_EQ(editor.PageControl1->tabText(0), "Proggettazione");
    EXPECT_EQ(editor.Label1->text(), "Tensione trasversale");
    SplitFrameAndCentre(editor);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    const multitexture::MultiPlan &split = editor.Plan();
    ASSERT_EQ(split.Parts.size(), 2u);
    EXPECT_EQ(split.Parts[0].points, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(split.Parts[1].points, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(split.Parts[1].idFaktura, 2);
    EXPECT_EQ(split.Parts[1].idColor, 9);
    EXPECT_DOUBLE_EQ(split.Parts[1].kusad, 0.05);
    ASSERT_EQ(editor.ListBoxOtrez->count(), 2);
    EXPECT_EQ(editor.ListBoxOtrez->item(1)->text(), "Parte 2: Glossy - Black  -  5% (5%)");

    editor.ToolButton5Click();
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_FALSE(dialogs.shown.back().question) << dialogs.LastText().toStdString();
    const multitexture::MultiPlan stored =
        multitexture::ParseData(Fpoint(idOrder).toStdString(), editor.Contours());
    ASSERT_EQ(stored.Parts.size(), 2u);
    const int frame = stored.Parts[0].idZakaz;
    const int centre = stored.Parts[1].idZakaz;
    ASSERT_GT(frame, idOrder);
    ASSERT_GT(centre, frame);
    EXPECT_EQ(RowValue("count(*)").toInt() - orders, 2);
    EXPECT_EQ(form->Session().TableZakaz->AsInteger("id_zakaz"), idOrder);

    // each part order, opened, builds its own plan: the frame with the centre cut out of it
    SelectOrder(frame);
    const plan::ContourSet &framePlan = form->Plan().State().Contours;
    ASSERT_EQ(framePlan.size(), 2u);
    EXPECT_NEAR(ContourArea(framePlan[0]), 240000, 1);
    EXPECT_NEAR(ContourArea(framePlan[1]), 80000, 1);
    EXPECT_TRUE(form->Plan().State().FigureReady);
    EXPECT_GT(form->Cut().State().FilmArea, 0); // laid out in strips as it loads
    const double frameArea = ContourArea(framePlan[0]) - ContourArea(framePlan[1]);
    SelectOrder(centre);
    const plan::ContourSet &centrePlan = form->Plan().State().Contours;
    ASSERT_EQ(centrePlan.size(), 1u);
    EXPECT_NEAR(ContourArea(centrePlan[0]), 80000, 1);
    EXPECT_NEAR(frameArea + ContourArea(centrePlan[0]), 240000, 1);
    EXPECT_EQ(form->Session().TableZakaz->AsString("dvers"), "Parte 2");
    EXPECT_DOUBLE_EQ(form->Session().TableZakaz->AsFloat("kusad"), 0.05);
    EXPECT_EQ(form->Session().TableZakaz->AsString("prim"), "Lati saldatura:AB BC CD DA ");
}

// A deleted part gives up its label to the part after it: its order is deleted with it, also
// when the deletion was saved before the orders were made again, so no two live orders of the
// ceiling share a label.
TEST_F(MultiWindowTest, ADeletedPartsOrderDoesNotKeepItsLabel)
{
    TFormMulti &editor = Open();
    SplitFrameAndCentre(editor);
    editor.ToolButton5Click();
    const multitexture::MultiPlan first =
        multitexture::ParseData(Fpoint(idOrder).toStdString(), editor.Contours());
    ASSERT_EQ(first.Parts.size(), 2u);
    const int frame = first.Parts[0].idZakaz, centre = first.Parts[1].idZakaz;

    editor.ListBoxOtrez->setCurrentRow(0);
    editor.BitBtn2Click();
    editor.ToolButton1Click(); // saved: the stored split no longer knows the frame's order
    dialogs.answers = {true, true, true}; // points unused, area unused, orders exist
    editor.ToolButton5Click();
    const auto value = [this](const char *sql, int id) {
        return platform::QueryValue(db(), sql, {id});
    };
    EXPECT_EQ(value("select status from zakaz where id_zakaz=?", frame).toInt(), 1);
    EXPECT_EQ(value("select status from zakaz where id_zakaz=?", centre).toInt(), 0);
    EXPECT_EQ(value("select dvers from zakaz where id_zakaz=?", centre).toString(), "Parte 1");
    EXPECT_EQ(value("select count(*) from zakaz where dvers='Parte 1' and status=0 and "
                    "id_zakaz<>?", centre)
                  .toInt(),
              0);
    EXPECT_EQ(value("select status from zakaz where id_zakaz=?", idOrder).toInt(), 0);
}

TEST_F(MultiWindowTest, AnOpenedOrderFileMakesPartOrdersOfItsOwn)
{
    SplitFrameAndCentre(Open());
    form->Multi().FormMulti()->ToolButton5Click();
    const QString parts = "select id_zakaz, bform, dvers, prim, id_faktura from zakaz "
                          "where id_zakaz>? and status<>5 order by id_zakaz";
    const auto rows = [this, &parts] {
        QStringList all;
        QSqlQuery query = platform::RunStatement(db(), parts, {idOrder}, "test");
        while (query.next())
            all << query.value(0).toString() + "|" + query.value(1).toString() + "|"
                       + query.value(2).toString() + "|" + query.value(3).toString() + "|"
                       + query.value(4).toString();
        return all;
    };
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 2);
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QString("parts-%1").arg(QCoreApplication::applicationPid()));
    dialogs.paths.push_back(path);
    platform::ExecStatement(db(), "update zakaz set spayk=1 where id_zakaz=?", {idOrder});
    form->OrderFiles().ToolButton26Click();
    AnswerNext<TZagrZakaz>([](TZagrZakaz &clash) { clash.Button2->click(); }); // go on
    form->OrderFiles().ImportOrderFile(path + ".nts");
    QFile::remove(path + ".nts");
    const int imported = form->Session().TableZakaz->AsInteger("id_zakaz");
    ASSERT_GT(imported, idOrder);
    // the file's part keys named this database's part orders: the import keeps none of them
    const multitexture::MultiPlan copied = multitexture::ParseData(
        Fpoint(imported).toStdString(), form->Plan().State().Contours);
    ASSERT_EQ(copied.Parts.size(), 2u);
    EXPECT_EQ(copied.Parts[0].idZakaz, 0);
    EXPECT_EQ(copied.Parts[1].idZakaz, 0);
    TFormMulti &editor = Open();
    ASSERT_EQ(editor.OrderId(), imported);
    dialogs.shown.clear();
    editor.ToolButton5Click();
    EXPECT_EQ(dialogs.shown.size(), 1u); // "done", no question about orders that exist
    const QStringList after = rows();
    ASSERT_EQ(after.size(), 5); // the two parts, the imported order and its own two parts
    EXPECT_EQ(after.mid(0, 2), before);
}

TEST_F(MultiWindowTest, APartOfPointsTheOutlineLacksIsNamedAndMakesNoOrder)
{
    // six points in the file, but the plan here has four corners: the first part is empty
    platform::ExecStatement(db(), "update zakaz set fpoint=? where id_zakaz=?",
                            {"a0;1;7;0;0;0;0;40;41;42;43;b1;1;7;0;0;0;0;0;1;2;3;b", idOrder});
    SelectOrder(idOrder); // loads the row again
    const int orders = RowValue("count(*)").toInt();
    TFormMulti &editor = Open();
    editor.ToolButton5Click();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Queste parti non racchiudono un contorno e non creano un ordine:\nParte 1");
    EXPECT_FALSE(dialogs.shown[1].text.contains("Parte 1")) << dialogs.LastText().toStdString();
    EXPECT_TRUE(dialogs.shown[1].text.contains("Parte 2"));
    EXPECT_EQ(RowValue("count(*)").toInt() - orders, 1);
    EXPECT_EQ(platform::QueryValue(db(), "select count(*) from zakaz where coalesce(bform,'')='' "
                                        "and status<>5")
                  .toInt(),
              0);
}

TEST_F(MultiWindowTest, EveryLanguageNamesTheEditorsControls)
{
    TFormMulti &editor = Open();
    TFormPOnLine dialog(&editor);
    const char *captions[] = {"Multitexturety", "Multitexture", "Multitexture", "Multitextura"};
    const char *titles[] = {"Dot on the straight line ", "Punto sulla reta",
                            "Dot sur la ligne droite ", "punto en recta linea "};
    for (int lang = 1; lang <= 4; ++lang) {
        form->Session().LangIndex = lang;
        form->Session().ApplyDialogTexts(&editor, "multitexture");
        form->Session().ApplyDialogTexts(&dialog, "multitexture");
        EXPECT_EQ(editor.windowTitle(), captions[lang - 1]);
        EXPECT_EQ(dialog.windowTitle(), titles[lang - 1]);
    }
    EXPECT_EQ(editor.BitBtn8->text(), "Punto en una recta linea");
    EXPECT_EQ(editor.ToolButton5->toolTip(), "Crear ordenes de partes");
}

// Every caption of the editor and of its point-on-line dialog shows whole in every language: a
// long texture name widened its box over the end of "Tension longitudinale".
TEST_F(MultiWindowTest, EveryCaptionShowsWholeInEveryLanguage)
{
    platform::ExecStatement(db(), "insert into faktura(id_server, name, sfakt, kpr, status) "
                                  "values(3, 'Satin metallic pearl white 320 premium', 320, 0.05, 0)");
    for (int lang = 0; lang < texts::LanguageCount; ++lang) {
        SCOPED_TRACE(lang);
        form->ApplyLanguage(lang);
        TFormMulti &editor = Open();
        QApplication::processEvents();
        EXPECT_GT(editor.ComboFaktura->count(), 1);
        // the texture and colour lists hold names from the catalogue: not captions
        EXPECT_EQ(CutCaptions(&editor, {"ComboFaktura", "ComboColor", "ComboArt"}),
                  QStringList());
        {
            TFormPOnLine dialog(&editor);
            form->Session().ApplyDialogTexts(&dialog, "multitexture");
            dialog.show();
            QApplication::processEvents();
            EXPECT_EQ(CutCaptions(&dialog), QStringList());
        }
        editor.close();
        QApplication::processEvents();
    }
}

TEST_F(MultiWindowTest, UndoRedoSaveAndTheQuestionOnClosing)
{
    platform::ExecStatement(db(), "update zakaz set fpoint='a' where id_zakaz=?", {idOrder});
    SelectOrder(idOrder);
    TFormMulti &editor = Open();
    AddFreePoint(editor, {100, 100});
    AddFreePoint(editor, {200, 100});
    editor.ToolUndoClick();
    editor.ToolUndoClick();
    EXPECT_EQ(editor.History().PlanText, "a");
    EXPECT_FALSE(editor.ToolUndo->isEnabled());
    EXPECT_TRUE(editor.ToolRedo->isEnabled());
    editor.ToolRedoClick();
    AddFreePoint(editor, {300, 100});
    EXPECT_EQ(editor.History().PlanText, "100.0000;100.0000;300.0000;100.0000;a");
    // the undone second point stays in the history: undo, then redo twice passes through it
    EXPECT_TRUE(editor.ToolRedo->isEnabled());
    editor.ToolUndoClick();
    editor.ToolRedoClick();
    EXPECT_EQ(editor.History().PlanText, "100.0000;100.0000;200.0000;100.0000;a");
    editor.ToolRedoClick();
    EXPECT_FALSE(editor.ToolRedo->isEnabled());
    EXPECT_EQ(editor.History().PlanText, "100.0000;100.0000;300.0000;100.0000;a");
    EXPECT_EQ(editor.ListBoxDot->item(1)->text(), "F: x=300.00,y=100.00");

    // delete all, then a confirmed close: the empty split is what the user kept
    dialogs.answers = {true, true};
    editor.ToolButton9Click();
    editor.close();
    EXPECT_EQ(Fpoint(idOrder), "");
    ASSERT_GE(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown.back().text, "Salva le modifiche?");

    // edits closed with No leave the stored split alone; a save makes closing silent
    TFormMulti &again = Open();
    AddFreePoint(again, {50, 50});
    dialogs.shown.clear();
    again.close();
    EXPECT_EQ(Fpoint(idOrder), "");
    TFormMulti &third = Open();
    AddFreePoint(third, {50, 50});
    third.ToolButton1Click();
    dialogs.shown.clear();
    third.close();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Fpoint(idOrder), "50.0000;50.0000;a");
}

// The editor stays on top: its boxes open above it, never above the main window under it, and
// the editor's button shows a minimised editor again. In Italian, Russian and Spanish alike.
TEST_F(MultiWindowTest, TheEditorsBoxesOpenAboveItAndItsButtonRestoresIt)
{
    for (int lang : {2, 0, 4}) {
        SCOPED_TRACE(lang);
        form->ApplyLanguage(lang);
        dialogs.shown.clear();
        TFormMulti &editor = Open();
        editor.ToolOtrezClick(); // parts mode off: a part cannot be added
        editor.BitBtn1Click();
        AddFreePoint(editor, {100, 100});
        dialogs.answers = {true, false};
        editor.ToolButton9Click(); // delete all, asked
        editor.close();            // edits left: asked whether to save, No
        ASSERT_EQ(dialogs.shown.size(), 3u);
        for (const auto &shown : dialogs.shown)
            EXPECT_EQ(shown.owner, "FormMulti") << shown.text.toStdString();
        EXPECT_TRUE(dialogs.shown[1].question);
        EXPECT_EQ(dialogs.shown[2].text, form->Session().MsgText[158]); // save the changes?
        form->Session().Dialogs().Message("y"); // the main window's own box is its own
        EXPECT_EQ(dialogs.shown.back().owner, "");
        QApplication::processEvents(); // the closed editor goes

        // the real boxes: a message of the editor is a child of the editor
        TFormMulti &again = Open();
        platform::QtDialogs real(form.get());
        platform::OwnedDialogs owned(real, &again);
        QWidget *parent = nullptr;
        QString title;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            parent = box->parentWidget();
            title = box->windowTitle();
            box->close();
        });
        owned.Message("x");
        EXPECT_EQ(parent, &again);
        EXPECT_EQ(title, form->windowTitle()); // the program's title, as every box carries
        EXPECT_EQ(real.Owner(), nullptr);      // the main window's again after the box

        again.showMinimized();
        form->Multi().BitBtn3Click();
        EXPECT_EQ(form->Multi().FormMulti(), &again);
        EXPECT_FALSE(again.windowState() & Qt::WindowMinimized);
        EXPECT_TRUE(again.isVisible());
        again.close();
        QApplication::processEvents();
    }
}

TEST_F(MultiWindowTest, TheEditorWritesOnlyToItsOwnOrder)
{
    TFormMulti &editor = Open();
    form->Multi().BitBtn3Click();
    EXPECT_EQ(form->Multi().FormMulti(), &editor); // one editor per order
    // another order becomes current while the editor is open
    platform::ExecStatement(db(), "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, "
                                  "id_faktura) values('K2', 2, 45001, 1, ?, ?, 1)",
                            {Built, Room600x400});
    form->Orders().RelocateOrdersList(idOrder);
    const int other = platform::QueryValue(db(), "select id_zakaz from zakaz where nik='K2'").toInt();
    SelectOrder(other);
    AddFreePoint(editor, {10, 20});
    editor.ToolButton1Click();
    EXPECT_EQ(Fpoint(idOrder), "10.0000;20.0000;a");
    EXPECT_TRUE(Fpoint(other).isEmpty());
}

TEST_F(MultiWindowTest, DeletingAFreePointAsksForThePartsThatUseIt)
{
    TFormMulti &editor = Open();
    SplitFrameAndCentre(editor);
    AddFreePoint(editor, {50, 50}); // I: used by no part
    const std::string split = editor.History().PlanText;
    editor.ListBoxDot->setCurrentRow(1);
    dialogs.answers = {false};
    editor.BitBtn6Click();
    EXPECT_EQ(editor.History().PlanText, split);
    dialogs.answers = {true};
    editor.ListBoxDot->setCurrentRow(1);
    editor.BitBtn6Click();
    // the centre used F and goes; the frame keeps its corners; I is now H
    ASSERT_EQ(editor.Plan().Parts.size(), 1u);
    EXPECT_EQ(editor.Plan().Parts[0].points, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(editor.Plan().FreePoints.back(), (multitexture::PlanPoint{50, 50}));
    EXPECT_EQ(editor.ListBoxDot->count(), 4);
}

TEST_F(MultiWindowTest, AddingAPartChecksItsValues)
{
    TFormMulti &editor = Open();
    for (const multitexture::PlanPoint &corner : editor.Contours()[0])
        ClickAt(editor, corner);
    editor.BitBtn1Click();
    EXPECT_EQ(dialogs.LastText(), "Seleziona texture e colore");
    ChooseTexture(editor, "Film", "White");
    EXPECT_EQ(editor.EditKusad->text(), "0.07");
    editor.EditKusady->setText("1,5");
    editor.BitBtn1Click();
    EXPECT_EQ(dialogs.LastText(), "Tensione: un numero da 0 a meno di 1");
    EXPECT_TRUE(editor.Plan().Parts.empty());
    // the same corners picked the other way round turn left: a question, and No keeps the pick
    editor.EditKusady->setText("0.06");
    editor.BitBtn7Click();
    const auto &corners = editor.Contours()[0];
    for (auto corner = corners.rbegin(); corner != corners.rend(); ++corner)
        ClickAt(editor, *corner);
    editor.BitBtn1Click();
    EXPECT_TRUE(dialogs.shown.back().question);
    EXPECT_EQ(editor.Chain().size(), 4u);
    // a Shift-click from A on C walks the outline forward: A B C
    editor.BitBtn7Click();
    ClickAt(editor, corners[0]);
    ClickAt(editor, corners[2], Qt::ShiftModifier);
    EXPECT_EQ(editor.Chain(), (std::vector<int>{0, 1, 2}));
}

TEST_F(MultiWindowTest, PointOnALine)
{
    TFormMulti &editor = Open();
    // lines over A B C D: AB BC CD AC AD BD; line 4 is AD, 100 cm along it from A
    editor.showNormal();
    editor.setGeometry(300, 200, 915, 655);
    QApplication::processEvents();
    AnswerNext<TFormPOnLine>([&editor](TFormPOnLine &dialog) {
        // over the editor that opened it, not at the screen's top left, and on the screen
        EXPECT_TRUE(editor.geometry().contains(dialog.geometry().center()))
            << dialog.x() << "," << dialog.y();
        EXPECT_TRUE(editor.screen()->availableGeometry().contains(dialog.geometry()));
        EXPECT_EQ(dialog.Edit2->text(), "AB");
        dialog.Edit2->setText("DA");
        dialog.Edit2KeyPress();
        EXPECT_EQ(dialog.UpDown1->value(), 4);
        EXPECT_EQ(dialog.Edit2->text(), "AD");
        dialog.Edit3->setText("100");
        dialog.Button1->click();
    });
    editor.BitBtn8Click();
    const auto &corners = editor.Contours()[0];
    const multitexture::PlanPoint expected =
        multitexture::PointOnLine(corners[0], corners[3], 100);
    ASSERT_EQ(editor.Plan().FreePoints.size(), 1u);
    EXPECT_NEAR(editor.Plan().FreePoints[0].x, expected.x, 0.005);
    EXPECT_NEAR(editor.Plan().FreePoints[0].y, expected.y, 0.005);
}

// Every heading of the parts table fits its column, in every language and before any part:
// the Spanish "Angulos" was cut to "Ang..." while the columns beside it had room.
TEST_F(MultiWindowTest, TheTablesHeadingsFitTheirColumns)
{
    const QTableWidget &table = *form->TabMulti->StringMulti;
    for (int lang = 0; lang < texts::LanguageCount; ++lang) {
        form->ApplyLanguage(lang);
        form->Multi().DrawMultiPlan();
        for (int column = 0; column < table.columnCount(); ++column) {
            const QString heading = table.item(0, column)->text();
            EXPECT_GE(table.columnWidth(column), table.fontMetrics().horizontalAdvance(heading))
                << lang << " " << heading.toStdString();
        }
    }
}

// Made smaller, the editor fits its plan to the picture again: its top was cut off.
TEST_F(MultiWindowTest, TheEditorFitsItsPlanAgainWhenMadeSmaller)
{
    TFormMulti &editor = Open();
    editor.showNormal();
    for (const QSize size : {QSize(915, 655), QSize(600, 420), QSize(915, 655)}) {
        editor.resize(size);
        QApplication::processEvents();
        const QImage &picture = editor.ImageForms->Picture;
        const double scale = editor.View().Scale;
        ASSERT_GT(scale, 0);
        // the 600 x 400 room within the picture's margins
        EXPECT_LE(600 * scale, picture.width()) << size.width();
        EXPECT_LE(400 * scale, picture.height()) << size.width();
        EXPECT_GE(600 * scale, std::min(picture.width(), picture.height()) / 2) << size.width();
    }
}

// Over an editor standing partly off the screen the dialog stays on it, its Cancel in reach.
TEST_F(MultiWindowTest, PointOnALineStaysOnTheScreen)
{
    TFormMulti &editor = Open();
    editor.showNormal();
    const QRect room = editor.screen()->availableGeometry();
    for (const QPoint corner : {QPoint(room.right() - 200, room.bottom() - 150),
                                QPoint(room.left() - 700, room.top() - 500)}) {
        editor.setGeometry(QRect(corner, QSize(915, 655)));
        QApplication::processEvents();
        QRect shown;
        AnswerNext<TFormPOnLine>([&shown](TFormPOnLine &dialog) {
            shown = dialog.geometry();
            dialog.reject();
        });
        editor.BitBtn8Click();
        EXPECT_TRUE(room.contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height()
            << " in " << room.width() << "x" << room.height() << " editor "
            << editor.geometry().x() << "," << editor.geometry().y();
    }
}

// "3O" typed for 30 placed a point at 3, 1e300 beyond any room: the editor's points stay as
// they were and the data error is shown, when a point is added, changed or put on a line.
TEST_F(MultiWindowTest, APointTypedAsNoNumberIsNotPlaced)
{
    TFormMulti &editor = Open();
    AddFreePoint(editor, {100, 100});
    ASSERT_EQ(editor.Plan().FreePoints.size(), 1u);
    editor.ListBoxDot->setCurrentRow(0);
    const QString datasError = form->Session().MsgText[18];
    const std::pair<const char *, const char *> typed[] = {
        {"3O", "100"}, {"100", "1e5O"}, {"1e300", "100"}, {"100", "nan"}, {"", "100"}};
    for (const auto &[x, y] : typed) {
        editor.EditX->setText(x);
        editor.EditY->setText(y);
        dialogs.shown.clear();
        editor.BitBtn5Click();
        editor.BitBtn4Click();
        EXPECT_EQ(dialogs.Texts(), QStringList({datasError, datasError})) << x << " " << y;
        ASSERT_EQ(editor.Plan().FreePoints.size(), 1u) << x << " " << y;
        EXPECT_EQ(editor.Plan().FreePoints[0], (multitexture::PlanPoint{100, 100}));
    }
    dialogs.shown.clear();
    AnswerNext<TFormPOnLine>([](TFormPOnLine &dialog) {
        dialog.Edit3->setText("1OO");
        dialog.Button1->click();
    });
    editor.BitBtn8Click();
    EXPECT_EQ(dialogs.Texts(), QStringList({datasError}));
    EXPECT_EQ(editor.Plan().FreePoints.size(), 1u);
    // a decimal comma is a number
    editor.ListBoxDot->setCurrentRow(0);
    editor.EditX->setText("150,5");
    editor.EditY->setText("120");
    editor.BitBtn4Click();
    EXPECT_EQ(editor.Plan().FreePoints[0], (multitexture::PlanPoint{150.5, 120}));
}

} // namespace

namespace {

// The split's part orders laid out: seams accepted, areas and film as their layouts wrote them.
// A room of right angles with two niches measured from one station: K hangs on A and J alone.
class OpenCornerPartsTest : public MultiWindowTest {
protected:
    QString RoomScript() const override
    {
        return "Last=12;0_1=400.0000;1_2=100.0000;2_3=50.0000;3_4=150.0000;4_5=50.0000;"
               "5_6=50.0000;6_7=250.0000;7_8=50.0000;8_9=100.0000;9_10=50.0000;10_11=50.0000;"
               "0_11=300.0000;0_2=412.3106;2_4=158.1139;0_4=514.7815;0_5=471.6991;"
               "0_6=500.0000;0_7=335.4102;0_8=380.7887;0_9=353.5534;0_10=304.1381;";
    }
};

TEST_F(OpenCornerPartsTest, APartOrderOfATurnedOutlineKeepsItTurned)
{
    const QList<QListWidgetItem *> found =
        form->TabBaseForm->QAngtBox->findItems("K (AJ) ", Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1);
    const double unturned = ContourArea(form->Plan().State().Contours.at(0));
    EXPECT_NEAR(unturned, 132500, 5);
    found.front()->setCheckState(Qt::Checked); // the list's signal runs the handler
    const double turned = ContourArea(form->Plan().State().Contours.at(0));
    ASSERT_GT(std::abs(turned - unturned), 1000);

    // one part of film over the whole ceiling, as the editor shows it: turned
    TFormMulti &editor = Open();
    ASSERT_EQ(editor.Contours().size(), 1u);
    EXPECT_NEAR(ContourArea(editor.Contours()[0]), turned, 1);
    for (const multitexture::PlanPoint &corner : editor.Contours()[0])
        ClickAt(editor, corner);
    ChooseTexture(editor, "Film", "White");
    editor.BitBtn1Click();
    editor.ToolButton5Click();
    const multitexture::MultiPlan stored =
        multitexture::ParseData(Fpoint(idOrder).toStdString(), editor.Contours());
    ASSERT_EQ(stored.Parts.size(), 1u);
    ASSERT_GT(stored.Parts[0].idZakaz, idOrder);

    // the part's order builds the turned room on its own, and the order keeps its turn
    SelectOrder(stored.Parts[0].idZakaz);
    ASSERT_TRUE(form->Plan().State().FigureReady);
    EXPECT_NEAR(ContourArea(form->Plan().State().Contours.at(0)), turned, 1);
    SelectOrder(idOrder);
    EXPECT_NEAR(ContourArea(form->Plan().State().Contours.at(0)), turned, 1);
}

class MultiPageTest : public MultiWindowTest {
protected:
    std::pair<int, int> SplitWithLaidOutOrders()
    {
        TFormMulti &editor = Open();
        SplitFrameAndCentre(editor);
        editor.ToolButton5Click();
        editor.close();
        const auto stored = multitexture::ParseData(Fpoint(idOrder).toStdString(), {});
        const int frame = stored.Parts.at(0).idZakaz;
        const int centre = stored.Parts.at(1).idZakaz;
        const std::tuple<int, double, double, double, double> values[] = {
            {frame, 16.2, 17.5, 20.25, 16.0}, {centre, 8.4, 8.1, 9.6, 8.0}};
        for (const auto &[id, susad, splen, splenm, sopl] : values)
            platform::ExecStatement(
                db(),
                "update zakaz set susad=?, splen=?, splenm=?, sopl=?, dang=4, steps=63, "
                "bform=bform || 'Shov(1,3,0,1,0,0);' where id_zakaz=?",
                {susad, splen, splenm, sopl, id});
        platform::ExecStatement(db(), "update zakaz set spayk=1 where id_zakaz=?", {idOrder});
        form->Orders().RelocateOrdersList(idOrder);
        SelectOrder(idOrder);
        return {frame, centre};
    }
};

TEST_F(MultiPageTest, PartsTableSeamsAndTotalsOfTheSplit)
{
    SplitWithLaidOutOrders();
    const QTableWidget &table = *form->TabMulti->StringMulti;
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.item(0, 0)->text(), form->Session().MsgText[201]);
    EXPECT_EQ(table.item(1, 0)->text(), "Parte 1");
    EXPECT_EQ(table.item(2, 1)->text(), "K1-1-Parte 2");
    EXPECT_EQ(table.item(2, 2)->text(), "Glossy / Black");
    EXPECT_EQ(table.item(2, 3)->text(), "4");
    EXPECT_EQ(table.item(2, 4)->text(), "8.4");
    EXPECT_EQ(table.item(2, 5)->text(), "8.1(9.6)");
    EXPECT_EQ(table.item(1, 6)->text(), "EF FG GH HE ");
    EXPECT_EQ(table.item(2, 6)->text(), "EF FG GH HE ");
    // the totals of the two part orders are the split order's
    EXPECT_DOUBLE_EQ(RowValue("SOpl").toDouble(), 24.0);
    EXPECT_DOUBLE_EQ(RowValue("SUsad").toDouble(), 16.2 + 8.4);
    EXPECT_DOUBLE_EQ(RowValue("splen").toDouble(), 17.5 + 8.1);
    EXPECT_DOUBLE_EQ(RowValue("splenm").toDouble(), 20.25 + 9.6);
    EXPECT_EQ(form->TabMulti->LabelSOplAll->text(), "24.00");
    // the frame's 320 cm roll, stretched by its shrink of 0.07, needs a seam across its 400 cm
    // side; one strip of the centre's covers its 200 cm
    const auto &state = form->Multi().State();
    ASSERT_EQ(state.seams.size(), 2u);
    ASSERT_EQ(state.seams[0].size(), 1u);
    const auto &seam = state.seams[0][0];
    EXPECT_NEAR(std::abs(seam.second.x - seam.first.x), 600, 1e-6);
    EXPECT_NEAR(seam.first.y, 320 / 0.93, 1e-6);
    EXPECT_NEAR(seam.second.y, 320 / 0.93, 1e-6);
    EXPECT_TRUE(state.seams[1].empty());
    EXPECT_TRUE(state.rowReady[0] && state.rowReady[1]);
}

TEST_F(MultiPageTest, APartWhoseOrderWasDeleted)
{
    const auto [frame, centre] = SplitWithLaidOutOrders();
    platform::ExecStatement(db(), "update zakaz set status=1 where id_zakaz=?", {centre});
    SelectOrder(idOrder);
    const QTableWidget &table = *form->TabMulti->StringMulti;
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.item(2, 1)->text(), "--");
    EXPECT_TRUE(table.item(2, 4)->text().isEmpty());
    EXPECT_NE(table.item(2, 0)->background(), table.item(1, 0)->background());
    EXPECT_DOUBLE_EQ(RowValue("SOpl").toDouble(), 16.0);
    EXPECT_TRUE(form->Multi().State().seams[1].empty());
    (void)frame;
}

// Part orders laid out as they are made: the ceiling's area is whole at once. Before they are
// made, and while a part has no texture to be laid out on, the order page and the sheets name the
// parts its area lacks instead of a partial sum or 0.
TEST_F(MultiWindowTest, TheCeilingsAreaIsWholeOrSaidToBeInPart)
{
    session::Settings &settings = form->Session().EditSettings();
    settings.FreeOffcutArea = 100; // no offcut paid: the area to pay is the area
    settings.PaidOffcutShare = 0;
    platform::ExecStatement(db(), "update zakaz set spayk=1 where id_zakaz=?", {idOrder});
    SelectOrder(idOrder);
    const QString area = form->Session().MsgText[2];
    const QLabel &summary = *form->Orders().Page().LabelSA;
    EXPECT_EQ(summary.text(), area + form->Session().MsgText[168]); // no split yet

    TFormMulti &editor = Open();
    SplitFrameAndCentre(editor);
    editor.ToolButton1Click(); // saved; no part orders yet
    SelectOrder(idOrder);
    EXPECT_EQ(summary.text(), area + "sconosciuta, senza taglio: Parte 1, Parte 2");
    if (const std::optional<QString> fax = PrintedText(sheets::Sheet::Faks)) {
        EXPECT_TRUE(fax->contains("sconosciuta, senza taglio: Parte 1, Parte 2"))
            << fax->toStdString();
    }

    editor.ToolButton5Click();
    EXPECT_EQ(form->Session().TableZakaz->AsInteger("id_zakaz"), idOrder);
    EXPECT_TRUE(summary.text().startsWith(area + "24.0")) << summary.text().toStdString();
    // whole cm² of an outline built from lengths of four decimals: 23.9999 for 24
    const auto figure = [this](const char *column, int idZakaz) {
        return platform::QueryValue(
                   db(), QString("select %1 from zakaz where id_zakaz=?").arg(column), {idZakaz})
            .toDouble();
    };
    EXPECT_NEAR(figure("SOpl", idOrder), 24, 2e-4);
    if (const std::optional<QString> picture = PrintedText(sheets::Sheet::Ris)) {
        EXPECT_TRUE(picture->contains("24.0")) << picture->toStdString();
    }
    // opened, a part order's own layout finds the figures it was made with
    const auto stored = multitexture::ParseData(Fpoint(idOrder).toStdString(), {});
    const int frame = stored.Parts.at(0).idZakaz;
    const char *const figures[] = {"SForm", "SOpl", "SUsad", "splen", "splenm", "PForm"};
    std::vector<double> made;
    for (const char *column : figures)
        made.push_back(figure(column, frame));
    EXPECT_NEAR(made[0], 16, 2e-4);
    SelectOrder(frame);
    for (std::size_t k = 0; k < std::size(figures); ++k)
        EXPECT_DOUBLE_EQ(figure(figures[k], frame), made[k]) << figures[k];

    // part orders made by an earlier build hold no figures until laid out: the ceiling lays
    // them out when it is shown, whole again
    platform::ExecStatement(db(), "update zakaz set SForm=null,SOpl=0,SUsad=null,splen=null,"
                                  "splenm=null,PForm=null where id_zakaz<>?",
                            {idOrder});
    SelectOrder(idOrder);
    EXPECT_TRUE(summary.text().startsWith(area + "24.0")) << summary.text().toStdString();
    for (std::size_t k = 0; k < std::size(figures); ++k)
        EXPECT_DOUBLE_EQ(figure(figures[k], frame), made[k]) << figures[k];

    // the centre's texture gone from the catalogue, the orders made again
    platform::ExecStatement(db(), "delete from faktura where id_server=2");
    dialogs.answers = {true}; // the part orders exist: written over
    editor.ToolButton5Click();
    EXPECT_EQ(summary.text(), area + "sconosciuta, senza taglio: Parte 2");
}

// Three textures: a frame round two centres side by side. Each centre is cut out of the frame's
// order, so the ceiling is billed once (the frame's order covered the centres again: 32 m² for
// 24); a part order deleted afterwards is named, not left out of the sum.
TEST_F(MultiWindowTest, AFrameRoundTwoCentresSideBySideBillsTheCeilingOnce)
{
    session::Settings &settings = form->Session().EditSettings();
    settings.FreeOffcutArea = 100; // no offcut paid: the area to pay is the area
    settings.PaidOffcutShare = 0;
    platform::ExecStatement(db(), "update zakaz set spayk=1 where id_zakaz=?", {idOrder});
    TFormMulti &editor = Open();
    using Points = std::vector<multitexture::PlanPoint>;
    const Points left{{100, 100}, {100, 300}, {300, 300}, {300, 100}};
    const Points right{{300, 100}, {300, 300}, {500, 300}, {500, 100}};
    for (const multitexture::PlanPoint &point : left)
        AddFreePoint(editor, point);
    AddFreePoint(editor, right[2]);
    AddFreePoint(editor, right[3]);
    for (const multitexture::PlanPoint &corner : editor.Contours().at(0))
        ClickAt(editor, corner);
    ChooseTexture(editor, "Film", "White");
    editor.BitBtn1Click();
    for (const auto *part : {&left, &right}) {
        for (const multitexture::PlanPoint &point : *part)
            ClickAt(editor, point);
        ChooseTexture(editor, "Glossy", "Black");
        editor.BitBtn1Click();
    }
    ASSERT_EQ(editor.Plan().Parts.size(), 3u);
    editor.ToolButton5Click();

    const QString area = form->Session().MsgText[2];
    const QLabel &summary = *form->Orders().Page().LabelSA;
    EXPECT_TRUE(summary.text().startsWith(area + "24.0")) << summary.text().toStdString();
    // the frame's soldered sides are the centres' outer sides, not the one they share
    SelectOrder(idOrder);
    ASSERT_EQ(form->TabMulti->StringMulti->rowCount(), 4);
    EXPECT_EQ(form->TabMulti->StringMulti->item(1, 6)->text(), "EF FG HE GI IJ JH ");
    const auto stored = multitexture::ParseData(Fpoint(idOrder).toStdString(), {});
    ASSERT_EQ(stored.Parts.size(), 3u);
    SelectOrder(stored.Parts[0].idZakaz);
    EXPECT_EQ(form->Plan().State().Contours.size(), 3u); // the frame with both centres cut out
    double parts = 0;
    for (const auto &part : stored.Parts)
        parts += platform::QueryValue(db(), "select SForm from zakaz where id_zakaz=?",
                                      {part.idZakaz})
                     .toDouble();
    EXPECT_NEAR(parts, 24, 1e-3);

    platform::ExecStatement(db(), "update zakaz set status=1 where id_zakaz=?",
                            {stored.Parts[2].idZakaz});
    SelectOrder(idOrder);
    EXPECT_EQ(summary.text(), area + "sconosciuta, senza taglio: Parte 3");
    if (const std::optional<QString> fax = PrintedText(sheets::Sheet::Faks)) {
        EXPECT_TRUE(fax->contains("sconosciuta, senza taglio: Parte 3")) << fax->toStdString();
    }
}

TEST_F(MultiPageTest, TheFilmPanelsSheetPrintsThePartsPlan)
{
    if (!sheets::InstalledPrinters().isEmpty() || !sheets::DefaultPrinter().isEmpty())
        GTEST_SKIP() << "a printer is installed: prints would not go to a file";
    SplitWithLaidOutOrders();
    form->ButtonPClick();
    const QString path = ProgramDir() + "panels.pdf";
    dialogs.paths.push_back(path);
    form->TabPrint->PagePrints->setCurrentIndex(static_cast<int>(sheets::Sheet::Cut2));
    form->Sheets().ToolPrintClick();
    ASSERT_TRUE(QFile::exists(path));
    if (const QString folder = qEnvironmentVariable("SHEETS_KEEP_PDF"); !folder.isEmpty()) {
        QFile::remove(QDir(folder).filePath("multipanels.pdf"));
        QFile::copy(path, QDir(folder).filePath("multipanels.pdf"));
        form->TabPrint->Pictures[static_cast<std::size_t>(sheets::Sheet::Cut2)]->Picture.save(
            QDir(folder).filePath("multipanels-preview.png"));
    }
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess process;
    process.start("pdftotext", {"-layout", path, "-"});
    process.waitForFinished(30000);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // the parts' labels on the plan and the parts table below it, one page
    for (const char *expected : {"Parti", "Parte 1", "Parte 2", "Numero di ordini",
                                 "K1-1-Parte 2", "Glossy / Black", "Multitexture"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_EQ(text.count('\f'), 1);
}

} // namespace

namespace {

// An L-shaped room of six corners, split, and its outline changed under the stored split.
const QString LRoom = "Last=6;0_1=400.0000;1_2=200.0000;2_3=200.0000;3_4=300.0000;"
                      "4_5=200.0000;0_5=500.0000;0_2=447.2136;0_3=282.8427;0_4=538.5165;"
                      "1_3=282.8427;2_4=360.5551;";

class SplitOutlineTest : public MultiWindowTest {
protected:
    QString RoomScript() const override { return LRoom; }
    // The left wing A B C D G and the right one G D E F, over the free point G (200, 0).
    void SplitIntoWings()
    {
        TFormMulti &editor = Open();
        AddFreePoint(editor, {200, 0});
        const std::vector<multitexture::PlanPoint> &all = editor.Plan().AllPoints;
        ASSERT_EQ(all.size(), 7u);
        for (const int point : {0, 1, 2, 3, 6})
            ClickAt(editor, all[static_cast<std::size_t>(point)]);
        ChooseTexture(editor, "Film", "White");
        editor.BitBtn1Click();
        for (const int point : {6, 3, 4, 5})
            ClickAt(editor, all[static_cast<std::size_t>(point)]);
        ChooseTexture(editor, "Glossy", "Black");
        editor.BitBtn1Click();
        ASSERT_EQ(editor.Plan().Parts.size(), 2u);
        editor.ToolButton1Click();
        editor.close();
        platform::ExecStatement(db(), "update zakaz set spayk=1 where id_zakaz=?", {idOrder});
        SelectOrder(idOrder);
    }
    // An outward rectangle 100 cm along AB, 50 cm deep, added in the additions dialog; then
    // the multi-texture page shown: the outline's numbers shift after A.
    void AddRectangleOnAB()
    {
        form->PageControl1->setCurrentIndex(0);
        AnswerNext<TFormEditF>([](TFormEditF &dialog) {
            Named<QLineEdit>(&dialog, "EditF2_l1")->setText("100");
            Named<QLineEdit>(&dialog, "EditF2_a")->setText("100");
            Named<QLineEdit>(&dialog, "EditF2_b")->setText("50");
            dialog.Button1->click();
        });
        form->Additions().ToolButton65Click();
        ASSERT_EQ(Stored("bform", idOrder),
                  LRoom + "Form1(1,0,4,0,100.0000,0.0000,0.0000,100.0000,50.0000,0);");
        ASSERT_EQ(form->Plan().State().Contours.at(0).size(), 10u);
        form->ButtonMultiPotClick();
    }
    QString Stored(const char *column, int id)
    {
        return platform::QueryValue(db(), QString("select %1 from zakaz where id_zakaz=?")
                                              .arg(column),
                                    {id})
            .toString();
    }
    // Where the parts of the stored split lie on the outline as it is now.
    QString BoundariesNow()
    {
        return QString::fromStdString(multitexture::BoundariesText(
            multitexture::ParseData(Fpoint(idOrder).toStdString(), form->Plan().State().Contours)
                .PartPoints));
    }
    int LiveOrders()
    {
        return platform::QueryValue(db(), "select count(*) from zakaz where status=0").toInt();
    }
    const QLabel &Warning() const { return *form->TabMulti->LabelOutlineChanged; }

    const QString changed = "Il contorno è cambiato dopo il disegno delle parti: queste parti "
                            "ora passano per altri punti:";
};

TEST_F(SplitOutlineTest, AnUnchangedOutlineSaysNothing)
{
    SplitIntoWings();
    EXPECT_EQ(Stored("fpartxy", idOrder), BoundariesNow());
    EXPECT_TRUE(Warning().isHidden());
    dialogs.shown.clear();
    TFormMulti &editor = Open();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
    editor.ToolButton5Click(); // only the "done" message
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(dialogs.shown[0].question);
}

TEST_F(SplitOutlineTest, AChangedOutlineNamesThePartsAndAsksBeforeTheirOrders)
{
    SplitIntoWings();
    const QString split = Fpoint(idOrder);
    const QString drawnOn = Stored("fpartxy", idOrder);
    AddRectangleOnAB();
    ASSERT_FALSE(Warning().isHidden());
    EXPECT_EQ(Warning().text(), changed + " Parte 1, Parte 2");

    const int orders = LiveOrders();
    dialogs.shown.clear();
    TFormMulti &editor = Open();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, changed + "\nParte 1\nParte 2");
    EXPECT_FALSE(dialogs.shown[0].question);

    // No: nothing is made and nothing stored changes
    dialogs.shown.clear();
    editor.ToolButton5Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].question);
    EXPECT_EQ(dialogs.shown[0].text, changed + "\nParte 1\nParte 2\n\n"
                                               "Creare gli ordini delle parti così come sono ora?");
    EXPECT_EQ(LiveOrders(), orders);
    EXPECT_EQ(Fpoint(idOrder), split);
    EXPECT_EQ(Stored("fpartxy", idOrder), drawnOn);

    // Yes (and to the unused points and area): made on this outline, which the split now keeps
    dialogs.answers = {true, true, true};
    editor.ToolButton5Click();
    EXPECT_EQ(LiveOrders(), orders + 2);
    EXPECT_EQ(Stored("fpartxy", idOrder), BoundariesNow());
    editor.close();
    SelectOrder(idOrder);
    EXPECT_TRUE(Warning().isHidden());
}

// A part redrawn on the new outline is no longer named; the one left as it was still is, also
// after a save and in the next opening.
TEST_F(SplitOutlineTest, APartRedrawnOnTheNewOutlineIsNoLongerNamed)
{
    SplitIntoWings();
    const QString drawnOn = Stored("fpartxy", idOrder);
    AddRectangleOnAB();
    TFormMulti &editor = Open();
    editor.ListBoxOtrez->setCurrentRow(0);
    editor.BitBtn2Click(); // the left wing goes; the right one is now listed first
    const plan::ContourSet &now = editor.Contours();
    for (const multitexture::PlanPoint &point :
         {now[0][0], now[0][1], now[0][2], now[0][3], now[0][4], now[0][5], now[0][6],
          now[0][7], multitexture::PlanPoint{250, 0}}) // the bump's corners take A B C D G's place
        ClickAt(editor, point);
    EXPECT_EQ(editor.Chain().size(), 8u); // (250, 0) is no point of the plan: no pick
    ClickAt(editor, editor.Plan().AllPoints[10]); // the free point G
    ChooseTexture(editor, "Film", "White");
    editor.BitBtn1Click();
    ASSERT_EQ(editor.Plan().Parts.size(), 2u);
    EXPECT_EQ(editor.MovedParts(), (std::vector<std::size_t>{0}));
    editor.ToolButton1Click();
    // the right wing keeps where it was drawn, the left one lies on this outline
    const multitexture::Boundaries stored =
        multitexture::ReadBoundariesText(Stored("fpartxy", idOrder).toStdString());
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], multitexture::ReadBoundariesText(drawnOn.toStdString()).at(1));
    EXPECT_EQ(multitexture::PartsMoved(editor.Plan(), stored), (std::vector<std::size_t>{0}));
    editor.close();
    SelectOrder(idOrder);
    EXPECT_EQ(Warning().text(), changed + " Parte 1");
    dialogs.shown.clear();
    Open();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, changed + "\nParte 1");
}

TEST_F(SplitOutlineTest, AnOrderFileCarriesTheSplitAsBeforeAndTheImportKeepsItsOutline)
{
    SplitIntoWings();
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QString("wings-%1").arg(QCoreApplication::applicationPid()));
    dialogs.paths.push_back(path);
    form->OrderFiles().ToolButton26Click();
    QFile file(path + ".nts");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    EXPECT_FALSE(written.contains(Stored("fpartxy", idOrder).toUtf8())); // the file is as it was
    AnswerNext<TZagrZakaz>([](TZagrZakaz &clash) { clash.Button2->click(); });
    form->OrderFiles().ImportOrderFile(path + ".nts");
    QFile::remove(path + ".nts");
    const int imported = form->Session().TableZakaz->AsInteger("id_zakaz");
    ASSERT_GT(imported, idOrder);
    EXPECT_EQ(Fpoint(imported), Fpoint(idOrder));
    // the split and the script came in together: the outline they build is the split's
    EXPECT_EQ(Stored("fpartxy", imported), Stored("fpartxy", idOrder));
    EXPECT_TRUE(Warning().isHidden());
    dialogs.shown.clear();
    Open();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.LastText().toStdString();
}

TEST_F(SplitOutlineTest, AnOlderDatabaseKeepsTheOutlineItsSplitIsFirstShownOn)
{
    SplitIntoWings();
    const QString split = Fpoint(idOrder);
    const QString drawnOn = Stored("fpartxy", idOrder);
    Stop();
    WithDatabase([](QSqlDatabase older) {
        for (const char *table : {"zakaz", "zakar"})
            platform::ExecStatement(older,
                                    QString("alter table %1 drop column fpartxy").arg(table));
    });
    Start();
    ASSERT_FALSE(form->StartupFailed()) << dialogs.LastText().toStdString();
    for (const char *table : {"zakaz", "zakar"})
        EXPECT_GE(db().record(table).indexOf("fpartxy"), 0) << table;
    EXPECT_EQ(Fpoint(idOrder), split);
    EXPECT_EQ(Stored("fpartxy", idOrder), drawnOn); // taken when the order was shown
    EXPECT_TRUE(Warning().isHidden());
    AddRectangleOnAB();
    EXPECT_EQ(Warning().text(), changed + " Parte 1, Parte 2");
}

} // namespace

