// Writes the order files' type and the program's menu entry into an installation's share
// folder: the install step runs it with the installed program's path.
#include "session/orderfiletype.h"
#include "session/programfolders.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: desktopfiles <share folder> <installed program>\n");
        return 2;
    }
    platform::FileAssociation association =
        session::OrderFileAssociation(QString::fromLocal8Bit(argv[2]));
    association.icon = session::ProgramName;
    association.listed = true;
    if (!platform::WriteTypeAndEntry(association, QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "desktopfiles: the files cannot be written into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
