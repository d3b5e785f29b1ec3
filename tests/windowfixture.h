#pragma once

#include "app/tformmain.h"
#include "orders/orderscontroller.h"
#include "orders/orderslistmodel.h"
#include "orders/orderslistpanel.h"
#include "platform/dataset.h"
#include "platform/fakedialogs.h"
#include "platform/settings.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// The captions under root, as shown in it, that a narrow place cuts: a label, check box or radio
// button narrower than its text needs, a push button narrower than its text, a combo box whose
// field is narrower than one of its items, but the lists named as holding data. One "name: text"
// line each.
inline QStringList CutCaptions(const QWidget *root, const QStringList &dataLists = {})
{
    QStringList cut;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(root) || dataLists.contains(widget->objectName()))
            continue;
        const QFontMetrics metrics = widget->fontMetrics();
        QStringList texts;
        int room = widget->width();
        int needed = 0;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            if (label->wordWrap() || label->text().isEmpty())
                continue;
            texts << label->text();
            needed = label->minimumSizeHint().width();
        } else if (qobject_cast<const QCheckBox *>(widget) ||
                   qobject_cast<const QRadioButton *>(widget)) {
            texts << static_cast<const QAbstractButton *>(widget)->text();
            needed = widget->minimumSizeHint().width();
        } else if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
            texts << button->text();
            needed = metrics.horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
        } else if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            room = combo->style()
                       ->subControlRect(QStyle::CC_ComboBox, &option,
                                        QStyle::SC_ComboBoxEditField, combo)
                       .width();
            for (int k = 0; k < combo->count(); ++k) {
                const int width = metrics.horizontalAdvance(combo->itemText(k));
                if (width > needed) {
                    needed = width;
                    texts = QStringList{combo->itemText(k)};
                }
            }
        } else {
            continue;
        }
        if (room < needed)
            cut << widget->objectName() + QStringLiteral(": ") + texts.join(QString());
    }
    return cut;
}

// The control of that name under root; a missing one fails the test.
template <class T>
T *Named(const QObject *root, const char *name)
{
    T *control = root->findChild<T *>(QLatin1String(name));
    if (!control)
        throw std::runtime_error(std::string("no control ") + name);
    return control;
}

// The timers of answers still waiting for their dialog; a test's end drops them.
inline QObject &PendingAnswers()
{
    static QObject pending;
    return pending;
}

// Answers the next modal dialog of type T: once it shows, fill runs inside its event loop, and
// fills it and closes it.
template <class T>
void AnswerNext(std::function<void(T &)> fill)
{
    auto *timer = new QTimer(&PendingAnswers());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fill] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                fill(*dialog);
                return;
            }
    });
    timer->start(0);
}

// A session on a database file made at path with the real schema and filled by fill, standing
// on its first order as the frame's load leaves it: for a controller tested without the window.
inline void OpenSessionOnFirstOrder(session::OrderSession &session, const QString &path,
                                    const std::function<void(QSqlDatabase)> &fill)
{
    {
        QSqlDatabase db = platform::CreateDatabaseFile(path, "session fixture");
        session::CreateSchema(db);
        fill(db);
        db.close();
    }
    QSqlDatabase::removeDatabase("session fixture");
    session.OpenConnection(path);
    const int idZakaz =
        platform::QueryValue(session.ADOConnection, "select min(id_zakaz) from zakaz").toInt();
    session.TableZakaz->SetTableRow("zakaz", "Id_zakaz", idZakaz);
    session.TableZakaz->Open();
    session.Orders().OrderLocated = session.TableZakaz->Locate("id_zakaz", idZakaz);
}

// The user's data folder pointed at an empty folder of its own while it lives: a start that
// makes the database there leaves nothing to the next test.
class PrivateDataFolder {
public:
    PrivateDataFolder() : m_saved(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
    }
    ~PrivateDataFolder() { qputenv("XDG_DATA_HOME", m_saved); }
    PrivateDataFolder(const PrivateDataFolder &) = delete;
    PrivateDataFolder &operator=(const PrivateDataFolder &) = delete;
    // the program's own folder in it
    QString ProgramData() const { return m_data.path() + "/RurEzovizAzoroZezudaDil/"; }

private:
    QTemporaryDir m_data;
    QByteArray m_saved;
};

// A program folder with a fresh database and the real main window started in it. The settings file is emptied before each start.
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
        WithDatabase([](QSqlDatabase db) { session::CreateSchema(db); });
    }
    // A database holding one order of a 300 x 400 room, measured all round and on a diagonal:
    // the window builds its plan when it loads it.
    void MakeBuiltOrder()
    {
        WithDatabase([](QSqlDatabase db) {
            session::CreateSchema(db);
            platform::ExecStatement(
                db, "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
            platform::ExecStatement(
                db,
                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, id_faktura) "
                "values('K1', 1, 45000, 1, 7, 'Last=4;0_1=300;1_2=400;2_3=300;0_3=400;0_2=500;', 1)");
        });
    }
    // A fresh database holding one order of the given outline on a 320 cm roll of film, and the
    // window started on it.
    TFormMain &StartWithOrder(const QString &script, int steps, const QString &dKoord = {})
    {
        MakeDatabase();
        WithDatabase([&](QSqlDatabase db) {
            platform::ExecStatement(
                db, "insert into faktura(id_server, name, sfakt, kpr) values(1, 'Film', 320, 0.07)");
            platform::ExecStatement(
                db,
                "insert into zakaz(nik, numzak, zakdate, nsatzak, steps, BForm, DKoord, id_faktura) "
                "values('K1', 1, 45000, 1, ?, ?, ?, 1)",
                {steps, script, dKoord});
        });
        return Start();
    }
    // A value of the order row as stored.
    QVariant RowValue(const char *field) const
    {
        return platform::QueryValue(form->Session().ADOConnection,
                                    QString("select %1 from zakaz").arg(field));
    }
    // Picks the order in the orders list as a click on its row does.
    void SelectOrder(int idZakaz)
    {
        platform::DataSet &list = *form->Session().Zakaz;
        int row = -1;
        list.SetNotify(false); // looking for the row moves nothing the user sees
        const int shown = list.RecNo();
        for (int r = 0; r < list.RecordCount() && row < 0; ++r) {
            list.MoveTo(r);
            if (list.AsInteger("id_zakaz") == idZakaz)
                row = r;
        }
        list.MoveTo(shown);
        list.SetNotify(true);
        ASSERT_GE(row, 0);
        if (row == shown)
            list.MoveTo(row); // a click on the current row: the list reloads it
        else
            form->Orders().List().DBGrid1->selectionModel()->setCurrentIndex(
                form->Orders().List().DBGrid1Model->index(row, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ASSERT_EQ(list.AsInteger("id_zakaz"), idZakaz);
        ASSERT_TRUE(form->Session().Orders().OrderLocated);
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
        if (tick && !form->StartupFailed())
            form->TimerserverTimer();
        return *form;
    }
    void Stop()
    {
        qDeleteAll(PendingAnswers().children());
        form.reset();
    }

    platform::FakeDialogs dialogs;
    std::unique_ptr<TFormMain> form;

private:
    QTemporaryDir m_dir;
};
