#include "container/array_pool.h"

#include <algorithm>
#include <cstring>
#include <new>

ICArraySlot ICArrayPool[kArrayPoolSize];

ICArraySlot::~ICArraySlot() {
    delete[] data;
}

namespace {

// The range tests treat the slot number as unsigned: every negative number is
// outside.
bool InRange(int slot, int last) {
    return static_cast<unsigned>(slot) <= static_cast<unsigned>(last);
}

}  // namespace

int AllocArraySlot() {
    for (int slot = kFirstHandedOutSlot; slot <= kLastHandedOutSlot; ++slot) {
        if (ICArrayPool[slot].inUse == 0) {
            ICArrayPool[slot].inUse = 1;
            return slot;
        }
    }
    return -1;
}

void MarkArraySlotUsed(int slot) {
    if (!InRange(slot, kArrayPoolSize - 1)) return;
    ICArrayPool[slot].inUse = 1;
}

void FreeArraySlot(int slot) {
    if (!InRange(slot, kArrayPoolSize - 1)) return;
    ICArraySlot& s = ICArrayPool[slot];
    delete[] s.data;
    s.data = nullptr;
    s.count = 0;
    s.inUse = 0;
}

int ResizeArraySlot(int slot, int n) {
    if (!InRange(slot, kArrayPoolSize - 1)) return -1;
    // A negative count is no sound request: the slot is left as it is.
    if (n < 0) return -1;
    ICArraySlot& s = ICArrayPool[slot];
    s.type = kArraySlotDoubles;
    if (n == s.count) return 1;
    s.count = n;
    delete[] s.data;
    s.data = nullptr;
    std::size_t capacity = static_cast<std::size_t>(std::max(n, kMinArrayCapacity)) + kArraySpare;
    s.data = new (std::nothrow) double[capacity]();
    if (s.data) return 1;
    s.count = 0;  // no storage: an empty array, never a count without values
    return -1;
}

double* GetArraySlotData(int slot) {
    if (!InRange(slot, kLastReadableSlot)) return nullptr;
    const ICArraySlot& s = ICArrayPool[slot];
    if (s.type != kArraySlotDoubles) return nullptr;
    return s.data;
}

int GetArraySlotCount(int slot) {
    return InRange(slot, kLastReadableSlot) ? ICArrayPool[slot].count : 0;
}

double GetArraySlotDT(int slot) {
    return InRange(slot, kLastReadableSlot) ? ICArrayPool[slot].dt : 0.0;
}

double GetArraySlotX0(int slot) {
    return InRange(slot, kLastReadableSlot) ? ICArrayPool[slot].x0 : 0.0;
}

int CopyFromArraySlot(int slot, int n, double* dst) {
    if (!InRange(slot, kLastCopyableSlot)) return 0;
    const ICArraySlot& s = ICArrayPool[slot];
    if (!s.data) return 0;
    int k = std::min(n, s.count);
    if (k <= 0 || !dst) return 1;
    std::memcpy(dst, s.data, static_cast<std::size_t>(k) * sizeof(double));
    return 1;
}

int CopyToArraySlot(int slot, int n, const double* src, double dt, double x0) {
    if (!InRange(slot, kLastCopyableSlot)) return 0;
    ResizeArraySlot(slot, n);
    ICArraySlot& s = ICArrayPool[slot];
    s.dt = dt;
    s.x0 = x0;
    if (!s.data) return 0;
    if (n > 0 && src) std::memcpy(s.data, src, static_cast<std::size_t>(n) * sizeof(double));
    return 1;
}

int ExchangeIntoArraySlot(int slot, int n, double** buffer, double dt, double x0) {
    if (!buffer || !*buffer) return CopyToArraySlot(slot, n, nullptr, dt, x0);
    if (!InRange(slot, kLastCopyableSlot)) return 0;
    ICArraySlot& s = ICArrayPool[slot];
    if (!s.data || s.type != kArraySlotDoubles || s.count != n || n < kMinArrayCapacity)
        return CopyToArraySlot(slot, n, *buffer, dt, x0);
    std::swap(s.data, *buffer);
    s.dt = dt;
    s.x0 = x0;
    return 1;
}
