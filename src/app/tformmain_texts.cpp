#include "app/tformmain.h"

#include "texts/textapply.h"
#include "texts/texttable.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

std::optional<int> TFormMain::TestLanguageOverride;

const QStringList &texts::MainWindowTables()
{
    // the message table is read by slot, not applied to controls
    static const QStringList tables = {QStringLiteral("mainwindow"),
                                       QStringLiteral("mainwindow_pages")};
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
    for (const auto &[slot, text] : texts::MessageTexts(texts::EmbeddedTable("messages"), lang))
        m_session.MsgText[static_cast<std::size_t>(slot)] = text;
    m_session.Dialogs().FaultTexts = {m_session.MsgText[DatabaseBusySlot],
                                      m_session.MsgText[DatabaseDamagedSlot]};
    for (const QString &table : texts::MainWindowTables())
        texts::ApplyWindowTexts(this, texts::EmbeddedTable(table), lang,
                                [this](int slot) { return m_session.MsgText[static_cast<std::size_t>(slot)]; });
}
