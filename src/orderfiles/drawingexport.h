#pragma once

// The drawing's working contours as vector files for a cutting plotter or a CAD program: SVG
// (one polygon per contour, in cm) and DXF (one closed polyline per contour on layer 0, in
// tenths of the contours' cm), and the files written whole or not at all.

#include "plan/plandrawing.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace orderfiles {

// The contours moved so that none has a negative coordinate, and the height of the box from
// 0 that holds them all; the caller's contours stay as they are.
struct ExportContours {
    plan::ContourSet contours;
    double width = 0, height = 0;
};
ExportContours NormaliseContours(const plan::ContourSet &contours);

// A coordinate as the files write it: up to 15 significant digits, no trailing zeros, ".".
QString ExportNumber(double value);

// A contour without points makes no vector file: the export ends silently.
bool Exportable(const plan::ContourSet &contours);
QByteArray SvgFile(const plan::ContourSet &contours);
QByteArray DxfFile(const plan::ContourSet &contours);
// The fixed header of the DXF file, line by line.
QStringList DxfHeader();

// Writes the bytes under the path whole, or leaves what was there; the reason when it cannot.
std::optional<QString> WriteWhole(const QString &path, const QByteArray &bytes);

} // namespace orderfiles

namespace orderfiles {

// What the print page's "save to file" writes: the sheet's picture, or from the drawing sheet
// also the working contours.
enum class ExportFormat { Jpeg, Svg, Dxf };
// The format of the filter chosen (from 0): the drawing sheet offers JPEG, SVG and DXF, every
// other sheet JPEG alone.
ExportFormat ChosenFormat(bool drawingSheet, int filter);
// The order's designation as a file name: no folder separators.
QString ExportFileName(const QString &designation);

struct ExportTarget {
    ExportFormat format;
    QString path;
    friend bool operator==(const ExportTarget &, const ExportTarget &) = default;
};
// What a chosen name writes: the format its extension names where the sheet has that writer
// (".jpg"/".jpeg" always, ".svg"/".dxf" from the drawing sheet), else the chosen filter's
// format with its extension added ("plan.svg" of another sheet becomes "plan.svg.jpg").
ExportTarget ChosenTarget(bool drawingSheet, int filter, const QString &path);

} // namespace orderfiles
