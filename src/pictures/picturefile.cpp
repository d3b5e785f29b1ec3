#include "pictures/picturefile.h"

#include "pictures/jpegdecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

namespace pictures {

namespace {

PictureResult Failure(PictureError error, std::string detail)
{
    PictureResult result;
    result.error = error;
    result.detail = std::move(detail);
    return result;
}

PictureResult Success(QImage image)
{
    PictureResult result;
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    result.image = std::move(image);
    return result;
}

bool Fits(QSize size)
{
    return size.width() > 0 && size.height() > 0 &&
           static_cast<long long>(size.width()) * size.height() <= MaxPicturePixels;
}

long long LittleEndian(const QByteArray &bytes, qsizetype at, int size)
{
    long long value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Qt fills the lines missing from a BMP cut short and calls it read: its pixel rows are counted
// against the file's length here. Compressed BMPs have no fixed length and are left to Qt.
bool BmpCutShort(const QByteArray &bytes)
{
    constexpr qsizetype InfoHeaderEnd = 54;
    if (bytes.size() < InfoHeaderEnd)
        return true;
    const long long offset = LittleEndian(bytes, 10, 4);
    const long long width = LittleEndian(bytes, 18, 4);
    const auto height = static_cast<std::int32_t>(LittleEndian(bytes, 22, 4));
    const long long bits = LittleEndian(bytes, 28, 2);
    const long long compression = LittleEndian(bytes, 30, 4);
    if (LittleEndian(bytes, 14, 4) < 40 || (compression != 0 && compression != 3))
        return false;
    const long long rowBytes = (width * bits + 31) / 32 * 4;
    return offset + rowBytes * std::abs(static_cast<long long>(height)) > bytes.size();
}

} // namespace

PictureResult DecodeJpeg(const QByteArray &bytes)
{
    JpegDecoded decoded = DecodeJpegBytes(bytes, MaxPicturePixels);
    if (decoded.tooLarge)
        return Failure(PictureError::TooLarge, "more than 100 megapixels or no pixels at all");
    if (decoded.image.isNull())
        return Failure(decoded.notJpeg ? PictureError::NotAPicture : PictureError::Damaged,
                       decoded.message);
    return Success(std::move(decoded.image));
}

PictureResult DecodeBmp(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead())
        return bytes.startsWith("BM") ? Failure(PictureError::Damaged, "a broken BMP header")
                                      : Failure(PictureError::NotAPicture, "no BMP header");
    if (!Fits(reader.size()))
        return Failure(PictureError::TooLarge, "more than 100 megapixels or no pixels at all");
    if (BmpCutShort(bytes))
        return Failure(PictureError::Damaged, "the BMP file is cut short");
    // Qt's own cap (256 MB) is below the 400 MB a picture of the largest size takes
    const int limitMb = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(static_cast<int>(MaxPicturePixels * 4 / (1024 * 1024)) + 1);
    QImage image = reader.read();
    QImageReader::setAllocationLimit(limitMb);
    if (image.isNull())
        return Failure(PictureError::Damaged, reader.errorString().toStdString());
    return Success(std::move(image));
}

PictureResult Decode(const QByteArray &bytes, PictureKind kind)
{
    return kind == PictureKind::Jpeg ? DecodeJpeg(bytes) : DecodeBmp(bytes);
}

PictureResult DecodeAny(const QByteArray &bytes)
{
    const bool jpeg = bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                      static_cast<unsigned char>(bytes[1]) == 0xD8 &&
                      static_cast<unsigned char>(bytes[2]) == 0xFF;
    if (jpeg)
        return DecodeJpeg(bytes);
    if (bytes.startsWith("BM"))
        return DecodeBmp(bytes);
    // another picture Qt reads (a PNG put in by another program), held to the same size
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return Failure(PictureError::NotAPicture, "neither a BMP nor a JPEG");
    if (!Fits(reader.size()))
        return Failure(PictureError::TooLarge, "more than 100 megapixels or no pixels at all");
    QImage image = reader.read();
    if (image.isNull())
        return Failure(PictureError::Damaged, reader.errorString().toStdString());
    return Success(std::move(image));
}

PictureResult ReadPictureFile(const QString &path, PictureKind kind)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(PictureError::Unreadable, file.errorString().toStdString());
    // a BMP or JPEG of 100 megapixels is well under 1 GB; a larger file is no picture we keep
    constexpr qint64 MaxFileBytes = MaxPicturePixels * 4 + 1024 * 1024;
    if (file.size() > MaxFileBytes)
        return Failure(PictureError::TooLarge, "the file is larger than any picture we keep");
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return Failure(PictureError::Unreadable, file.errorString().toStdString());
    return Decode(bytes, kind);
}

QByteArray BmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // 24 bits, as a bitmap drawn from a JPEG is kept
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

QImage ScaledToFit(const QImage &image, QSize size)
{
    if (image.isNull() || size.width() <= 0 || size.height() <= 0)
        return {};
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace pictures
