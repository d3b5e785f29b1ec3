#include "pictures/picturefile.h"

#include "jpegsample.h"

#include <QBuffer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

using pictures::PictureError;
using pictures::PictureKind;

// Mean difference of the colour channels of two pictures of the same size.
double MeanDifference(const QImage &a, const QImage &b)
{
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return static_cast<double>(sum) / (3.0 * a.width() * a.height());
}

QImage Grey(const QImage &image)
{
    QImage grey = image;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = grey.pixel(x, y);
            const int v = (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000;
            grey.setPixel(x, y, qRgb(v, v, v));
        }
    return grey;
}

QByteArray Bmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

void PutBigEndian16(QByteArray &bytes, qsizetype at, int value)
{
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

void PutLittleEndian32(QByteArray &bytes, qsizetype at, int value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct JpegCase {
    const char *name;
    picturetest::JpegColours colours;
};
class JpegPhotograph : public testing::TestWithParam<JpegCase> {};

// A 4:3 photograph comes back at its size with its colours, whatever the colour model of the
// file; the BMP kept for it reads back pixel for pixel.
TEST_P(JpegPhotograph, DecodesToItsSizeAndColoursAndKeepsThemAsBmp)
{
    const QImage photo = picturetest::PhotoLike(640, 480);
    const QByteArray jpeg = picturetest::EncodeJpeg(photo, GetParam().colours, 95);
    const pictures::PictureResult decoded = pictures::DecodeJpeg(jpeg);
    ASSERT_TRUE(decoded) << decoded.detail;
    ASSERT_EQ(decoded.image->size(), QSize(640, 480));
    const QImage expected =
        GetParam().colours == picturetest::JpegColours::Grey ? Grey(photo) : photo;
    // JPEG loses a little, never the picture
    EXPECT_LT(MeanDifference(*decoded.image, expected), 3.0);
    for (const QPoint at : {QPoint(480, 120), QPoint(240, 360)}) { // the sun, the house
        const QRgb got = decoded.image->pixel(at), want = expected.pixel(at);
        EXPECT_NEAR(qRed(got), qRed(want), 12);
        EXPECT_NEAR(qGreen(got), qGreen(want), 12);
        EXPECT_NEAR(qBlue(got), qBlue(want), 12);
    }

    const QByteArray kept = pictures::BmpBytes(*decoded.image);
    ASSERT_TRUE(kept.startsWith("BM"));
    EXPECT_EQ(static_cast<unsigned char>(kept[28]), 24); // bits per pixel
    const pictures::PictureResult back = pictures::DecodeAny(kept);
    ASSERT_TRUE(back) << back.detail;
    EXPECT_EQ(*back.image, *decoded.image);
}

INSTANTIATE_TEST_SUITE_P(Pictures, JpegPhotograph,
                         testing::Values(JpegCase{"colour", picturetest::JpegColours::Rgb},
                                         JpegCase{"grey", picturetest::JpegColours::Grey},
                                         JpegCase{"cmyk", picturetest::JpegColours::Cmyk}),
                         [](const auto &row) { return std::string(row.param.name); });

// A photograph written by libjpeg-turbo's own cjpeg, baseline and progressive as cameras and
// photo editors write them, reads back at its size with its colours.
TEST(Pictures, APhotographEncodedByCjpegDecodes)
{
    const QString cjpeg = QStandardPaths::findExecutable(QStringLiteral("cjpeg"));
    if (cjpeg.isEmpty())
        GTEST_SKIP() << "libjpeg-turbo-progs is not installed";
    const QImage photo = picturetest::PhotoLike(800, 600);
    QByteArray ppm;
    QBuffer buffer(&ppm);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "PPM"));
    for (const QStringList &options : {QStringList{QStringLiteral("-quality"), "90"},
                                       QStringList{QStringLiteral("-progressive")}}) {
        QProcess encoder;
        encoder.start(cjpeg, options);
        encoder.write(ppm);
        encoder.closeWriteChannel();
        ASSERT_TRUE(encoder.waitForFinished(30000));
        ASSERT_EQ(encoder.exitCode(), 0) << encoder.readAllStandardError().toStdString();
        const QByteArray jpeg = encoder.readAllStandardOutput();
        const pictures::PictureResult decoded = pictures::DecodeJpeg(jpeg);
        ASSERT_TRUE(decoded) << options.join(' ').toStdString() << ": " << decoded.detail;
        ASSERT_EQ(decoded.image->size(), QSize(800, 600));
        EXPECT_LT(MeanDifference(*decoded.image, photo), 3.0) << options.join(' ').toStdString();
        // cut short, the same file is refused
        EXPECT_EQ(pictures::DecodeJpeg(jpeg.left(jpeg.size() * 2 / 3)).error,
                  PictureError::Damaged);
    }
}

