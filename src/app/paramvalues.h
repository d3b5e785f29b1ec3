#pragma once

#include "session/settings.h"
#include "session/valueranges.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace app {

// What the settings dialog shows and gives back: the texts of its boxes as typed, its ticks and
// its list choices, named as its controls.
struct ParamValues {
    QString EditFileSave5, EditFileSave1, EditFileSave3, EditFileSave; // folders
    QString EditnDigit, EditAng, EditZoom, Edit_doterror, EditSObr, EditSobrPr, EditPogrMax,
        EditArchD, Editn_day, EditIndexCount, Edit_test_num, Edit_test_ang, Edit_test_side;
    bool CheckBoxSetka = false, CheckBoxOut = false, CheckBoxRazm = false, CheckPeres = false,
         CheckSUsad = false, CheckDayR = false, CheckAutoArch = false, CheckDugSol = false;
    int ComboMirror = 0;                   // 1: the film panels seen from below
    int RadioGroupTPogr = 0;               // the build error: 0 the mean, 1 the largest
    // copies: fax, picture, drawing, coordinates, film panels
    std::array<int, 5> EditList{1, 1, 1, 1, 1};
    bool CheckProxy = false;
    QString EditServer, EditPort;
    int EditSMin = 0, EditSek = 0; // the synchronisation interval
    int Language = 2;              // ComboLanguage: the interface language
    friend bool operator==(const ParamValues &, const ParamValues &) = default;
};

// The range of a box that takes whole numbers only; none for any other box.
std::optional<session::ValueRange> WholeNumberRange(const QString &box);

// The dialog filled from the settings. A zoom the key holds is shown as it was stored.
ParamValues ParamValuesOf(const session::Settings &settings, const std::optional<QString> &storedZoom,
                          int language);

// The settings the dialog's values give, as they are stored: the decimals kept within 0 to 4,
// the archive days only when not negative. A number box that holds no number as a whole or one
// beyond its range keeps the setting as it was, and refused gets the box's name. The zoom is the typed one:
// the caller keeps the running zoom until the next start. The proxy, the interval and the index
// count are not taken from the dialog.
session::Settings SettingsOf(session::Settings settings, const ParamValues &values,
                             QStringList *refused = nullptr);

} // namespace app
