// Where the panel program's windows show: the headless display over our
// platform layer; the system's own display on Windows.
#pragma once

void StartPanelDisplay();
void PumpPanelDisplay();
