#include "platform/dialogs.h"

#include "platform/errors.h"

#include <QDebug>
#include <QDir>

#include <exception>

namespace platform {

void Guarded(Dialogs &dialogs, const std::function<void()> &body)
{
    const auto told = [&dialogs](const DatabaseFileError &error, const QString &text) {
        qWarning() << "Database file:" << error.what();
        dialogs.Message(text.isEmpty() ? QString::fromUtf8(error.what())
                                       : text.arg(QDir::toNativeSeparators(error.File())));
    };
    try {
        body();
    } catch (const DatabaseBusy &error) {
        told(error, dialogs.FaultTexts.busy);
    } catch (const DatabaseDamaged &error) {
        told(error, dialogs.FaultTexts.damaged);
    } catch (const std::exception &error) {
        qWarning() << "Unhandled error:" << error.what();
        dialogs.Message(QString::fromUtf8(error.what()));
    } catch (...) {
        qWarning() << "Unhandled error of unknown type";
        dialogs.Message(QString());
    }
}

} // namespace platform
