#pragma once

#include <QDate>
#include <QString>

namespace platform {
class RegistryKey;
}

namespace app {

// The program's settings, as read from the settings key at start; the defaults are the
// program's own before the key is read.
struct Settings {
    int DecimalDigits = 1;        // nDigit
    int FloatPrecision = 16;
    int DefaultCornerCount = 3;   // DefAng
    double FreeOffcutArea = 1.5;  // SObr, m²
    double PaidOffcutShare = 0.5; // KSObr / 100
    double MaxBuildError = 1.0;   // PogrMax, per cent
    int ErrorMode = 0;            // tPogr
    int SettlementDays = 100;     // DayR
    double MinSideLength = 0;     // f_errdot
    bool NoSelfCrossing = false;  // f_Peres
    bool PayWithShrink = false;   // fl_susad
    bool AutoCurves = false;      // fl_dugsol
    bool StripsFromBelow = false; // fl_mirror
    bool ShowDimensions = true;   // f_razm
    bool GridDefault = false;     // Setka
    bool ConfirmExit = false;     // Quit
    double ZoomFactor = 1.0;      // Zoom / 100, 0.01 to 4
    double ArcMaxSide = 0, ArcMaxAngle = 0, ArcSideCount = 0; // test_side, test_ang, test_num
    int UseProxy = 0;
    QString ProxyHost;
    int ProxyPort = 0;
    QString ServerUrl;
    int SyncInterval = 0;
    QString IndexCountText;
    int PrinterIndex = -1;
    int CopiesFax = 0, CopiesDrawing = 0, CopiesDraft = 0, CopiesCoords = 0, CopiesStrips = 0;
    bool LimitOrderDays = false;  // flDayR
    bool AutoArchive = false;     // flautoarch
    int OrderDays = 7;            // n_day
    int ArchiveDays = 2;          // Dayarch
    QString AppDir, ClientExportDir, DatabaseDir, FileSave4Dir, OrderFilesDir, SettlementDir,
        TextureExportDir;
    QDate DateZak; // start of the orders period filter
};

// The settings with the values the key holds; values the key lacks keep what `settings` has.
// A key that does not exist changes nothing. Copy counts below 1 become 1.
Settings ReadSettings(const platform::RegistryKey &key, Settings settings);

} // namespace app
