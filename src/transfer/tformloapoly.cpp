/*
 * Adds three labelled boxes to the shared outline picker. Showing an outline puts its first side's
 * length into the first box and clearing empties it; the other two are left to the user, and the
 * caller reads all three with SideAB after the dialog ends.
 */
#include "transfer/tformloapoly.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const OutlinePicker::Design PolygonDesign{
    "FormLoaPoly", 457, 28, 7, {6, 155}, 400, 414, QSize(120, 35)};
constexpr int EditWidth = 99;

} // namespace

TFormLoaPoly::TFormLoaPoly(session::OrderSession &session, QWidget *parent)
    : OutlinePicker(session, PolygonDesign, parent)
{
    const auto label = [this](const char *name, int left, int top) {
        auto *control = new QLabel(this);
        control->setObjectName(QLatin1String(name));
        control->move(left, top);
        return control;
    };
    const auto edit = [this](const char *name, int left, int top) {
        auto *control = new QLineEdit(this);
        control->setObjectName(QLatin1String(name));
        control->setGeometry(left, top, EditWidth, control->sizeHint().height());
        return control;
    };
    Label6 = label("Label6", 19, 345);
    Label4 = label("Label4", 126, 345);
    Edit1 = edit("Edit1", 156, 342);
    Label5 = label("Label5", 18, 367);
    Label7 = label("Label7", 125, 367);
    Edit2 = edit("Edit2", 155, 364);
    Label8 = label("Label8", 19, 390);
    Label9 = label("Label9", 125, 390);
    Edit3 = edit("Edit3", 156, 387);
    // Last, so that the labels created above exist when the texts are applied.
    ApplyTexts();
}

void TFormLoaPoly::ShowOutline(const transfer::PickedOutline &outline)
{
    SideAB = outline.sideAB;
    // An outline of two points has SideAB 0, so the box keeps its text instead of showing "0.00".
    if (outline.outline.size() > 2)
        Edit1->setText(QString::number(SideAB, 'f', 2));
}

void TFormLoaPoly::ClearOutline()
{
    SideAB = 0;
    Edit1->clear();
}
