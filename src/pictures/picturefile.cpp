#include "pictures/picturefile.h"

#include "pictures/jpegdecoder.h"
#include "platform/filenames.h"
#include "texts/texttable.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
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

bool Fits(long long width, long long height)
{
    return width > 0 && height > 0 && width * height <= MaxPicturePixels;
}

bool Fits(QSize size)
{
    return Fits(size.width(), size.height());
}

long long LittleEndian(const QByteArray &bytes, qsizetype at, int size)
{
    long long value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Qt fills the pixels a BMP lacks and calls it read: a 64-byte file decoded as 10000 x 10000
// pixels, a 55-byte one as 42 megapixels, and each display decoded it again. The pixels a header
// claims are held against what its bytes can hold, for the short header of OS/2 and the longer
// ones of Windows alike.
bool BmpHoldsWhatItClaims(const QByteArray &bytes)
{
    constexpr qsizetype FileHeader = 14;
    constexpr qsizetype CoreHeader = 12;    // OS/2: 16-bit sizes, no compression
    constexpr qsizetype WindowsHeader = 40; // and the longer ones that begin as it does
    if (bytes.size() < FileHeader + 4)
        return false;
    const bool core = LittleEndian(bytes, 14, 4) == CoreHeader;
    if (bytes.size() < FileHeader + (core ? CoreHeader : WindowsHeader))
        return false;
    long long width = 0, height = 0, bits = 0, compression = 0;
    if (core) {
        width = LittleEndian(bytes, 18, 2);
        height = LittleEndian(bytes, 20, 2);
        bits = LittleEndian(bytes, 24, 2);
    } else {
        width = LittleEndian(bytes, 18, 4);
        // negative for rows stored top down
        height = std::abs(static_cast<long long>(
            static_cast<std::int32_t>(LittleEndian(bytes, 22, 4))));
        bits = LittleEndian(bytes, 28, 2);
        compression = LittleEndian(bytes, 30, 4);
    }
    // beyond what Fits lets through: the products below would overflow
    if (width > MaxPicturePixels || height > MaxPicturePixels ||
        width * height > MaxPicturePixels || bits > 64)
        return false;
    const long long data = std::max(0LL, bytes.size() - LittleEndian(bytes, 10, 4));
    switch (compression) {
    case 0: // plain rows
    case 3: // rows of bit fields
    case 6:
        return (width * bits + 31) / 32 * 4 * height <= data;
    case 1: // RLE8 and RLE4: two bytes draw at most 255 pixels; pixels skipped by an escape are
    case 2: // left undefined, which no picture we keep does
        return width * height <= data / 2 * 255;
    default:
        return true; // Qt reads none of the others
    }
}

PictureResult DecodedJpeg(JpegDecoded decoded)
{
    if (decoded.cancelled)
        return Failure(PictureError::Cancelled, decoded.message);
    if (decoded.tooLarge)
        return Failure(PictureError::TooLarge, "more than 100 megapixels or no pixels at all");
    if (decoded.image.isNull())
        return Failure(decoded.notJpeg ? PictureError::NotAPicture : PictureError::Damaged,
                       decoded.message);
    return Success(std::move(decoded.image));
}

bool Within(QSize size, int side)
{
    return size.width() <= side && size.height() <= side;
}

} // namespace

PictureResult DecodeJpeg(const QByteArray &bytes)
{
    return DecodedJpeg(DecodeJpegBytes(bytes, MaxPicturePixels));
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
    // a BMP whose rows run top down gives its height negative, and Qt passes it on
    if (!Fits(reader.size().width(), std::abs(static_cast<long long>(reader.size().height()))))
        return Failure(PictureError::TooLarge, "more than 100 megapixels or no pixels at all");
    if (!BmpHoldsWhatItClaims(bytes))
        return Failure(PictureError::Damaged, "the BMP file holds fewer pixels than it claims");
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

namespace {

// A file's bytes, or why they cannot be had.
std::optional<PictureResult> ReadBytes(const QString &path, QByteArray &bytes)
{
    using Fault = platform::FileBytes::Fault;
    // a BMP or JPEG of 100 megapixels is well under 1 GB; a larger file is no picture we keep
    constexpr qint64 MaxFileBytes = MaxPicturePixels * 4 + 1024 * 1024;
    platform::FileBytes read = platform::ReadFileBytes(path, MaxFileBytes);
    switch (read.fault) {
    case Fault::None:
        bytes = std::move(read.bytes);
        return std::nullopt;
    case Fault::Unreadable:
        return Failure(PictureError::Unreadable, read.error.toStdString());
    case Fault::NotAFile:
        return Failure(PictureError::NotAFile, "a folder, a device or a pipe");
    case Fault::TooLarge:
        return Failure(PictureError::TooLarge, "the file is larger than any picture we keep");
    }
    return Failure(PictureError::Unreadable, "unknown fault");
}

} // namespace

PictureResult ReadPictureFile(const QString &path, PictureKind kind)
{
    QByteArray bytes;
    if (std::optional<PictureResult> failure = ReadBytes(path, bytes))
        return std::move(*failure);
    PictureResult result = Decode(bytes, kind);
    result.bytes = std::move(bytes);
    return result;
}

PictureResult PictureToStore(const QString &path, PictureKind kind,
                             const PictureProgress &progress)
{
    const auto going = [&progress](int percent) { return !progress || progress(percent); };
    QByteArray bytes;
    if (std::optional<PictureResult> failure = ReadBytes(path, bytes))
        return std::move(*failure);
    if (!going(0))
        return Failure(PictureError::Cancelled, "cancelled");
    // the decoding is most of the work; the scaling and the BMP the rest
    const JpegProgress decoding = [&going](int percent) { return going(percent * 8 / 10); };
    PictureResult result =
        kind == PictureKind::Jpeg
            ? DecodedJpeg(DecodeJpegBytes(bytes, MaxPicturePixels, MaxStoredSide, decoding))
            : DecodeBmp(bytes);
    if (!result)
        return result;
    if (kind == PictureKind::Bmp && Within(result.image->size(), MaxStoredSide)) {
        result.bytes = std::move(bytes); // kept as it came
        return result;
    }
    bytes.clear();
    if (!going(80))
        return Failure(PictureError::Cancelled, "cancelled");
    if (!Within(result.image->size(), MaxStoredSide))
        result.image = result.image->scaled(MaxStoredSide, MaxStoredSide, Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation);
    if (!going(90))
        return Failure(PictureError::Cancelled, "cancelled");
    result.bytes = BmpBytes(*result.image);
    return result;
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

QString PictureErrorText(PictureError error, int lang)
{
    const char *key = "ImagesMessages.NotAPicture";
    switch (error) {
    case PictureError::Unreadable: key = "ImagesMessages.Unreadable"; break;
    case PictureError::NotAPicture: break;
    case PictureError::Damaged: key = "ImagesMessages.Damaged"; break;
    case PictureError::TooLarge: key = "ImagesMessages.TooLarge"; break;
    case PictureError::NotAFile: key = "ImagesMessages.NotAFile"; break;
    case PictureError::Cancelled: break; // nothing is said of it
    }
    return texts::RowText(texts::EmbeddedTable(QStringLiteral("images")), QLatin1String(key),
                          lang);
}

QImage ScaledToFit(const QImage &image, QSize size)
{
    if (image.isNull() || size.width() <= 0 || size.height() <= 0)
        return {};
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace pictures
