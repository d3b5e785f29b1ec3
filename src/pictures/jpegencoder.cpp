#include "pictures/jpegencoder.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <jpeglib.h>

#include <cmath>

namespace pictures {

namespace {

struct ErrorManager {
    jpeg_error_mgr base; // first: libjpeg hands back a pointer to it
    std::jmp_buf back;
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->back, 1);
}

// Only plain data lives across the jump: the buffer libjpeg fills is freed by the caller.
struct Writer {
    jpeg_compress_struct info;
    ErrorManager errors;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
};

bool Compress(Writer &w, const QImage &rgb, int quality)
{
    if (setjmp(w.errors.back))
        return false;
    jpeg_create_compress(&w.info);
    jpeg_mem_dest(&w.info, &w.buffer, &w.size);
    w.info.image_width = static_cast<JDIMENSION>(rgb.width());
    w.info.image_height = static_cast<JDIMENSION>(rgb.height());
    w.info.input_components = 3;
    w.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&w.info);
    jpeg_set_quality(&w.info, quality, TRUE);
    w.info.density_unit = 1; // dots per inch, so that the sheet prints at its own size
    w.info.X_density = static_cast<UINT16>(std::lround(rgb.dotsPerMeterX() * 0.0254));
    w.info.Y_density = static_cast<UINT16>(std::lround(rgb.dotsPerMeterY() * 0.0254));
    jpeg_start_compress(&w.info, TRUE);
    while (w.info.next_scanline < w.info.image_height) {
        JSAMPROW line = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(w.info.next_scanline)));
        jpeg_write_scanlines(&w.info, &line, 1);
    }
    jpeg_finish_compress(&w.info);
    return true;
}

} // namespace

std::optional<QByteArray> EncodeJpeg(const QImage &picture, int quality)
{
    if (picture.isNull())
        return std::nullopt;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    Writer w;
    w.info.err = jpeg_std_error(&w.errors.base);
    w.errors.base.error_exit = ErrorExit;
    const bool done = Compress(w, rgb, quality);
    std::optional<QByteArray> bytes;
    if (done && w.buffer)
        bytes = QByteArray(reinterpret_cast<const char *>(w.buffer), static_cast<qsizetype>(w.size));
    jpeg_destroy_compress(&w.info);
    std::free(w.buffer);
    return bytes;
}

} // namespace pictures
