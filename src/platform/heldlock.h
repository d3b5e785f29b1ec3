#pragma once

// A lock file held where QLockFile cannot hold one. QLockFile writes its lines into a new file,
// and replaces the file of a program that has ended by writing a file of its own first: on a
// full disk it can do neither. A start after a crash then found the orders held by a program
// that no longer ran, and a start with no file left ran beside another one.

#include <QString>

#include <memory>

namespace platform {

class HeldLock {
public:
    // The lock at the path, taken when it names a program of this machine that has ended, or
    // is a file alone (made by Make) that no program holds, and no other start has taken it.
    // The file then names this program as QLockFile writes it, where its room allows.
    static std::unique_ptr<HeldLock> TakeOver(const QString &path);

    enum class MakeFault {
        None,
        Exists,   // a file stands there: another start made it meanwhile
        NoFolder, // the folder is missing: no program runs on a database there
        NotMade,  // no file can be made: no room even for an empty one, or another fault
    };
    // A new lock file at the path, held as long as this program runs: its lines where they
    // fit, else the file alone. None when no file can be made; fault tells why.
    static std::unique_ptr<HeldLock> Make(const QString &path, MakeFault *fault = nullptr);

    // Either way the file is held until the object goes, which removes it.
    ~HeldLock();
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

    bool NamesThisProgram() const { return m_rewritten; }

private:
    HeldLock(int descriptor, QString path, bool rewritten);
    int m_descriptor;
    QString m_path;
    bool m_rewritten;
};

} // namespace platform
