#include "container/dispatch_methods.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/instrument_ops.h"
#include "container/matlab_host.h"
#include "container/truncate.h"

namespace {

void FillWithChannel(int m) {
    double channel = static_cast<double>(m);
    SetCommandValues(channel, channel, channel, channel);
}

// The slot an IC named in its answer to an array command.
int AnsweredSlot() {
    return TruncateToInt(g_commandBlock.values[0]);
}

int SlotOfChannel(ICContainerOps& ops, int id, int m) {
    FillWithChannel(m);
    ops.SendICCommand(id, ICCMD_GETARRAY, ICCMD_LPARAM);
    return AnsweredSlot();
}

// len doubles and kArraySpare more, all 0.0; null for a len outside the
// domain. Throws std::bad_alloc when the memory cannot be had: the caller
// has changed nothing yet, and the failure reaches the script as an error.
std::unique_ptr<double[]> AllocateScratch(int len) {
    if (len < 1 || len > kMaxArrayLength) return nullptr;
    // nothrow, then the throw ourselves: an allocator that reports failures
    // instead of throwing (AddressSanitizer's) still lets them be answered.
    std::unique_ptr<double[]> buffer(
        new (std::nothrow) double[static_cast<std::size_t>(len) + kArraySpare]());
    if (!buffer) throw std::bad_alloc();
    return buffer;
}

// setICArray's buffer, kept from one call to the next of the same length:
// the array pool hands back the storage it exchanged for it, so a stream of
// same-sized arrays neither allocates nor copies twice.
constexpr int kKeptSetArrayLength = 1 << 22;  // 32 MiB of doubles
struct SetArrayScratch {
    std::unique_ptr<double[]> data;
    int len = 0;
};
SetArrayScratch g_setArrayScratch;

// len doubles and kArraySpare more, all 0.0, from the kept buffer when it
// has that length; null as for AllocateScratch.
std::unique_ptr<double[]> TakeSetArrayScratch(int len) {
    if (len < 1 || len > kMaxArrayLength) return nullptr;
    if (g_setArrayScratch.data && g_setArrayScratch.len == len) {
        std::unique_ptr<double[]> kept = std::move(g_setArrayScratch.data);
        std::fill_n(kept.get(), static_cast<std::size_t>(len) + kArraySpare, 0.0);
        return kept;
    }
    g_setArrayScratch.data.reset();
    return AllocateScratch(len);
}

}  // namespace

int DispatchAddIC2Container(ICContainerOps& ops, int& nICCount, int (&ICIds)[kMaxICCount],
                            const char* ICName, int id, const char* p1, const char* p2,
                            const char* p3, const char* p4, const char* p5, const char* p6,
                            const char* p7, const char* p8) {
    if (nICCount < 0 || nICCount >= kMaxICCount) return 0;
    CreateICFromKey(ops.GetContainerWindow(), ICName, id, p1, p2, p3, p4, p5, p6, p7, p8);
    ICIds[nICCount] = id;
    ++nICCount;
    return 0;
}

double DispatchGetICValue(ICContainerOps& ops, int id, int m) {
    FillWithChannel(m);
    ops.SendICCommand(id, ICCMD_GETVALUE, ICCMD_LPARAM);
    return g_commandBlock.values[0];
}

int DispatchSetICValue(ICContainerOps& ops, int id, int m, double v) {
    SetCommandValues(v, static_cast<double>(m), v, v);
    ops.SendICCommand(id, ICCMD_SETVALUE, ICCMD_LPARAM);
    ops.RepaintContainer();
    return 0;
}

std::string DispatchGetICString(ICContainerOps& ops, int id, int m) {
    FillWithChannel(m);
    ops.SendICCommand(id, ICCMD_GETSTRING, ICCMD_LPARAM);
    return std::string(g_commandBlock.text, strnlen(g_commandBlock.text, kCommandTextSize - 1));
}

int DispatchSetICString(ICContainerOps& ops, int id, int m, const char* v) {
    SetCommandText(v);
    FillWithChannel(m);
    ops.SendICCommand(id, ICCMD_SETSTRING, ICCMD_LPARAM);
    ops.RepaintContainer();
    return 0;
}

int DispatchGetICArraySize(ICContainerOps& ops, int id, int m) {
    return GetArraySlotCount(SlotOfChannel(ops, id, m));
}

double DispatchGetICArrayX0(ICContainerOps& ops, int id, int m) {
    return GetArraySlotX0(SlotOfChannel(ops, id, m));
}

double DispatchGetICArrayDT(ICContainerOps& ops, int id, int m) {
    return GetArraySlotDT(SlotOfChannel(ops, id, m));
}

int DispatchGetICArray(ICContainerOps& ops, int id, int m, int len, const char* data) {
    std::unique_ptr<double[]> buffer = AllocateScratch(len);
    if (!buffer) return 0;
    int slot = SlotOfChannel(ops, id, m);
    CopyFromArraySlot(slot, len, buffer.get());
    WriteMatlabArray(data, len, buffer.get());
    return 0;
}

int DispatchSetICArray(ICContainerOps& ops, int id, int m, int len, const char* data, double dt,
                       double x0) {
    std::unique_ptr<double[]> buffer = TakeSetArrayScratch(len);
    if (!buffer) return 0;
    ReadMatlabArray(data, len, buffer.get());
    FillWithChannel(m);
    const unsigned long writesBefore = g_commandBlock.valueWrites;
    ops.SendICCommand(id, ICCMD_SETARRAY_BEGIN, ICCMD_LPARAM);
    // Without an answer the block still holds m, which would name pool slot m,
    // possibly another IC's array: the copy is skipped then. In the pool's
    // range the exchange fails only for want of memory.
    bool outOfMemory = false;
    if (g_commandBlock.valueWrites != writesBefore) {
        const int slot = AnsweredSlot();
        double* values = buffer.release();
        outOfMemory = ExchangeIntoArraySlot(slot, len, &values, dt, x0) == 0 && slot >= 0 &&
                      slot <= kLastCopyableSlot;
        buffer.reset(values);
    }
    ops.SendICCommand(id, ICCMD_SETARRAY_END, ICCMD_LPARAM);
    // Kept for the next call of this length (the slot's old values, or this
    // call's when they were copied), up to a bound on the memory held.
    if (len <= kKeptSetArrayLength && !outOfMemory) {
        g_setArrayScratch.data = std::move(buffer);
        g_setArrayScratch.len = len;
    }
    buffer.reset();
    ops.RepaintContainer();
    // The IC has ended its array as always; the failure reaches the script.
    if (outOfMemory) throw std::bad_alloc();
    return 0;
}

void DispatchRefreshICs(ICContainerOps& ops, int nICCount, const int* ICIds) {
    int count = std::clamp(nICCount, 0, kMaxICCount);
    ops.NoteRefreshOrder(ICIds, count);
    for (int i = 0; i < count; ++i) {
        if (ops.ICPictureCurrent(ICIds[i])) continue;
        ops.SendICCommand(ICIds[i], ICCMD_REFRESH, ICCMD_REFRESH);
    }
}
