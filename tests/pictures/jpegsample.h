#pragma once

// JPEG files made by libjpeg's own compressor for the tests and benchmarks: a photograph-like
// picture (smooth light, edges and grain) of any size, in colour, grey or CMYK; and the valid
// but less common forms other programs write; and a large RLE8 BMP of few bytes.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace picturetest {

// Sky, a sun and a house under noise: the mix of flat and busy areas a photograph has.
inline QImage PhotoLike(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245 + 12345;
            const int grain = static_cast<int>((seed >> 16) % 9) - 4;
            int r = 90 + 120 * x / width, g = 140 + 80 * y / height, b = 230 - 60 * y / height;
            const int dx = x - width * 3 / 4, dy = y - height / 4;
            if (dx * dx + dy * dy < (height / 8) * (height / 8))
                r = 250, g = 220, b = 60; // the sun
            if (y > height / 2 && x > width / 5 && x < width / 2)
                r = 150, g = 40, b = 30; // the house
            line[x] = qRgb(std::clamp(r + grain, 0, 255), std::clamp(g + grain, 0, 255),
                           std::clamp(b + grain, 0, 255));
        }
    }
    return image;
}

enum class JpegColours { Rgb, Grey, Cmyk };

inline QByteArray EncodeJpeg(const QImage &picture, JpegColours colours = JpegColours::Rgb,
                             int quality = 92)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = colours == JpegColours::Rgb ? 3 : colours == JpegColours::Grey ? 1 : 4;
    info.in_color_space = colours == JpegColours::Rgb    ? JCS_RGB
                          : colours == JpegColours::Grey ? JCS_GRAYSCALE
                                                         : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width()) * 4);
    while (info.next_scanline < info.image_height) {
        const unsigned char *rgb = image.constScanLine(static_cast<int>(info.next_scanline));
        for (int x = 0; x < image.width(); ++x) {
            const unsigned char r = rgb[3 * x], g = rgb[3 * x + 1], b = rgb[3 * x + 2];
            if (colours == JpegColours::Rgb) {
                row[3 * x] = r, row[3 * x + 1] = g, row[3 * x + 2] = b;
            } else if (colours == JpegColours::Grey) {
                row[x] = static_cast<unsigned char>((r * 299 + g * 587 + b * 114) / 1000);
            } else { // libjpeg writes the Adobe marker: inks kept inverted, as Photoshop does
                row[4 * x] = r, row[4 * x + 1] = g, row[4 * x + 2] = b;
                row[4 * x + 3] = 255;
            }
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(out), static_cast<qsizetype>(size));
    std::free(out);
    return bytes;
}

// A grey photograph of any size written row by row into a file, never whole in memory: dark on
// its left half, light on its right, with tables fitted to it as "optimised" photographs have.
// 10,000 x 10,000 takes 390 KB. False when the file cannot be written.
inline bool WriteHalvesJpeg(const char *path, int width, int height)
{
    std::FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width));
    std::fill(row.begin(), row.begin() + width / 2, 40);
    std::fill(row.begin() + width / 2, row.end(), 220);
    while (info.next_scanline < info.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// The picture as a BMP whose rows run top down, as some scanners and ImageMagick write it: the
// height is stored negative.
inline QByteArray TopDownBmp(const QImage &picture)
{
    QByteArray bottomUp;
    QBuffer buffer(&bottomUp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    const auto field = [&bottomUp](int at, int size) {
        int value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value * 256 + static_cast<unsigned char>(bottomUp[at + i]);
        return value;
    };
    const int pixels = field(10, 4), height = field(22, 4);
    const int stride = (field(18, 4) * field(28, 2) + 31) / 32 * 4;
    QByteArray topDown = bottomUp.left(pixels);
    for (int row = height - 1; row >= 0; --row)
        topDown += bottomUp.mid(pixels + static_cast<qsizetype>(row) * stride, stride);
    for (int i = 0; i < 4; ++i)
        topDown[22 + i] = static_cast<char>((static_cast<unsigned>(-height) >> (8 * i)) & 0xFF);
    return topDown;
}

// The JPEG with comment segments of this many bytes in all right after its start: text that
// carries no pixels.
inline QByteArray WithComments(const QByteArray &jpeg, qsizetype commentBytes)
{
    QByteArray comments;
    while (comments.size() < commentBytes) {
        const qsizetype text = std::min<qsizetype>(commentBytes - comments.size(), 65000);
        const qsizetype length = text + 2;
        comments += QByteArray("\xFF\xFE", 2);
        comments += static_cast<char>(length >> 8);
        comments += static_cast<char>(length & 0xFF);
        comments += QByteArray(text, 'c');
    }
    return jpeg.left(2) + comments + jpeg.mid(2);
}

// An RLE8 BMP of width x height: the rows from the bottom white on the left half and red on the
// right, the top quarter blue; runs of 255 and an end of row each. 10000 x 10000 is 821 KB.
inline QByteArray RleHalves(int width, int height)
{
    const auto put32 = [](QByteArray &bytes, int at, int value) {
        for (int k = 0; k < 4; ++k)
            bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xff);
    };
    QByteArray bmp("BM\0\0\0\0\0\0\0\0\0\0\0\0", 14);
    QByteArray info(40, '\0');
    put32(info, 0, 40);
    put32(info, 4, width);
    put32(info, 8, height);
    info[12] = 1; // planes
    info[14] = 8; // bits
    info[16] = 1; // RLE8
    info[32] = 3; // colours
    bmp += info + QByteArray("\xFF\xFF\xFF\0" "\0\0\xFF\0" "\xFF\0\0\0", 12);
    put32(bmp, 10, static_cast<int>(bmp.size()));
    const auto runs = [&bmp](int count, char colour) {
        for (; count > 0; count -= 255)
            bmp += QByteArray(1, static_cast<char>(std::min(count, 255))) + colour;
    };
    for (int y = 0; y < height; ++y) {
        if (y >= height * 3 / 4) {
            runs(width, 2);
        } else {
            runs(width / 2, 0);
            runs(width - width / 2, 1);
        }
        bmp += QByteArray("\0\0", 2);
    }
    bmp += QByteArray("\0\1", 2);
    put32(bmp, 2, static_cast<int>(bmp.size()));
    return bmp;
}

} // namespace picturetest
