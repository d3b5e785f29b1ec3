/*
 * Carries the program's settings into the fields of the parameters dialog and back. ParamValuesOf
 * turns the settings into texts, ticks and choices; SettingsOf reads them again, with a Boxes
 * object checking each typed number against its range. A number that fails leaves its setting as
 * it was and puts the name of its box on the refused list. The two functions mirror each other, so
 * a change of scale or order in one has to be made in the other.
 */
#include "app/paramvalues.h"

#include "session/numformat.h"
#include "session/settings.h"

#include <cmath>
#include <optional>

namespace app {

namespace {

// What a box holds in its range; "5O" or 1e300 closed the dialog as 5 or as a zoom no
// picture can take, and an arc of two billion sides.
class Boxes {
public:
    // Returns no value for a refused text and notes the box, so a caller need only skip the
    // assignment.
    std::optional<double> Read(const char *box, const QString &text, session::ValueRange range)
    {
        const std::optional<double> value = session::ReadTypedValue(text, range);
        if (!value)
            refused << QLatin1String(box);
        return value;
    }
    // The range applies to the number as typed, before the division: with scale 100 a typed 150 is
    // checked as 150 and stored as 1.5.
    void Number(const char *box, const QString &text, session::ValueRange range, double &setting,
                double scale = 1)
    {
        if (const std::optional<double> value = Read(box, text, range))
            setting = *value / scale;
    }
    // 3.7 was stored as 3 without a word: a fraction is refused as any other wrong number is
    std::optional<double> Whole(const char *box, const QString &text, session::ValueRange range)
    {
        // Calls ReadTypedValue directly rather than Read, so that a text refused for its range and
        // one refused for its fraction both add the box name just once.
        std::optional<double> value = session::ReadTypedValue(text, range);
        if (value && *value != std::trunc(*value))
            value.reset();
        if (!value)
            refused << QLatin1String(box);
        return value;
    }
    // The value has no fraction by now, so the cast to int cuts nothing off.
    void Integer(const char *box, const QString &text, session::ValueRange range, int &setting)
    {
        if (const std::optional<double> value = Whole(box, text, range))
            setting = static_cast<int>(*value);
    }
    QStringList refused; // the boxes' names
};

// For boxes that show a share as a percentage, and for the error limit, which is stored as typed.
constexpr session::ValueRange Percents{0, 100};
// Takes the upper bound from the session's lengths but starts at 0, so that 0 can be typed as
// well.
constexpr session::ValueRange LengthOrNone{0, session::Lengths.max};
constexpr session::ValueRange Degrees{0, 360};
constexpr session::ValueRange Decimals{0, 4}; // what the display knows
constexpr session::ValueRange NewOrderCorners{3, 100}; // as its box keeps them while typed
// The factor limits times 100, because the zoom box holds a percentage and is checked before it is
// divided.
constexpr session::ValueRange ZoomPercents{session::MinZoomFactor * 100,
                                           session::MaxZoomFactor * 100};

} // namespace

// Gives the range for the boxes that take whole numbers only, and nothing for other names.
// SettingsOf reads these five boxes through Whole or Integer with the same ranges, so the two
// places have to change together.
std::optional<session::ValueRange> WholeNumberRange(const QString &box)
{
    if (box == QLatin1String("EditnDigit"))
        return Decimals;
    if (box == QLatin1String("EditAng"))
        return NewOrderCorners;
    if (box == QLatin1String("Editn_day") || box == QLatin1String("Edit_test_num"))
        return session::Counts;
    if (box == QLatin1String("EditArchD"))
        return session::StoredIntegers;
    return std::nullopt;
}

// Builds a fresh set of values and leaves the settings untouched.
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
    // A stored zoom text is shown exactly as it is. Only without one is the box filled from the
    // factor, so that 1.5 shows as "150".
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
    // The choice has the index 1 for strips from below and 0 otherwise; SettingsOf tests for 1 in
    // turn.
    v.ComboMirror = s.StripsFromBelow ? 1 : 0;
    v.CheckDayR = s.LimitOrderDays;
    v.CheckAutoArch = s.AutoArchive;
    v.RadioGroupTPogr = s.ErrorMode;
    // The position in the list is the only link to the setting, and SettingsOf reads the five
    // entries back by the same indexes.
    v.EditList = {s.CopiesFax, s.CopiesDrawing, s.CopiesDraft, s.CopiesCoords, s.CopiesStrips};
    // Only the value 1 ticks the box; any other number shows it clear.
    v.CheckProxy = s.UseProxy == 1;
    v.EditServer = s.ProxyHost;
    v.EditPort = QString::number(s.ProxyPort);
    // The interval is split by 60 into two fields: 150 shows as 2 and 30.
    v.EditSMin = s.SyncInterval / 60;
    v.EditSek = s.SyncInterval % 60;
    v.Edit_test_num = QString::number(static_cast<int>(s.ArcSideCount));
    v.Edit_test_ang = session::SettingText(s.ArcMaxAngle);
    v.Edit_test_side = session::SettingText(s.ArcMaxSide);
    v.Language = language;
    return v;
}

