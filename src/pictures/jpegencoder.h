#pragma once

// libjpeg's compressor behind an error manager that returns to the caller.

#include <QByteArray>
#include <QImage>

#include <optional>

namespace pictures {

constexpr int SheetJpegQuality = 90; // sheets are lines and text: a lower quality blurs them

// The picture as JPEG file bytes (baseline, 8-bit RGB, its resolution kept); none for a null
// picture or when the library fails.
std::optional<QByteArray> EncodeJpeg(const QImage &picture, int quality = SheetJpegQuality);

} // namespace pictures
