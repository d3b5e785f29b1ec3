/*
 * Fills in the desktop's description of order files; entry and program name share one constant, so
 * they stay equal, and only the program's path comes from the caller.
 */
#include "session/orderfiletype.h"

#include "session/programfolders.h"

namespace session {

platform::FileAssociation OrderFileAssociation(const QString &program)
{
    platform::FileAssociation association;
    association.mimeType = QStringLiteral("application/x-rev2irezeveve");
    association.description = QStringLiteral("NewVelkar File");
    association.pattern = QStringLiteral("*.nts");
    association.entryName = ProgramName;
    association.programName = ProgramName;
    association.program = program;
    return association;
}

} // namespace session
