#include "platform/filenames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct NameCase {
    const char *name;
    QByteArray bytes;
    QString decoded;
};

class FileNames : public testing::TestWithParam<NameCase> {};

TEST_P(FileNames, DecodeAndEncodeBackToTheSameBytes)
{
    const NameCase &c = GetParam();
    EXPECT_EQ(platform::DecodeFileName(c.bytes), c.decoded);
    EXPECT_EQ(platform::EncodeFileName(c.decoded), c.bytes);
}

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
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/a\xEF" "b.nts";
    const int handle = ::open(bytes.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(::write(handle, "order", 5), 5);
    ::close(handle);
    QFile file;
    ASSERT_TRUE(platform::OpenForReading(file, platform::DecodeFileName(bytes)));
    EXPECT_EQ(file.readAll(), "order");
    QFile missing;
    EXPECT_FALSE(platform::OpenForReading(missing, dir.path() + "/none.nts"));
}

} // namespace
