/*
 * Turns exceptions into messages for the user and forwards dialog calls through an owner wrapper.
 * Guarded runs a piece of work, logs what it throws and shows it; for database errors ErrorText
 * picks the wording from the fault texts that the Dialogs object supplies. The OwnedDialogs
 * methods hand their arguments to the same method of the Dialogs object that Owned passes them.
 */
#include "platform/dialogs.h"

#include "platform/errors.h"

#include <QDebug>
#include <QDir>

#include <exception>

namespace platform {

namespace {

// The text told of a fault of the file; null for another error.
const QString *FaultText(const DatabaseFaultTexts &texts, const std::exception &error)
{
    if (dynamic_cast<const DatabaseBusy *>(&error))
        return &texts.busy;
    if (dynamic_cast<const DatabaseDamaged *>(&error))
        return &texts.damaged;
    if (dynamic_cast<const DatabaseFull *>(&error))
        return &texts.full;
    if (dynamic_cast<const DatabaseReadOnly *>(&error))
        return &texts.readOnly;
    if (dynamic_cast<const DatabaseDiskError *>(&error))
        return &texts.diskError;
    // The pointers returned above point into texts, so they are valid only as long as it is.
    return nullptr;
}

} // namespace

// Tries the specific fault text first, then the general one with the error's own words on a second
// line, then those words alone. With a busy text of "%1 is in use" and the file /data/a.db, a
// DatabaseBusy gives "/data/a.db is in use"; an empty busy text falls through to the next choice.
QString ErrorText(const DatabaseFaultTexts &texts, const std::exception &error)
{
    const QString own = QString::fromUtf8(error.what());
    const QString *fault = FaultText(texts, error);
    // The static_cast is valid only because a non-null fault means one of the types tested in
    // FaultText: a type added there must derive from DatabaseFileError too.
    if (fault && !fault->isEmpty())
        return fault->arg(
            QDir::toNativeSeparators(static_cast<const DatabaseFileError &>(error).File()));
    if (dynamic_cast<const DatabaseError *>(&error) && !texts.failed.isEmpty())
        return texts.failed + QLatin1Char('\n') + own; // the detail is for the support
    return own;
}

// Nothing thrown by body leaves this function, but an exception from showing the message itself
// would. The DatabaseError handler has to stay before the std::exception one, which would
// otherwise take its errors and show the bare what() text.
void Guarded(Dialogs &dialogs, const std::function<void()> &body)
{
    try {
        body();
    } catch (const DatabaseError &error) {
        qWarning() << "Database:" << error.what();
        dialogs.Message(ErrorText(dialogs.Faults(), error));
    } catch (const std::exception &error) {
        qWarning() << "Unhandled error:" << error.what();
        dialogs.Message(QString::fromUtf8(error.what()));
    } catch (...) {
        qWarning() << "Unhandled error of unknown type";
        dialogs.Message(QString());
    }
}

void OwnedDialogs::Message(const QString &text, const QString &caption)
{
    // The lambda here and in the methods below captures the arguments by reference, so it must run
    // before the method returns and must not be stored.
    Owned([&](Dialogs &dialogs) { dialogs.Message(text, caption); });
}

bool OwnedDialogs::AskYesNo(const QString &text, const QString &caption)
{
    return Owned([&](Dialogs &dialogs) { return dialogs.AskYesNo(text, caption); });
}

QString OwnedDialogs::OpenFileName(const QString &caption, const QString &dir,
                                   const QString &filter)
{
    return Owned([&](Dialogs &dialogs) { return dialogs.OpenFileName(caption, dir, filter); });
}

QString OwnedDialogs::SaveFileName(const QString &caption, const QString &dir,
                                   const QString &filter)
{
    return Owned([&](Dialogs &dialogs) { return dialogs.SaveFileName(caption, dir, filter); });
}

Dialogs::ChosenFile OwnedDialogs::OpenFileWithFilter(const QString &caption, const QString &dir,
                                                     const QString &filter)
{
    return Owned(
        [&](Dialogs &dialogs) { return dialogs.OpenFileWithFilter(caption, dir, filter); });
}

QString OwnedDialogs::ExistingDirectory(const QString &caption, const QString &dir)
{
    return Owned([&](Dialogs &dialogs) { return dialogs.ExistingDirectory(caption, dir); });
}

std::optional<QString> OwnedDialogs::InputText(const QString &caption, const QString &prompt)
{
    return Owned([&](Dialogs &dialogs) { return dialogs.InputText(caption, prompt); });
}

Dialogs::ChosenFile OwnedDialogs::SaveFileAs(const QString &caption, const QString &dir,
                                             const QString &filter)
{
    return Owned([&](Dialogs &dialogs) { return dialogs.SaveFileAs(caption, dir, filter); });
}

} // namespace platform
