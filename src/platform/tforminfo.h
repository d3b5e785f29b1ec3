#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The shared progress window of long computations. It is modeless: the work runs in the same
// thread and repaints it explicitly through Step.
class TFormInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFormInfo(QWidget *parent = nullptr);

    // Caption (and label) from the caller, bar at 0, shown at once.
    void Start(const QString &caption, const QString &label = {});
    // Percentage done; repaints at most about 20 times a second, always at 100.
    void Step(int percent);
    void Finish();

    QLabel *Label;
    QProgressBar *ProgressBar;

private:
    qint64 m_lastPaint = 0;
};
