#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The shared progress window of long computations. It is modeless: the work runs in the same
// thread and repaints it explicitly through Step.
class TFormInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFormInfo(QWidget *parent = nullptr);
    static QString DesignCaption(); // what it is called where the language names it nothing

    // Caption (and label) from the caller, bar at 0, shown at once. A cancellable run shows
    // Cancel and keeps the other windows from input until Finish.
    void Start(const QString &caption, const QString &label = {}, bool cancellable = false);
    // Percentage done; repaints at most about 20 times a second, always at 100.
    void Step(int percent);
    // Whether Cancel was pressed. A cancellable run asks this often: at most about 100 times a
    // second it lets the window take its events, the click among them.
    bool CancelRequested();
    void Finish();

    QLabel *Label;
    QProgressBar *ProgressBar;
    QPushButton *ButtonCancel;

protected:
    void reject() override; // Escape and the window's close box cancel too
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_painted = false; // since Start showed the window
    qint64 m_lastPaint = 0;
    bool m_cancellable = false;
    bool m_cancelled = false;
    QElapsedTimer m_sinceEvents; // since Start or the last look at the events
};