// The plainest picture libjpeg writes spends the fewest bytes a pixel: one flat grey, with
// tables fitted to it, in one scan, in several, and with a restart after every block. Its coded
// bytes still hold its pixels, and it decodes.
TEST(Pictures, AFlatPictureEncodedByCjpegDecodes)
{
    const QString cjpeg = QStandardPaths::findExecutable(QStringLiteral("cjpeg"));
    if (cjpeg.isEmpty())
        GTEST_SKIP() << "libjpeg-turbo-progs is not installed";
    const int side = 2048;
    const QByteArray pgm = "P5\n" + QByteArray::number(side) + ' ' + QByteArray::number(side) +
                           "\n255\n" + QByteArray(side * side, '\x80');
    for (const QStringList &options :
         {QStringList{"-optimize"}, QStringList{"-progressive", "-optimize"},
          QStringList{"-restart", "1B", "-optimize"}}) {
        QProcess encoder;
        encoder.start(cjpeg, options);
        encoder.write(pgm);
        encoder.closeWriteChannel();
        ASSERT_TRUE(encoder.waitForFinished(30000));
        const QByteArray jpeg = encoder.readAllStandardOutput();
        const pictures::PictureResult decoded = pictures::DecodeJpeg(jpeg);
        ASSERT_TRUE(decoded) << options.join(' ').toStdString() << ": " << decoded.detail;
        EXPECT_EQ(decoded.image->size(), QSize(side, side));
        EXPECT_EQ(decoded.image->pixel(side - 1, side - 1), qRgb(128, 128, 128));
    }
}

TEST(Pictures, ABmpComesBackPixelForPixel)
{
    const QImage photo = picturetest::PhotoLike(101, 37); // odd width: padded BMP lines
    const pictures::PictureResult decoded = pictures::DecodeBmp(Bmp(photo));
    ASSERT_TRUE(decoded) << decoded.detail;
    EXPECT_EQ(*decoded.image, photo);
    EXPECT_EQ(decoded.image->format(), QImage::Format_RGB32);
}

// A BMP whose rows run top down stores its height negative; it was refused as having no pixels,
// when chosen and when shown from the table.
TEST(Pictures, ABmpStoredTopDownReads)
{
    const QImage photo = picturetest::PhotoLike(300, 200);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("scan.bmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(picturetest::TopDownBmp(photo));
    file.close();
    const pictures::PictureResult chosen = pictures::ReadPictureFile(path, PictureKind::Bmp);
    ASSERT_TRUE(chosen) << chosen.detail;
    EXPECT_EQ(*chosen.image, photo);
    const pictures::PictureResult shown = pictures::DecodeAny(chosen.bytes);
    ASSERT_TRUE(shown) << shown.detail;
    EXPECT_EQ(*shown.image, photo);
    // cut short, it is still held to what its bytes can hold
    EXPECT_EQ(pictures::DecodeBmp(chosen.bytes.left(chosen.bytes.size() - 1000)).error,
              PictureError::Damaged);
}

struct BrokenCase {
    const char *name;
    QByteArray bytes;
    pictures::PictureKind kind;
    PictureError error;
};
class BrokenPicture : public testing::TestWithParam<BrokenCase> {};

// A broken file is a value that says why; the process goes on (libjpeg's default error exit
// would end it) and no picture is handed back.
TEST_P(BrokenPicture, IsRefusedWithItsReason)
{
    const pictures::PictureResult decoded = pictures::Decode(GetParam().bytes, GetParam().kind);
    EXPECT_FALSE(decoded.image.has_value());
    EXPECT_EQ(decoded.error, GetParam().error);
}

QByteArray Truncated()
{
    const QByteArray jpeg = picturetest::EncodeJpeg(picturetest::PhotoLike(320, 240));
    return jpeg.left(jpeg.size() / 2);
}

QByteArray JpegClaiming(int width, int height)
{
    QByteArray jpeg = picturetest::EncodeJpeg(picturetest::PhotoLike(16, 16));
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2)); // baseline frame header
    PutBigEndian16(jpeg, frame + 5, height);
    PutBigEndian16(jpeg, frame + 7, width);
    return jpeg;
}

