#include "pictures/jpegdecoder.h"

#include <QtGlobal>

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

namespace pictures {

namespace {

struct ErrorManager {
    jpeg_error_mgr base; // first: libjpeg hands back a pointer to it
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->back, 1);
}

// A warning means broken data (a file cut short is filled with grey and passes as whole):
// taken as an error. Trace messages (level 0 and above) are ignored.
void EmitMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ErrorExit(info);
}

// Huffman coding spends a bit at least on each 8 x 8 block of the first scan. Arithmetic coding
// can spend less, and fills what a file lacks with grey without a warning: a few hundred bytes
// decoded as 75 megapixels. No photograph comes near this.
constexpr long long MostPixelsPerByte = 8 * 64;

bool IsArithmeticFrame(unsigned char marker)
{
    return marker >= 0xC9 && marker <= 0xCF && marker != 0xCC; // 0xCC: its coding tables
}

// The bytes of the scans' coded data, the only ones that carry pixels: comments, application
// segments and tables padded a 104-byte picture of 75 megapixels past the bound above. Where a
// scan is arithmetic coded, the decoder makes up zeros for the data a scan lacks, so a zero
// byte there carries nothing: 148,000 of them inside the scan passed the bound and the whole
// picture was decoded before its spare bytes were found.
long long EntropyCodedBytes(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    long long coded = 0;
    bool arithmetic = false;
    qsizetype at = 2; // past the start of image
    while (at + 1 < size) {
        if (data[at] != 0xFF || data[at + 1] == 0xFF) {
            ++at; // fill bytes before a marker, or stray bytes libjpeg refuses anyway
            continue;
        }
        const unsigned char marker = data[at + 1];
        at += 2;
        if (marker == 0xD9) // end of image: what follows is never decoded
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // markers without a segment
        if (at + 2 > size)
            break;
        const qsizetype length = data[at] * 256 + data[at + 1];
        if (length < 2)
            break;
        at += length;
        if (IsArithmeticFrame(marker))
            arithmetic = true;
        if (marker != 0xDA)
            continue;
        // a scan's data runs to the next marker other than a restart; FF 00 is one data byte
        while (at < size) {
            if (data[at] != 0xFF) {
                if (data[at] != 0x00 || !arithmetic)
                    ++coded;
                ++at;
            } else if (at + 1 < size && data[at + 1] == 0x00) {
                ++coded;
                at += 2;
            } else if (at + 1 < size && data[at + 1] >= 0xD0 && data[at + 1] <= 0xD7) {
                at += 2;
            } else {
                break;
            }
        }
    }
    return coded;
}

struct ProgressManager {
    jpeg_progress_mgr base; // first: libjpeg hands back a pointer to it
    ErrorManager *errors;
    const JpegProgress *report;
    bool cancelled;
};

void ReportProgress(j_common_ptr info)
{
    auto *progress = reinterpret_cast<ProgressManager *>(info->progress);
    const jpeg_progress_mgr &base = progress->base;
    const double pass = base.pass_limit > 0 ? static_cast<double>(base.pass_counter) /
                                                  static_cast<double>(base.pass_limit)
                                            : 0.0;
    const int passes = std::max(base.total_passes, 1);
    const int percent = static_cast<int>(100 * (base.completed_passes + pass) / passes);
    if ((*progress->report)(std::clamp(percent, 0, 100)))
        return;
    progress->cancelled = true;
    std::longjmp(progress->errors->back, 1); // as an error ends it: the caller destroys the rest
}

// Only plain data: each step below jumps back into its own frame, which holds nothing to destroy.
struct Reader {
    jpeg_decompress_struct info;
    ErrorManager errors;
    ProgressManager progress;
    bool created = false;
};

bool Create(Reader &r)
{
    r.info.err = jpeg_std_error(&r.errors.base);
    r.errors.base.error_exit = ErrorExit;
    r.errors.base.emit_message = EmitMessage;
    r.errors.message[0] = '\0';
    if (setjmp(r.errors.back))
        return false;
    jpeg_create_decompress(&r.info);
    r.created = true;
    return true;
}

bool ReadHeader(Reader &r, const unsigned char *data, unsigned long size)
{
    if (setjmp(r.errors.back))
        return false;
    jpeg_mem_src(&r.info, data, size);
    jpeg_read_header(&r.info, TRUE);
    return true;
}

