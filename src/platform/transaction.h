#pragma once

#include "platform/errors.h"
#include "platform/sqlitedb.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <string>

namespace platform {

// One transaction on the connection: rolled back unless Commit is reached, so a failure in the
// middle of a multi-statement change leaves the database as it was.
class Transaction {
public:
    Transaction(QSqlDatabase db, const char *what) : m_db(db), m_what(what)
    {
        if (!m_db.transaction())
            ThrowStatementError(m_db, m_db.lastError(),
                                QString::fromStdString(m_what + ": starting the transaction"));
    }
    ~Transaction()
    {
        if (!m_done)
            m_db.rollback();
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void Commit()
    {
        if (!m_db.commit())
            ThrowStatementError(m_db, m_db.lastError(),
                                QString::fromStdString(m_what + ": committing"));
        m_done = true;
    }

private:
    QSqlDatabase m_db;
    std::string m_what;
    bool m_done = false;
};

} // namespace platform
