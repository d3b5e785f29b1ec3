#pragma once

// libjpeg's decompressor behind an error manager that returns to the caller: the library's
// own error exit ends the process.

#include <QByteArray>
#include <QImage>

#include <string>

namespace pictures {

struct JpegDecoded {
    QImage image; // null on failure
    bool tooLarge = false;
    bool notJpeg = false; // failed before a picture header was read
    std::string message;
};

// maxPixels: larger pictures are refused after the header, before their pixels are allocated.
JpegDecoded DecodeJpegBytes(const QByteArray &bytes, long long maxPixels);

} // namespace pictures
