#pragma once

#include "platform/dialogs.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace platform {

// The dialog interface for tests: questions take the queued answers (No when the queue is
// empty), file dialogs the queued paths, and everything shown is recorded.
class FakeDialogs : public Dialogs {
public:
    struct Shown {
        QString text;
        QString caption;
        bool question = false;
        QString owner; // the objectName of the window that asked; empty: the main window
    };

    std::vector<Shown> shown;
    std::deque<bool> answers;
    std::deque<QString> paths;
    std::vector<QString> folders; // where each file dialog opened: a folder or a proposed file
    std::deque<int> filterIndexes; // the filter entry chosen with each filtered open or save
    std::vector<QString> filters;  // the filters each filtered save offered

    void Message(const QString &text, const QString &caption = {}) override
    {
        shown.push_back({text, caption, false, OwnerName()});
    }
    bool AskYesNo(const QString &text, const QString &caption) override
    {
        shown.push_back({text, caption, true, OwnerName()});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString OpenFileName(const QString &, const QString &folder, const QString &) override
    {
        folders.push_back(folder);
        return NextPath();
    }
    QString SaveFileName(const QString &, const QString &folder, const QString &) override
    {
        folders.push_back(folder);
        return NextPath();
    }
    ChosenFile OpenFileWithFilter(const QString &, const QString &folder,
                                  const QString &) override
    {
        folders.push_back(folder);
        ChosenFile chosen{NextPath(), 0};
        if (!filterIndexes.empty()) {
            chosen.filterIndex = filterIndexes.front();
            filterIndexes.pop_front();
        }
        return chosen;
    }
    QString ExistingDirectory(const QString &, const QString &) override { return NextPath(); }
    // the answers of input boxes; a null text, or none left, is a cancel
    std::deque<QString> inputs;
    std::optional<QString> InputText(const QString &, const QString &prompt) override
    {
        shown.push_back({prompt, {}, true, OwnerName()});
        if (inputs.empty())
            return std::nullopt;
        const QString answer = inputs.front();
        inputs.pop_front();
        if (answer.isNull())
            return std::nullopt;
        return answer;
    }
    ChosenFile SaveFileAs(const QString &caption, const QString &folder,
                          const QString &filter) override
    {
        filters.push_back(filter);
        return OpenFileWithFilter(caption, folder, filter);
    }

    QStringList Texts() const
    {
        QStringList texts;
        for (const Shown &s : shown)
            texts << s.text;
        return texts;
    }
    QString LastText() const { return shown.empty() ? QString() : shown.back().text; }

private:
    QString OwnerName() const { return Owner() ? Owner()->objectName() : QString(); }
    QString NextPath()
    {
        if (paths.empty())
            return {};
        QString path = paths.front();
        paths.pop_front();
        return path;
    }
};

} // namespace platform
