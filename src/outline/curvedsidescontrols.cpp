/*
 * Creates the action and the panel of the curved sides and stacks the panel's title, list and
 * button row; the list starts without items and the signals are left unconnected.
 */
#include "outline/curvedsidescontrols.h"

#include "platform/design.h"

#include <QListWidget>

namespace outline {

using design::Button;
using design::Label;
using design::Named;

CurvedSidesControls::CurvedSidesControls(QWidget *parent)
{
    // The icon comes from the parent's style, so parent must not be null.
    ToolCurv = Named(new QAction(parent->style()->standardIcon(QStyle::SP_BrowserReload),
                                 QString(), parent),
                     "ToolCurv");

    PanelAng = Named(new QWidget(parent), "PanelAng");
    QWidget *curves = PanelAng;
    auto *curvesLayout = new QVBoxLayout(curves);
    QLabel *title = Label(curves, "Label94");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    curvesLayout->addWidget(title);
    CheckCurv = Named(new QListWidget(curves), "CheckCurv"); // one item per side
    // The height is capped, so a longer list scrolls inside the panel.
    CheckCurv->setMaximumHeight(160);
    curvesLayout->addWidget(CheckCurv);
    auto *curveButtons = new QHBoxLayout;
    Button25 = Button(curves, "Button25");
    Button24 = Button(curves, "Button24");
    curveButtons->addWidget(Button25);
    curveButtons->addWidget(Button24);
    curvesLayout->addLayout(curveButtons);
}

} // namespace outline
