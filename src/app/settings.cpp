/*
 * Fills a settings record from the text values under one registry key. The caller's record comes
 * in by value, is overwritten member by member through small typed readers, and is returned, so
 * the caller's own copy stays untouched. A reader assigns only when its value is present; a member
 * given a literal just before its reader therefore falls back to that literal, the others to what
 * the caller passed. Copy counts are raised to at least 1 at the end, whether or not the key
 * exists.
 */
#include "app/settings.h"

#include "app/numformat.h"
#include "platform/settings.h"

#include <algorithm>
#include <cmath>

namespace app {

Settings ReadSettings(const platform::RegistryKey &key, Settings s)
{
    if (key.Exists()) {
        // a hand-edited file may hold any number: integers stay within their range
        auto integer = [&key](const char *name, int &member) {
            // The clamp must come before the cast, since casting a double outside int's range is
            // undefined: 3000000000 becomes 2147483647. The cast drops the fraction, so 2.9 gives
            // 2.
            if (const auto text = key.ReadString(QLatin1String(name)))
                member = static_cast<int>(std::clamp(ReadNumber(*text), -2147483648.0,
                                                     2147483647.0));
        };
        // The scale turns stored per cents into factors: a Zoom of 150 with scale 100 gives 1.5.
        auto real = [&key](const char *name, double &member, double scale = 1.0) {
            if (const auto text = key.ReadString(QLatin1String(name)))
                member = ReadNumber(*text) / scale;
        };
        auto text = [&key](const char *name, QString &member) {
            if (const auto value = key.ReadString(QLatin1String(name)))
                member = *value;
        };
        auto flagNonZero = [&key](const char *name, bool &member) {
            if (const auto value = key.ReadString(QLatin1String(name)))
                member = std::abs(ReadNumber(*value)) >= 1; // its integer part is not 0
        };
        // Compares the text itself, not its number: "1" sets the flag, while "01" or "2" clears
        // it.
        auto flagOne = [&key](const char *name, bool &member) {
            if (const auto value = key.ReadString(QLatin1String(name)))
                member = *value == QLatin1String("1");
        };
        s.IndexCountText = QStringLiteral("100");
        if (const auto value = key.ReadString(QStringLiteral("IndexCount")))
            s.IndexCountText = QString::number(static_cast<int>(ReadNumber(*value)));
        s.ServerUrl = QStringLiteral("http://orders.stretch-ceiling.invalid/cgi-bin/");
        text("wserver", s.ServerUrl);
        s.UseProxy = 0;
        integer("f_proxy", s.UseProxy);
        s.ProxyHost.clear();
        text("n_proxy", s.ProxyHost);
        s.ProxyPort = 0;
        integer("port_proxy", s.ProxyPort);
        // Unlike the folders below, a missing FileSave clears the folder the caller passed.
        s.ClientExportDir = key.ReadString(QStringLiteral("FileSave")).value_or(QString());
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
        s.MinSideLength = 1.0;
        real("f_errdot", s.MinSideLength);
        s.NoSelfCrossing = true;
        flagNonZero("f_Peres", s.NoSelfCrossing);
        flagNonZero("fl_susad", s.PayWithShrink);
        flagOne("fl_dugsol", s.AutoCurves);
        s.StripsFromBelow = true;
        // The reverse of flagOne: any stored text but "0", even an empty one, means true.
        if (const auto value = key.ReadString(QStringLiteral("fl_mirror")))
            s.StripsFromBelow = *value != QLatin1String("0");
        integer("printpar", s.PrinterIndex);
        s.SyncInterval = 60;
        integer("server_t", s.SyncInterval);
        flagNonZero("f_razm", s.ShowDimensions);
        real("Zoom", s.ZoomFactor, 100.0);
        // the settings dialog keeps the zoom within 1 % to 400 %; so does a stored one
        s.ZoomFactor = std::clamp(s.ZoomFactor, 0.01, 4.0);
        // The order here ties each member to its stored name, n_page1 for the fax through n_page5
        // for the strips; reordering would swap counts already saved.
        int *copies[] = {&s.CopiesFax, &s.CopiesDrawing, &s.CopiesDraft, &s.CopiesCoords,
                         &s.CopiesStrips};
        for (int i = 0; i < 5; ++i) {
            *copies[i] = 1;
            // The temporary byte array lives until the call returns, so the name pointer stays
            // valid while it is read.
            integer(QStringLiteral("n_page%1").arg(i + 1).toLatin1().constData(), *copies[i]);
        }
        s.ArcMaxSide = 30;
        real("test_side", s.ArcMaxSide);
        s.ArcSideCount = 3;
        real("test_num", s.ArcSideCount);
        // The member is a double but holds a whole count: 3.7 becomes 3.
        s.ArcSideCount = static_cast<int>(s.ArcSideCount);
        s.ArcMaxAngle = 10;
        real("test_ang", s.ArcMaxAngle);
        flagNonZero("Setka", s.GridDefault);
        flagNonZero("Quit", s.ConfirmExit);
        integer("n_day", s.OrderDays);
        integer("Dayarch", s.ArchiveDays);
        flagOne("flDayR", s.LimitOrderDays);
        flagOne("flautoarch", s.AutoArchive);
    }
    // Without stored copy counts a first start would record sheets as printed that were never
    // printed: print one copy of each.
    for (int *copies :
         {&s.CopiesFax, &s.CopiesDrawing, &s.CopiesDraft, &s.CopiesCoords, &s.CopiesStrips})
        if (*copies <= 0)
            *copies = 1;
    return s;
}

} // namespace app
