#pragma once

#include "cataloguedb.h"

#include "catalogue/catalogueimport.h"
#include "catalogue/cataloguetexts.h"
#include "platform/fakedialogs.h"
#include "texts/texttable.h"

#include <QDialog>
#include <QFile>
#include <QTimer>

#include <functional>

// The texts of the catalogue windows in a language, with its message slots.
inline catalogue::UiTexts Texts(int lang)
{
    catalogue::UiTexts texts{lang, std::vector<QString>(texts::MessageSlotCount)};
    for (const auto &[slot, text] :
         texts::MessageTexts(texts::EmbeddedTable(QStringLiteral("messages")), lang))
        texts.msgText[static_cast<std::size_t>(slot)] = text;
    return texts;
}

// Answers the next modal run of a dialog from inside its event loop.
inline void Answer(QDialog *dialog, std::function<void()> fill)
{
    QTimer::singleShot(0, dialog, [dialog, fill] {
        if (dialog->isVisible())
            fill();
    });
}

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database holding the sample catalogue, and the dialog interface of a test.
class CatalogueWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString text = QString::fromUtf8(FileBytes(SamplePath()));
        const catalogue::KeyedRead sample = catalogue::ReadKeyed(catalogue::SplitLines(text));
        ASSERT_TRUE(sample.refused.empty());
        catalogue::ImportKeyed(db.db, sample.catalogue);
    }

    TestDb db;
    platform::FakeDialogs dialogs;
    catalogue::UiTexts italian = Texts(2);
};
