#pragma once

#include "app/autowindows.h"
#include "app/schema.h"
#include "app/tformmain.h"
#include "platform/fakedialogs.h"
#include "platform/settings.h"
#include "platform/sqlitedb.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A program folder with a fresh database, the real main window started in it and the windows
// created at start. The settings file is emptied before each start.
class WindowFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QSettings(QSettings::IniFormat, QSettings::UserScope, "RurEzovizAzoroZezudaDil",
                  "settings")
            .clear();
    }
    void TearDown() override { Stop(); }

    QString ProgramDir() const { return m_dir.path() + "/"; }
    QString DatabasePath() const { return ProgramDir() + "kvdb.sqlite"; }

    // Runs statements on the database file while no window holds it.
    void WithDatabase(const std::function<void(QSqlDatabase)> &work)
    {
        {
            QSqlDatabase db = platform::CreateDatabaseFile(DatabasePath(), "fixture");
            work(db);
            db.close();
        }
        QSqlDatabase::removeDatabase("fixture");
    }
    void MakeDatabase()
    {
        WithDatabase([](QSqlDatabase db) { app::CreateSchema(db); });
    }
    void WriteSetting(const QString &name, const QString &value)
    {
        platform::RegistryKey key(platform::SettingsKey);
        key.WriteString(name, value);
        key.Sync();
    }

    // The main window as the program starts it, and the first timer tick when asked.
    TFormMain &Start(bool tick = true)
    {
        form = std::make_unique<TFormMain>(
            dialogs, "\"" + ProgramDir() + "RurEzovizAzoroZezudaDil\"");
        CreateAutoWindows();
        if (tick && !form->StartupFailed())
            form->TimerserverTimer();
        return *form;
    }
    void Stop()
    {
        if (!form)
            return;
        form.reset();
        DestroyAutoWindows();
        TimerFirstRun = true;
    }

    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;

private:
    QTemporaryDir m_dir;
};
