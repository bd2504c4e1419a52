// The process-wide table of numeric array slots. An IC that holds an array
// owns a slot and answers the array commands with its number; the container
// copies values between the slot and its scratch buffer itself.
#pragma once

constexpr int kArrayPoolSize = 520;     // slots 0 .. 519
constexpr int kFirstHandedOutSlot = 1;  // AllocArraySlot hands out 1 .. 511
constexpr int kLastHandedOutSlot = 511;
constexpr int kLastReadableSlot = 511;  // the getters accept 0 .. 511
constexpr int kLastCopyableSlot = 512;  // the two copy operations accept 0 .. 512
// A sized slot holds max(n, kMinArrayCapacity) + kArraySpare doubles, all 0.0
// beyond the values written.
constexpr int kMinArrayCapacity = 1024;
constexpr int kArraySpare = 16;

enum { kArraySlotUnsized = 0, kArraySlotDoubles = 2 };

class ICArraySlot {
  public:
    ICArraySlot() = default;
    virtual ~ICArraySlot();
    ICArraySlot(const ICArraySlot&) = delete;
    ICArraySlot& operator=(const ICArraySlot&) = delete;

    int inUse = 0;  // 1 while an IC owns the slot
    int type = kArraySlotUnsized;
    int count = 0;
    double dt = 0.0;
    double x0 = 0.0;
    double* data = nullptr;  // owned; null when none
};

// The pool itself (slot numbers index it).
extern ICArraySlot ICArrayPool[kArrayPoolSize];

// The lowest free slot of 1 .. 511, now in use; -1 when all are in use.
int AllocArraySlot();
// Slot numbers outside 0 .. 519 are ignored by these two.
void MarkArraySlotUsed(int slot);
void FreeArraySlot(int slot);  // storage freed, count 0, inUse 0; type, dt, x0 kept
// Sizes slot 0 .. 519 to n values (same count: storage and values kept;
// otherwise fresh zeroed storage). 1, or -1 when n is negative (slot left
// unchanged) or the storage cannot be had (the slot is then empty, count 0);
// a slot outside the pool gives -1.
int ResizeArraySlot(int slot, int n);
double* GetArraySlotData(int slot);  // null outside 0 .. 511, unsized, or no storage
int GetArraySlotCount(int slot);     // 0 outside 0 .. 511
double GetArraySlotDT(int slot);     // 0.0 outside 0 .. 511
double GetArraySlotX0(int slot);     // 0.0 outside 0 .. 511
// Copies min(n, count) values to dst. 1, or 0 outside 0 .. 512 or without storage.
int CopyFromArraySlot(int slot, int n, double* dst);
// Sizes the slot to n, stores dt and x0, copies n values from src. 1, or 0
// outside 0 .. 512 or when the storage could not be had.
int CopyToArraySlot(int slot, int n, const double* src, double dt, double x0);
// The same for values in *buffer, storage of n + kArraySpare doubles whose
// spare ones are 0.0: where the slot already holds n values in storage of
// that size (n >= kMinArrayCapacity), the two exchange storage instead of
// copying and *buffer holds the slot's old values afterwards (to be filled
// again by the caller); otherwise the values are copied.
int ExchangeIntoArraySlot(int slot, int n, double** buffer, double dt, double x0);
