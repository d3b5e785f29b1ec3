#include "app/paramvalues.h"

#include "session/numformat.h"

#include <algorithm>

namespace app {

namespace {

int IntegerOf(const QString &text)
{
    return static_cast<int>(std::clamp(session::ReadNumber(text), -2147483648.0, 2147483647.0));
}

} // namespace

ParamValues ParamValuesOf(const session::Settings &s, const std::optional<QString> &storedZoom,
                          int language)
{
    ParamValues v;
    v.EditnDigit = QString::number(s.DecimalDigits);
    v.EditAng = QString::number(s.DefaultCornerCount);
    v.EditFileSave5 = s.OrderFilesDir;
    v.EditFileSave1 = s.SettlementDir;
    v.EditFileSave3 = s.DatabaseDir;
    v.CheckDugSol = s.AutoCurves;
    v.EditFileSave = s.ClientExportDir;
    v.Editn_day = QString::number(s.OrderDays);
    v.EditIndexCount = s.IndexCountText;
    v.EditZoom = storedZoom ? *storedZoom
                            : QString::number(static_cast<int>(s.ZoomFactor * 100));
    v.Edit_doterror = session::SettingText(s.MinSideLength);
    v.EditSObr = session::SettingText(s.FreeOffcutArea);
    v.EditSobrPr = QString::number(static_cast<int>(s.PaidOffcutShare * 100));
    v.EditPogrMax = session::SettingText(s.MaxBuildError);
    v.EditArchD = QString::number(s.ArchiveDays);
    v.CheckBoxSetka = s.GridDefault;
    v.CheckBoxOut = s.ConfirmExit;
    v.CheckBoxRazm = s.ShowDimensions;
    v.CheckPeres = s.NoSelfCrossing;
    v.CheckSUsad = s.PayWithShrink;
    v.ComboMirror = s.StripsFromBelow ? 1 : 0;
    v.CheckDayR = s.LimitOrderDays;
    v.CheckAutoArch = s.AutoArchive;
    v.RadioGroupTPogr = s.ErrorMode;
    v.EditList = {s.CopiesFax, s.CopiesDrawing, s.CopiesDraft, s.CopiesCoords, s.CopiesStrips};
    v.CheckProxy = s.UseProxy == 1;
    v.EditServer = s.ProxyHost;
    v.EditPort = QString::number(s.ProxyPort);
    v.EditSMin = s.SyncInterval / 60;
    v.EditSek = s.SyncInterval % 60;
    v.Edit_test_num = QString::number(static_cast<int>(s.ArcSideCount));
    v.Edit_test_ang = session::SettingText(s.ArcMaxAngle);
    v.Edit_test_side = session::SettingText(s.ArcMaxSide);
    v.Language = language;
    return v;
}

session::Settings SettingsOf(session::Settings s, const ParamValues &v)
{
    s.OrderFilesDir = v.EditFileSave5;
    s.SettlementDir = v.EditFileSave1;
    s.DatabaseDir = v.EditFileSave3;
    s.ClientExportDir = v.EditFileSave;
    s.NoSelfCrossing = v.CheckPeres;
    s.DecimalDigits = std::clamp(IntegerOf(v.EditnDigit), 0, 4); // the display knows 0 to 4
    s.DefaultCornerCount = IntegerOf(v.EditAng);
    s.ZoomFactor = session::ReadNumber(v.EditZoom) / 100;
    s.FreeOffcutArea = session::ReadNumber(v.EditSObr);
    s.PaidOffcutShare = session::ReadNumber(v.EditSobrPr) / 100;
    s.ErrorMode = v.RadioGroupTPogr;
    s.MaxBuildError = session::ReadNumber(v.EditPogrMax);
    s.CopiesFax = v.EditList[0];
    s.CopiesDrawing = v.EditList[1];
    s.CopiesDraft = v.EditList[2];
    s.CopiesCoords = v.EditList[3];
    s.CopiesStrips = v.EditList[4];
    s.OrderDays = IntegerOf(v.Editn_day);
    s.MinSideLength = session::ReadNumber(v.Edit_doterror);
    if (IntegerOf(v.EditArchD) >= 0)
        s.ArchiveDays = IntegerOf(v.EditArchD);
    s.ArcSideCount = IntegerOf(v.Edit_test_num);
    s.ArcMaxAngle = session::ReadNumber(v.Edit_test_ang);
    // read as a real, as at start: "12.5" stays 12.5 rather than 12 until the next start
    s.ArcMaxSide = session::ReadNumber(v.Edit_test_side);
    s.StripsFromBelow = v.ComboMirror == 1;
    s.ShowDimensions = v.CheckBoxRazm;
    s.PayWithShrink = v.CheckSUsad;
    s.GridDefault = v.CheckBoxSetka;
    s.ConfirmExit = v.CheckBoxOut;
    s.LimitOrderDays = v.CheckDayR;
    s.AutoCurves = v.CheckDugSol;
    s.AutoArchive = v.CheckAutoArch;
    s.Language = v.Language;
    return s;
}

} // namespace app
