// The page buttons, the resize handling of the pictures and the stored width of the orders list.
#include "app/tformmain.h"

#include "app/numformat.h"
#include "platform/dataset.h"
#include "platform/timage.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

namespace {

// "150%" reads as 1.5; a text without a leading number above 0 keeps the factor.
void ZoomFrom(const QComboBox *combo, double &zoomFactor)
{
    const double percent = app::ReadNumber(combo->currentText());
    if (percent > 0)
        zoomFactor = percent / 100;
}

} // namespace

void TFormMain::ConnectNavigation()
{
    auto guarded = [this](void (TFormMain::*handler)()) {
        return [this, handler] { platform::Guarded(m_dialogs, [this, handler] { (this->*handler)(); }); };
    };
    connect(Button7, &QPushButton::clicked, this, guarded(&TFormMain::Button7Click));
    connect(ButtonBF, &QPushButton::clicked, this, guarded(&TFormMain::ButtonBFClick));
    connect(ButtonMont, &QPushButton::clicked, this, guarded(&TFormMain::ButtonMontClick));
    connect(ButtonS, &QPushButton::clicked, this, guarded(&TFormMain::ButtonSClick));
    connect(ButtonP, &QPushButton::clicked, this, guarded(&TFormMain::ButtonPClick));
    connect(Splitter7, &QSplitter::splitterMoved, this, [this] {
        platform::Guarded(m_dialogs, [this] {
            Splitter7CanResize(Panel18->width());
            Splitter7Moved();
        });
    });
    // A page is laid out only when it is shown: its pictures take their size then.
    Panel3->installEventFilter(this);
    ScrollBox->viewport()->installEventFilter(this);
}

void TFormMain::Button7Click()
{
    PageControl1->setCurrentIndex(0);
}

void TFormMain::ButtonBFClick()
{
    ZoomFrom(Control<QComboBox>("ComboBoxMash"), ZoomFactor);
    PageControl1->setCurrentIndex(1);
}

void TFormMain::ButtonMontClick()
{
    ZoomFrom(Control<QComboBox>("ComboBox1"), ZoomFactor);
    PageControl1->setCurrentIndex(2);
}

void TFormMain::ButtonSClick()
{
    ZoomFrom(Control<QComboBox>("ComboBox2"), ZoomFactor);
    PageControl1->setCurrentIndex(3);
}

void TFormMain::ButtonPClick()
{
    PageControl1->setCurrentIndex(4);
    PageControl1Change();
}

void TFormMain::FormResize()
{
    if (!Zakaz || !Zakaz->Active() || !FigureReady || !ADOConnection.isOpen()
        || Zakaz->RecordCount() < 1)
        return;
    if (PageControl1->currentIndex() == 0)
        RebuildPlan();
}

void TFormMain::Panel3Resize()
{
    ImageSForm->SetBitmapSize(Panel3->width(), Panel3->height());
}

void TFormMain::PlanBoxResize()
{
    if (!OrderLocated || !Zakaz || !Zakaz->Active() || PageControl1->currentWidget() != TabBaseForm)
        return;
    const int width = static_cast<int>(ScrollBox->width() * ZoomFactor) - 20;
    const int height = static_cast<int>(ScrollBox->height() * ZoomFactor) - 20;
    if (Image->width() == width && Image->height() == height)
        return;
    Image->SetSizes(width, height, width, height);
    RebuildPlan();
}

void TFormMain::Splitter7CanResize(int newWidth)
{
    DBGrid1->setColumnWidth(0, newWidth - 40);
    // the stored width is 3 less than the one offered, as the list has always kept it
    platform::ExecStatement(ADOConnection, QStringLiteral("update sdparam set upkontr=?"),
                            {newWidth - 3});
}

void TFormMain::Splitter7Moved()
{
    if (Zakaz && Zakaz->Active())
        RebuildPlan();
}

void TFormMain::SetOrdersPanelWidth(int width)
{
    const int total = std::max(Splitter7->width(), width + 1);
    Splitter7->setSizes({total - width, width});
    Panel18->resize(width, Panel18->height());
}

void TFormMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    platform::Guarded(m_dialogs, [this] { FormResize(); });
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == Panel3)
            platform::Guarded(m_dialogs, [this] {
                Panel3Resize();
                FormResize();
            });
        else if (watched == ScrollBox->viewport())
            platform::Guarded(m_dialogs, [this] { PlanBoxResize(); });
    }
    return QMainWindow::eventFilter(watched, event);
}
