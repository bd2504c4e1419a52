#include "container/array_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pool_fixture.h"

namespace {

using ArrayPool = FreshArrayPool;

TEST_F(ArrayPool, HandsOutSlotsOneTo511ThenMinusOneAndReusesTheLowestFreed) {
    for (int expected = 1; expected <= 511; ++expected) ASSERT_EQ(AllocArraySlot(), expected);
    EXPECT_EQ(AllocArraySlot(), -1);
    FreeArraySlot(7);
    EXPECT_EQ(AllocArraySlot(), 7);
    EXPECT_EQ(AllocArraySlot(), -1);
    EXPECT_EQ(ICArrayPool[0].inUse, 0);
    EXPECT_EQ(ICArrayPool[512].inUse, 0);
}

TEST_F(ArrayPool, SizedStorageHoldsAtLeast1040ZeroedDoubles) {
    std::vector<double> src(10, 3.5);
    ASSERT_EQ(CopyToArraySlot(5, 10, src.data(), 0.1, 2.0), 1);
    EXPECT_EQ(GetArraySlotCount(5), 10);
    EXPECT_EQ(GetArraySlotDT(5), 0.1);
    EXPECT_EQ(GetArraySlotX0(5), 2.0);
    const double* data = GetArraySlotData(5);
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(data[i], 3.5);
    for (int i = 10; i < 1040; ++i) ASSERT_EQ(data[i], 0.0) << i;

    std::vector<double> big(2000, 1.0);
    ASSERT_EQ(CopyToArraySlot(6, 2000, big.data(), 1, 0), 1);
    EXPECT_EQ(GetArraySlotData(6)[2015], 0.0);  // n + 16 doubles
}

TEST_F(ArrayPool, SameCountKeepsStorageAnotherCountStartsFresh) {
    std::vector<double> a(10, 1.0), b(10, 2.0), c(5, 9.0);
    CopyToArraySlot(3, 10, a.data(), 1, 0);
    const double* first = GetArraySlotData(3);
    CopyToArraySlot(3, 10, b.data(), 1, 0);
    EXPECT_EQ(GetArraySlotData(3), first);
    EXPECT_EQ(GetArraySlotData(3)[9], 2.0);
    CopyToArraySlot(3, 5, c.data(), 1, 0);
    const double* data = GetArraySlotData(3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(data[i], 9.0);
    for (int i = 5; i < 10; ++i) EXPECT_EQ(data[i], 0.0);
}

// Storage of n + 16 doubles from the caller: exchanged with a slot that
// holds n values in storage of that size, copied into any other.
TEST_F(ArrayPool, ExchangeSwapsStorageOnlyWhereSizesMatch) {
    const int n = 2000;
    auto fresh = [](int len, double v) {
        double* d = new double[static_cast<std::size_t>(len) + kArraySpare]();
        std::fill_n(d, len, v);
        return d;
    };
    double* a = fresh(n, 1.0);
    ASSERT_EQ(ExchangeIntoArraySlot(4, n, &a, 0.5, 3.0), 1);  // unsized slot: copied
    const double* stored = GetArraySlotData(4);
    EXPECT_NE(stored, a);
    EXPECT_EQ(stored[n - 1], 1.0);
    double* b = fresh(n, 2.0);
    double* const bStorage = b;
    ASSERT_EQ(ExchangeIntoArraySlot(4, n, &b, 0.25, 1.0), 1);
    EXPECT_EQ(GetArraySlotData(4), bStorage);  // exchanged
    EXPECT_EQ(b, stored);                      // the old values come back
    EXPECT_EQ(b[0], 1.0);
    EXPECT_EQ(GetArraySlotDT(4), 0.25);
    EXPECT_EQ(GetArraySlotX0(4), 1.0);
    EXPECT_EQ(GetArraySlotData(4)[n + kArraySpare - 1], 0.0);
    // Fewer values than the smallest storage: copied, the buffer stays.
    double* c = fresh(10, 7.0);
    double* const cStorage = c;
    CopyToArraySlot(5, 10, c, 1, 0);
    ASSERT_EQ(ExchangeIntoArraySlot(5, 10, &c, 1, 0), 1);
    EXPECT_EQ(c, cStorage);
    EXPECT_EQ(GetArraySlotData(5)[9], 7.0);
    EXPECT_EQ(ExchangeIntoArraySlot(600, n, &b, 1, 0), 0);  // outside the pool
    delete[] a;
    delete[] b;
    delete[] c;
}

TEST_F(ArrayPool, CopyFromCopiesAtMostTheSlotsCount) {
    std::vector<double> src(40);
    for (int i = 0; i < 40; ++i) src[i] = i + 1;
    CopyToArraySlot(9, 40, src.data(), 1, 0);
    std::vector<double> dst(100, -1.0);
    EXPECT_EQ(CopyFromArraySlot(9, 100, dst.data()), 1);
    EXPECT_EQ(dst[39], 40.0);
    EXPECT_EQ(dst[40], -1.0);
    EXPECT_EQ(CopyFromArraySlot(9, 0, dst.data()), 1);
    EXPECT_EQ(CopyFromArraySlot(10, 5, dst.data()), 0);  // never sized: no storage
}

TEST_F(ArrayPool, RangesOfGettersAndCopies) {
    std::vector<double> src(4, 8.0), dst(4, 0.0);
    EXPECT_EQ(CopyToArraySlot(512, 4, src.data(), 0.5, 1.5), 1);
    EXPECT_EQ(GetArraySlotCount(512), 0);
    EXPECT_EQ(GetArraySlotDT(512), 0.0);
    EXPECT_EQ(GetArraySlotData(512), nullptr);
    EXPECT_EQ(CopyFromArraySlot(512, 4, dst.data()), 1);
    EXPECT_EQ(dst[3], 8.0);
    for (int slot : {-1, -1000, 513, 519, 520, 1 << 30}) {
        EXPECT_EQ(CopyToArraySlot(slot, 4, src.data(), 1, 1), 0) << slot;
        EXPECT_EQ(CopyFromArraySlot(slot, 4, dst.data()), 0) << slot;
        EXPECT_EQ(GetArraySlotCount(slot), 0);
        EXPECT_EQ(GetArraySlotX0(slot), 0.0);
        EXPECT_EQ(GetArraySlotData(slot), nullptr);
    }
}

TEST_F(ArrayPool, FreedSlotKeepsTypeDtAndX0) {
    int slot = AllocArraySlot();
    std::vector<double> src(3, 1.0);
    CopyToArraySlot(slot, 3, src.data(), 0.25, -4.0);
    FreeArraySlot(slot);
    EXPECT_EQ(GetArraySlotCount(slot), 0);
    EXPECT_EQ(GetArraySlotDT(slot), 0.25);
    EXPECT_EQ(GetArraySlotX0(slot), -4.0);
    EXPECT_EQ(ICArrayPool[slot].type, kArraySlotDoubles);
    EXPECT_EQ(GetArraySlotData(slot), nullptr);
}

TEST_F(ArrayPool, OutOfRangeAndNegativeRequestsAreIgnored) {
    MarkArraySlotUsed(-1);  // an exhausted pool's answer
    FreeArraySlot(-1);
    MarkArraySlotUsed(520);
    FreeArraySlot(1 << 20);
    MarkArraySlotUsed(519);
    EXPECT_EQ(ICArrayPool[519].inUse, 1);
    std::vector<double> src(3, 1.0);
    CopyToArraySlot(4, 3, src.data(), 1, 0);
    EXPECT_EQ(ResizeArraySlot(4, -5), -1);
    EXPECT_EQ(GetArraySlotCount(4), 3);
    EXPECT_EQ(GetArraySlotData(4)[0], 1.0);
    EXPECT_EQ(ResizeArraySlot(600, 3), -1);
}

TEST_F(ArrayPool, ZeroCountOnANeverSizedSlotKeepsNoStorage) {
    EXPECT_EQ(ResizeArraySlot(11, 0), 1);
    EXPECT_EQ(ICArrayPool[11].type, kArraySlotDoubles);
    EXPECT_EQ(GetArraySlotData(11), nullptr);
    EXPECT_EQ(CopyToArraySlot(11, 0, nullptr, 2.0, 3.0), 0);
    EXPECT_EQ(GetArraySlotDT(11), 2.0);
}

}  // namespace
