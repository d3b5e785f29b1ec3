/*
 * Asks where a point is to be added: under which running number and in which contour. Stepping the
 * number shows its corner name and moves the contour choice to that of the point already holding
 * the number; the contour can still be picked separately afterwards. Place turns the state of the
 * two widgets into the answer.
 */
#include "contours/tformnewdot.h"

#include "outline/cornername.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

// The model is kept by reference and must outlive the dialog.
TFormNewDot::TFormNewDot(const contours::ContourModel &model, const QStringList &contourItems,
                         QWidget *parent)
    : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("FormNewDot"));
    const auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    Label1 = named(new QLabel(this), "Label1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setReadOnly(true);
    UpDown1 = named(new QSpinBox(this), "UpDown1");
    // With 4 points, stepping up from 4 gives 0 and stepping down from 0 gives 4.
    UpDown1->setWrapping(true);
    Label2 = named(new QLabel(this), "Label2");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    Button2 = named(new QPushButton(this), "Button2");
    Button1 = named(new QPushButton(this), "Button1");
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit2, 0, 1);
    grid->addWidget(UpDown1, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ComboBox1, 1, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    grid->addLayout(buttons, 2, 0, 1, 3);
    Button1->setDefault(true);
    setFixedSize(sizeHint());

    const int total = contours::PointCount(model);
    ComboBox1->addItems(contourItems);
    ComboBox1->setCurrentIndex(0);
    {
        const QSignalBlocker blocker(UpDown1);
        UpDown1->setRange(0, total);
        UpDown1->setValue(total);
    }
    // The handler is not connected yet, so the starting name is set here and the first contour
    // stays selected.
    Edit2->setText(QString::fromStdString(outline::CornerName(total)));
    connect(UpDown1, &QSpinBox::valueChanged, this, [this] { UpDown1Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormNewDot::UpDown1Click()
{
    const int number = UpDown1->value();
    Edit2->setText(QString::fromStdString(outline::CornerName(number)));
    // The contour choice stays as it was when the model has no point for the number.
    if (const auto point = contours::PointAt(m_model, number);
        point && point->contour < ComboBox1->count())
        ComboBox1->setCurrentIndex(point->contour);
}

// The last entry means a new contour by its position alone, so the list must keep it last; the
// index returned is then that entry's, not an existing contour's.
contours::NewPointPlace TFormNewDot::Place() const
{
    const bool newContour = ComboBox1->currentIndex() == ComboBox1->count() - 1;
    return {newContour, ComboBox1->currentIndex(), UpDown1->value()};
}