// The settings come in as a copy, so the caller's own stay as they are until it takes the result.
// Fields not assigned below, such as ProxyHost and SyncInterval, come back with the values they
// came in with.
session::Settings SettingsOf(session::Settings s, const ParamValues &v, QStringList *refused)
{
    Boxes boxes;
    // Paths, ticks and choices are taken over without a check; only the typed numbers can be
    // refused.
    s.OrderFilesDir = v.EditFileSave5;
    s.SettlementDir = v.EditFileSave1;
    s.DatabaseDir = v.EditFileSave3;
    s.ClientExportDir = v.EditFileSave;
    s.NoSelfCrossing = v.CheckPeres;
    // 99 and -1 were stored as 4 and 0 without a word
    boxes.Integer("EditnDigit", v.EditnDigit, Decimals, s.DecimalDigits);
    boxes.Integer("EditAng", v.EditAng, NewOrderCorners, s.DefaultCornerCount);
    // The box holds a percentage and the setting a factor, hence the 100: "250" is stored as 2.5.
    boxes.Number("EditZoom", v.EditZoom, ZoomPercents, s.ZoomFactor, 100);
    boxes.Number("EditSObr", v.EditSObr, session::Areas, s.FreeOffcutArea);
    boxes.Number("EditSobrPr", v.EditSobrPr, Percents, s.PaidOffcutShare, 100);
    s.ErrorMode = v.RadioGroupTPogr;
    boxes.Number("EditPogrMax", v.EditPogrMax, Percents, s.MaxBuildError);
    s.CopiesFax = v.EditList[0];
    s.CopiesDrawing = v.EditList[1];
    s.CopiesDraft = v.EditList[2];
    s.CopiesCoords = v.EditList[3];
    s.CopiesStrips = v.EditList[4];
    boxes.Integer("Editn_day", v.Editn_day, session::Counts, s.OrderDays);
    boxes.Number("Edit_doterror", v.Edit_doterror, LengthOrNone, s.MinSideLength);
    // Whole reports a wrong text or a fraction. A negative number that is inside the range passes
    // it without a report, and the number of days then stays as it was.
    if (const std::optional<double> days =
            boxes.Whole("EditArchD", v.EditArchD, session::StoredIntegers);
        days && *days >= 0)
        s.ArchiveDays = static_cast<int>(*days);
    // Read as a whole number although it is assigned without a cast: "12.5" is refused here.
    if (const std::optional<double> arcSides =
            boxes.Whole("Edit_test_num", v.Edit_test_num, session::Counts))
        s.ArcSideCount = *arcSides;
    boxes.Number("Edit_test_ang", v.Edit_test_ang, Degrees, s.ArcMaxAngle);
    // read as a real, as at start: "12.5" stays 12.5 rather than 12 until the next start
    boxes.Number("Edit_test_side", v.Edit_test_side, LengthOrNone, s.ArcMaxSide);
    s.StripsFromBelow = v.ComboMirror == 1;
    s.ShowDimensions = v.CheckBoxRazm;
    s.PayWithShrink = v.CheckSUsad;
    s.GridDefault = v.CheckBoxSetka;
    s.ConfirmExit = v.CheckBoxOut;
    s.LimitOrderDays = v.CheckDayR;
    s.AutoCurves = v.CheckDugSol;
    s.AutoArchive = v.CheckAutoArch;
    s.Language = v.Language;
    // The list is replaced, not added to, so it comes back empty when every box was accepted. A
    // caller that passes null gets no word of refusals.
    if (refused)
        *refused = boxes.refused;
    // The accepted values are in the result even when other boxes were refused, so a caller that
    // wants all or nothing has to look at the refused list first.
    return s;
}

} // namespace app
