#pragma once

// Pictures read from files and from the images table: a JPEG decoded by libjpeg, a BMP by Qt,
// each checked for its size before its pixels are allocated. A failure is a value that says
// what went wrong; nothing half-decoded is ever handed back.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace pictures {

// A picture of more pixels than this is refused: 100 megapixels take 400 MB decoded.
constexpr long long MaxPicturePixels = 100'000'000;
// The longest side a picture is kept at. The picture sheet draws its figure at most 14 cm long,
// and no picture tied to the ceiling shows larger on paper: 2048 pixels print it at 370 dpi.
constexpr int MaxStoredSide = 2048;

enum class PictureError {
    Unreadable,  // the file could not be opened or read
    NotAPicture, // the bytes are not a picture of the expected kind
    Damaged,     // broken, cut short, or claiming more pixels than its bytes can hold
    TooLarge,    // over MaxPicturePixels, or without width or height
    NotAFile,    // a folder, a device or a pipe
    Cancelled,   // the user stopped the reading
};

struct PictureResult {
    std::optional<QImage> image; // Format_RGB32; empty on failure
    bool scaled = false;         // smaller than the file holds it
    PictureError error = PictureError::NotAPicture;
    std::string detail; // the decoder's own words, for the log and the message
    QByteArray bytes;   // the file as read, by ReadPictureFile: a BMP is kept as it came
    explicit operator bool() const { return image.has_value(); }
};

enum class PictureKind { Bmp, Jpeg };

// Told the percentage done now and then; false stops the work (PictureError::Cancelled).
using PictureProgress = std::function<bool(int percent)>;

// The bytes of a picture file of the given kind. With longest > 0 a larger picture comes back
// scaled to that longer side, decoded at about that scale where the format allows: a JPEG by
// libjpeg's scales, an RLE BMP sampled as its runs are read, so that a few hundred kilobytes
// claiming 100 megapixels never stand whole in memory.
PictureResult DecodeJpeg(const QByteArray &bytes, int longest = 0,
                         const PictureProgress &progress = {});
PictureResult DecodeBmp(const QByteArray &bytes, int longest = 0,
                        const PictureProgress &progress = {});
PictureResult Decode(const QByteArray &bytes, PictureKind kind, int longest = 0);
// The kind told by the bytes themselves (a JPEG starts FF D8 FF, a BMP "BM"); any other
// picture Qt reads, of no more than four times the pixels of a picture we keep. The one reader
// of every picture path: files chosen, the contour editor's underlay and stored pictures.
PictureResult DecodeAny(const QByteArray &bytes, int longest = 0,
                        const PictureProgress &progress = {});
// A file read whole and decoded as the given kind, at most longest on a side as Decode makes
// it. Only a regular file is read, and no more bytes than a picture we keep takes.
PictureResult ReadPictureFile(const QString &path, PictureKind kind, int longest = 0,
                              const PictureProgress &progress = {});

// The picture as a BMP file (24 bits), the form the images table keeps.
QByteArray BmpBytes(const QImage &image);

// A file made into what the images table keeps: bytes holds the BMP file to store, image the
// picture it holds. A larger picture is scaled on the way in to MaxStoredSide, a JPEG already by
// its decoder, so a 100-megapixel photograph never stands whole in memory; a BMP within the
// size is kept byte for byte. Runs on any thread.
PictureResult PictureToStore(const QString &path, PictureKind kind,
                             const PictureProgress &progress = {});

// A stored picture larger than the sheets print (an earlier build kept them whole) made what
// the images table keeps now; none when it is within MaxStoredSide on a side, or no picture
// that can be read. Its header alone tells which: a picture within the size is not decoded.
std::optional<QByteArray> StoredPictureScaled(const QByteArray &bytes);

// What the user is told of a picture file refused for this reason, in the language (from 0); the
// file's path follows it.
QString PictureErrorText(PictureError error, int lang);

// The picture scaled to fit the size, keeping its proportions; smooth, done once per size.
QImage ScaledToFit(const QImage &image, QSize size);

} // namespace pictures