QByteArray BmpClaiming(int width, int height)
{
    QByteArray bmp = Bmp(picturetest::PhotoLike(16, 16));
    PutLittleEndian32(bmp, 18, width);
    PutLittleEndian32(bmp, 22, height);
    return bmp;
}

QByteArray JpegWithBrokenScan()
{
    QByteArray jpeg = picturetest::EncodeJpeg(picturetest::PhotoLike(320, 240));
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    for (qsizetype i = scan + 200; i < scan + 260; ++i)
        jpeg[i] = static_cast<char>(0xFF); // markers where the coded data should be
    return jpeg;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BrokenPicture,
    testing::Values(
        BrokenCase{"truncatedJpeg", Truncated(), PictureKind::Jpeg, PictureError::Damaged},
        BrokenCase{"brokenScan", JpegWithBrokenScan(), PictureKind::Jpeg, PictureError::Damaged},
        BrokenCase{"textAsJpeg", "not a picture at all", PictureKind::Jpeg,
                   PictureError::NotAPicture},
        BrokenCase{"emptyJpeg", QByteArray(), PictureKind::Jpeg, PictureError::NotAPicture},
        BrokenCase{"jpegAsBmp", picturetest::EncodeJpeg(picturetest::PhotoLike(8, 8)),
                   PictureKind::Bmp, PictureError::NotAPicture},
        BrokenCase{"truncatedBmp", Bmp(picturetest::PhotoLike(64, 64)).left(500),
                   PictureKind::Bmp, PictureError::Damaged},
        // 20000 x 6000 is 120 megapixels: refused from the header, before any allocation
        BrokenCase{"hugeJpeg", JpegClaiming(20000, 6000), PictureKind::Jpeg,
                   PictureError::TooLarge},
        BrokenCase{"hugeBmp", BmpClaiming(20000, 6000), PictureKind::Bmp,
                   PictureError::TooLarge},
        BrokenCase{"jpegOfNoHeight", JpegClaiming(16, 0), PictureKind::Jpeg,
                   PictureError::Damaged}),
    [](const auto &row) { return std::string(row.param.name); });