bool IsCmyk(const jpeg_decompress_struct &info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// The numerator over 8 of the least scale whose longer side still reaches leastSide.
unsigned int ScaleNumerator(const jpeg_decompress_struct &info, int leastSide)
{
    const long long longer = std::max(info.image_width, info.image_height);
    for (unsigned int numerator = 1; numerator < 8; ++numerator)
        if (longer * numerator >= 8LL * leastSide)
            return numerator;
    return 8;
}

bool Start(Reader &r, int leastSide)
{
    if (setjmp(r.errors.back))
        return false;
    if (leastSide > 0) {
        r.info.scale_num = ScaleNumerator(r.info, leastSide);
        r.info.scale_denom = 8;
    }
    // four bytes a pixel either way, straight into the picture's own lines
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    r.info.out_color_space = IsCmyk(r.info) ? JCS_CMYK : JCS_EXT_BGRX;
#else
    r.info.out_color_space = IsCmyk(r.info) ? JCS_CMYK : JCS_EXT_XRGB;
#endif
    jpeg_start_decompress(&r.info);
    return true;
}

bool ReadRows(Reader &r, unsigned char *bits, qsizetype bytesPerLine)
{
    if (setjmp(r.errors.back))
        return false;
    while (r.info.output_scanline < r.info.output_height) {
        JSAMPROW row = bits + static_cast<qsizetype>(r.info.output_scanline) * bytesPerLine;
        if (jpeg_read_scanlines(&r.info, &row, 1) != 1)
            ErrorExit(reinterpret_cast<j_common_ptr>(&r.info));
    }
    jpeg_finish_decompress(&r.info);
    return true;
}

// Inks to light: Adobe's files keep CMYK inverted.
void CmykToRgb(QImage &image, bool adobeInverted)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<unsigned char *>(image.scanLine(y));
        auto *pixels = reinterpret_cast<QRgb *>(line);
        for (int x = 0; x < image.width(); ++x) {
            int c = line[4 * x], m = line[4 * x + 1], yellow = line[4 * x + 2],
                k = line[4 * x + 3];
            if (!adobeInverted) {
                c = 255 - c;
                m = 255 - m;
                yellow = 255 - yellow;
                k = 255 - k;
            }
            pixels[x] = qRgb(c * k / 255, m * k / 255, yellow * k / 255);
        }
    }
}

} // namespace

JpegDecoded DecodeJpegBytes(const QByteArray &bytes, long long maxPixels, int leastSide,
                            const JpegProgress &progress)
{
    JpegDecoded result;
    Reader reader{};
    const auto failed = [&](bool notJpeg) {
        result.notJpeg = notJpeg;
        result.cancelled = reader.progress.cancelled;
        result.message = reader.progress.cancelled ? "cancelled" : reader.errors.message;
        result.image = QImage();
    };
    if (!Create(reader)) {
        failed(false);
        return result;
    }
    if (progress) {
        reader.progress.base.progress_monitor = ReportProgress;
        reader.progress.errors = &reader.errors;
        reader.progress.report = &progress;
        reader.info.progress = &reader.progress.base;
    }
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    if (!ReadHeader(reader, data, static_cast<unsigned long>(bytes.size()))) {
        // a file that starts as a JPEG is a damaged one, whatever its header lacks
        failed(!bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3)));
    } else if (static_cast<long long>(reader.info.image_width) * reader.info.image_height >
                   maxPixels ||
               reader.info.image_width == 0 || reader.info.image_height == 0) {
        result.tooLarge = true;
    } else if (static_cast<long long>(reader.info.image_width) * reader.info.image_height >
               MostPixelsPerByte * EntropyCodedBytes(bytes)) {
        result.message = "the file holds fewer pixels than its header claims";
    } else if (!Start(reader, leastSide)) {
        failed(false);
    } else {
        result.image = QImage(static_cast<int>(reader.info.output_width),
                              static_cast<int>(reader.info.output_height),
                              QImage::Format_RGB32);
        if (result.image.isNull()) {
            result.tooLarge = true; // no memory for its pixels
        } else if (!ReadRows(reader, result.image.bits(), result.image.bytesPerLine())) {
            failed(false);
        } else if (IsCmyk(reader.info)) {
            CmykToRgb(result.image, reader.info.saw_Adobe_marker);
        }
    }
    if (reader.created)
        jpeg_destroy_decompress(&reader.info);
    return result;
}

} // namespace pictures
