#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/ole/com.h"

namespace {

using namespace win;

struct ToI4Case {
    double value;
    HRESULT hr;
    LONG expected;
};

class RealToI4 : public ::testing::TestWithParam<ToI4Case> {};

TEST_P(RealToI4, RoundsHalfToEvenWithARangeCheck) {
    const ToI4Case& c = GetParam();
    VARIANT out;
    VARIANT in = VARIANT::FromR8(c.value);
    EXPECT_EQ(VariantChangeType(&out, &in, 0, VT_I4), c.hr) << c.value;
    if (c.hr == S_OK) {
        EXPECT_EQ(out.vt, VT_I4);
        EXPECT_EQ(out.lVal, c.expected) << c.value;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealToI4,
    ::testing::Values(
        ToI4Case{2.5, S_OK, 2}, ToI4Case{3.5, S_OK, 4}, ToI4Case{-2.5, S_OK, -2},
        ToI4Case{-3.5, S_OK, -4}, ToI4Case{2.4999, S_OK, 2}, ToI4Case{2.5001, S_OK, 3},
        ToI4Case{-0.4, S_OK, 0}, ToI4Case{12.0, S_OK, 12}, ToI4Case{2147483647.0, S_OK, 2147483647},
        ToI4Case{2147483647.4, S_OK, 2147483647}, ToI4Case{2147483647.5, DISP_E_OVERFLOW, 0},
        ToI4Case{-2147483648.0, S_OK, -2147483647 - 1},
        ToI4Case{-2147483648.5, S_OK, -2147483647 - 1}, ToI4Case{-2147483649.0, DISP_E_OVERFLOW, 0},
        ToI4Case{1e300, DISP_E_OVERFLOW, 0},
        ToI4Case{std::numeric_limits<double>::infinity(), DISP_E_OVERFLOW, 0},
        ToI4Case{std::numeric_limits<double>::quiet_NaN(), DISP_E_OVERFLOW, 0}));

// A number already of the type asked for takes a shorter path; it must leave
// the same VARIANT as the conversion from another type does: the value kept
// bit for bit and nothing left over from what the target held before.
TEST(VariantChangeType, ANumberOfTheSameTypeIsAFreshCopy) {
    const double reals[] = {0.0,
                            -0.0,
                            2.5,
                            -1e300,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::denorm_min()};
    for (double d : reals) {
        VARIANT out = VARIANT::FromBSTR("stale");
        out.lVal = 7;
        out.fltVal = 1.5f;
        VARIANT in = VARIANT::FromR8(d);
        ASSERT_EQ(VariantChangeType(&out, &in, 0, VT_R8), S_OK);
        EXPECT_EQ(out.vt, VT_R8);
        EXPECT_EQ(std::memcmp(&out.dblVal, &d, sizeof d), 0) << d;
        EXPECT_EQ(out.lVal, 0);
        EXPECT_EQ(out.fltVal, 0.0f);
        EXPECT_TRUE(out.bstrVal.empty());
    }
    const LONG integers[] = {0, -1, 40, std::numeric_limits<LONG>::min(),
                             std::numeric_limits<LONG>::max()};
    for (LONG v : integers) {
        VARIANT out = VARIANT::FromBSTR("stale");
        out.dblVal = 3.0;
        VARIANT in = VARIANT::FromI4(v);
        VARIANT general;
        VARIANT asInt = in;
        asInt.vt = VT_INT;  // the same value by the general path
        ASSERT_EQ(VariantChangeType(&out, &in, 0, VT_I4), S_OK);
        ASSERT_EQ(VariantChangeType(&general, &asInt, 0, VT_I4), S_OK);
        EXPECT_EQ(out.vt, VT_I4);
        EXPECT_EQ(out.lVal, v);
        EXPECT_EQ(out.lVal, general.lVal);
        EXPECT_EQ(out.dblVal, 0.0);
        EXPECT_TRUE(out.bstrVal.empty());
    }
}

TEST(VariantChangeType, StringsAndNumbersDoNotMix) {
    VARIANT out;
    VARIANT text = VARIANT::FromBSTR("12");
    EXPECT_EQ(VariantChangeType(&out, &text, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&out, &text, 0, VT_R8), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&out, &text, 0, VT_BSTR), S_OK);
    EXPECT_EQ(out.bstrVal, "12");
    VARIANT number = VARIANT::FromI4(5);
    EXPECT_EQ(VariantChangeType(&out, &number, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&out, &number, 0, VT_R8), S_OK);
    EXPECT_EQ(out.dblVal, 5.0);
    VARIANT empty;
    EXPECT_EQ(VariantChangeType(&out, &empty, 0, VT_I4), DISP_E_TYPEMISMATCH);
    VARIANT flag;
    flag.vt = VT_BOOL;
    flag.boolVal = VARIANT_TRUE;
    EXPECT_EQ(VariantChangeType(&out, &flag, 0, VT_I4), S_OK);
    EXPECT_EQ(out.lVal, -1);
    EXPECT_EQ(VariantChangeType(&out, nullptr, 0, VT_I4), E_POINTER);
}

}  // namespace
