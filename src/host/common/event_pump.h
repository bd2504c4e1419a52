// Handling the display's events on the interpreter's thread: inside every
// call a script makes, while the interpreter waits at its prompt, and in the
// hosts' run loops.
#pragma once

#include <string>

#include "platform/display/web/web_server.h"

// The display the controls show on: X11 when $DISPLAY names a server that
// answers, headless otherwise. Chosen once, at the first control.
void EnsureDisplay();
// For a forked child, whose display (an X connection) is its parent's: the
// process's exit leaves it as it is instead of closing it. Only sets a flag
// (safe in a pthread_atfork handler).
void AbandonDisplay();
// The headless display when that is the one in use, else null.
namespace win {
class HeadlessDisplay;
class X11Display;
}  // namespace win
win::HeadlessDisplay* GetHeadlessDisplay();
// The X11 display when that is the one in use, else null.
win::X11Display* GetX11Display();
// The web view in front of the display (started by velmora_web or
// VELMORA_WEB), else null; once started it stays for the process.
namespace win {
class WebDisplay;
struct WebAddress;
}  // namespace win
win::WebDisplay* GetWebDisplay();
// Starts the web view at the address (the display first, when there is
// none yet); null and *error when it cannot listen there.
// publicOrigin: where a reverse proxy makes the panels reachable (or "");
// tls: built-in TLS (or none).
win::WebDisplay* StartWebDisplay(const win::WebAddress& address, std::string* error,
                                 const std::string& publicOrigin = "", const win::WebTls& tls = {});

// Handles every pending message (input from the display included, and the
// paints it leads to) and returns how many; does nothing when stop() says so
// (a command was interrupted and the interpreter must get control back).
int PumpPendingEvents(bool (*stop)());
// Paints what the last call invalidated and puts it on the display: on X11
// the server has handled it when this returns (a client that reads the
// window's pixels next sees them). Cheap when nothing changed.
void FlushDisplay();
// Waits up to milliseconds for an event of the display. False when none can
// come (a headless display with nothing pending).
bool WaitForEvents(int milliseconds);
