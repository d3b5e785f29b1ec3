#pragma once

#include "platform/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// The real dialogs, owned by the window they are shown over.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget *parent) { m_parent = parent; }

    void Message(const QString &text, const QString &caption = {}) override;
    bool AskYesNo(const QString &text, const QString &caption) override;
    QString OpenFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString SaveFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    ChosenFile OpenFileWithFilter(const QString &caption, const QString &dir,
                                  const QString &filter) override;
    QString ExistingDirectory(const QString &caption, const QString &dir) override;
    std::optional<QString> InputText(const QString &caption, const QString &prompt) override;
    ChosenFile SaveFileAs(const QString &caption, const QString &dir,
                          const QString &filter) override;

private:
    // The window a box opens above: the one that asks, else the main window.
    QWidget *Parent() const
    {
        auto *owner = qobject_cast<QWidget *>(Owner());
        return owner ? owner : m_parent.data();
    }

    QPointer<QWidget> m_parent;
};

} // namespace platform
