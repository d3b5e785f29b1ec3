// Operations of the parts of the program that build on the frame. The frame calls them at
// start-up and when the current order changes; each moves to its own folder as it is built.
#include "app/tformmain.h"

void TFormMain::StartDdeServer() {}

void TFormMain::StopDdeServer() {}

void TFormMain::RebuildCutLayout() {}

void TFormMain::DrawAdditions() {}

void TFormMain::DrawMultiPlan() {}

void TFormMain::PageControl1Change() {}
