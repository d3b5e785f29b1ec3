#include "sheets/orderheader.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sheets {

namespace {

constexpr double X0 = 2.0;      // left text column
constexpr double ValueAt = 4.0; // the value column's offset from X0
constexpr int FreshRowSize = 10; // a size no one has set yet

int Trunc(long double value)
{
    return static_cast<int>(std::trunc(value));
}

int PenOf(double widthCm, double pxPerCm, int floor)
{
    const int width = Trunc(static_cast<long double>(widthCm) * pxPerCm);
    return width < 1 ? floor : width;
}

} // namespace

QString MakerName()
{
    return QStringLiteral("Quilm Design LTD");
}

QStringList MakerContactLines()
{
    return {QStringLiteral("www.quilm-design.example"), QStringLiteral("Tel. +39 02 4000 1200"),
            QStringLiteral("Fax +39 02 4000 1201")};
}

QString MakerFooterLine()
{
    return QStringLiteral("Via dei Mille 12, 20100 Milano  Tel. 02 4000 1200  "
                          "Fax 02 4000 1201  info@quilm-design.example");
}

QImage MakerLogo()
{
    QImage logo(300, 135, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 60, 120), 6));
    painter.setBrush(QColor(225, 235, 250));
    painter.drawRoundedRect(QRectF(6, 6, 288, 123), 24, 24);
    QFont font(SheetFontFamily(QStringLiteral("Times New Roman")));
    font.setPixelSize(78);
    font.setBold(true);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(QColor(20, 60, 120));
    painter.drawText(QRectF(0, 0, 300, 135), Qt::AlignCenter, QStringLiteral("QD"));
    return logo;
}

SheetParams ParamsOf(const std::optional<PrintParRow> &row)
{
    SheetParams params;
    params.size.fill(FreshRowSize);
    if (!row)
        return params;
    params.fontName = row->namefont;
    for (std::size_t k = 0; k < params.size.size(); ++k) {
        if (row->fstyle[k] && *row->fstyle[k] > 0)
            params.size[k] = *row->fstyle[k];
        params.line[k] = row->line[k].value_or(0);
    }
    return params;
}

int RulePen(const SheetMapping &mapping)
{
    return PenOf(0.06, mapping.PxPerCmY, 2);
}

int ThinPen(const SheetMapping &mapping)
{
    return PenOf(0.04, mapping.PxPerCmY, 1);
}

int Line1Pen(const SheetMapping &mapping, const SheetParams &params)
{
    return PenFromMm(mapping, params.line[0], 2);
}

int Line2Pen(const SheetMapping &mapping, const SheetParams &params)
{
    return PenFromMm(mapping, params.line[1], 1);
}

std::optional<QRect> LogoRect(const SheetMapping &mapping, QSize logoSize)
{
    if (logoSize.height() <= 0 || logoSize.width() <= 0)
        return std::nullopt; // nothing to keep the aspect of
    const long double scale = mapping.SheetScale;
    const int left = DeviceX(mapping, X0 + 13.4);
    const int top = DeviceY(mapping, 1.0);
    const int bottom = Trunc(1.0L * scale * mapping.PxPerCmY - mapping.PageOffsetY +
                             2 * scale * mapping.PxPerCmY);
    const int right = Trunc(static_cast<long double>(logoSize.width()) * 2 * scale *
                                mapping.PxPerCmX / logoSize.height() +
                            ((X0 + 13.4) * scale * mapping.PxPerCmX - mapping.PageOffsetX));
    return QRect(left, top, right - left, bottom - top);
}

QString MaterialText(const OrderHeaderTexts &header, const std::vector<QString> &msgText)
{
    if (header.multiTexture)
        return MsgAt(msgText, 190);
    // the names there are: an empty pattern left a trailing " / "
    QStringList names;
    for (const QString &name : {header.texture, header.colour, header.pattern})
        if (!name.trimmed().isEmpty())
            names << name;
    return names.join(QStringLiteral(" / "));
}

