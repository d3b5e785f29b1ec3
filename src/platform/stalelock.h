#pragma once

// A lock file whose program has ended, taken over where it lies. QLockFile replaces such a file
// with a new one and writes a file of its own first to do it: on a full disk neither can be
// written, and a start after a crash found the orders held by a program that no longer ran.

#include <QString>

#include <memory>

namespace platform {

class StaleLock {
public:
    // The lock at the path, taken when it names a program of this machine that has ended and no
    // other start has taken it. The file then names this program as QLockFile writes it, where
    // its room allows; held either way until the object goes, which removes the file.
    static std::unique_ptr<StaleLock> TakeOver(const QString &path);
    ~StaleLock();
    StaleLock(const StaleLock &) = delete;
    StaleLock &operator=(const StaleLock &) = delete;

    bool NamesThisProgram() const { return m_rewritten; }

private:
    StaleLock(int descriptor, QString path, bool rewritten);
    int m_descriptor;
    QString m_path;
    bool m_rewritten;
};

} // namespace platform
