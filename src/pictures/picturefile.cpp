#include "pictures/picturefile.h"

#include "pictures/jpegdecoder.h"
#include "platform/filenames.h"
#include "texts/texttable.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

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

// What the own decoding of a compressed BMP needs of its Windows header.
struct RleHeader {
    long long width = 0;
    long long height = 0;
    bool bottomUp = true;
    bool fourBits = false; // RLE4, else RLE8
    qsizetype dataAt = 0;
    QList<QRgb> palette; // 256 entries: an index beyond the file's own colours is black
};

// The header of an RLE8 or RLE4 BMP; none for any other.
std::optional<RleHeader> ReadRleHeader(const QByteArray &bytes)
{
    constexpr qsizetype InfoAt = 14;
    if (bytes.size() < InfoAt + 40 || !bytes.startsWith("BM"))
        return std::nullopt;
    const long long headerSize = LittleEndian(bytes, InfoAt, 4);
    const long long bits = LittleEndian(bytes, 28, 2);
    const long long compression = LittleEndian(bytes, 30, 4);
    if (headerSize < 40 || !((compression == 1 && bits == 8) || (compression == 2 && bits == 4)))
        return std::nullopt;
    RleHeader header;
    header.width = LittleEndian(bytes, 18, 4);
    const auto height = static_cast<std::int32_t>(LittleEndian(bytes, 22, 4));
    header.height = std::abs(static_cast<long long>(height));
    header.bottomUp = height > 0;
    header.fourBits = compression == 2;
    header.dataAt = static_cast<qsizetype>(LittleEndian(bytes, 10, 4));
    long long colours = LittleEndian(bytes, 46, 4);
    if (colours <= 0 || colours > (1LL << bits))
        colours = 1LL << bits;
    header.palette.fill(qRgb(0, 0, 0), 256);
    const qsizetype paletteAt = InfoAt + static_cast<qsizetype>(headerSize);
    for (qsizetype k = 0; k < colours && paletteAt + 4 * k + 3 < bytes.size(); ++k) {
        const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
        const qsizetype at = paletteAt + 4 * k;
        header.palette[k] = qRgb(byte(at + 2), byte(at + 1), byte(at));
    }
    return header;
}

// An RLE BMP decoded straight to a picture of twice `longest` on its longer side at most, then
// scaled smoothly to `longest`: 821 KB of runs may draw 100 megapixels, which Qt made whole
// (543 MB, 19 s) before any scaling. The runs go into one row of the picture's width; of its
// rows and columns only those sampled are kept.
PictureResult DecodeRleScaled(const QByteArray &bytes, const RleHeader &header, int longest,
                              const PictureProgress &progress)
{
    const long long w = header.width, h = header.height;
    const long long side = std::max(w, h);
    const long long sampled = std::min(side, 2LL * longest);
    const int outW = static_cast<int>(std::max(1LL, w * sampled / side));
    const int outH = static_cast<int>(std::max(1LL, h * sampled / side));
    QImage out(outW, outH, QImage::Format_Indexed8);
    if (out.isNull())
        return Failure(PictureError::TooLarge, "no memory for the picture");
    out.setColorTable(header.palette);
    out.fill(0);
    std::vector<long long> columns(static_cast<std::size_t>(outW));
    for (int ox = 0; ox < outW; ++ox)
        columns[static_cast<std::size_t>(ox)] = ox * w / outW;
    std::vector<unsigned char> row(static_cast<std::size_t>(w), 0);
    long long x = 0, y = 0; // y counts the rows as stored
    bool stopped = false;
    const auto endRow = [&] {
        const long long top = header.bottomUp ? h - 1 - y : y;
        const long long oy = (top * outH + h - 1) / h;
        if (oy < outH && oy * h / outH == top) {
            uchar *line = out.scanLine(static_cast<int>(oy));
            for (int ox = 0; ox < outW; ++ox)
                line[ox] = row[static_cast<std::size_t>(columns[static_cast<std::size_t>(ox)])];
        }
        std::fill(row.begin(), row.end(), 0);
        ++y;
        x = 0;
        if (progress && y % 256 == 0 && !progress(static_cast<int>(y * 100 / h)))
            stopped = true;
    };
    const auto put = [&](unsigned index) {
        if (x < w)
            row[static_cast<std::size_t>(x)] = static_cast<unsigned char>(index);
        ++x;
    };
    const auto byte = [&bytes](qsizetype at) {
        return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0u;
    };
    qsizetype at = header.dataAt;
    while (at + 1 < bytes.size() && y < h && !stopped) {
        const unsigned count = byte(at), value = byte(at + 1);
        at += 2;
        if (count > 0) { // a run of one index, or of two alternating
            for (unsigned k = 0; k < count; ++k)
                put(header.fourBits ? (k % 2 ? value & 15 : value >> 4) : value);
        } else if (value == 0) { // end of the row
            endRow();
        } else if (value == 1) { // end of the picture
            break;
        } else if (value == 2) { // a move right and up; the pixels passed stay the first colour
            const long long right = x + byte(at), up = byte(at + 1);
            at += 2;
            for (long long k = 0; k < up && y < h; ++k)
                endRow();
            x = right;
        } else { // that many indices as they stand, padded to two bytes
            const qsizetype stored = header.fourBits ? (value + 1) / 2 : value;
            for (unsigned k = 0; k < value; ++k)
                put(header.fourBits ? (k % 2 ? byte(at + k / 2) & 15 : byte(at + k / 2) >> 4)
                                    : byte(at + k));
            at += stored + stored % 2;
        }
    }
    if (stopped)
        return Failure(PictureError::Cancelled, "cancelled");
    if (y < h)
        endRow(); // the last row, when the file ends without its end
    PictureResult result = Success(out.convertToFormat(QImage::Format_RGB32));
    if (std::max(outW, outH) > longest)
        result.image = result.image->scaled(longest, longest, Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation);
    result.scaled = true;
    return result;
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

// A picture larger than longest on a side (longest > 0) scaled down to it.
PictureResult Fitted(PictureResult result, int longest)
{
    if (result && longest > 0 && !Within(result.image->size(), longest)) {
        result.image = result.image->scaled(longest, longest, Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation);
        result.scaled = true;
    }
    return result;
}

} // namespace

