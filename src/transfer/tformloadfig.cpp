/*
 * Supplies the shared outline picker with the fixed name and layout of the cut-out page.
 */
#include "transfer/tformloadfig.h"

namespace {

const OutlinePicker::Design FigureDesign{
    "FormLoadFig", 375, 45, 11, {7, 164}, 298, 334, QSize(111, 27)};

} // namespace

TFormLoadFig::TFormLoadFig(session::OrderSession &session, QWidget *parent)
    : OutlinePicker(session, FigureDesign, parent)
{
    ApplyTexts();
}
