#pragma once

// Work that would hold the window's thread for seconds (a picture of 100 megapixels), run on
// another thread while the window stays drawn; past a moment the progress window shows, with
// Cancel.

#include "platform/tforminfo.h"

#include <QLabel>
#include <QScopeGuard>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>

namespace platform {

// Told the percentage done now and then; false once Cancel was pressed.
using WorkProgress = std::function<bool(int percent)>;

// What work returned. Past `after` the progress window shows caption and label with Cancel
// until the work ends, and gets its own caption back then; without a progress window the
// caller waits. cancelled tells whether Cancel was pressed, after the work's last look too.
template <class Result>
Result RunWithProgress(TFormInfo *info, const QString &caption, const QString &label,
                       std::chrono::milliseconds after,
                       const std::function<Result(const WorkProgress &)> &work, bool &cancelled)
{
    std::atomic<int> percent = 0;
    std::atomic<bool> stop = false;
    cancelled = false;
    std::future<Result> running = std::async(std::launch::async, [&percent, &stop, &work] {
        return work([&percent, &stop](int done) {
            percent = done;
            return !stop;
        });
    });
    // a short piece of work ends before the window would show
    if (running.wait_for(after) == std::future_status::ready || !info)
        return running.get();
    const QString ownCaption = info->windowTitle();
    const QString ownLabel = info->Label->text();
    info->Start(caption, label, true);
    const auto closing = qScopeGuard([info, &ownCaption, &ownLabel] {
        info->Finish();
        info->setWindowTitle(ownCaption);
        info->Label->setText(ownLabel);
    });
    using namespace std::chrono_literals;
    while (running.wait_for(10ms) != std::future_status::ready) {
        info->Step(percent);
        if (info->CancelRequested())
            stop = true; // the work sees it at its next look and ends
    }
    cancelled = stop;
    return running.get();
}

} // namespace platform
