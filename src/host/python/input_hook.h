// Keeping the panel live while Python waits at its interactive prompt: the
// interpreter calls PyOS_InputHook before it reads a line, and the hook
// handles the display's events until a key arrives on stdin.
#pragma once

// Installs the hook unless another one is in place (a GUI toolkit's).
void InstallInputHook();
// Removes it if it is ours.
void RemoveInputHook();
