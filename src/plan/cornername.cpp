#include "plan/cornername.h"

namespace plan::detail {

QString CornerName(int index)
{
    if (index < 0)
        return QString::number(index); // no corner has such a number: shown as it is
    const QString letter(QChar(u'A' + index % 26));
    return index < 26 ? letter : letter + QString::number(index / 26);
}

} // namespace plan::detail
