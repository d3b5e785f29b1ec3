// "Save to file" on the print page: the sheet shown as a JPEG picture, and from the drawing
// sheet also the working contours as SVG or DXF.
#include "sheets/sheetscontroller.h"

#include "cutting/cutstate.h"
#include "orderfiles/drawingexport.h"
#include "pictures/jpegencoder.h"
#include "platform/timage.h"
#include "session/ordersession.h"
#include "sheets/printpage.h"
#include "texts/texttable.h"

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

using sheets::Sheet;

namespace {

QString ExportText(const session::OrderSession &session, const char *name)
{
    return texts::RowText(texts::EmbeddedTable(QStringLiteral("installersheets")),
                          QStringLiteral("Messages.") + QLatin1String(name), session.LangIndex);
}

} // namespace

void SheetsController::ToolButton60Click()
{
    const Sheet sheet = ActiveSheet();
    const bool drawing = sheet == Sheet::RabRis;
    QStringList filters{ExportText(m_session, "JpegFilter")};
    if (drawing)
        filters << ExportText(m_session, "SvgFilter") << ExportText(m_session, "DxfFilter");
    const QString designation = ListTitle(false);
    const QString proposed =
        QDir(m_session.Settings().OrderFilesDir).filePath(orderfiles::ExportFileName(designation));
    const platform::Dialogs::ChosenFile chosen = m_session.Dialogs().SaveFileAs(
        ExportText(m_session, "SaveCaption"), proposed, filters.join(QStringLiteral(";;")));
    if (chosen.path.isEmpty())
        return; // the user changed his mind

    const orderfiles::ExportTarget target =
        orderfiles::ChosenTarget(drawing, chosen.filterIndex, chosen.path);
    // the dialog asked about the name as typed; an added extension may name another file
    if (target.path != chosen.path && QFileInfo::exists(target.path)
        && !m_session.Dialogs().AskYesNo(ExportText(m_session, "ReplaceFile").arg(target.path),
                                         ExportText(m_session, "SaveCaption")))
        return;
    QByteArray bytes;
    switch (target.format) {
    case orderfiles::ExportFormat::Jpeg: {
        // the picture as the page holds it at this moment
        const std::optional<QByteArray> jpeg =
            pictures::EncodeJpeg(m_page.Pictures[static_cast<std::size_t>(sheet)]->Picture);
        if (!jpeg) {
            m_session.Dialogs().Message(ExportText(m_session, "NoPicture"));
            return;
        }
        bytes = *jpeg;
        break;
    }
    // the files take copies: the layout's own contours stay where the cut put them
    case orderfiles::ExportFormat::Svg:
        if (!orderfiles::Exportable(m_cut.Layout.film.workContours))
            return;
        bytes = orderfiles::SvgFile(m_cut.Layout.film.workContours);
        break;
    case orderfiles::ExportFormat::Dxf:
        if (!orderfiles::Exportable(m_cut.Layout.film.workContours))
            return;
        bytes = orderfiles::DxfFile(m_cut.Layout.film.workContours);
        break;
    }
    if (const std::optional<QString> failure = orderfiles::WriteWhole(target.path, bytes))
        m_session.Dialogs().Message(ExportText(m_session, "NotWritten").arg(target.path, *failure));
}
