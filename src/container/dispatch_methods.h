// The ten methods of the control's dispatch interface as fixed sequences over
// the command block, the array pool and the MATLAB host operations. The
// window operations they need (send a command to the child with an id,
// repaint the container) come from the container through ICContainerOps, so
// the sequences run the same under a real window and in plain tests.
#pragma once

#include <climits>
#include <string>

#include "container/array_pool.h"
#include "platform/gdi/wintypes.h"

// The id list holds this many entries; further addIC2Container calls create
// nothing and list nothing, so every listed IC is refreshed by the container.
constexpr int kMaxICCount = 512;
// The longest array getICArray and setICArray take: 16 777 216 values, a
// scratch buffer of 128 MiB and as much again in the channel's slot (a
// second or so of copying). The control refuses a longer one with an
// argument error; a len below 1 does nothing.
constexpr int kMaxArrayLength = 1 << 24;
// The method's len argument (0-based), limited to kMaxArrayLength.
constexpr int kArrayLengthArgument = 2;

class ICContainerOps {
  public:
    virtual ~ICContainerOps() = default;
    // SendDlgItemMessage(container, id, WM_COMMAND, code, lParam): returns once
    // the IC has handled it; nothing happens when no child has that id.
    virtual void SendICCommand(int id, int code, int lParam) = 0;
    // RedrawWindow(container, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW).
    virtual void RepaintContainer() = 0;
    virtual win::HWND GetContainerWindow() const = 0;
    // True when refreshing the IC with that id would change nothing: its
    // window still shows the picture of its last paint and nothing it paints
    // from changed since. The refresh is then skipped.
    virtual bool ICPictureCurrent(int) const { return false; }
    // The ids of the refresh about to be sent, in its order (the refresh of
    // a later IC may then cover an earlier one's picture and keep it).
    virtual void NoteRefreshOrder(const int*, int) {}
};

// Creates the IC through the factory and lists its id (also when nothing was
// created, or the id is listed already). Always 0.
int DispatchAddIC2Container(ICContainerOps& ops, int& nICCount, int (&ICIds)[kMaxICCount],
                            const char* ICName, int id, const char* p1, const char* p2,
                            const char* p3, const char* p4, const char* p5, const char* p6,
                            const char* p7, const char* p8);
double DispatchGetICValue(ICContainerOps& ops, int id, int m);
int DispatchSetICValue(ICContainerOps& ops, int id, int m, double v);
std::string DispatchGetICString(ICContainerOps& ops, int id, int m);
// v is cut to kCommandTextSize - 1 characters.
int DispatchSetICString(ICContainerOps& ops, int id, int m, const char* v);
int DispatchGetICArraySize(ICContainerOps& ops, int id, int m);
double DispatchGetICArrayX0(ICContainerOps& ops, int id, int m);
double DispatchGetICArrayDT(ICContainerOps& ops, int id, int m);
// Writes the channel's values (zeros past the channel's count) to the
// base-workspace variable named data. Always 0; std::bad_alloc when the
// scratch buffer cannot be had.
int DispatchGetICArray(ICContainerOps& ops, int id, int m, int len, const char* data);
// Reads len values from the variable named data (zeros past what it holds)
// into the slot the IC names. An IC that does not answer the begin command
// names no slot, and nothing is copied. Always 0; std::bad_alloc when the
// scratch buffer or the slot's array cannot be had (the IC's array is then
// empty).
int DispatchSetICArray(ICContainerOps& ops, int id, int m, int len, const char* data, double dt,
                       double x0);

// The container's paint: the refresh code to every listed id, in list order.
void DispatchRefreshICs(ICContainerOps& ops, int nICCount, const int* ICIds);
