/*
 * Checks how session::ReadSettings turns the stored values of a platform::RegistryKey into a
 * Settings object: defaults for missing values, clamping of integers out of range, and flags.
 * Tests store values through the key, read them all at once and look at single members. The key's
 * file lies in a configuration folder made once for the whole suite, so values stay stored from
 * one test to the next, and a test that needs missing values must empty the file first.
 */
#include "platform/settings.h"
#include "session/settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QSettings>

#include <cstdlib>
#include <functional>

namespace {

// The settings key in a configuration folder of the test's own.
class SettingsReadTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static, so that the folder outlives the single tests and stays until the program ends.
        static QTemporaryDir home;
        // The last argument 1 replaces a value that is already set, which keeps the tests away
        // from the user's own settings.
        setenv("XDG_CONFIG_HOME", home.path().toLocal8Bit().constData(), 1);
    }
    // Stores one value as text, as an edit by hand would, and reads all settings over a fresh
    // Settings object. The value stays in the file afterwards; the next call with the same name
    // replaces it, and other names add to it.
    session::Settings ReadWith(const char *name, const char *value)
    {
        platform::RegistryKey key(platform::SettingsKey);
        key.WriteString(QLatin1String(name), QLatin1String(value));
        key.Sync();
        return session::ReadSettings(key, session::Settings{});
    }
};

// The getter returns a double so that members of different types fit one table. A double holds
// every 32-bit integer exactly, so the comparison loses nothing.
struct IntegerCase {
    const char *name;
    const char *value;
    std::function<double(const session::Settings &)> read;
    double expected;
};

TEST_F(SettingsReadTest, HandEditedIntegersBeyondTheirRangeAreClamped)
{
    // Both ends of a 32-bit integer are tried: 1e300 must come out as 2147483647 and -3e12 as
    // -2147483648. A fraction within the range loses its decimals, so "4.9" gives 4. IndexCount is
    // kept as text and is turned into a number only for the comparison.
    const IntegerCase cases[] = {
        {"IndexCount", "1e300", [](const session::Settings &s) { return s.IndexCountText.toDouble(); },
         2147483647.0},
        {"IndexCount", "-1e300",
         [](const session::Settings &s) { return s.IndexCountText.toDouble(); }, -2147483648.0},
        {"test_num", "1e300", [](const session::Settings &s) { return s.ArcSideCount; },
         2147483647.0},
        {"test_num", "-3e12", [](const session::Settings &s) { return s.ArcSideCount; },
         -2147483648.0},
        {"test_num", "4.9", [](const session::Settings &s) { return s.ArcSideCount; }, 4.0},
        {"port_proxy", "1e300", [](const session::Settings &s) { return double(s.ProxyPort); },
         2147483647.0},
    };
    for (const IntegerCase &c : cases)
        EXPECT_EQ(c.read(ReadWith(c.name, c.value)), c.expected) << c.name << "=" << c.value;
}

// One setting with its expected default as text, which lets numbers, flags and strings share a
// table; a flag prints as 0 or 1.
struct DefaultCase {
    // Used only in the failure messages. The getter beside it decides which member is read, so the
    // two must be kept matching by hand.
    const char *value; // the stored value's name
    std::function<QString(const session::Settings &)> read;
    const char *expected; // the default the program documents, as text
};

