#include "container/instrument_ops.h"

#include <algorithm>
#include <new>

#include "container/array_pool.h"
#include "container/command_block.h"
#include "container/truncate.h"

namespace {

win::HWND ICWindow(ICContainerOps& ops, int id) {
    win::HWND container = ops.GetContainerWindow();
    if (!container || !win::IsWindow(container)) return nullptr;
    return win::GetDlgItem(container, id);
}

// A focus inside the IC (the IC itself, or an edit box of its own) moves to
// the container, so that keys never reach a window the user cannot see.
void TakeFocusFrom(ICContainerOps& ops, win::HWND ic) {
    win::HWND focus = win::GetFocus();
    if (focus && (focus == ic || win::IsChild(ic, focus))) win::SetFocus(ops.GetContainerWindow());
}

win::RECT ScreenRect(win::HWND ic) {
    win::RECT rc{};
    win::GetWindowRect(ic, &rc);
    return rc;
}

// What showed through where the IC stood is painted again: the container
// draws no background of its own, so the window it stands in (the host's)
// paints that area, and then every window over it there.
void RepaintBehind(ICContainerOps& ops, const win::RECT& screen) {
    win::HWND container = ops.GetContainerWindow();
    win::HWND behind = win::GetParent(container);
    if (!behind) behind = container;
    win::POINT topLeft{screen.left, screen.top}, bottomRight{screen.right, screen.bottom};
    win::ScreenToClient(behind, &topLeft);
    win::ScreenToClient(behind, &bottomRight);
    const win::RECT area{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    win::RedrawWindow(
        behind, &area, nullptr,
        win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
}

void FillWithChannel(int m) {
    const double channel = static_cast<double>(m);
    SetCommandValues(channel, channel, channel, channel);
}

// The slot the IC names for channel m, or -1 when it does not answer.
int AnsweredSlot(ICContainerOps& ops, int id, int m, int code) {
    FillWithChannel(m);
    const unsigned long writesBefore = g_commandBlock.valueWrites;
    ops.SendICCommand(id, code, ICCMD_LPARAM);
    if (g_commandBlock.valueWrites == writesBefore) return -1;
    return TruncateToInt(g_commandBlock.values[0]);
}

}  // namespace

bool ICStands(ICContainerOps& ops, int id) {
    return ICWindow(ops, id) != nullptr;
}

bool RemoveIC(ICContainerOps& ops, int& nICCount, int (&ICIds)[kMaxICCount], int id) {
    win::HWND ic = ICWindow(ops, id);
    if (!ic) return false;
    TakeFocusFrom(ops, ic);
    const win::RECT was = ScreenRect(ic);
    win::DestroyWindow(ic);
    const int count = std::clamp(nICCount, 0, kMaxICCount);
    int* const end = ICIds + count;
    int* const entry = std::find(ICIds, end, id);
    if (entry != end) {
        std::copy(entry + 1, end, entry);
        nICCount = count - 1;
    }
    ops.RepaintContainer();
    RepaintBehind(ops, was);
    return true;
}

bool MoveIC(ICContainerOps& ops, int id, int x, int y) {
    if (x < -kMaxICMovePosition || x > kMaxICMovePosition || y < -kMaxICMovePosition ||
        y > kMaxICMovePosition)
        return false;
    win::HWND ic = ICWindow(ops, id);
    if (!ic) return false;
    const win::RECT was = ScreenRect(ic);
    win::SendMessage(ic, WM_ICMOVETO, static_cast<win::WPARAM>(static_cast<unsigned>(x)),
                     static_cast<win::LPARAM>(y));
    ops.RepaintContainer();
    RepaintBehind(ops, was);
    return true;
}

bool ShowIC(ICContainerOps& ops, int id, bool visible) {
    win::HWND ic = ICWindow(ops, id);
    if (!ic) return false;
    if (!visible) TakeFocusFrom(ops, ic);
    win::SendMessage(ic, WM_ICSHOW, visible ? 1 : 0, 0);
    ops.RepaintContainer();
    RepaintBehind(ops, ScreenRect(ic));
    return true;
}

bool ICVisible(ICContainerOps& ops, int id) {
    win::HWND ic = ICWindow(ops, id);
    return ic && win::IsWindowVisible(ic);
}

int ReadICArray(ICContainerOps& ops, int id, int m, int len, double* out) {
    const int slot = AnsweredSlot(ops, id, m, ICCMD_GETARRAY);
    if (slot < 0) return -1;
    const int count = GetArraySlotCount(slot);
    if (len > 0 && out) {
        std::fill(out, out + len, 0.0);
        CopyFromArraySlot(slot, len, out);
    }
    return count;
}

bool WriteICArray(ICContainerOps& ops, int id, int m, int len, const double* values, double dt,
                  double x0) {
    if (len < 1 || len > kMaxArrayLength || !values) return false;
    const int slot = AnsweredSlot(ops, id, m, ICCMD_SETARRAY_BEGIN);
    // Without an answer the block still holds m, which would name pool slot m,
    // possibly another IC's array: the copy is skipped then. In the pool's
    // range a copy fails only for want of memory.
    const bool outOfMemory =
        slot >= 0 && CopyToArraySlot(slot, len, values, dt, x0) == 0 && slot <= kLastCopyableSlot;
    ops.SendICCommand(id, ICCMD_SETARRAY_END, ICCMD_LPARAM);
    ops.RepaintContainer();
    // The IC has ended its array as always; the failure reaches the script.
    if (outOfMemory) throw std::bad_alloc();
    return slot >= 0;
}
