// The drawings of other programs and SVG files as new orders: each reader gives the
// construction script, the user picks texture and colour, and the order lines go to the common
// insert.
#include "orderfiles/orderfilescontroller.h"

#include "orderfiles/drawingorder.h"
#include "orderfiles/orderfile.h"
#include "orderfiles/orderimport.h"
#include "orderfiles/svgscript.h"
#include "orderfiles/tdlgsvgloag.h"
#include "outline/cornername.h"
#include "platform/eightbittext.h"
#include "platform/sqlitedb.h"
#include "session/ordersession.h"
#include "session/valueranges.h"

#include <QDateTime>

#include <exception>

namespace {

constexpr int SelectColourSlot = orderfiles::SelectColorSlot;
constexpr int SvgTooManySlot = 380; // "The drawing holds more than %1 points ..."

} // namespace

void OrderFilesController::ImportDrawing(const QByteArray &bytes, const QString &extension)
{
    const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const int managerId = m_session.Orders().CurrentManagerId;
    const orderfiles::FileKind kind = orderfiles::KindOf(extension);
    std::optional<orderfiles::TvqDrawing> tvq;
    std::optional<orderfiles::NewDrawing> dorvik;
    std::string svgScript;
    QString refused; // what was refused and why, said after "Bad data in file"
    const auto number = [](double value) { return QString::number(value, 'g', 12); };
    if (kind == orderfiles::FileKind::Trevnik) {
        using Fault = orderfiles::TvqRefusal::Fault;
        orderfiles::TvqRefusal why;
        tvq = orderfiles::ReadTvqDrawing(content, &why);
        if (why.fault == Fault::LengthOutOfRange)
            refused = Text(QStringLiteral("Messages.MeasurementOutOfRange"))
                          .arg(QString::fromStdString(outline::PairName(
                                   static_cast<int>(why.first), static_cast<int>(why.second))),
                               QString::number(why.length), number(session::Lengths.min),
                               number(session::Lengths.max));
        else if (why.fault == Fault::NegativeCount)
            refused = Text(QStringLiteral("Messages.NegativeCornerCount")).arg(why.count);
        else if (why.fault == Fault::CutShort)
            refused = Text(QStringLiteral("Messages.FileCutShort")).arg(bytes.size());
    } else if (kind == orderfiles::FileKind::Dorvik) {
        orderfiles::NewRefusedLine why;
        dorvik = orderfiles::ReadNewDrawing(content, &why);
        const qint64 line = why.line + 1; // counted from 1, as a text editor shows them
        if (!dorvik && why.negativeCount)
            refused = Text(QStringLiteral("Messages.NegativeCornerCount"))
                          .arg(QString::fromStdString(why.found).trimmed());
        else if (!dorvik && why.missing)
            refused = Text(QStringLiteral("Messages.LineMissing")).arg(line);
        else if (!dorvik && why.line >= 0)
            refused = Text(QStringLiteral("Messages.ValueOutOfRange"))
                          .arg(line)
                          .arg(orderfiles::FoundText(platform::DecodeEightBitText(
                                   QByteArray::fromStdString(why.found))),
                               number(session::Offsets.min), number(session::Offsets.max));
    } else {
        std::vector<std::size_t> lines;
        bool tooMany = false;
        std::size_t cutLine = 0;
        const orderfiles::SvgContours read =
            orderfiles::ReadSvgContours(content, &lines, &tooMany, &cutLine);
        const QString importsError =
            m_session.MsgText[orderfiles::ImportsErrorSlot] + QLatin1Char('\n');
        if (cutLine > 0) {
            m_session.Dialogs().Message(
                importsError + Text(QStringLiteral("Messages.ShapeBeyondPointBound"))
                                   .arg(cutLine)
                                   .arg(orderfiles::SvgMaxElementPoints));
            return;
        }
        if (tooMany) {
            m_session.Dialogs().Message(importsError + m_session.MsgText[SvgTooManySlot].arg(
                                                           orderfiles::SvgMaxDrawingPoints));
            return;
        }
        std::size_t outline = 0;
        std::optional<orderfiles::SvgContours> contours =
            orderfiles::CleanSvgContours(read, &outline);
        if (!contours) {
            m_session.Dialogs().Message(
                importsError + (read.empty() ? Text(QStringLiteral("Messages.NoShape"))
                                             : Text(QStringLiteral("Messages.OutlineWithoutArea"))
                                                   .arg(lines.at(outline))));
            return;
        }
        // the outline's points are the order's corners: one of more than an order holds was
        // stored as an order without an outline, after its script of thousands of statements
        if (contours->front().size() > static_cast<std::size_t>(outline::MaxCornerCount)) {
            m_session.Dialogs().Message(importsError + m_session.MsgText[SvgTooManySlot].arg(
                                                           outline::MaxCornerCount));
            return;
        }
        // hundreds of small shapes make more cut-outs than an order holds: said before the
        // preview, not after the picks
        if (const std::optional<outline::ScriptExcess> excess =
                orderfiles::SvgScriptExcess(*contours)) {
            m_session.Dialogs().Message(importsError +
                                        outline::ScriptExcessText(*excess, m_session.MsgText));
            return;
        }
        if (!m_svgDialog)
            m_svgDialog = new TDlgSvgLoag(m_session, &m_window);
        if (!m_svgDialog->PreviewSvgContours(*contours))
            return;
        svgScript = orderfiles::SvgContoursToScript(*contours);
    }
    if (!refused.isEmpty()) {
        RefuseFile(refused);
        return;
    }
    if (kind != orderfiles::FileKind::Svg && !tvq && !dorvik) {
        InsertImportedOrder({}, extension); // refused without a reason: bad data
        return;
    }
    // one moment for the order's date and its creation
    const double now = platform::DayNumber(QDateTime::currentDateTime());
    const auto orderLines = [&](const orderfiles::DrawingPicks &picks) {
        if (tvq)
            return orderfiles::TvqOrderLines(*tvq, picks, now, now, managerId);
        if (dorvik) {
            const std::optional<QDate> date = orderfiles::DrawingDate(dorvik->date);
            return orderfiles::NewOrderLines(
                *dorvik, picks, date ? platform::DayNumber(*date) : now, managerId);
        }
        return orderfiles::SvgOrderLines(svgScript, picks, now, now, managerId);
    };
    // a drawing beyond what an order holds (259,592 measurements) was refused only after the
    // texture and the colour were asked: the lines are read as the insert reads them first
    const orderfiles::DrawingPicks anyPicks{{QStringLiteral("0"), QStringLiteral("''"),
                                             QStringLiteral("0"), QStringLiteral("0")},
                                            {QStringLiteral("0"), QStringLiteral("''")}};
    if (const std::optional<orderfiles::RefusedLine> beyond = orderfiles::RefusedOrderFileLines(
            orderLines(anyPicks), {managerId, m_session.Orders().CurrentGroupId}, extension)) {
        ShowBadData(beyond, extension);
        FinishImport();
        return;
    }
    if (dorvik && dorvik->checkDesign)
        m_session.Dialogs().Message(m_session.MsgText[orderfiles::CheckDesignSlot]);

    orderfiles::ImportEnd end = orderfiles::ImportEnd::Declined;
    std::optional<orderfiles::DrawingPicks> picks;
    try {
        picks = orderfiles::PickTextureAndColour(
            m_session.ADOConnection, *Questions(), m_session.MsgText[orderfiles::SelectTextureSlot],
            m_session.MsgText[SelectColourSlot], end);
    } catch (const std::exception &error) {
        m_session.Dialogs().Message(
            m_session.MsgText[orderfiles::ImportsErrorSlot] + QLatin1Char('\n') +
            platform::ErrorText(m_session.Dialogs().FaultTexts, error));
        return;
    }
    if (!picks) {
        ShowNothingToPick(end);
        return;
    }
    InsertImportedOrder(orderLines(*picks), extension);
}
