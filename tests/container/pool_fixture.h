// Puts the process-wide array pool back to its load-time state around a test.
#pragma once

#include <gtest/gtest.h>

#include "container/array_pool.h"

class FreshArrayPool : public ::testing::Test {
  protected:
    static void ResetPool() {
        for (int slot = 0; slot < kArrayPoolSize; ++slot) {
            FreeArraySlot(slot);
            ICArrayPool[slot].type = kArraySlotUnsized;
            ICArrayPool[slot].dt = 0.0;
            ICArrayPool[slot].x0 = 0.0;
        }
    }
    void SetUp() override { ResetPool(); }
    void TearDown() override { ResetPool(); }
};
