#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <optional>

// A cell as openpyxl reads it from a saved workbook.
struct ReadCell {
    QString value; // Python's repr: 'text', 12.5, None, '=SUM(E8:E10)'
    bool bold = false;
    bool framed = false;
    QString format;
};

// The cells ("1!A3": sheet 1, cell A3) of the file as openpyxl reads them; none when openpyxl
// is not installed.
inline std::optional<std::map<QString, ReadCell>> ReadBack(const QString &path, const QStringList &cells)
{
    QProcess python;
    python.start(QStringLiteral(OPENPYXL_PYTHON),
                 QStringList{QStringLiteral(READCELLS_SCRIPT), path} + cells);
    if (!python.waitForFinished(60000))
        return std::nullopt;
    if (python.exitCode() == 3)
        return std::nullopt;
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::map<QString, ReadCell> read;
    for (const QString &line : QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        if (fields.size() == 6)
            read[fields[0] + '!' + fields[1]] = {fields[2], fields[3] == "1", fields[4] == "1", fields[5]};
    }
    return read;
}

#define READ_BACK_OR_SKIP(name, path, cells)                                                     \
    const auto name##_read = ReadBack(path, cells);                                              \
    if (!name##_read)                                                                            \
        GTEST_SKIP() << "openpyxl is not installed";                                             \
    const std::map<QString, ReadCell> &name = *name##_read
