/*
 * Checks how file names pass between raw bytes and QString, and how a file is read under a size
 * limit. Valid UTF-8 decodes as usual, while a byte that fits no valid sequence becomes one lone
 * surrogate, so encoding can give the same bytes back. Two tables drive the parameterized tests,
 * and a separate test joins both halves by reading a file whose name is no UTF-8.
 */
#include "platform/filenames.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

struct NameCase {
    // Becomes part of the test's name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char *name;
    QByteArray bytes;
    // A byte that is no UTF-8 stands here as 0xDC00 plus its value: 0xEF gives 0xDCEF.
    QString decoded;
};

class FileNames : public testing::TestWithParam<NameCase> {};

TEST_P(FileNames, DecodeAndEncodeBackToTheSameBytes)
{
    const NameCase &c = GetParam();
    EXPECT_EQ(platform::DecodeFileName(c.bytes), c.decoded);
    EXPECT_EQ(platform::EncodeFileName(c.decoded), c.bytes);
}

// The bytes 0xC0 0xAF are a two-byte spelling of the slash, which UTF-8 forbids. Decoded as a
// slash they would encode back to 0x2F alone, so each byte has to keep a surrogate of its own.
INSTANTIATE_TEST_SUITE_P(
    Platform, FileNames,
    testing::Values(
        NameCase{"ascii", "/tmp/a.nts", "/tmp/a.nts"},
        NameCase{"utf8", "/tmp/\xD0\x97\xD0\xB0.nts", QString::fromUtf8("/tmp/За.nts")},
        NameCase{"fourBytes", "\xF0\x9F\x98\x80.nts", QString::fromUtf8("😀.nts")},
        NameCase{"loneByte", "a\xEF" "b.nts", QString("a") + QChar(0xDCEF) + "b.nts"},
        NameCase{"windows1251", "\xCF\xEE.nts", QString(QChar(0xDCCF)) + QChar(0xDCEE) + ".nts"},
        NameCase{"cutSequence", "\xD0", QString(QChar(0xDCD0))},
        NameCase{"overlong", "\xC0\xAF", QString(QChar(0xDCC0)) + QChar(0xDCAF)}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(FileNames, AFileNamedWithBytesThatAreNoUtf8Opens)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/a\xEF" "b.nts";
    const int handle = ::open(bytes.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(::write(handle, "order", 5), 5);
    ::close(handle);
    const platform::FileBytes read = platform::ReadFileBytes(platform::DecodeFileName(bytes), 5);
    EXPECT_EQ(read.fault, platform::FileBytes::Fault::None);
    EXPECT_EQ(read.bytes, "order");
}

// A chosen file is read only when it is a regular file, and no further than its limit: a device
// or a pipe tells no size and reads without end, and a pipe without a writer blocks its reader.
struct ReadCase {
    const char *name;
    std::function<QString(const QString &dir)> make; // makes the file, gives its name
    platform::FileBytes::Fault fault;
    // Empty in the rows that expect a fault: a file past the limit hands over no first part
    // either.
    QByteArray bytes;
};

QString Written(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

class ReadFileBytes : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadFileBytes, ReadsARegularFileUpToTheLimitAndRefusesTheRest)
{
    const ReadCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // With the limit at 5, the five bytes of "order" just fit, while the six of "orders" are too
    // many.
    const platform::FileBytes read = platform::ReadFileBytes(c.make(dir.path()), 5);
    EXPECT_EQ(read.fault, c.fault);
    EXPECT_EQ(read.bytes, c.bytes);
}

using Fault = platform::FileBytes::Fault;
INSTANTIATE_TEST_SUITE_P(
    Platform, ReadFileBytes,
    testing::Values(
        ReadCase{"upToTheLimit",
                 [](const QString &dir) { return Written(dir + "/a.nts", "order"); },
                 Fault::None, "order"},
        ReadCase{"empty", [](const QString &dir) { return Written(dir + "/a.nts", ""); },
                 Fault::None, ""},
        ReadCase{"oneBytePastTheLimit",
                 [](const QString &dir) { return Written(dir + "/a.nts", "orders"); },
                 Fault::TooLarge, ""},
        ReadCase{"missing", [](const QString &dir) { return dir + "/none.nts"; },
                 Fault::Unreadable, ""},
        ReadCase{"folder", [](const QString &dir) { return dir; }, Fault::NotAFile, ""},
        ReadCase{"deviceOfEndlessZeros", [](const QString &) { return QString("/dev/zero"); },
                 Fault::NotAFile, ""},
        ReadCase{"pipeWithoutAWriter",
                 [](const QString &dir) {
                     // Nothing opens this pipe for writing, so a plain blocking open would hang
                     // the test instead of failing it.
                     const QString path = dir + "/pipe.nts";
                     ::mkfifo(QFile::encodeName(path).constData(), 0600);
                     return path;
                 },
                 Fault::NotAFile, ""}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
