/*
 * Shows modal dialogs through Qt and returns the user's answer once they close. The file and
 * folder choosers all run through RunFilteredDialog, which builds the dialog and reports the path
 * with the number of the chosen filter; RunFileDialog keeps the path alone. Messages, questions
 * and text input use Qt's ready-made static functions. The parent is looked up anew at each call,
 * so a dialog opens above the window that asks at that moment.
 */
#include "platform/qtdialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>

#include <algorithm>

namespace platform {

namespace {

constexpr int DateColumn = 3; // of the file dialog's list: name, size, type, date

// The file list with its dates in the interface language: Qt's own list dates them in the
// system's language, whatever language the program speaks.
class InterfaceLanguageDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the displayed text of the date column changes; other roles and columns pass through,
    // and so does everything when the source is no file system model.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || index.column() != DateColumn || !files)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, so it must be mapped before the file model can use it.
        // A default-constructed QLocale is the one the program set as default.
        return QLocale().toString(files->lastModified(mapToSource(index)),
                                  QStringLiteral("d MMM yyyy HH:mm"));
    }
};

// Qt's own dialog, so that its texts and dates follow the interface language.
Dialogs::ChosenFile RunFilteredDialog(QWidget *parent, const QString &caption,
                                      const QString &dir, const QString &filter,
                                      QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    QFileDialog dialog(parent, caption, dir, filter);
    // A native dialog would not use the proxy model set next.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog owns the proxy, which goes with it on return.
    dialog.setProxyModel(new InterfaceLanguageDates(&dialog));
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The position in the filter list, from 0: with "Text (*.txt);;All (*)" and the second chosen,
    // 1. A filter not found gives -1, which is returned as 0.
    const int entry =
        static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    return {dialog.selectedFiles().constFirst(), std::max(entry, 0)};
}

QString RunFileDialog(QWidget *parent, const QString &caption, const QString &dir,
                      const QString &filter, QFileDialog::FileMode mode,
                      QFileDialog::AcceptMode accept)
{
    return RunFilteredDialog(parent, caption, dir, filter, mode, accept).path;
}

} // namespace

// The title is taken from the main window even when another window is the box's parent. With
// neither caption nor main window it stays empty; a window destroyed meanwhile reads as null
// through the QPointer.
void QtDialogs::Message(const QString &text, const QString &caption)
{
    // a box without a caption of its own carries the program's title, as its window does
    const QString title = !caption.isEmpty() || !m_parent ? caption : m_parent->window()->windowTitle();
    QMessageBox::information(Parent(), title, text);
}

// Only Yes gives true: closing the box with Escape counts as No.
bool QtDialogs::AskYesNo(const QString &text, const QString &caption)
{
    return QMessageBox::question(Parent(), caption, text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

// The chosen file must exist; a cancelled dialog gives an empty string.
QString QtDialogs::OpenFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return RunFileDialog(Parent(), caption, dir, filter, QFileDialog::ExistingFile,
                         QFileDialog::AcceptOpen);
}

Dialogs::ChosenFile QtDialogs::OpenFileWithFilter(const QString &caption, const QString &dir,
                                                  const QString &filter)
{
    return RunFilteredDialog(Parent(), caption, dir, filter, QFileDialog::ExistingFile,
                             QFileDialog::AcceptOpen);
}

// AnyFile accepts a name that does not exist yet; for an existing one Qt's dialog asks before
// accepting it.
QString QtDialogs::SaveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return RunFileDialog(Parent(), caption, dir, filter, QFileDialog::AnyFile,
                         QFileDialog::AcceptSave);
}

Dialogs::ChosenFile QtDialogs::SaveFileAs(const QString &caption, const QString &dir,
                                          const QString &filter)
{
    return RunFilteredDialog(Parent(), caption, dir, filter, QFileDialog::AnyFile,
                             QFileDialog::AcceptSave);
}

QString QtDialogs::ExistingDirectory(const QString &caption, const QString &dir)
{
    return RunFileDialog(Parent(), caption, dir, {}, QFileDialog::Directory,
                         QFileDialog::AcceptOpen);
}

// The accepted flag separates OK on an empty line, which returns an empty text, from Cancel, which
// returns none.
std::optional<QString> QtDialogs::InputText(const QString &caption, const QString &prompt)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(Parent(), caption, prompt, QLineEdit::Normal,
                                               QString(), &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

} // namespace platform
