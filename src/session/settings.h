#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class RegistryKey;
}

namespace session {

// The zoom of the plan the settings dialog allows, as a factor: larger bitmaps exhaust memory.
constexpr double MinZoomFactor = 0.01;
constexpr double MaxZoomFactor = 4.0;

// The order server the users are posted to when the settings name none.
inline const QString BuiltInServerUrl =
    QStringLiteral("http://orders.stretch-ceiling.invalid/cgi-bin/");

// The program's settings, as read from the settings key at start; every member starts at the
// default it keeps when its value is missing, on a first start as on any other.
struct Settings {
    int DecimalDigits = 1;        // nDigit
    int FloatPrecision = 16;
    int DefaultCornerCount = 3;   // DefAng
    double FreeOffcutArea = 1.5;  // SObr, m²
    double PaidOffcutShare = 0.5; // KSObr / 100
    double MaxBuildError = 1.0;   // PogrMax, per cent
    int ErrorMode = 0;            // tPogr
    int SettlementDays = 100;     // DayR
    double MinSideLength = 1.0;   // f_errdot
    bool NoSelfCrossing = true;   // f_Peres
    bool PayWithShrink = false;   // fl_susad
    bool AutoCurves = false;      // fl_dugsol
    bool StripsFromBelow = true;  // fl_mirror: the panels seen from below
    bool ShowDimensions = true;   // f_razm
    bool GridDefault = false;     // Setka
    bool ConfirmExit = false;     // Quit
    double ZoomFactor = 1.0;      // Zoom / 100, 0.01 to 4
    double ArcMaxSide = 30, ArcMaxAngle = 10, ArcSideCount = 3; // test_side, test_ang, test_num
    int UseProxy = 0;
    QString ProxyHost;
    int ProxyPort = 0;
    QString ServerUrl = BuiltInServerUrl; // wserver
    int SyncInterval = 60;                // server_t, seconds
    QString IndexCountText = QStringLiteral("100");
    int PrinterIndex = -1;
    int CopiesFax = 1, CopiesDrawing = 1, CopiesDraft = 1, CopiesCoords = 1, CopiesStrips = 1;
    bool LimitOrderDays = false;  // flDayR
    bool AutoArchive = false;     // flautoarch
    int OrderDays = 7;            // n_day
    int ArchiveDays = 2;          // Dayarch
    QString AppDir, ClientExportDir, DatabaseDir, FileSave4Dir, OrderFilesDir, SettlementDir,
        TextureExportDir;
    QString SharedFilesDir; // the files shipped with the program: the sample catalogue
    QDate DateZak; // start of the orders period filter
    std::optional<int> Language; // Lang: the interface language chosen in the settings dialog
};


// The settings with the values the key holds; values the key lacks, or a key that does not
// exist, keep what `settings` has. Copy counts below 1 become 1. A value stored as
// another type than text is read as missing and its name added to `refused`.
Settings ReadSettings(const platform::RegistryKey &key, Settings settings,
                      QStringList *refused = nullptr);

// The interface language the key holds, when it holds one of 0 to 4 as text.
std::optional<int> ReadLanguage(const platform::RegistryKey &key);

// Writes what the settings dialog stores, in its order; the printer, the server address and
// the settlement days are not the dialog's. False when the file cannot be written.
[[nodiscard]] bool WriteSettings(platform::RegistryKey &key, const Settings &settings);

// A real as the settings store it: the shortest text, "." whatever the locale.
QString SettingText(double value);

} // namespace session
