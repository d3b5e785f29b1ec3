#include "platform/tforminfo.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// ms: a click waits at most this long for the window to take it, and a computation that asks
// often ends well within a tenth of a second of the click
constexpr qint64 EventsEvery = 10;
// ms: the first look at the input, which holds every other window: most runs end before it
constexpr qint64 FirstEventsAfter = 40;
constexpr int Width = 255;
constexpr int Height = 73;         // label and bar
constexpr int CancelHeight = 40;   // and the Cancel button under them

} // namespace

TFormInfo::TFormInfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      Label(new QLabel(this)),
      ProgressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("FormInfo"));
    setWindowTitle(DesignCaption());
    setModal(false);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setAlignment(Qt::AlignCenter);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    ButtonCancel = buttons->button(QDialogButtonBox::Cancel);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setVisible(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormInfo::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    layout->addWidget(ProgressBar);
    layout->addWidget(buttons);
    setFixedSize(Width, Height);
}

QString TFormInfo::DesignCaption()
{
    return QStringLiteral("Построение");
}

void TFormInfo::Start(const QString &caption, const QString &label, bool cancellable)
{
    setWindowTitle(caption);
    if (!label.isNull())
        Label->setText(label);
    ProgressBar->setValue(0);
    // Modal only once a cancellable run lets input in (see CancelRequested): blocking and
    // unblocking every other window and all their controls takes longer than most runs.
    if (windowModality() != Qt::NonModal) {
        hide(); // a shown window takes a new modality only when shown again
        setWindowModality(Qt::NonModal);
    }
    m_cancellable = cancellable;
    m_cancelled = false;
    ButtonCancel->setVisible(cancellable);
    setFixedSize(Width, cancellable ? Height + CancelHeight : Height);
    // over the middle of the window it works for: its owner, else the active main window
    const QWidget *over = parentWidget() ? parentWidget() : QApplication::activeWindow();
    if (over && over != this)
        move(over->geometry().center() - rect().center());
    m_painted = false;
    show();
    // a window not yet mapped by the display paints nothing: let the display map it, without
    // taking the user's input while the computation runs
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!m_painted) // mapped, it was painted as it is now: a second paint showed the same
        repaint();
    m_lastPaint = QDateTime::currentMSecsSinceEpoch();
    m_sinceEvents.start(); // a click can only come once the window is there
}

void TFormInfo::Step(int percent)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (percent >= 100 || now - m_lastPaint >= 50) {
        // a shown bar repaints itself on every new value: it takes one only at these paints
        ProgressBar->setValue(std::clamp(percent, 0, 100));
        show();
        repaint();
        m_lastPaint = now;
    }
}

bool TFormInfo::CancelRequested()
{
    if (!m_cancellable || m_cancelled)
        return m_cancelled;
    if (m_sinceEvents.elapsed()
        >= (windowModality() == Qt::ApplicationModal ? EventsEvery : FirstEventsAfter)) {
        // input reaches only this window; a second instance handing over a file waits for the
        // work to end
        if (windowModality() != Qt::ApplicationModal) {
            hide();
            setWindowModality(Qt::ApplicationModal);
            show();
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        m_sinceEvents.start();
    }
    return m_cancelled;
}

void TFormInfo::paintEvent(QPaintEvent *event)
{
    m_painted = true;
    QDialog::paintEvent(event);
}

void TFormInfo::reject()
{
    if (m_cancellable)
        m_cancelled = true; // the work sees it, ends and closes the window
    else
        QDialog::reject();
}

void TFormInfo::Finish()
{
    m_cancellable = false;
    ButtonCancel->setVisible(false);
    hide(); // not close: closing asks reject, which a running computation answers by going on
}
