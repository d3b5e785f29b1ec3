// Operations of the parts of the program that build on the frame. The frame calls them at
// start-up and when the current order changes; each moves to its own folder as it is built.
#include "app/tformmain.h"

void TFormMain::StartDdeServer() {}

void TFormMain::StopDdeServer() {}

void TFormMain::RebuildCutLayout() {}

void TFormMain::DrawAdditions() {}

void TFormMain::DrawMultiPlan() {}

void TFormMain::PageControl1Change() {}

// the print pages redraw their sheets when shown
void TFormMain::TabFaksShow() {}

void TFormMain::TabRisShow() {}

void TFormMain::TabRabRisShow() {}

void TFormMain::TabKoordShow() {}

void TFormMain::TabCutShow() {}

void TFormMain::TabSheetCut2Show() {}

void TFormMain::TabKoord2Show() {}

void TFormMain::TabGarShow() {}

void TFormMain::TabMontShow() {}