PictureResult DecodeJpeg(const QByteArray &bytes, int longest, const PictureProgress &progress)
{
    return Fitted(DecodedJpeg(DecodeJpegBytes(bytes, MaxPicturePixels, longest, progress)),
                  longest);
}

PictureResult DecodeBmp(const QByteArray &bytes, int longest, const PictureProgress &progress)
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
    if (longest > 0)
        if (const std::optional<RleHeader> rle = ReadRleHeader(bytes);
            rle && std::max(rle->width, rle->height) > longest)
            return DecodeRleScaled(bytes, *rle, longest, progress);
    // the other BMPs hold their pixels in their bytes: made whole, they take a few times those
    // Qt's own cap (256 MB) is below the 400 MB a picture of the largest size takes
    const int limitMb = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(static_cast<int>(MaxPicturePixels * 4 / (1024 * 1024)) + 1);
    QImage image = reader.read();
    QImageReader::setAllocationLimit(limitMb);
    if (image.isNull())
        return Failure(PictureError::Damaged, reader.errorString().toStdString());
    return Fitted(Success(std::move(image)), longest);
}

PictureResult Decode(const QByteArray &bytes, PictureKind kind, int longest)
{
    return kind == PictureKind::Jpeg ? DecodeJpeg(bytes, longest) : DecodeBmp(bytes, longest);
}

PictureResult DecodeAny(const QByteArray &bytes, int longest, const PictureProgress &progress)
{
    const bool jpeg = bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                      static_cast<unsigned char>(bytes[1]) == 0xD8 &&
                      static_cast<unsigned char>(bytes[2]) == 0xFF;
    if (jpeg)
        return DecodeJpeg(bytes, longest, progress);
    if (bytes.startsWith("BM"))
        return DecodeBmp(bytes, longest, progress);
    // another picture Qt reads (a PNG put in by another program): its pixels are not held
    // against its bytes, so no more of them than a picture we keep four times over
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return Failure(PictureError::NotAPicture, "neither a BMP nor a JPEG");
    constexpr long long MaxOtherPixels = 4LL * MaxStoredSide * MaxStoredSide;
    const QSize size = reader.size();
    if (!Fits(size) || static_cast<long long>(size.width()) * size.height() > MaxOtherPixels)
        return Failure(PictureError::TooLarge, "more pixels than a picture we keep");
    QImage image = reader.read();
    if (image.isNull())
        return Failure(PictureError::Damaged, reader.errorString().toStdString());
    return Fitted(Success(std::move(image)), longest);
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

PictureResult ReadPictureFile(const QString &path, PictureKind kind, int longest,
                              const PictureProgress &progress)
{
    QByteArray bytes;
    if (std::optional<PictureResult> failure = ReadBytes(path, bytes))
        return std::move(*failure);
    PictureResult result = kind == PictureKind::Jpeg ? DecodeJpeg(bytes, longest, progress)
                                                     : DecodeBmp(bytes, longest, progress);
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
            : DecodeBmp(bytes, MaxStoredSide, decoding);
    if (!result)
        return result;
    if (kind == PictureKind::Bmp && !result.scaled) {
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

std::optional<QByteArray> StoredPictureScaled(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || Within(QSize(size.width(), std::abs(size.height())), MaxStoredSide))
        return std::nullopt;
    const PictureResult scaled = DecodeAny(bytes, MaxStoredSide);
    if (!scaled)
        return std::nullopt; // left as it is: shown as it always was, as none
    return BmpBytes(*scaled.image);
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
