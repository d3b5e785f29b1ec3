#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

// What the user is told of the database's faults, in the interface language: %1 is the file.
// `failed` leads the detail of any other database error. An empty text leaves the error's own
// words.
struct DatabaseFaultTexts {
    QString busy;
    QString damaged;
    QString full;
    QString readOnly;
    QString diskError;
    QString failed;
};

// Every message box, question and file dialog of the program goes through this interface,
// so that a test can answer the questions and read what was shown.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // An OK box; an empty caption shows as an empty title.
    virtual void Message(const QString &text, const QString &caption = {}) = 0;
    // A Yes/No box; true at Yes.
    virtual bool AskYesNo(const QString &text, const QString &caption) = 0;
    // Empty when the user cancels.
    virtual QString OpenFileName(const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString SaveFileName(const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    // An open dialog whose reading follows the filter entry chosen in it, not the file's name.
    struct ChosenFile {
        QString path;        // empty when the user cancels
        int filterIndex = 0; // the entry of the filter, from 0
    };
    virtual ChosenFile OpenFileWithFilter(const QString &caption, const QString &dir,
                                          const QString &filter) = 0;
    virtual QString ExistingDirectory(const QString &caption, const QString &dir) = 0;
    // A one-line question with an empty answer box; none when the user cancels.
    virtual std::optional<QString> InputText(const QString &caption, const QString &prompt) = 0;
    // A save dialog whose filter entry chosen decides what is written, not the file's name.
    virtual ChosenFile SaveFileAs(const QString &caption, const QString &dir,
                                  const QString &filter) = 0;

    DatabaseFaultTexts FaultTexts; // set with the interface language
    // What Guarded tells of a database fault: the texts of the interface that shows the box.
    virtual const DatabaseFaultTexts &Faults() const { return FaultTexts; }

    // The window that asks for the box being shown, when it is not the main window; a box
    // opens above it.
    QObject *Owner() const { return m_owner; }

private:
    friend class OwnedDialogs;
    QPointer<QObject> m_owner;
};

// The dialog interface of a window of its own (the multi-texture editor): every box goes through
// the program's interface, above that window. A box over the main window opened under an editor
// kept on top, which then took no click until the unseen box was answered.
class OwnedDialogs : public Dialogs {
public:
    OwnedDialogs(Dialogs &dialogs, QObject *window) : m_dialogs(dialogs), m_window(window) {}

    void Message(const QString &text, const QString &caption = {}) override;
    bool AskYesNo(const QString &text, const QString &caption) override;
    QString OpenFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString SaveFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    ChosenFile OpenFileWithFilter(const QString &caption, const QString &dir,
                                  const QString &filter) override;
    QString ExistingDirectory(const QString &caption, const QString &dir) override;
    std::optional<QString> InputText(const QString &caption, const QString &prompt) override;
    ChosenFile SaveFileAs(const QString &caption, const QString &dir,
                          const QString &filter) override;
    const DatabaseFaultTexts &Faults() const override { return m_dialogs.Faults(); }

private:
    // Runs one call of the program's interface with this window as the asking one.
    template <class Call>
    auto Owned(Call call)
    {
        const QPointer<QObject> before = m_dialogs.m_owner;
        m_dialogs.m_owner = m_window;
        struct Restore {
            Dialogs &dialogs;
            QPointer<QObject> before;
            ~Restore() { dialogs.m_owner = before; }
        } restore{m_dialogs, before};
        return call(m_dialogs);
    }

    Dialogs &m_dialogs;
    QPointer<QObject> m_window;
};

// What the user is told of an error: a database fault in the interface language with the file
// named, any other error in its own words.
QString ErrorText(const DatabaseFaultTexts &texts, const std::exception &error);

// Runs an entry point from Qt (a slot, an event handler, a timer): an exception is logged and
// shown in a message box instead of unwinding through the event loop.
void Guarded(Dialogs &dialogs, const std::function<void()> &body);

// Connects a signal to a handler that runs under Guarded; the handler takes no arguments.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection ConnectGuarded(Dialogs &dialogs, Sender *sender, Signal signal,
                                       const QObject *context, Handler handler)
{
    return QObject::connect(sender, signal, context,
                            [&dialogs, handler] { Guarded(dialogs, handler); });
}

} // namespace platform
