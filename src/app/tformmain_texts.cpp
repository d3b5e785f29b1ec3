#include "app/tformmain.h"

#include "platform/tforminfo.h"
#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

std::optional<int> TFormMain::TestLanguageOverride;

const QStringList &texts::MainWindowTables()
{
    // the message table is read by slot, not applied to controls
    static const QStringList tables = {QStringLiteral("mainwindow"),
                                       QStringLiteral("mainwindow_pages"),
                                       QStringLiteral("installersheets")};
    return tables;
}

void TFormMain::SetLanguage(int lang)
{
    if (lang < 0 || lang >= texts::LanguageCount)
        return; // nothing changes: every slot stays empty, every control keeps its design
    // Qt's own texts (the buttons of questions, the standard dialogs) in the same language
    static const char *const codes[texts::LanguageCount] = {"ru", "en", "it", "fr", "es"};
    if (m_qtTexts)
        QCoreApplication::removeTranslator(m_qtTexts.get());
    m_qtTexts = std::make_unique<QTranslator>();
    if (m_qtTexts->load(QStringLiteral("qtbase_") + QLatin1String(codes[lang]),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_qtTexts.get());
    else
        qWarning("No Qt translations for language %d", lang);
    // and Qt's formats: month and day names (numbers keep their "." whatever the locale)
    QLocale::setDefault(QLocale(QLatin1String(codes[lang])));
    for (const auto &[slot, text] : texts::MessageTexts(texts::EmbeddedTable("messages"), lang))
        m_session.MsgText[static_cast<std::size_t>(slot)] = text;
    const auto state = [lang](const char *name) {
        return texts::StateText(QStringLiteral("States.") + QLatin1String(name), lang);
    };
    m_session.Dialogs().FaultTexts = {m_session.MsgText[DatabaseBusySlot],
                                      m_session.MsgText[DatabaseDamagedSlot],
                                      state("DatabaseFull"),
                                      state("DatabaseReadOnly"),
                                      state("DatabaseDiskError"),
                                      state("DatabaseFailed")};
    SetDamageTexts(lang);
    for (const QString &table : texts::MainWindowTables())
        texts::ApplyWindowTexts(this, texts::EmbeddedTable(table), lang,
                                [this](int slot) { return m_session.MsgText[static_cast<std::size_t>(slot)]; });
    ShowProgressCaption();
}

void TFormMain::SetDamageTexts(int lang)
{
    if (m_damage && m_damage->Named())
        m_session.Dialogs().FaultTexts.damaged =
            texts::StateText(QStringLiteral("States.DatabaseWritingStopped"), lang)
                .arg(QStringLiteral("%1"), app::DamageText(*m_damage, lang));
}

void TFormMain::ShowProgressCaption()
{
    constexpr std::size_t ConstructionSlot = 135;
    // the progress window is designed in Russian: a language that names it names it here
    const QString &caption = m_session.MsgText[ConstructionSlot];
    if (m_session.FormInfo)
        m_session.FormInfo->setWindowTitle(caption.isEmpty() ? TFormInfo::DesignCaption()
                                                             : caption);
}
