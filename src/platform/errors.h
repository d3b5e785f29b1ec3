#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace platform {

// A failure of the environment (a statement that does not run, a file that cannot be written):
// the message says what was being done and what failed.
class ProgramError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DatabaseError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// Failures of the database file the user can act on; File() is the path of the database.
class DatabaseFileError : public DatabaseError {
public:
    DatabaseFileError(const std::string &what, const QString &file)
        : DatabaseError(what), m_file(file)
    {
    }
    const QString &File() const { return m_file; }

private:
    QString m_file;
};

// Another program held the file longer than the connection waits for it.
class DatabaseBusy : public DatabaseFileError {
public:
    using DatabaseFileError::DatabaseFileError;
};

// SQLite found the file damaged; the connection writes nothing more to it.
class DatabaseDamaged : public DatabaseFileError {
public:
    using DatabaseFileError::DatabaseFileError;
};

// The disk holding the file is full.
class DatabaseFull : public DatabaseFileError {
public:
    using DatabaseFileError::DatabaseFileError;
};

// The file, its folder or its journal cannot be written now: made read-only while the program
// ran, or taken away.
class DatabaseReadOnly : public DatabaseFileError {
public:
    using DatabaseFileError::DatabaseFileError;
};

// The system failed to read or write the file: a disk error.
class DatabaseDiskError : public DatabaseFileError {
public:
    using DatabaseFileError::DatabaseFileError;
};

} // namespace platform
