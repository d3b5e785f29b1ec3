/*
 * Moves the program's settings between a Settings struct and a key of named text values.
 * ReadSettings lays what the key holds over the struct it is given, converting and limiting
 * numbers on the way, and WriteSettings stores the struct back under the same names. The two must
 * agree on names, on the factor 100 of the zoom and the offcut share, and on the order of the copy
 * counts. Numbers are written by way of QString::number, so the stored text does not depend on the
 * locale.
 */
#include "session/settings.h"

#include "platform/settings.h"
#include "session/numformat.h"

#include <algorithm>
#include <cmath>

namespace session {

namespace {

// A hand-edited file may hold any number: an integer setting stays within the int range, as a
// cast of a larger double is undefined.
int ClampedInteger(double value)
{
    // The limit comes before the cast, and the cast drops the fraction: 3e9 becomes 2147483647 and
    // -2.7 becomes -2.
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

} // namespace

Settings ReadSettings(const platform::RegistryKey &key, Settings s, QStringList *refused)
{
    // Before, the defaults of some values were set only when the key existed: a first start
    // printed the panels mirrored, and the dialog's first OK stored that for good.
    // A value of another type reads as missing: its default stays, and it is named.
    auto read = [&key, refused](const char *name) -> std::optional<QString> {
        const QString value = QLatin1String(name);
        // A missing value is the normal case and returns silently; only one that exists with
        // another type goes into refused. The two tests must stay apart for that.
        if (!key.ValueExists(value))
            return std::nullopt;
        if (!key.HoldsText(value)) {
            if (refused)
                refused->append(value);
            return std::nullopt;
        }
        return key.ReadString(value);
    };
    auto integer = [&read](const char *name, int &member) {
        if (const auto text = read(name))
            member = ClampedInteger(ReadNumber(*text));
    };
    // The scale turns stored per cent into a factor: KSObr 50 gives 0.5. WriteSettings multiplies
    // by the same 100.
    auto real = [&read](const char *name, double &member, double scale = 1.0) {
        if (const auto text = read(name))
            member = ReadNumber(*text) / scale;
    };
    auto text = [&read](const char *name, QString &member) {
        if (const auto value = read(name))
            member = *value;
    };
    auto flagNonZero = [&read](const char *name, bool &member) {
        if (const auto value = read(name))
            member = std::abs(ReadNumber(*value)) >= 1; // its integer part is not 0
    };
    // Stricter than flagNonZero: "2" is off here but on there. The flag writer stores exactly "1"
    // or "0", which both read alike.
    auto flagOne = [&read](const char *name, bool &member) {
        if (const auto value = read(name))
            member = *value == QLatin1String("1");
    };
    // Kept as text but brought to a whole number first, so 250.7 becomes "250".
    if (const auto value = read("IndexCount"))
        s.IndexCountText = QString::number(ClampedInteger(ReadNumber(*value)));
    text("wserver", s.ServerUrl);
    integer("f_proxy", s.UseProxy);
    text("n_proxy", s.ProxyHost);
    integer("port_proxy", s.ProxyPort);
    text("FileSave", s.ClientExportDir);
    text("FileSave1", s.SettlementDir);
    text("FileSave2", s.TextureExportDir);
    text("FileSave4", s.FileSave4Dir);
    text("FileSave5", s.OrderFilesDir);
    integer("nDigit", s.DecimalDigits);
    integer("DefAng", s.DefaultCornerCount);
    real("SObr", s.FreeOffcutArea);
    real("KSObr", s.PaidOffcutShare, 100.0);
    integer("tPogr", s.ErrorMode);
    integer("DayR", s.SettlementDays);
    real("PogrMax", s.MaxBuildError);
    real("f_errdot", s.MinSideLength);
    flagNonZero("f_Peres", s.NoSelfCrossing);
    flagNonZero("fl_susad", s.PayWithShrink);
    flagOne("fl_dugsol", s.AutoCurves);
    // Anything but "0" turns this on, even an empty text, in line with its default of true.
    if (const auto value = read("fl_mirror"))
        s.StripsFromBelow = *value != QLatin1String("0");
    integer("printpar", s.PrinterIndex);
    integer("server_t", s.SyncInterval);
    flagNonZero("f_razm", s.ShowDimensions);
    real("Zoom", s.ZoomFactor, 100.0);
    // the settings dialog keeps the zoom within 1 % to 400 %; so does a stored one
    s.ZoomFactor = std::clamp(s.ZoomFactor, MinZoomFactor, MaxZoomFactor);
    // The position decides the name: the first entry is n_page1, the last n_page5. WriteSettings
    // lists the counts in the same order; changing one alone would swap the copies of two sheets.
    int *copies[] = {&s.CopiesFax, &s.CopiesDrawing, &s.CopiesDraft, &s.CopiesCoords,
                     &s.CopiesStrips};
    for (int i = 0; i < 5; ++i)
        integer(QStringLiteral("n_page%1").arg(i + 1).toLatin1().constData(), *copies[i]);
    real("test_side", s.ArcMaxSide);
    real("test_num", s.ArcSideCount);
    // The member is a double but must be whole and within int, as WriteSettings casts it to int
    // without a check.
    s.ArcSideCount = ClampedInteger(s.ArcSideCount);
    real("test_ang", s.ArcMaxAngle);
    flagNonZero("Setka", s.GridDefault);
    flagNonZero("Quit", s.ConfirmExit);
    integer("n_day", s.OrderDays);
    integer("Dayarch", s.ArchiveDays);
    flagOne("flDayR", s.LimitOrderDays);
    flagOne("flautoarch", s.AutoArchive);
    // A text outside 0 to 4 clears Language, even if the caller's struct had one; a missing value
    // leaves it.
    if (read("Lang")) // its type checked and named with the others
        s.Language = ReadLanguage(key);
    // A stored count below 1 would record sheets as printed that were never printed.
    for (int *count : copies)
        if (*count <= 0)
            *count = 1;
    return s;
}

std::optional<int> ReadLanguage(const platform::RegistryKey &key)
{
    const QString name = QStringLiteral("Lang");
    if (!key.ValueExists(name) || !key.HoldsText(name))
        return std::nullopt;
    const double language = ReadNumber(key.ReadString(name).value_or(QString()));
    // Tested as a double before the cast, so a huge number never reaches it. 3.9 passes and
    // becomes 3, while 4.5 is refused.
    if (language < 0 || language > 4) // 0 Russian to 4 Spanish
        return std::nullopt;
    return static_cast<int>(language);
}

QString SettingText(double value)
{
    // Fifteen digits hide the rounding of binary fractions: a zoom of 0.07 times 100 is
    // 7.000000000000001 and is stored as "7".
    return QString::number(value, 'g', 15);
}

// Values that are not fit to store are skipped, not cleared, so the key keeps what it held before.
bool WriteSettings(platform::RegistryKey &key, const Settings &s)
{
    auto integer = [&key](const char *name, int value) {
        key.WriteString(QLatin1String(name), QString::number(value));
    };
    auto real = [&key](const char *name, double value) {
        key.WriteString(QLatin1String(name), SettingText(value));
    };
    auto flag = [&key](const char *name, bool on) {
        key.WriteString(QLatin1String(name), on ? QStringLiteral("1") : QStringLiteral("0"));
    };
    const std::pair<const char *, const QString *> folders[] = {
        {"FileSave", &s.ClientExportDir}, {"FileSave1", &s.SettlementDir},
        {"FileSave2", &s.TextureExportDir}, {"FileSave3", &s.DatabaseDir},
        {"FileSave4", &s.FileSave4Dir},     {"FileSave5", &s.OrderFilesDir}};
    for (const auto &[name, folder] : folders)
        key.WriteString(QLatin1String(name), *folder);
    integer("nDigit", s.DecimalDigits);
    integer("DefAng", s.DefaultCornerCount);
    real("Zoom", s.ZoomFactor * 100);
    real("SObr", s.FreeOffcutArea);
    real("KSObr", s.PaidOffcutShare * 100);
    integer("tPogr", s.ErrorMode);
    real("PogrMax", s.MaxBuildError);
    const int copies[] = {s.CopiesFax, s.CopiesDrawing, s.CopiesDraft, s.CopiesCoords,
                          s.CopiesStrips};
    for (int i = 0; i < 5; ++i)
        integer(QStringLiteral("n_page%1").arg(i + 1).toLatin1().constData(), copies[i]);
    integer("n_day", s.OrderDays);
    real("f_errdot", s.MinSideLength);
    flag("f_Peres", s.NoSelfCrossing);
    integer("test_num", static_cast<int>(s.ArcSideCount));
    real("test_ang", s.ArcMaxAngle);
    real("test_side", s.ArcMaxSide);
    // A negative number of days is not written; 0 is.
    if (s.ArchiveDays >= 0)
        integer("Dayarch", s.ArchiveDays);
    integer("f_proxy", s.UseProxy);
    integer("port_proxy", s.ProxyPort);
    key.WriteString(QStringLiteral("n_proxy"), s.ProxyHost);
    integer("server_t", s.SyncInterval);
    // A count below 1 is left out, and the earlier stored one stays.
    if (ReadNumber(s.IndexCountText) >= 1)
        key.WriteString(QStringLiteral("IndexCount"), s.IndexCountText);
    flag("fl_mirror", s.StripsFromBelow);
    flag("f_razm", s.ShowDimensions);
    flag("fl_susad", s.PayWithShrink);
    flag("Setka", s.GridDefault);
    flag("Quit", s.ConfirmExit);
    flag("flDayR", s.LimitOrderDays);
    flag("fl_dugsol", s.AutoCurves);
    flag("flautoarch", s.AutoArchive);
    // Without a chosen language nothing is written, so a first start does not fix one for good.
    if (s.Language)
        integer("Lang", *s.Language);
    return key.Sync();
}

} // namespace session
