#pragma once

// libjpeg's decompressor behind an error manager that returns to the caller: the library's
// own error exit ends the process.

#include <QByteArray>
#include <QImage>

#include <functional>
#include <string>

namespace pictures {

struct JpegDecoded {
    QImage image; // null on failure
    bool tooLarge = false;
    bool notJpeg = false;   // failed before a picture header was read
    bool cancelled = false; // the progress asked to stop
    std::string message;
};

// Told the percentage done now and then during the decoding; false stops it.
using JpegProgress = std::function<bool(int percent)>;

// maxPixels: larger pictures are refused after the header, before their pixels are allocated.
// leastSide > 0: decoded at the smallest of libjpeg's scales (n/8) that keeps the longer side at
// least this long, or whole when it is shorter; the decoder skips the detail it would not keep.
JpegDecoded DecodeJpegBytes(const QByteArray &bytes, long long maxPixels, int leastSide = 0,
                            const JpegProgress &progress = {});

} // namespace pictures
