#include "platform/tforminfo.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFormInfo::TFormInfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      Label(new QLabel(this)),
      ProgressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("FormInfo"));
    setWindowTitle(QStringLiteral("Построение"));
    setModal(false);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setAlignment(Qt::AlignCenter);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    layout->addWidget(ProgressBar);
    setFixedSize(255, 73);
}

void TFormInfo::Start(const QString &caption, const QString &label)
{
    setWindowTitle(caption);
    if (!label.isNull())
        Label->setText(label);
    ProgressBar->setValue(0);
    // over the middle of the window it works for: its owner, else the active main window
    const QWidget *over = parentWidget() ? parentWidget() : QApplication::activeWindow();
    if (over && over != this)
        move(over->geometry().center() - rect().center());
    show();
    // a window not yet mapped by the display paints nothing: let the display map it, without
    // taking the user's input while the computation runs
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
    m_lastPaint = QDateTime::currentMSecsSinceEpoch();
}

void TFormInfo::Step(int percent)
{
    ProgressBar->setValue(std::clamp(percent, 0, 100));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (percent >= 100 || now - m_lastPaint >= 50) {
        show();
        repaint();
        m_lastPaint = now;
    }
}

void TFormInfo::Finish()
{
    close();
}
