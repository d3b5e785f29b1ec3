/*
 * Builds a small modal-style dialog that asks for the two radii of an ellipse, beside a picture
 * showing which radius is which. The caller fills the boxes with SetValues, shows the dialog and,
 * once it is accepted, reads Values. The radii travel as the typed text in both directions;
 * nothing here parses or checks them, so that falls to the caller.
 */
#include "outline/tinsertform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace {

// The ellipse as the tool lays it out: R1 along the upright axis from the centre, R2 across.
QPixmap RadiiPicture()
{
    QPixmap picture(100, 100);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(50, 50);
    painter.setPen(QPen(Qt::black, 1.5));
    // The half-width is 30 and the half-height 44, so the ellipse spans 20 to 80 across and 6 to
    // 94 down. The dashed lines below use the same numbers and must change with them.
    painter.drawEllipse(centre, 30, 44);
    painter.setPen(QPen(Qt::blue, 1, Qt::DashLine));
    painter.drawLine(centre, centre + QPointF(0, -44));
    painter.drawLine(centre, centre + QPointF(30, 0));
    painter.setPen(Qt::blue);
    painter.drawText(QPointF(53, 28), QStringLiteral("R1"));
    painter.drawText(QPointF(60, 64), QStringLiteral("R2"));
    return picture;
}

} // namespace

TInsertForm::TInsertForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertForm"));
    setWindowTitle(QString::fromUtf8("Формы"));
    Label1 = new QLabel(QString::fromUtf8("Радиус R1"), this);
    EditR1 = new QLineEdit(this);
    Label2 = new QLabel(QString::fromUtf8("Радиус R2"), this);
    EditR2 = new QLineEdit(this);
    Image1 = new QLabel(this);
    Image1->setPixmap(RadiiPicture());
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QString::fromUtf8("Отмена"), this);
    const std::pair<QWidget *, const char *> names[] = {
        {Label1, "Label1"}, {EditR1, "EditR1"}, {Label2, "Label2"},      {EditR2, "EditR2"},
        {Image1, "Image1"}, {OKBtn, "OKBtn"},   {CancelBtn, "CancelBtn"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    for (QLineEdit *box : {EditR1, EditR2})
        box->setMaximumWidth(80);

    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(EditR1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(EditR2, 1, 1);
    // The picture spans three rows, and the third, otherwise empty, takes the spare height so that
    // the two boxes stay together at the top.
    grid->addWidget(Image1, 0, 2, 3, 1);
    grid->setRowStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 3, 0, 1, 3);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TInsertForm::SetValues(const outline::TypedRadii &radii)
{
    EditR1->setText(QString::fromStdString(radii.r1));
    EditR2->setText(QString::fromStdString(radii.r2));
}

outline::TypedRadii TInsertForm::Values() const
{
    return {EditR1->text().toStdString(), EditR2->text().toStdString()};
}

void TInsertForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred at each showing, after the base class has handled the event. On a free area of 1920
    // by 1040 at the origin, a 300 by 200 dialog goes to (959, 519) - (149, 99) = (810, 420).
    if (const QScreen *shownOn = screen())
        move(shownOn->availableGeometry().center() - rect().center());
}
