// What a script does to a whole instrument beyond the ten methods: remove it
// from the panel, move it, hide or show it, ask whether it stands, and copy
// an array channel straight from or to the caller's numbers (no variable of
// the script's workspace in between). These are operations of the control,
// not dispatch methods: the interface keeps its ten.
#pragma once

#include "container/dispatch_methods.h"
#include "platform/user/user.h"

// Sent to an IC window: move to the place the IC's own first field names
// (x = (int)wParam, y = (int)lParam, in the container's coordinates). The
// IC moves by the distance from where its first field put it, so that the
// move back of every paint keeps it at the new place. Answers 1.
constexpr win::UINT WM_ICMOVETO = 0x8000 + 0x126;  // WM_APP + 0x126
// Sent to an IC window: hide it (wParam 0) or show it again (wParam 1). A
// hidden IC stays hidden through its own paints and refreshes. Answers 1.
constexpr win::UINT WM_ICSHOW = 0x8000 + 0x127;  // WM_APP + 0x127

// Positions a script may give a move: a move further out is refused.
constexpr int kMaxICMovePosition = 1 << 24;

// True when a child window with that id stands in the container.
bool ICStands(ICContainerOps& ops, int id);

// Destroys the IC window with that id (the one every command reaches) and
// takes one entry of the id out of the list, so that later ICs of the same id
// are listed once. A focus inside it goes to the container first. The
// container repaints. False when no IC has that id (nothing changes).
bool RemoveIC(ICContainerOps& ops, int& nICCount, int (&ICIds)[kMaxICCount], int id);

// Moves the IC to (x, y) as its first field would have placed it; the size
// stays. The container repaints. False for an unknown id or a position
// beyond kMaxICMovePosition either way.
bool MoveIC(ICContainerOps& ops, int id, int x, int y);

// Hides or shows the IC. A focus inside a hidden IC goes to the container.
// The container repaints. False for an unknown id.
bool ShowIC(ICContainerOps& ops, int id, bool visible);
// True when the IC stands and is not hidden.
bool ICVisible(ICContainerOps& ops, int id);

// The array channel m of the IC: its count of values, and up to len of them
// copied into out (zeros past the channel's count). -1 when the IC names no
// array for m.
int ReadICArray(ICContainerOps& ops, int id, int m, int len, double* out);
// Copies len values into the array the IC names for channel m, with dt and
// x0, and repaints, as setICArray does from a variable. False when the IC
// does not answer, or len is outside 1 .. kMaxArrayLength; std::bad_alloc
// when the pool cannot take the values.
bool WriteICArray(ICContainerOps& ops, int id, int m, int len, const double* values, double dt,
                  double x0);
