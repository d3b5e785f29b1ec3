// The drawings of other programs and SVG files as new orders: each reader gives the
// construction script, the user picks texture and colour, and the order lines go to the common
// insert.
#include "orderfiles/orderfilescontroller.h"

#include "orderfiles/drawingorder.h"
#include "orderfiles/orderfile.h"
#include "orderfiles/svgscript.h"
#include "orderfiles/tdlgsvgloag.h"
#include "outline/cornername.h"
#include "platform/sqlitedb.h"
#include "session/ordersession.h"

#include <QDateTime>

#include <exception>

namespace {

constexpr int SelectColourSlot = orderfiles::SelectColorSlot;

} // namespace

void OrderFilesController::ImportDrawing(const QByteArray &bytes, const QString &extension)
{
    const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const int managerId = m_session.Orders().CurrentManagerId;
    const orderfiles::FileKind kind = orderfiles::KindOf(extension);
    std::optional<orderfiles::TvqDrawing> tvq;
    std::optional<orderfiles::NewDrawing> dorvik;
    std::string svgScript;
    QString refusedValue; // what names the value out of range, said after "Bad data in file"
    if (kind == orderfiles::FileKind::Trevnik) {
        orderfiles::TvqRefusedPair pair;
        tvq = orderfiles::ReadTvqDrawing(content, &pair);
        if (!tvq && pair.first >= 0)
            refusedValue = Text(QStringLiteral("Messages.MeasurementOutOfRange"))
                               .arg(QString::fromStdString(outline::PairName(
                                   static_cast<int>(pair.first), static_cast<int>(pair.second))));
    } else if (kind == orderfiles::FileKind::Dorvik) {
        std::int64_t line = -1;
        dorvik = orderfiles::ReadNewDrawing(content, &line);
        if (!dorvik && line >= 0) // lines counted from 1, as a text editor shows them
            refusedValue = Text(QStringLiteral("Messages.ValueOutOfRange")).arg(line + 1);
        if (dorvik && dorvik->checkDesign)
            m_session.Dialogs().Message(m_session.MsgText[orderfiles::CheckDesignSlot]);
    } else {
        std::optional<orderfiles::SvgContours> contours =
            orderfiles::CleanSvgContours(orderfiles::ReadSvgContours(content));
        if (!contours) {
            m_session.Dialogs().Message(m_session.MsgText[orderfiles::ImportsErrorSlot]);
            return;
        }
        if (!m_svgDialog)
            m_svgDialog = new TDlgSvgLoag(m_session, &m_window);
        if (!m_svgDialog->PreviewSvgContours(*contours))
            return;
        svgScript = orderfiles::SvgContoursToScript(*contours);
    }
    if (!refusedValue.isEmpty()) {
        m_session.Dialogs().Message(m_session.MsgText[orderfiles::BadDataSlot] +
                                    QLatin1Char('\n') + refusedValue);
        FinishImport();
        return;
    }
    if (kind != orderfiles::FileKind::Svg && !tvq && !dorvik) {
        InsertImportedOrder({}, extension); // a file short of what it announces: bad data
        return;
    }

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
    // one moment for the order's date and its creation
    const double now = platform::DayNumber(QDateTime::currentDateTime());
    QStringList lines;
    if (tvq) {
        lines = orderfiles::TvqOrderLines(*tvq, *picks, now, now, managerId);
    } else if (dorvik) {
        const std::optional<QDate> date = orderfiles::DrawingDate(dorvik->date);
        lines = orderfiles::NewOrderLines(
            *dorvik, *picks, date ? platform::DayNumber(*date) : now, managerId);
    } else {
        lines = orderfiles::SvgOrderLines(svgScript, *picks, now, now, managerId);
    }
    InsertImportedOrder(lines, extension);
}
