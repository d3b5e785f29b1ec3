#pragma once

#include "platform/fileassociation.h"

#include <QString>

namespace session {

// The desktop's type of order files (".nts") and the entry that opens them with the program at
// the given path: written at every start, and by the installation.
platform::FileAssociation OrderFileAssociation(const QString &program);

} // namespace session