HeaderEnd DrawOrderHeader(SheetCanvas &canvas, const HeaderDesign &layout,
                          const OrderHeaderTexts &header, const std::vector<QString> &msgText)
{
    const SheetMapping &mapping = canvas.Mapping();
    const auto msg = [&msgText](int slot) { return MsgAt(msgText, slot); };

    // maker block
    canvas.SetFont(QStringLiteral("Times New Roman"), FontPoints(mapping, 12), true);
    const double m = canvas.LineHeight();
    double y = 1.0;
    canvas.Text(X0, y, MakerName());
    y += m;
    for (const QString &line : MakerContactLines()) {
        canvas.Text(X0, y, line);
        y += m;
    }
    y += 0.3;
    canvas.SetPen(RulePen(mapping));
    canvas.Line(1.0, y, 20.0, y);
    y += m;
    if (const std::optional<QRect> logo = LogoRect(mapping, header.logo.size()))
        canvas.Painter().drawImage(*logo, header.logo);

    // title
    canvas.SetFontSize(FontPoints(mapping, layout.titleSize));
    canvas.SetItalic(true);
    canvas.Text(layout.titleX, y, layout.title);
    y += canvas.LineHeight();

    // order lines
    canvas.SetFont(layout.params.fontName, FontPoints(mapping, layout.bodySize), true);
    if (layout.style == HeaderStyle::Picture)
        canvas.SetPen(ThinPen(mapping));
    double lineH = canvas.LineHeight();
    y += lineH;
    canvas.Text(X0, y, msg(184));
    const int numberWidth = canvas.TextWidth(header.verszak);
    canvas.Text(X0 + ValueAt, y, header.verszak);
    canvas.TextOut(canvas.X(X0 + ValueAt + 0.5) + numberWidth, canvas.Y(y),
                   QStringLiteral("  <") + header.date + QLatin1Char(' ') + header.time +
                       QLatin1Char('>'));
    const std::pair<int, QString> lines[] = {{186, header.company},
                                             {187, header.address},
                                             {188, header.phone},
                                             {189, MaterialText(header, msgText)},
                                             {191, header.harpoon}};
    for (const auto &[slot, value] : lines) {
        y += lineH;
        canvas.Text(X0, y, msg(slot));
        canvas.Text(X0 + ValueAt, y, value);
    }
    const double harpoonY = y;

    // note box
    if (!header.note.isEmpty()) {
        canvas.SetPen(RulePen(mapping));
        canvas.SetFontSize(FontPoints(mapping, 8));
        double step = lineH;
        if (layout.style == HeaderStyle::Fax) {
            canvas.SetBold(false);
            step = canvas.LineHeight();
        }
        int widest = 0;
        for (int k = 0; k < header.note.size(); ++k) {
            canvas.Text(X0 + 13.0, harpoonY - 1.8 + k * step, header.note[k]);
            widest = std::max(widest, canvas.TextWidth(header.note[k]));
        }
        const int left = canvas.X(X0 + 12.8);
        const int right = canvas.X(X0 + 13.2) + widest;
        const int top = canvas.Y(harpoonY - 1.8);
        const int bottom = canvas.Y(harpoonY - 1.8 + header.note.size() * step + 0.1);
        canvas.MoveTo(left, top);
        canvas.LineTo(right, top);
        canvas.LineTo(right, bottom);
        canvas.LineTo(left, bottom);
        canvas.LineTo(left, top);
        canvas.SetFontSize(FontPoints(mapping, layout.bodySize));
        canvas.SetBold(true);
        canvas.SetPen(ThinPen(mapping));
        if (layout.style == HeaderStyle::Fax)
            lineH = canvas.LineHeight();
    }

    // lower rule
    if (!layout.lowerRule)
        return {y + 3 * lineH, lineH};
    canvas.SetPen(RulePen(mapping));
    if (layout.style == HeaderStyle::Fax) {
        y += lineH;
        canvas.Line(1.0, y + 0.3, 20.0, y + 0.3);
        y += 2 * lineH;
    } else {
        y += 2 * lineH;
        canvas.Line(1.0, y + 0.3, 20.0, y + 0.3);
        y += lineH;
    }
    return {y, lineH};
}

QString MsgAt(const std::vector<QString> &msgText, int slot)
{
    return slot >= 0 && slot < static_cast<int>(msgText.size()) ? msgText[slot] : QString();
}

QString OrderSheetData::Msg(int slot) const
{
    return MsgAt(msgText, slot);
}

} // namespace sheets
