#include "windowfixture.h"

#include "pictures/picturefile.h"
#include "platform/timage.h"
#include "sheets/printpage.h"
#include "sheets/sheetprinter.h"
#include "sheets/sheetscontroller.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

using sheets::Sheet;

// An L-shaped room, 600 by 400 with a 300 by 200 corner left out, measured on three diagonals,
// with a round cut-out, a picture and seams across a 250 cm roll.
const QString LRoom = QStringLiteral(
    "Last=6;0_1=400;1_2=300;2_3=200;3_4=300;4_5=200;0_5=600;0_2=500;0_3=360.5551;0_4=632.4555;"
    "Form1(6,2,0,0,150,100,0,40,2,16);Form2(16,0,0,0,60,40,0,120,1.5,1);");
constexpr int SeamsAccepted = 63;

QImage PictureOfStripes()
{
    QImage picture(150, 100, QImage::Format_RGB32);
    picture.fill(QColor(250, 200, 60));
    QPainter painter(&picture);
    painter.fillRect(0, 0, 150, 30, QColor(40, 120, 200));
    painter.fillRect(0, 70, 150, 30, QColor(200, 50, 50));
    return picture;
}

class OrderSheetsWindowTest : public WindowFixture {
protected:
    TFormMain &StartOnLRoom()
    {
        MakeDatabase();
        WithDatabase([](QSqlDatabase db) {
            platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt, kpr) "
                                        "values(1, 'Satin', 250, 0.07)");
            platform::ExecStatement(db, "insert into nvqimage(data) values(?)",
                                    {pictures::BmpBytes(PictureOfStripes())});
            platform::ExecStatement(
                db,
                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, id_faktura, "
                "Company, ulica, tel, prim, deltaform) "
                "values('K1', 7, 45000.5, 1, ?, ?, 1, 'Rossi Srl', 'Via Verdi 3', '02 123456', "
                "'Second floor\nCall before', 0.4)",
                {SeamsAccepted, LRoom});
        });
        TFormMain &main = Start();
        main.ButtonPClick();
        return main;
    }
    // The sheet printed into a PDF file of the program folder.
    QString PrintToPdf(Sheet sheet, const QString &name)
    {
        const QString path = ProgramDir() + name;
        dialogs.paths.push_back(path);
        form->TabPrint->PagePrints->setCurrentIndex(static_cast<int>(sheet));
        form->Sheets().ToolPrintClick();
        return path;
    }
};

QString PdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path,
                                                QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where asked, the printed sheets are kept for a look at them.
void Keep(const QString &path)
{
    const QString folder = qEnvironmentVariable("SHEETS_KEEP_PDF");
    if (folder.isEmpty())
        return;
    const QString copy = QDir(folder).filePath(QFileInfo(path).fileName());
    QFile::remove(copy);
    QFile::copy(path, copy);
}

TEST_F(OrderSheetsWindowTest, EachSheetPrintsItsOrderAsTextInAPdf)
{
    if (!sheets::InstalledPrinters().isEmpty() || !sheets::DefaultPrinter().isEmpty())
        GTEST_SKIP() << "a printer is installed: prints would not go to a file";
    StartOnLRoom();
    ASSERT_TRUE(form->Session().HasOrderRow());
    const QString fax = PrintToPdf(Sheet::Faks, QStringLiteral("fax.pdf"));
    const QString picture = PrintToPdf(Sheet::Ris, QStringLiteral("picture.pdf"));
    ASSERT_TRUE(QFile::exists(fax));
    ASSERT_TRUE(QFile::exists(picture));
    Keep(fax);
    Keep(picture);
    if (const QString folder = qEnvironmentVariable("SHEETS_KEEP_PDF"); !folder.isEmpty())
        for (const Sheet sheet : {Sheet::Faks, Sheet::Ris}) {
            form->TabPrint->PagePrints->setCurrentIndex(static_cast<int>(sheet));
            form->TabPrint->Pictures[static_cast<std::size_t>(sheet)]->Picture.save(
                QDir(folder).filePath(QStringLiteral("preview%1.png").arg(int(sheet))));
        }
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString faxText = PdfText(fax);
    for (const char *expected : {"Quilm Design LTD", "Fax", "Ordine", "K1-7", "Rossi Srl",
                                 "Via Verdi 3", "Second floor", "MISURE[9][F]:", "AB=400.0;",
                                 "FA=600.0;", "AC=500.0;", "PRODUZIONE", "*Angoli"})
        EXPECT_TRUE(faxText.contains(QLatin1String(expected))) << expected << "\n"
                                                               << faxText.toStdString();
    const QString pictureText = PdfText(picture);
    for (const char *expected : {"Figura", "K1-7", "Rossi Srl", "*Perimetro", "Firma del cliente",
                                 "400.0", "600.0"})
        EXPECT_TRUE(pictureText.contains(QLatin1String(expected))) << expected << "\n"
                                                                   << pictureText.toStdString();
}

} // namespace
