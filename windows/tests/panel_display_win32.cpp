// The panel program's display on Windows: the system's own, which needs
// nothing started and presents as it paints.
#include "panel_display.h"

void StartPanelDisplay() {}
void PumpPanelDisplay() {}