// Every setting the dialog and the start read, with the default it has when nothing is stored.
const DefaultCase Defaults[] = {
    {"nDigit", [](const auto &s) { return QString::number(s.DecimalDigits); }, "1"},
    {"DefAng", [](const auto &s) { return QString::number(s.DefaultCornerCount); }, "3"},
    {"Zoom", [](const auto &s) { return QString::number(s.ZoomFactor); }, "1"},
    {"SObr", [](const auto &s) { return QString::number(s.FreeOffcutArea); }, "1.5"},
    {"KSObr", [](const auto &s) { return QString::number(s.PaidOffcutShare); }, "0.5"},
    {"tPogr", [](const auto &s) { return QString::number(s.ErrorMode); }, "0"},
    {"PogrMax", [](const auto &s) { return QString::number(s.MaxBuildError); }, "1"},
    {"DayR", [](const auto &s) { return QString::number(s.SettlementDays); }, "100"},
    {"f_errdot", [](const auto &s) { return QString::number(s.MinSideLength); }, "1"},
    {"f_Peres", [](const auto &s) { return QString::number(s.NoSelfCrossing); }, "1"},
    {"fl_susad", [](const auto &s) { return QString::number(s.PayWithShrink); }, "0"},
    {"fl_dugsol", [](const auto &s) { return QString::number(s.AutoCurves); }, "0"},
    {"fl_mirror", [](const auto &s) { return QString::number(s.StripsFromBelow); }, "1"},
    {"printpar", [](const auto &s) { return QString::number(s.PrinterIndex); }, "-1"},
    {"wserver", [](const auto &s) { return s.ServerUrl; },
     "http://orders.stretch-ceiling.invalid/cgi-bin/"},
    {"f_proxy", [](const auto &s) { return QString::number(s.UseProxy); }, "0"},
    {"n_proxy", [](const auto &s) { return s.ProxyHost; }, ""},
    {"port_proxy", [](const auto &s) { return QString::number(s.ProxyPort); }, "0"},
    {"server_t", [](const auto &s) { return QString::number(s.SyncInterval); }, "60"},
    {"f_razm", [](const auto &s) { return QString::number(s.ShowDimensions); }, "1"},
    {"n_page1", [](const auto &s) { return QString::number(s.CopiesFax); }, "1"},
    {"n_page2", [](const auto &s) { return QString::number(s.CopiesDrawing); }, "1"},
    {"n_page3", [](const auto &s) { return QString::number(s.CopiesDraft); }, "1"},
    {"n_page4", [](const auto &s) { return QString::number(s.CopiesCoords); }, "1"},
    {"n_page5", [](const auto &s) { return QString::number(s.CopiesStrips); }, "1"},
    {"test_side", [](const auto &s) { return QString::number(s.ArcMaxSide); }, "30"},
    {"test_num", [](const auto &s) { return QString::number(s.ArcSideCount); }, "3"},
    {"test_ang", [](const auto &s) { return QString::number(s.ArcMaxAngle); }, "10"},
    {"Setka", [](const auto &s) { return QString::number(s.GridDefault); }, "0"},
    {"Quit", [](const auto &s) { return QString::number(s.ConfirmExit); }, "0"},
    {"IndexCount", [](const auto &s) { return s.IndexCountText; }, "100"},
    {"n_day", [](const auto &s) { return QString::number(s.OrderDays); }, "7"},
    {"flDayR", [](const auto &s) { return QString::number(s.LimitOrderDays); }, "0"},
    {"Dayarch", [](const auto &s) { return QString::number(s.ArchiveDays); }, "2"},
    {"flautoarch", [](const auto &s) { return QString::number(s.AutoArchive); }, "0"},
    {"FileSave", [](const auto &s) { return s.ClientExportDir; }, "/program/"},
    {"FileSave1", [](const auto &s) { return s.SettlementDir; }, "/program/"},
    {"FileSave2", [](const auto &s) { return s.TextureExportDir; }, "/program/"},
    {"FileSave4", [](const auto &s) { return s.FileSave4Dir; }, "/program/"},
    {"FileSave5", [](const auto &s) { return s.OrderFilesDir; }, "/program/"},
};

// Emptied through Qt's settings, whose cache a removed file would outlive.
void ClearFile(const QString &path)
{
    QSettings file(path, QSettings::IniFormat);
    file.clear();
    // Writes the emptied state to the file at once, so that the next read finds no values.
    file.sync();
}

// What the start gives the reader: the folders are the program's before the key is read.
session::Settings StartSettings()
{
    // The table above expects "/program/" for exactly these five folders: with nothing stored, the
    // reader has to leave what it was given.
    session::Settings s;
    s.ClientExportDir = s.SettlementDir = s.TextureExportDir = s.FileSave4Dir =
        s.OrderFilesDir = QStringLiteral("/program/");
    return s;
}

TEST_F(SettingsReadTest, EveryMissingValueTakesItsDefaultOnAFirstStartAndLater)
{
    platform::RegistryKey key(platform::SettingsKey);
    // Earlier tests have left values in the shared file, and each of them would hide a default.
    ClearFile(key.FileName());
    // Read while the key holds nothing at all, as when the program runs for the first time.
    const session::Settings firstStart = session::ReadSettings(key, StartSettings());
    // a key that exists but lacks the value, as after another program wrote one value
    key.WriteString(QStringLiteral("Lang"), QStringLiteral("1"));
    // Lang is now the only value in the key, so the key exists while every setting of the table is
    // still missing.
    key.Sync();
    const session::Settings later = session::ReadSettings(key, StartSettings());
    // Both readings are already taken, so each row compares the same two objects, and the message
    // says which of the two differs.
    for (const DefaultCase &c : Defaults) {
        EXPECT_EQ(c.read(firstStart), QLatin1String(c.expected)) << c.value << " on a first start";
        EXPECT_EQ(c.read(later), QLatin1String(c.expected)) << c.value << " in an existing key";
    }
    // Removes Lang as well, so the tests that follow start from an empty file.
    ClearFile(key.FileName());
}

TEST_F(SettingsReadTest, StoredFlagsOverrideTheirDefaults)
{
    // The defaults table has this flag set, so a stored "0" has to win over the default.
    EXPECT_FALSE(ReadWith("fl_mirror", "0").StripsFromBelow);
    EXPECT_TRUE(ReadWith("fl_mirror", "yes").StripsFromBelow); // only "0" clears it
    EXPECT_FALSE(ReadWith("f_Peres", "0").NoSelfCrossing);
    EXPECT_EQ(ReadWith("n_page3", "0").CopiesDraft, 1); // never no copy
    EXPECT_EQ(ReadWith("wserver", "http://host/x/").ServerUrl, "http://host/x/");
}

} // namespace
