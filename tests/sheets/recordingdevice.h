/*
 * Lets a test compare what was drawn as text and numbers. A QPainter opened on the device gets the
 * nested Engine from paintEngine(), and the engine's draw methods append to the device's public
 * lists. Nothing clears these lists, so a second painting on the same device adds to the first.
 */
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

// A paint device of a given size and resolution that keeps every drawing call as a line of text
// in device units: what a renderer asked of a printer, without a printer.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(QSize size, int dpi) : m_size(size), m_dpi(dpi), m_engine(new Engine(*this)) {}
    ~RecordingDevice() override = default;

    // The device keeps ownership; the painter only borrows the engine.
    QPaintEngine *paintEngine() const override { return m_engine.get(); }
    QStringList calls;
    // Ellipses, paths, texts and pixmaps add no width, nor do rectangles and polygons without a
    // pen, so an index here does not match one in calls.
    QList<int> lineWidths; // the pen of every line, rectangle and polygon drawn, pixels
    QList<QRectF> ellipses;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        case PdmWidthMM:
            // An inch is 25.4 mm, written as 254 / 10 to stay in integers; the rest is cut off:
            // 4800 pixels at 600 dpi give 203, not 203.2.
            return m_size.width() * 254 / (10 * m_dpi);
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * m_dpi);
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // AllFeatures makes QPainter hand over its calls without emulating anything. As
        // updateState ignores what it is told, a painter's transform or clip is not worked into
        // the recorded numbers.
        explicit Engine(RecordingDevice &device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        Type type() const override { return User; }
        void drawRects(const QRectF *rects, int count) override
        {
            for (int i = 0; i < count; ++i) {
                if (state->pen().style() != Qt::NoPen)
                    m_device.lineWidths << state->pen().width();
                // QRect::right() is left + width - 1, so one is added to get the far edge: 30 by
                // 40 at 10, 20 is kept as "rect 10 20 40 60". The ellipse needs no such step,
                // since QRectF::right() is already the edge.
                const QRect r = rects[i].toRect();
                m_device.calls << QStringLiteral("rect %1 %2 %3 %4")
                                      .arg(r.left()).arg(r.top()).arg(r.right() + 1)
                                      .arg(r.bottom() + 1);
            }
        }
        void drawRects(const QRect *rects, int count) override
        {
            for (int i = 0; i < count; ++i) {
                const QRectF rect(rects[i]);
                drawRects(&rect, 1);
            }
        }
        // Integer lines arrive here too: the base class turns them into QLineF and calls this
        // overload.
        void drawLines(const QLineF *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_device.lineWidths << state->pen().width();
            for (int i = 0; i < count; ++i)
                m_device.calls << QStringLiteral("line %1 %2 %3 %4")
                                      .arg(lines[i].x1()).arg(lines[i].y1())
                                      .arg(lines[i].x2()).arg(lines[i].y2());
        }
        void drawEllipse(const QRectF &r) override
        {
            m_device.ellipses << r;
            m_device.calls << QStringLiteral("ellipse %1 %2 %3 %4")
                                  .arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
        }
        void drawEllipse(const QRect &r) override { drawEllipse(QRectF(r)); }
        // The mode is not kept, so an open polyline and a closed polygon read the same.
        void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
        {
            QStringList xy;
            if (state->pen().style() != Qt::NoPen)
                m_device.lineWidths << state->pen().width();
            for (int i = 0; i < count; ++i)
                xy << QStringLiteral("%1,%2").arg(points[i].x()).arg(points[i].y());
            m_device.calls << QStringLiteral("polygon ") + xy.join(' ');
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // The text is filled in last, so a %1 within it stays as it is. It may hold spaces:
            // all after the second number belongs to it.
            m_device.calls
                << QStringLiteral("text %1 %2 %3").arg(p.x()).arg(p.y()).arg(item.text());
        }
        void drawPath(const QPainterPath &path) override
        {
            // Only the bounding box is kept; paths of different shape with the same box give the
            // same line.
            const QRect r = path.boundingRect().toRect();
            m_device.calls << QStringLiteral("path %1 %2 %3 %4")
                                  .arg(r.left()).arg(r.top()).arg(r.right() + 1)
                                  .arg(r.bottom() + 1);
        }
        void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override
        {
            m_device.calls << QStringLiteral("pixmap %1 %2").arg(r.x()).arg(r.y());
        }

    private:
        RecordingDevice &m_device;
    };

    QSize m_size;
    int m_dpi;
    std::unique_ptr<Engine> m_engine;
};
