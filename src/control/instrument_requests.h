// The control's instrument operations as a host reaches them: one message to
// the control's window carrying a request, answered synchronously. The
// dispatch interface keeps its ten methods; a host that holds the control's
// window (every host of ours, in both builds) removes, moves, hides and
// feeds instruments through here.
#pragma once

#include "platform/user/user.h"

// Sent to the control's window with lParam a VelmoraInstrumentRequest*;
// answers kInstrumentRequestServed once it has filled in the result.
constexpr win::UINT WM_VELMORA_INSTRUMENT = 0x8000 + 0x128;  // WM_APP + 0x128
constexpr win::LRESULT kInstrumentRequestServed = 0x26;

enum class InstrumentOperation {
    kStands,      // result 1 when an IC has the id
    kVisible,     // result 1 when it stands and is not hidden
    kRemove,      // result 1 when it was removed
    kMove,        // (x, y): result 1 when it moved
    kShow,        // visible: result 1 when the IC stands
    kReadArray,   // m, len, out: result the channel's count, -1 without an array
    kWriteArray,  // m, len, in, dt, x0: result 1 when the IC took it
};

struct VelmoraInstrumentRequest {
    InstrumentOperation operation = InstrumentOperation::kStands;
    int id = 0;
    int m = 0;
    int x = 0;
    int y = 0;
    bool visible = true;
    int len = 0;
    double* out = nullptr;
    const double* in = nullptr;
    double dt = 0;
    double x0 = 0;
    int result = 0;
};

// Sends the request to the control's window; false when the window is gone
// or did not serve it.
bool SendInstrumentRequest(win::HWND control, VelmoraInstrumentRequest& request);