QByteArray Fixture(const char *name)
{
    QFile file(QStringLiteral(PICTURE_BOMBS "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The JPEG with this many zero bytes at the start of its first scan's coded data.
QByteArray WithZerosInScan(const QByteArray &jpeg, qsizetype zeros)
{
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype data = scan + 2 + static_cast<unsigned char>(jpeg[scan + 2]) * 256 +
                           static_cast<unsigned char>(jpeg[scan + 3]);
    return jpeg.left(data) + QByteArray(zeros, '\0') + jpeg.mid(data);
}

struct BombCase {
    const char *name;
    const char *file;
    pictures::PictureKind kind;
    qsizetype commentBytes; // JPEG comments put in: bytes that carry no pixels
    qsizetype scanZeros;    // zeros put into an arithmetic-coded scan: the same
};
class PictureBomb : public testing::TestWithParam<BombCase> {};

// A header that claims more pixels than the bytes after it can hold is refused before the pixels
// are allocated, when a file is chosen and when a row stored earlier is shown: by the bound, not
// by the decoder once it has made them all.
TEST_P(PictureBomb, IsRefusedAsDamagedBeforeItsPixelsAreMade)
{
    QByteArray bytes = Fixture(GetParam().file);
    ASSERT_LT(bytes.size(), 200);
    if (GetParam().commentBytes > 0)
        bytes = picturetest::WithComments(bytes, GetParam().commentBytes);
    if (GetParam().scanZeros > 0)
        bytes = WithZerosInScan(bytes, GetParam().scanZeros);
    const pictures::PictureResult chosen = pictures::Decode(bytes, GetParam().kind);
    EXPECT_FALSE(chosen) << chosen.image->width() << "x" << chosen.image->height();
    EXPECT_EQ(chosen.error, PictureError::Damaged);
    EXPECT_NE(chosen.detail.find("holds fewer pixels than"), std::string::npos) << chosen.detail;
    const pictures::PictureResult shown = pictures::DecodeAny(bytes);
    EXPECT_FALSE(shown);
    EXPECT_EQ(shown.error, PictureError::Damaged);
    EXPECT_NE(shown.detail.find("holds fewer pixels than"), std::string::npos) << shown.detail;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureBomb,
    testing::Values(
        // 64 bytes: two palette entries and the end of the picture
        BombCase{"rle8Of10000x10000", "rle8-10000x10000.bmp", PictureKind::Bmp, 0, 0},
        // 55 bytes: the 12-byte header of OS/2, 29 bytes of 24-bit rows
        BombCase{"os2Of18176x2305", "core-18176x2305.bmp", PictureKind::Bmp, 0, 0},
        // 104 bytes, arithmetic coded: libjpeg fills the rest of the scan without a warning
        BombCase{"arithmeticJpegOf4608x16385", "arith-4608x16385.jpg", PictureKind::Jpeg, 0, 0},
        // the same with 148 KB of comments: more bytes than its pixels need, none of them coded
        BombCase{"arithmeticJpegPaddedWithComments", "arith-4608x16385.jpg", PictureKind::Jpeg,
                 148 * 1024, 0},
        // with 148,000 zeros in its scan, what libjpeg makes up for a scan cut short: it decoded
        // 75 megapixels before it found them spare
        BombCase{"arithmeticJpegPaddedInsideItsScan", "arith-4608x16385.jpg", PictureKind::Jpeg,
                 0, 148'000}),
    [](const auto &row) { return std::string(row.param.name); });

// The bound leaves pictures whose bytes hold their pixels alone, whatever their header.
TEST(Pictures, SmallBmpsOfTheOtherHeadersDecode)
{
    // OS/2's header: 2 x 2 pixels of 24 bits, rows padded to 8 bytes, the bottom row first
    QByteArray core("BM\x2A\0\0\0\0\0\0\0\x1A\0\0\0"
                    "\x0C\0\0\0\x02\0\x02\0\x01\0\x18\0", 26);
    core += QByteArray("\0\0\xFF" "\0\xFF\0" "\0\0", 8);       // red, green
    core += QByteArray("\xFF\0\0" "\xFF\xFF\xFF" "\0\0", 8);   // blue, white
    const pictures::PictureResult os2 = pictures::DecodeBmp(core);
    ASSERT_TRUE(os2) << os2.detail;
    EXPECT_EQ(os2.image->pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(os2.image->pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(os2.image->pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(os2.image->pixel(1, 0), qRgb(255, 255, 255));

    // RLE8: 4 x 2 pixels, a run of four of colour 1, the end of the line, four of colour 0
    QByteArray rle("BM\0\0\0\0\0\0\0\0\x3E\0\0\0", 14);
    QByteArray info(40, '\0');
    PutLittleEndian32(info, 0, 40);
    PutLittleEndian32(info, 4, 4);
    PutLittleEndian32(info, 8, 2);
    info[12] = 1; // planes
    info[14] = 8; // bits
    info[16] = 1; // RLE8
    info[32] = 2; // colours
    rle += info + QByteArray("\0\0\0\0" "\xFF\xFF\xFF\0", 8);
    rle += QByteArray("\x04\x01\0\0\x04\0\0\x01", 8);
    const pictures::PictureResult runs = pictures::DecodeBmp(rle);
    ASSERT_TRUE(runs) << runs.detail;
    EXPECT_EQ(runs.image->size(), QSize(4, 2));
    EXPECT_EQ(runs.image->pixel(3, 1), qRgb(255, 255, 255));
    EXPECT_EQ(runs.image->pixel(3, 0), qRgb(0, 0, 0));
}

TEST(Pictures, AFileIsReadWholeOrSaysItCannotBe)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(picturetest::EncodeJpeg(picturetest::PhotoLike(40, 30)));
    file.close();
    const pictures::PictureResult read = pictures::ReadPictureFile(path, PictureKind::Jpeg);
    ASSERT_TRUE(read) << read.detail;
    EXPECT_EQ(read.image->size(), QSize(40, 30));

    EXPECT_EQ(read.bytes, picturetest::EncodeJpeg(picturetest::PhotoLike(40, 30)));

    const pictures::PictureResult missing =
        pictures::ReadPictureFile(folder.filePath(QStringLiteral("none.jpg")), PictureKind::Jpeg);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, PictureError::Unreadable);
    // no end to read: /dev/zero took a gigabyte before
    const pictures::PictureResult device =
        pictures::ReadPictureFile(QStringLiteral("/dev/zero"), PictureKind::Bmp);
    EXPECT_FALSE(device);
    EXPECT_EQ(device.error, PictureError::NotAFile);
}

QString FileWith(const QTemporaryDir &folder, const char *name, const QByteArray &bytes)
{
    const QString path = folder.filePath(QLatin1String(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

struct StoreCase {
    const char *name;
    QByteArray (*bytes)(); // made when the case runs: the large ones take a while
    PictureKind kind;
    QSize kept;
    bool asItCame; // the file's own bytes stored
};
class PictureToStore : public testing::TestWithParam<StoreCase> {};

// What the images table keeps: a picture within the size the sheets print as it is (a BMP byte
// for byte), a larger one scaled down to it with its proportions and its content.
TEST_P(PictureToStore, KeepsAPictureAtMostAtTheSizeTheSheetsPrint)
{
    const StoreCase &c = GetParam();
    QTemporaryDir folder;
    const QByteArray bytes = c.bytes();
    const QString path = FileWith(folder, "picture", bytes);
    ASSERT_FALSE(path.isEmpty());
    const pictures::PictureResult kept = pictures::PictureToStore(path, c.kind);
    ASSERT_TRUE(kept) << kept.detail;
    EXPECT_EQ(kept.image->size(), c.kept);
    if (c.asItCame) {
        EXPECT_EQ(kept.bytes, bytes);
        return;
    }
    const pictures::PictureResult back = pictures::DecodeBmp(kept.bytes);
    ASSERT_TRUE(back) << back.detail;
    EXPECT_EQ(back.image->size(), c.kept);
    // the house is dark red on the photograph's lower left, the sun yellow at its upper right
    const QRgb house = back.image->pixel(c.kept.width() * 35 / 100, c.kept.height() * 3 / 4);
    const QRgb sun = back.image->pixel(c.kept.width() * 3 / 4, c.kept.height() / 4);
    EXPECT_NEAR(qRed(house), 150, 16);
    EXPECT_NEAR(qGreen(house), 40, 16);
    EXPECT_NEAR(qRed(sun), 250, 16);
    EXPECT_NEAR(qBlue(sun), 60, 16);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureToStore,
    testing::Values(
        StoreCase{"smallJpeg",
                  [] { return picturetest::EncodeJpeg(picturetest::PhotoLike(640, 480)); },
                  PictureKind::Jpeg, {640, 480}, false},
        // half the decoder's scale gives the size exactly
        StoreCase{"wideJpeg",
                  [] { return picturetest::EncodeJpeg(picturetest::PhotoLike(4096, 1024)); },
                  PictureKind::Jpeg, {2048, 512}, false},
        // half gives 1050 x 2100, scaled on to the size
        StoreCase{"tallJpeg",
                  [] { return picturetest::EncodeJpeg(picturetest::PhotoLike(2100, 4200)); },
                  PictureKind::Jpeg, {1024, 2048}, false},
        StoreCase{"jpegOfTheSize",
                  [] { return picturetest::EncodeJpeg(picturetest::PhotoLike(2048, 1536)); },
                  PictureKind::Jpeg, {2048, 1536}, false},
        StoreCase{"smallBmp", [] { return Bmp(picturetest::PhotoLike(300, 200)); },
                  PictureKind::Bmp, {300, 200}, true},
        StoreCase{"largeBmp", [] { return Bmp(picturetest::PhotoLike(2200, 1100)); },
                  PictureKind::Bmp, {2048, 1024}, false}),
    [](const auto &row) { return std::string(row.param.name); });

// Peak resident memory of this process since the last reset, in bytes; none where the system
// does not say.
std::optional<long long> PeakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    return std::nullopt;
}

long long ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// A 100-megapixel photograph under 1 MiB was kept as a 300 MB BMP and took 1.35 GB on the way:
// now a picture of the size the sheets print, read within 500 MB.
TEST(Pictures, AHundredMegapixelPhotographIsKeptScaledWithinItsMemory)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("huge.jpg"));
    ASSERT_TRUE(picturetest::WriteHalvesJpeg(QFile::encodeName(path).constData(), 10000, 10000));
    ASSERT_LT(QFileInfo(path).size(), 1024 * 1024);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    const bool measured = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
    reset.close();
    const long long before = ResidentBytes();

    const pictures::PictureResult kept = pictures::PictureToStore(path, PictureKind::Jpeg);
    const std::optional<long long> peak = PeakResidentBytes();
    ASSERT_TRUE(kept) << kept.detail;
    EXPECT_EQ(kept.image->size(), QSize(2048, 2048));
    EXPECT_LT(kept.bytes.size(), 13'000'000); // 2048 x 2048 x 3 and the header
    const pictures::PictureResult back = pictures::DecodeBmp(kept.bytes);
    ASSERT_TRUE(back);
    EXPECT_NEAR(qRed(back.image->pixel(500, 1000)), 40, 4);
    EXPECT_NEAR(qRed(back.image->pixel(1500, 1000)), 220, 4);
    if (!measured || !peak)
        GTEST_SKIP() << "the system does not tell the peak memory";
    EXPECT_LT(*peak - before, 500LL * 1024 * 1024);
}

// 821 KB of runs claiming 100 megapixels passed the pixels-against-bytes rule and was decoded
// whole before it was scaled: 18.8 s and 543 MB, which Cancel could not stop. Read at the size
// kept, its runs sampled as they are read.
TEST(Pictures, AnRleBmpOfAHundredMegapixelsIsDecodedAtTheSizeKept)
{
    const QByteArray bytes = picturetest::RleHalves(10000, 10000);
    ASSERT_LT(bytes.size(), 850'000);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    const bool measured = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
    reset.close();
    const long long before = ResidentBytes();
    const pictures::PictureResult shown = pictures::DecodeAny(bytes, pictures::MaxStoredSide);
    const std::optional<long long> peak = PeakResidentBytes();
    ASSERT_TRUE(shown) << shown.detail;
    EXPECT_TRUE(shown.scaled);
    EXPECT_EQ(shown.image->size(), QSize(2048, 2048));
    EXPECT_EQ(shown.image->pixel(500, 1800), qRgb(255, 255, 255));
    EXPECT_EQ(shown.image->pixel(1500, 1800), qRgb(255, 0, 0));
    EXPECT_EQ(shown.image->pixel(1000, 200), qRgb(0, 0, 255));
    if (measured && peak) {
        EXPECT_LT(*peak - before, 150LL * 1024 * 1024);
    }

    // the images window stores it scaled, and stops reading it when asked
    QTemporaryDir folder;
    const QString path = FileWith(folder, "runs.bmp", bytes);
    const pictures::PictureResult kept = pictures::PictureToStore(path, PictureKind::Bmp);
    ASSERT_TRUE(kept) << kept.detail;
    EXPECT_EQ(kept.image->size(), QSize(2048, 2048));
    EXPECT_NE(kept.bytes, bytes);
    int last = 0;
    const pictures::PictureResult stopped =
        pictures::PictureToStore(path, PictureKind::Bmp, [&last](int percent) {
            last = percent;
            return percent < 30;
        });
    EXPECT_EQ(stopped.error, PictureError::Cancelled);
    EXPECT_LT(last, 80);

    // a small one is read as Qt reads it, and kept as it came
    const QByteArray small = picturetest::RleHalves(400, 200);
    const pictures::PictureResult whole = pictures::DecodeAny(small, pictures::MaxStoredSide);
    ASSERT_TRUE(whole);
    EXPECT_FALSE(whole.scaled);
    EXPECT_EQ(whole.image->size(), QSize(400, 200));
    EXPECT_EQ(whole.image->pixel(300, 190), qRgb(255, 0, 0));
}

// Pictures an earlier build stored whole are kept at the size the sheets print once; those
// within it, and rows that hold no picture, stay as they are.
TEST(Pictures, AStoredPictureLargerThanTheSheetsPrintIsScaledOnce)
{
    const std::optional<QByteArray> runs = pictures::StoredPictureScaled(picturetest::RleHalves(10000, 5000));
    ASSERT_TRUE(runs);
    const pictures::PictureResult back = pictures::DecodeBmp(*runs);
    ASSERT_TRUE(back) << back.detail;
    EXPECT_EQ(back.image->size(), QSize(2048, 1024));
    EXPECT_FALSE(pictures::StoredPictureScaled(*runs));
    const std::optional<QByteArray> photo = pictures::StoredPictureScaled(
        picturetest::EncodeJpeg(picturetest::PhotoLike(4096, 1024)));
    ASSERT_TRUE(photo);
    EXPECT_EQ(pictures::DecodeBmp(*photo).image->size(), QSize(2048, 512));
    EXPECT_FALSE(pictures::StoredPictureScaled(Bmp(picturetest::PhotoLike(300, 200))));
    EXPECT_FALSE(pictures::StoredPictureScaled("no picture"));
}

TEST(Pictures, ReadingAPictureToStoreStopsWhenAsked)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("huge.jpg"));
    ASSERT_TRUE(picturetest::WriteHalvesJpeg(QFile::encodeName(path).constData(), 4000, 3000));
    std::vector<int> told;
    const pictures::PictureResult stopped =
        pictures::PictureToStore(path, PictureKind::Jpeg, [&told](int percent) {
            told.push_back(percent);
            return percent < 30;
        });
    EXPECT_FALSE(stopped);
    EXPECT_EQ(stopped.error, PictureError::Cancelled);
    EXPECT_TRUE(stopped.bytes.isEmpty());
    ASSERT_GE(told.size(), 2u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_GE(told.back(), 30);
    EXPECT_LT(told.back(), 80); // stopped within the decoding

    told.clear();
    const pictures::PictureResult whole =
        pictures::PictureToStore(path, PictureKind::Jpeg, [&told](int percent) {
            told.push_back(percent);
            return true;
        });
    ASSERT_TRUE(whole) << whole.detail;
    EXPECT_EQ(whole.image->size(), QSize(2048, 1536));
    EXPECT_EQ(told.back(), 90);
}

TEST(Pictures, ScaledToFitKeepsTheProportions)
{
    const QImage photo = picturetest::PhotoLike(400, 300);
    EXPECT_EQ(pictures::ScaledToFit(photo, {200, 200}).size(), QSize(200, 150));
    EXPECT_TRUE(pictures::ScaledToFit(photo, {0, 200}).isNull());
}

} // namespace
