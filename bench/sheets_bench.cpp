// The print page as the window runs it: switching between two sheets of a loaded order (the
// preview shown again as drawn), drawing a preview afresh after the order changed, and printing
// one sheet into a PDF file.
#include "additions/formsdrawing.h"
#include "app/tformmain.h"
#include "multitexture/multiplan.h"
#include "platform/fakedialogs.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"
#include "sheets/cutsheet.h"
#include "sheets/faxsheet.h"
#include "sheets/mountingsheet.h"
#include "sheets/panelsheet.h"
#include "sheets/orderheader.h"
#include "sheets/picturesheet.h"
#include "sheets/printpage.h"
#include "sheets/printrun.h"
#include "sheets/sheetscontroller.h"
#include "texts/texttable.h"

#include "benchshapes.h"

#include "benchmain.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

struct Program {
    QTemporaryDir dir;
    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;
};

std::unique_ptr<Program> Open(const QString &warrantyTerms = {})
{
    auto program = std::make_unique<Program>();
    const QString dir = program->dir.path() + QLatin1Char('/');
    {
        QSqlDatabase db = platform::CreateDatabaseFile(dir + "kvdb.sqlite", "bench");
        session::CreateSchema(db);
        platform::ExecStatement(
            db, "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
        platform::ExecStatement(db,
                                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, "
                                "id_faktura) values('K1', 1, 45000, 1, 63, ?, 1)",
                                {QString("Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;")});
        if (!warrantyTerms.isEmpty())
            platform::ExecStatement(db, "update printpar set datatxt=? where id_par=9",
                                    {warrantyTerms});
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
    program->form = std::make_unique<TFormMain>(program->dialogs,
                                                "\"" + dir + "RurEzovizAzoroZezudaDil\"");
    program->form->TimerserverTimer(); // opens the list and loads the order
    program->form->ButtonPClick();
    return program;
}

// Within 50 ms at 100 %: the preview is drawn once and shown again as it is.
void BM_SwitchSheet(benchmark::State &state)
{
    const std::unique_ptr<Program> program = Open();
    QTabWidget *sheets = program->form->TabPrint->PagePrints;
    int sheet = 0;
    for (auto _ : state) {
        sheet = 1 - sheet;
        sheets->setCurrentIndex(sheet);
    }
}
BENCHMARK(BM_SwitchSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same after the order changed: the preview is drawn afresh.
void BM_RedrawPreview(benchmark::State &state)
{
    const std::unique_ptr<Program> program = Open();
    SheetsController &controller = program->form->Sheets();
    for (auto _ : state) {
        controller.OrderChanged();
        controller.ShowActiveSheet();
    }
}
BENCHMARK(BM_RedrawPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

// Under 1 s: one sheet into a PDF file, as "Печать" prints it with no printer installed.
void BM_PrintSheetToPdf(benchmark::State &state)
{
    const std::unique_ptr<Program> program = Open();
    const QString pdf = program->dir.path() + "/sheet.pdf";
    for (auto _ : state) {
        program->dialogs.paths.push_back(pdf);
        program->form->Sheets().ToolPrintClick();
    }
    if (!QFile::exists(pdf))
        state.SkipWithError("no PDF written (a printer is installed?)");
}
BENCHMARK(BM_PrintSheetToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The warranty card of terms as long as a memo holds, some 13 pages: its preview drawn afresh
// (0) and the card printed into a PDF file (1), each under 1 s. Twenty million characters held
// the print page for minutes before the terms were held to a memo.
void BM_WarrantyTermsOfAMemo(benchmark::State &state)
{
    const QString sentence = QString::fromUtf8("Гарантия на потолок действует пять лет со дня "
                                               "установки при соблюдении условий. ");
    const std::unique_ptr<Program> program =
        Open(sentence.repeated(session::MaxMemoLength / sentence.size() + 1)
                 .left(session::MaxMemoLength));
    SheetsController &controller = program->form->Sheets();
    const QString pdf = program->dir.path() + "/terms.pdf";
    for (auto _ : state) {
        if (state.range(0) == 0) {
            controller.OrderChanged();
            controller.ShowSheet(sheets::Sheet::Gar);
        } else if (const std::optional<QString> failure =
                       controller.PrintSheetToFile(sheets::Sheet::Gar, pdf)) {
            state.SkipWithError(failure->toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_WarrantyTermsOfAMemo)->Arg(0)->Arg(1)->ArgName("print")
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// A 100-corner room with five round columns, twenty additions (one a picture of 800 x 600
// pixels) and its seams, as the sheets get it from the order and the layout.
std::shared_ptr<const sheets::OrderSheetData> HundredCornerOrder()
{
    auto data = std::make_shared<sheets::OrderSheetData>();
    data->msgText.assign(texts::MessageSlotCount, QString());
    for (const auto &[slot, text] :
         texts::MessageTexts(texts::EmbeddedTable(QStringLiteral("messages")), 2))
        data->msgText[slot] = text;
    plan::ContourSet contours = bench::WavyOutline(100);
    for (int column = 0; column < 5; ++column) {
        std::vector<plan::PlanPoint> circle;
        for (int k = 0; k < 16; ++k) {
            const double a = 2 * std::numbers::pi * k / 16;
            circle.push_back({200 + 140 * column + 30 * std::sin(a), 350 + 30 * std::cos(a)});
        }
        contours.push_back(circle);
    }
    const std::optional<cutting::CutResult> layout =
        cutting::ComputeCutLayout(bench::BuiltCutInput(contours));
    data->cornerCount = 100;
    data->corners = contours[0];
    data->distances.assign(101, std::vector<double>(101, 0));
    for (int i = 0; i < 100; ++i) {
        const int j = (i + 1) % 100;
        data->distances[std::min(i, j)][std::max(i, j)] =
            plan::Distance(contours[0][i], contours[0][j]);
        if (i + 2 < 100)
            data->distances[i][i + 2] = plan::Distance(contours[0][i], contours[0][i + 2]);
    }
    data->contours = contours;
    data->header = {"K1-1", "12.03.2023", "12:00:00", "Rossi Srl", "Via Verdi 3", "02 123456",
                    "Satin", "White", "", "H1", false, {"Second floor", "Call before"},
                    sheets::MakerLogo()};
    data->printpar = {{1, "Courier New", {10, 8, {}, {}, {}}, {0.7, 0.3, 0.3, {}, {}}, {}},
                      {2, "Courier New", {10, 8, {}, {}, {}}, {0.7, 0.3, 0.3, {}, {}}, {}}};
    data->script = "Last=100;Form1(16,0,0,3,60,40,15,120,1.3333,1);";
    for (int k = 0; k < 20; ++k)
        data->additions << QStringLiteral("Circle -cut-AB=[l1=150.0,l2=100.0,a=0.0,R=40.0,N=16]");
    data->additionCount = 1;
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(QColor(250, 200, 60));
    data->pictures.emplace(1, picture);
    if (layout) {
        data->seamCorners = layout->seamCorners;
        data->seamContours = layout->seamContours;
        data->workContours = layout->film.workContours;
        data->seamCount = layout->seamCount;
        for (const cutting::SeamHit &hit : layout->film.seamHits)
            data->seamHits.insert(data->seamHits.end(),
                                  {double(hit.contour), double(hit.point), double(hit.seam),
                                   hit.x, hit.y});
    }
    return data;
}

sheets::SheetRenderer RendererArg(const benchmark::State &state)
{
    return state.range(0) == 0 ? sheets::DrawFaksSheet : sheets::DrawRisSheet;
}

// Under 30 ms: one sheet of the 100-corner order drawn into the screen's preview bitmap.
void BM_SheetPreview100(benchmark::State &state)
{
    const sheets::SheetOrder order{true, true, 63, 1, HundredCornerOrder()};
    const sheets::SheetRenderer renderer = RendererArg(state);
    const sheets::SheetMapping mapping = sheets::ScreenMapping(96, 96);
    QImage preview(sheets::SheetPixelSize(mapping, sheets::SheetHeightCm), QImage::Format_RGB32);
    for (auto _ : state) {
        preview.fill(Qt::white);
        QPainter painter(&preview);
        renderer(painter, mapping, order);
    }
}
BENCHMARK(BM_SheetPreview100)->Arg(0)->Arg(1)->ArgName("picture")
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Under 300 ms: the same sheet printed into a PDF file at the printer's resolution.
void BM_SheetPdf100(benchmark::State &state)
{
    const sheets::SheetOrder order{true, true, 63, 1, HundredCornerOrder()};
    const sheets::SheetRenderer renderer = RendererArg(state);
    QTemporaryDir dir;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.path() + "/sheet.pdf");
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        QPainter painter(&printer);
        renderer(painter, sheets::PrinterMapping(printer.logicalDpiX(), printer.logicalDpiY(), 0, 0),
                 order);
        painter.end();
    }
}
BENCHMARK(BM_SheetPdf100)->Arg(0)->Arg(1)->ArgName("picture")
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// A room as the sheets get it, its seams laid out.
std::shared_ptr<const sheets::OrderSheetData> OrderOf(const plan::ContourSet &contours)
{
    auto data = std::make_shared<sheets::OrderSheetData>();
    data->msgText.assign(texts::MessageSlotCount, QString());
    for (const auto &[slot, text] :
         texts::MessageTexts(texts::EmbeddedTable(QStringLiteral("messages")), 2))
        data->msgText[slot] = text;
    const int n = static_cast<int>(contours[0].size());
    data->cornerCount = n;
    data->corners = contours[0];
    data->contours = contours;
    data->distances.assign(n + 1, std::vector<double>(n + 1, 0));
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        data->distances[std::min(i, j)][std::max(i, j)] =
            plan::Distance(contours[0][i], contours[0][j]);
    }
    data->header.verszak = "K1-1";
    data->header.detail = "Dettaglio %1";
    data->header.pageOfPages = "Pagina %1 di %2";
    data->header.labelsLeftOut = "Etichette senza spazio sulla figura: %1.";
    data->printpar = {{1, "Courier New", {10, 8, {}, {}, {}}, {0.7, 0.3, 0.3, {}, {}}, {}},
                      {2, "Courier New", {10, 8, {}, {}, {}}, {0.7, 0.3, 0.3, {}, {}}, {}}};
    if (const std::optional<cutting::CutResult> layout =
            cutting::ComputeCutLayout(bench::BuiltCutInput(contours))) {
        data->shrinkX = 0.07;
        data->seamCorners = layout->seamCorners;
        data->seamContours = layout->seamContours;
        data->workContours = layout->film.workContours;
        data->seamCount = layout->seamCount;
        for (const cutting::SeamHit &hit : layout->film.seamHits)
            data->seamHits.insert(data->seamHits.end(),
                                  {double(hit.contour), double(hit.point), double(hit.seam),
                                   hit.x, hit.y});
        data->manualCutData = layout->film.manualCutData;
        if (!layout->film.strips.empty())
            data->strip0 = layout->film.strips[0];
    }
    return data;
}

// The saw-tooth room of 201 corners.
std::shared_ptr<const sheets::OrderSheetData> SawToothOrder()
{
    return OrderOf(bench::SawToothRoom());
}

// An 18 x 12 m room of a hundred round cut-outs of 12 points with two islands of another
// texture among them: a parts plan of too many points for details, its parts numbered inside.
std::shared_ptr<const sheets::OrderSheetData> CutOutParts()
{
    plan::ContourSet contours{{{0, 0}, {0, 1200}, {1800, 1200}, {1800, 0}}};
    const std::vector<plan::ContourSet::value_type> islands{
        {{300, 300}, {300, 660}, {780, 660}, {780, 300}},
        {{1140, 420}, {1140, 900}, {1500, 900}, {1500, 420}}};
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 14; ++column) {
            const double cx = 120 + column * 120 + 60, cy = 60 + row * 120 + 60;
            if ((cx > 300 && cx < 780 && cy > 300 && cy < 660) ||
                (cx > 1140 && cx < 1500 && cy > 420 && cy < 900))
                continue; // the islands hold none
            contours.emplace_back();
            for (int k = 0; k < 12; ++k) {
                const double a = std::numbers::pi - 2 * std::numbers::pi * k / 12;
                contours.back().push_back({cx + 15 * std::cos(a), cy + 15 * std::sin(a)});
            }
        }
    auto data = std::const_pointer_cast<sheets::OrderSheetData>(OrderOf(contours));
    data->header.multiTexture = true;
    data->splitStored = true;
    data->multi.planRead = true;
    std::string text;
    for (const auto &island : islands)
        for (const plan::PlanPoint &p : island)
            text += std::to_string(int(p.x)) + ";" + std::to_string(int(p.y)) + ";";
    int first = 0;
    for (const auto &contour : contours)
        first += static_cast<int>(contour.size());
    text += "a1;1;1;0;0;0;0.05;";
    for (std::size_t k = 0; k < contours[0].size(); ++k)
        text += std::to_string(k) + ";";
    text += "b";
    for (std::size_t i = 0; i < islands.size(); ++i) {
        text += std::to_string(i + 2) + ";1;1;0;0;0;0.05;";
        for (std::size_t k = 0; k < islands[i].size(); ++k)
            text += std::to_string(first++) + ";";
        text += "b";
    }
    data->multi.plan = multitexture::ParseData(text, data->contours);
    for (int part = 1; part <= 3; ++part) {
        data->multi.rows.push_back({"Parte", "K1-1-" + QString::number(part), "Film / White"});
        data->multi.rowReady.push_back(true);
    }
    data->multi.seams.resize(3);
    return data;
}

// The saw-tooth as a ceiling of one texture split into one part: the parts plan names its corners.
std::shared_ptr<const sheets::OrderSheetData> SawToothParts()
{
    auto data = std::const_pointer_cast<sheets::OrderSheetData>(SawToothOrder());
    data->header.multiTexture = true;
    data->splitStored = true;
    data->multi.planRead = true;
    std::string text = "a1;1;1;0;0;0;0.05;";
    for (std::size_t k = 0; k < data->contours[0].size(); ++k)
        text += std::to_string(k) + ";";
    data->multi.plan = multitexture::ParseData(text + "b", data->contours);
    data->multi.rows = {{"Parte 1", "K1-1-1", "Film / White"}};
    data->multi.rowReady = {true};
    data->multi.seams.resize(1);
    return data;
}

// The saw-tooth with 500 round cut-outs of 16 points in ten rows inside it.
plan::ContourSet SawToothWithCutOuts()
{
    plan::ContourSet contours = bench::SawToothRoom();
    for (int k = 0; k < 500; ++k) {
        const double cx = 20 + (k % 50) * 19.6, cy = 40 + (k / 50) * 24;
        contours.emplace_back();
        for (int i = 0; i < 16; ++i) {
            const double a = std::numbers::pi - 2 * std::numbers::pi * i / 16;
            contours.back().push_back({cx + 8 * std::cos(a), cy + 8 * std::sin(a)});
        }
    }
    return contours;
}

// Under 1 s all five: each sheet of the 201-corner saw-tooth that names its corners (the fax,
// the picture sheet with its pages of details, the cutting sheet, the film panels, the mounting
// sheet) counted and printed into a PDF file at the printer's resolution; then the parts plans
// of a hundred cut-outs on the picture (10) and film panels (11) sheets, and the mounting sheet
// of the saw-tooth with 500 cut-outs (12).
void BM_SawToothSheets(benchmark::State &state)
{
    // two orders in turn: a sheet's pages share one layout, but no iteration reuses the last one's
    const bool parts = state.range(0) == 9; // the picture sheet's parts plan
    const bool cutOuts = state.range(0) >= 10; // the parts plans of a hundred cut-outs
    const auto make = [&] {
        return cutOuts ? CutOutParts() : parts ? SawToothParts() : SawToothOrder();
    };
    std::shared_ptr<const sheets::OrderSheetData> orders[2] = {make(), make()};
    std::const_pointer_cast<sheets::OrderSheetData>(orders[1])->decimalDigits = 2;
    std::const_pointer_cast<sheets::OrderSheetData>(orders[1])->header.detail = "Dett. %1";
    sheets::SheetOrder order{true, true, 63, 1, orders[0]};
    sheets::MontSheetData mounting;
    mounting.contours = additions::ShiftedFigure(state.range(0) == 12 ? SawToothWithCutOuts()
                                                                    : order.data->contours)
                            .contours;
    mounting.params = {10, "Arial", {10, 8, 10, {}, {}}, {0.7, 0.3, 0.3, {}, {}}, {}};
    mounting.msgText = order.data->msgText;
    mounting.header = order.data->header;
    QTemporaryDir dir;
    int turn = 0;
    for (auto _ : state) {
        order.data = orders[turn++ % 2];
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.path() + "/sheet.pdf");
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        const sheets::SheetMapping mapping =
            sheets::PrinterMapping(printer.logicalDpiX(), printer.logicalDpiY(), 0, 0);
        QPainter painter(&printer);
        const auto print = [&](int pages, const std::function<void(int)> &draw) {
            for (int page = 1; page <= pages; ++page) {
                if (page > 1)
                    printer.newPage();
                draw(page);
            }
        };
        const auto at = [&order](int page) {
            sheets::SheetOrder paged = order;
            paged.page = page;
            return paged;
        };
        switch (state.range(0)) {
        case 0:
            print(sheets::FaxSheetPages(*order.data, mapping, order.steps),
                  [&](int page) { sheets::DrawFaksSheet(painter, mapping, at(page)); });
            break;
        case 1:
        case 9:
        case 10:
            print(sheets::RisSheetPages(*order.data, mapping),
                  [&](int page) { sheets::DrawRisSheet(painter, mapping, at(page)); });
            break;
        case 4:
            print(sheets::CutSheetPages(*order.data, mapping),
                  [&](int page) { sheets::DrawCutSheet(painter, mapping, at(page)); });
            break;
        case 5:
        case 11:
            print(sheets::PanelSheetPages(*order.data, mapping),
                  [&](int page) { sheets::DrawCut2Sheet(painter, mapping, at(page)); });
            break;
        default:
            print(sheets::MontSheetPages(mapping, order, mounting), [&](int page) {
                sheets::DrawMontSheet(painter, mapping, at(page), mounting);
            });
        }
        painter.end();
    }
}
BENCHMARK(BM_SawToothSheets)->Arg(0)->Arg(1)->Arg(4)->Arg(5)->Arg(8)->Arg(9)->Arg(10)->Arg(11)
    ->Arg(12)->ArgName("sheet")
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    return bench::RunWithApplication<QApplication>(argc, argv);
}
