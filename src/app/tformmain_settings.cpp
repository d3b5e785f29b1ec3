// The settings dialog, the settings read at start and a change of the interface language.
#include "app/tformmain.h"

#include "app/paramvalues.h"
#include "app/tfparamdlg.h"
#include "catalogue/cataloguecontroller.h"
#include "cutting/cutcontroller.h"
#include "multitexture/multitexturecontroller.h"
#include "orders/orderqueries.h"
#include "orders/orderscontroller.h"
#include "outline/outlinecontroller.h"
#include "platform/settings.h"
#include "reports/reportscontroller.h"
#include "session/upgrades.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>

void TFormMain::ConnectSettings()
{
    platform::ConnectGuarded(m_session.Dialogs(), N4, &QAction::triggered, this, [this] { BitBtn6Click(); });
}

void TFormMain::ReadSettingsAtStart()
{
    QStringList refused;
    m_session.EditSettings() = session::ReadSettings(platform::RegistryKey(platform::SettingsKey),
                                                 m_session.Settings(), &refused);
    // a hand-edited value of another type no longer ends the start: its default stays
    for (const QString &name : refused)
        m_session.Dialogs().Message(texts::RowText(texts::EmbeddedTable(QStringLiteral("settings")),
                                         QStringLiteral("Messages.SettingsWrongType"), m_session.LangIndex)
                              .arg(name));
}

void TFormMain::ApplyLanguage(int lang)
{
    if (lang < 0 || lang >= texts::LanguageCount || lang == m_session.LangIndex)
        return;
    m_session.LangIndex = lang;
    // from the designed texts, so that what the new language does not set is not left over
    std::fill(m_session.MsgText.begin(), m_session.MsgText.end(), QString());
    for (const QString &table : texts::MainWindowTables())
        texts::ApplyDesignTexts(this, texts::EmbeddedTable(table));
    SetLanguage(lang);
    StatusPanels[2]->setText(m_orders->ListCountText()); // as a start sets them, order or none
    m_outline->UpDownClick();
    m_cut->ShowCutListHeadings();
    m_catalogue->LanguageChanged();
    m_multi->LanguageChanged();
    m_reports->LanguageChanged();
}

void TFormMain::BitBtn6Click()
{
    constexpr int DatasErrorSlot = 18;
    constexpr int RefusedBoxSlot = 360; // "%1": the value "%2" is not accepted
    std::optional<QString> storedZoom;
    {
        const platform::RegistryKey key(platform::SettingsKey);
        const QString zoom = QStringLiteral("Zoom");
        if (key.ValueExists(zoom) && key.HoldsText(zoom))
            storedZoom = key.ReadString(zoom);
    }
    TFparamDlg dialog(m_session.Dialogs(), this);
    m_session.ApplyDialogTexts(&dialog, QStringLiteral("settings"));
    constexpr int RefusedWholeSlot = 443; // "%1": "%2" is no whole number from %3 to %4
    dialog.SetRefusedText(m_session.MsgText[RefusedBoxSlot], m_session.MsgText[RefusedWholeSlot]);
    dialog.SetValues(app::ParamValuesOf(m_session.Settings(), storedZoom, m_session.LangIndex));
    dialog.exec(); // there is only "OK": closing the dialog in any way stores

    QStringList refused; // only boxes of the hidden pages: the dialog kept those it shows
    session::Settings next = app::SettingsOf(m_session.Settings(), dialog.Values(), &refused);
    platform::RegistryKey key(platform::SettingsKey);
    const bool written = session::WriteSettings(key, next);
    next.ZoomFactor = m_session.Settings().ZoomFactor; // a new zoom takes effect at the next start
    m_session.EditSettings() = next;
    m_session.SetDecimals(m_session.Settings().DecimalDigits);
    ApplyGridDefault();
    const bool languageChanged =
        m_session.Settings().Language && *m_session.Settings().Language != m_session.LangIndex;
    if (languageChanged) {
        ApplyLanguage(*m_session.Settings().Language);
        if (m_session.ADOConnection.isOpen()) {
            session::RenameStatesAndHarpoons(m_session.ADOConnection, m_session.LangIndex); // as a start in it does
            // the lists that show those names read them again, as a start would
            for (platform::DataSet *names : {m_session.StatZak, m_session.Tablegarpun})
                if (names->Active())
                    names->Refresh();
        }
    }
    if (!refused.isEmpty()) // the boxes that hold no number keep their settings
        m_session.Dialogs().Message(m_session.MsgText[DatasErrorSlot]);
    if (!written) // said in the language just chosen; the changes above hold until the exit
        m_session.Dialogs().Message(
            texts::RowText(texts::EmbeddedTable(QStringLiteral("settings")),
                           QStringLiteral("Messages.SettingsNotWritten"), m_session.LangIndex)
                .arg(key.FileName()));

    // the orders list under the new period, on the order that was selected
    m_session.Orders().OrderFilter = orders::OrdersFilter(m_session.Settings().LimitOrderDays, QDate::currentDate(),
                                             m_session.Settings().OrderDays);
    // the order loaded again: its lists, labels and sheets also in a language just chosen
    if (m_session.Zakaz && m_session.Zakaz->Active()) {
        const int shown = m_session.Zakaz->RecordCount() > 0
                              ? m_session.Zakaz->AsInteger(QStringLiteral("id_zakaz"))
                              : 0;
        // the same order again: before, a language change threw its undo history away
        outline::UndoHistory history = m_outline->State().EditHistory;
        m_orders->ReloadOrdersList(shown);
        if (shown > 0 && m_session.HasOrderRow()
            && m_session.TableZakaz->AsInteger(QStringLiteral("id_zakaz")) == shown)
            m_outline->RestoreHistory(std::move(history));
    }
    PageControl1Change(); // the page shown follows the new settings: the plan, or the sheet
}
