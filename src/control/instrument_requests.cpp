#include "control/instrument_requests.h"

#include "container/instrument_ops.h"
#include "control/velmora_ctrl.h"

bool SendInstrumentRequest(win::HWND control, VelmoraInstrumentRequest& request) {
    if (!control || !win::IsWindow(control)) return false;
    return win::SendMessage(control, WM_VELMORA_INSTRUMENT, 0,
                            reinterpret_cast<win::LPARAM>(&request)) == kInstrumentRequestServed;
}

void CVelmoraCtrl::ServeInstrumentRequest(VelmoraInstrumentRequest& r) {
    using enum InstrumentOperation;
    switch (r.operation) {
        case kStands:
            r.result = ICStands(*this, r.id);
            return;
        case kVisible:
            r.result = ICVisible(*this, r.id);
            return;
        case kRemove:
            r.result = RemoveIC(*this, m_nICCount, m_ICIds, r.id);
            return;
        case kMove:
            r.result = MoveIC(*this, r.id, r.x, r.y);
            return;
        case kShow:
            r.result = ShowIC(*this, r.id, r.visible);
            return;
        case kReadArray:
            r.result = ReadICArray(*this, r.id, r.m, r.len, r.out);
            return;
        case kWriteArray:
            r.result = WriteICArray(*this, r.id, r.m, r.len, r.in, r.dt, r.x0);
            return;
    }
    r.result = 0;
}

win::LRESULT CVelmoraCtrl::WindowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    if (msg == WM_VELMORA_INSTRUMENT && lParam) {
        ServeInstrumentRequest(*reinterpret_cast<VelmoraInstrumentRequest*>(lParam));
        return kInstrumentRequestServed;
    }
    return COleControl::WindowProc(msg, wParam, lParam);
}
