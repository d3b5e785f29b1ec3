// The settings dialog, the settings read at start and a change of the interface language.
#include "app/tformmain.h"

#include "app/paramvalues.h"
#include "app/tfparamdlg.h"
#include "app/upgrades.h"
#include "platform/settings.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QAction>
#include <QDate>
#include <QTableWidget>

#include <algorithm>

void TFormMain::ConnectSettings()
{
    platform::ConnectGuarded(m_dialogs, N4, &QAction::triggered, this, [this] { BitBtn6Click(); });
}

void TFormMain::ReadSettingsAtStart()
{
    QStringList refused;
    m_settings = app::ReadSettings(platform::RegistryKey(platform::SettingsKey), m_settings,
                                   &refused);
    // a hand-edited value of another type no longer ends the start: its default stays
    for (const QString &name : refused)
        m_dialogs.Message(texts::RowText(texts::EmbeddedTable(QStringLiteral("settings")),
                                         QStringLiteral("Messages.SettingsWrongType"), LangIndex)
                              .arg(name));
}

void TFormMain::ApplyLanguage(int lang)
{
    if (lang < 0 || lang >= texts::LanguageCount || lang == LangIndex)
        return;
    LangIndex = lang;
    // from the designed texts, so that what the new language does not set is not left over
    std::fill(MsgText.begin(), MsgText.end(), QString());
    for (const QString &table : texts::MainWindowTables())
        texts::ApplyDesignTexts(this, texts::EmbeddedTable(table));
    SetLanguage(lang);
    ShowCutListHeadings();
}

void TFormMain::BitBtn6Click()
{
    std::optional<QString> storedZoom;
    {
        const platform::RegistryKey key(platform::SettingsKey);
        const QString zoom = QStringLiteral("Zoom");
        if (key.ValueExists(zoom) && key.HoldsText(zoom))
            storedZoom = key.ReadString(zoom);
    }
    TFparamDlg dialog(m_dialogs, this);
    ApplyDialogTexts(&dialog, QStringLiteral("settings"));
    dialog.SetValues(app::ParamValuesOf(m_settings, storedZoom, LangIndex));
    dialog.exec(); // there is only "OK": closing the dialog in any way stores

    app::Settings next = app::SettingsOf(m_settings, dialog.Values());
    platform::RegistryKey key(platform::SettingsKey);
    app::WriteSettings(key, next);
    next.ZoomFactor = m_settings.ZoomFactor; // a new zoom takes effect at the next start
    m_settings = next;
    SetDecimals(m_settings.DecimalDigits);
    ApplyGridDefault();
    if (m_settings.Language && *m_settings.Language != LangIndex) {
        ApplyLanguage(*m_settings.Language);
        if (ADOConnection.isOpen())
            app::RenameStatesAndHarpoons(ADOConnection, LangIndex); // as a start in it does
    }

    // the orders list under the new period, on the order that was selected
    m_orders.OrderFilter = app::OrdersFilter(m_settings.LimitOrderDays, QDate::currentDate(),
                                             m_settings.OrderDays);
    if (Zakaz && Zakaz->Active())
        ShowOrderInList(Zakaz->RecordCount() > 0 ? Zakaz->AsInteger(QStringLiteral("id_zakaz"))
                                                 : 0);
}
