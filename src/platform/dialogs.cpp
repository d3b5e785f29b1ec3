#include "platform/dialogs.h"

#include <QDebug>

#include <exception>

namespace platform {

void Guarded(Dialogs &dialogs, const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &error) {
        qWarning() << "Unhandled error:" << error.what();
        dialogs.Message(QString::fromUtf8(error.what()));
    } catch (...) {
        qWarning() << "Unhandled error of unknown type";
        dialogs.Message(QString());
    }
}

} // namespace platform
