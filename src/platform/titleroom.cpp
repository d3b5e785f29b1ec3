#include "platform/titleroom.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace platform {

namespace {

// The window menu and the three buttons of a title bar, with the bar's margins: Qt's own box
// allows 50 pixels, which window managers' bars overrun.
constexpr int TitleBarButtonsRoom = 170;
constexpr char RoomProperty[] = "titleRoomWidth";

} // namespace

void WidenToTitle(QDialog &dialog)
{
    if (dialog.windowTitle().isEmpty())
        return;
    int needed = TitleWidth(dialog.windowTitle());
    if (const QScreen *screen = dialog.screen())
        needed = std::min(needed, screen->availableGeometry().width() * 3 / 4);
    if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
        // the box sizes itself from its layout as it shows, after the filter that calls this: a
        // spacer across its grid makes the layout that wide
        auto *grid = qobject_cast<QGridLayout *>(box->layout());
        if (!grid || box->property(RoomProperty).toInt() >= needed)
            return;
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, std::max(grid->columnCount(), 1));
        box->setProperty(RoomProperty, needed);
        return;
    }
    if (dialog.width() >= needed)
        return;
    if (dialog.maximumWidth() < needed)
        dialog.setMaximumWidth(needed); // a dialog of fixed size grows with its title
    dialog.setMinimumWidth(needed);
    dialog.resize(needed, dialog.height());
}

int TitleWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true); // most window managers draw the title bold
    return QFontMetrics(font).horizontalAdvance(title) + TitleBarButtonsRoom;
}

} // namespace platform
