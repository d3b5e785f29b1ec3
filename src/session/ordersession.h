#pragma once

#include "platform/dataset.h"
#include "platform/dialogs.h"
#include "session/ordersstate.h"
#include "session/settings.h"
#include "texts/texttable.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <set>
#include <utility>
#include <vector>

class TFormInfo;
class QWidget;

namespace platform {
class CommitLog;
}

class QLineEdit;

namespace session {

// What every subsystem of the main window shares: the connection with the orders list and the
// current order row, the settings, the message texts and language, the dialog interface and
// the progress window. The frame creates it; controllers and dialogs are handed a reference.
class OrderSession : public QObject {
    Q_OBJECT
public:
    explicit OrderSession(platform::Dialogs &dialogs, QObject *parent = nullptr);
    ~OrderSession() override;
    OrderSession(const OrderSession &) = delete;
    OrderSession &operator=(const OrderSession &) = delete;

    platform::Dialogs &Dialogs() const { return m_dialogs; }

    // ---- texts ----
    std::vector<QString> MsgText = std::vector<QString>(texts::MessageSlotCount);
    int LangIndex = 2;
    // The texts of a dialog's table applied to it, in the interface language.
    void ApplyDialogTexts(QWidget *dialog, const QString &table) const;
    // The same for a dialog kept from before a change of language: its designed texts first, then
    // the language's.
    void ReapplyDialogTexts(QWidget *dialog, const QString &table) const;

    // ---- settings: read by the subsystems, written by the frame's start-up and dialog ----
    const session::Settings &Settings() const { return m_settings; }
    session::Settings &EditSettings() { return m_settings; }
    // The decimals of shown numbers, and the display formats of the order's fields with them.
    void SetDecimalDigits(int places);
    void SetDecimals(int places);
    QString DisplayFormatOf(const QString &field) const;

    // ---- the orders list and the current order ----
    session::OrdersState &Orders() { return m_orders; }
    const session::OrdersState &Orders() const { return m_orders; }
    // The connection and the datasets over it; throws when the file cannot be opened.
    void OpenConnection(const QString &path);
    // Once the start has read and upgraded the file: from then on the connection commits into
    // a log beside it, synced beside the window. A start refused leaves the file as it found it.
    void LogCommits();
    // Null before LogCommits.
    platform::CommitLog *Commits() const { return m_commits.get(); }
    // The one way a subsystem writes the current order: one post, one transaction; throws.
    void PostOrder(const platform::RowChanges &changes) { TableZakaz->PostChanges(changes); }
    // TableZakaz stands on a row.
    bool HasOrderRow() const;

    QSqlDatabase ADOConnection;
    platform::DataSet *Zakaz = nullptr;      // the orders list
    platform::DataSet *TableZakaz = nullptr; // the current order, the only editable view
    platform::DataSet *Faktura = nullptr;
    platform::DataSet *StatZak = nullptr;
    platform::DataSet *Client = nullptr;
    platform::DataSet *QueryClient = nullptr;
    platform::DataSet *QueryC = nullptr;
    platform::DataSet *QueryFaktura = nullptr;
    platform::DataSet *QueryFfakt = nullptr;
    platform::DataSet *QueryArt = nullptr;
    platform::DataSet *QColor = nullptr;
    platform::DataSet *QueryUsers = nullptr;
    platform::DataSet *SDparam = nullptr;
    platform::DataSet *Tablegarpun = nullptr;
    platform::DataSet *NImage = nullptr;

    // ---- typed boxes ----
    // A grid step box on Enter: where its text does not stand (GridStepStands), says so naming
    // the box by `caption` and shows the step drawn (`drawn`, none at 0) again. Whether it stands.
    bool TakeGridStep(QLineEdit &box, const QString &caption, double drawn) const;

    // ---- pictures of the images table ----
    // Says once, in the interface language, that the stored picture idImage could not be read;
    // wherever it is drawn it is left out.
    void TellUnreadablePicture(int idImage);

    // ---- the progress window of long computations ----
    TFormInfo *FormInfo = nullptr;

private:
    void CreateDataSets();

    platform::Dialogs &m_dialogs;
    std::unique_ptr<platform::CommitLog> m_commits;
    session::Settings m_settings;
    session::OrdersState m_orders;
    std::vector<std::pair<QString, QString>> m_displayFormats; // field, format
    std::set<int> m_unreadablePictures;                         // told already
};

} // namespace session
