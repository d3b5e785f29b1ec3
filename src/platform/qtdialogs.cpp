#include "platform/qtdialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace platform {

void QtDialogs::Message(const QString &text, const QString &caption)
{
    // a box without a caption of its own carries the program's title, as its window does
    const QString title = !caption.isEmpty() || !m_parent ? caption : m_parent->window()->windowTitle();
    QMessageBox::information(m_parent, title, text);
}

bool QtDialogs::AskYesNo(const QString &text, const QString &caption)
{
    return QMessageBox::question(m_parent, caption, text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

QString QtDialogs::OpenFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, caption, dir, filter);
}

QString QtDialogs::SaveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(m_parent, caption, dir, filter);
}

QString QtDialogs::ExistingDirectory(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(m_parent, caption, dir);
}

} // namespace platform
