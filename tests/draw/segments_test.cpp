#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "draw/segments.h"
#include "draw_fixture.h"

using draw_test::DrawSurface;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<std::string> Polygons(char ch, double unitW = 1.0, double unitH = 1.0, int x = 0,
                                  int y = 0) {
    DrawSurface s(80, 80);
    s.Record();
    DrawSegmentChar(x, y, unitW, unitH, ch, 0);
    return s.Calls("polygon");
}

const char* const kTop = "polygon 4 1 0 10 0 8 2 3 2";
const char* const kUpperLeft = "polygon 4 0 1 0 7 2 6 2 3";
const char* const kLowerLeft = "polygon 4 0 9 0 15 2 13 2 10";
const char* const kMiddle = "polygon 6 3 7 2 8 3 9 8 9 9 8 8 7";
const char* const kBottom = "polygon 4 1 16 10 16 8 14 3 14";
const char* const kUpperRight = "polygon 4 11 1 11 7 9 6 9 3";
const char* const kLowerRight = "polygon 4 11 9 11 15 9 13 9 10";

TEST(DrawSegmentChar, EachCharacterLightsItsSegmentsInOrder) {
    using V = std::vector<std::string>;
    struct Case {
        char ch;
        V polygons;
    } cases[] = {
        {'0', V{kTop, kUpperLeft, kLowerLeft, kBottom, kUpperRight, kLowerRight}},
        {'1', V{kUpperRight, kLowerRight}},
        {'2', V{kTop, kLowerLeft, kMiddle, kBottom, kUpperRight}},
        {'3', V{kTop, kMiddle, kBottom, kUpperRight, kLowerRight}},
        {'4', V{kUpperLeft, kMiddle, kUpperRight, kLowerRight}},
        {'5', V{kTop, kUpperLeft, kMiddle, kBottom, kLowerRight}},
        {'6', V{kTop, kUpperLeft, kLowerLeft, kMiddle, kBottom, kLowerRight}},
        {'7', V{kTop, kUpperRight, kLowerRight}},
        {'8', V{kTop, kUpperLeft, kLowerLeft, kMiddle, kBottom, kUpperRight, kLowerRight}},
        {'9', V{kTop, kUpperLeft, kMiddle, kBottom, kUpperRight, kLowerRight}},
        {'-', V{kMiddle}},
        {'#', V{kTop, kUpperLeft, kLowerLeft, kMiddle, kBottom, kUpperRight, kLowerRight}},
        // The decimal point: X = 4, Y = 1, the box (9, 11) (9, 14) (11, 14) (11, 11).
        {'.', V{"polygon 4 9 11 9 14 11 14 11 11"}},
        {'A', V{}},
        {' ', V{}},
        {',', V{}},
    };
    for (const auto& c : cases) EXPECT_EQ(Polygons(c.ch), c.polygons) << "'" << c.ch << "'";
}

TEST(DrawSegmentDigit, CodesOutsideTheTableDrawNothing) {
    for (int code : {12, -2, 100}) {
        DrawSurface s(40, 40);
        DrawSegmentDigit(code, 2, 2, 2.0, 2.0, 0);
        EXPECT_EQ(s.Painted(), 0) << code;
    }
    DrawSurface s(40, 40);
    DrawSegmentDigit(-1, 2, 2, 2.0, 2.0, 0);
    EXPECT_GT(s.Painted(), 0);
}

TEST(DrawSegmentChar, FractionalUnitsTruncateEachCoordinate) {
    // unitW 1.5 at x = 0: the upper right segment's outer edge is column 16
    // (trunc 16.5); unitH 1.25 at y = 3 puts unit 7 at row 11 (trunc 11.75).
    std::vector<std::string> p = Polygons('1', 1.5, 1.25, 0, 3);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], "polygon 4 16 4 16 11 13 10 13 6");
    // Offsets of 0 use the integer origin itself.
    p = Polygons('-', 0.5, 0.5, 7, 9);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], "polygon 6 8 12 8 13 8 13 11 13 11 13 11 12");
}

TEST(DrawSegmentChar, NonFiniteOrHugeUnitsDrawNothing) {
    const double bad[][2] = {{kNaN, 1.0},  {1.0, kNaN},  {kInf, 1.0},
                             {1.0, -kInf}, {1e300, 1.0}, {1.0, 3e8}};
    for (auto& u : bad)
        for (char ch : {'8', '.', '-'}) {
            DrawSurface s(40, 40);
            s.Record();
            DrawSegmentChar(0, 0, u[0], u[1], ch, 0);
            EXPECT_EQ(s.Painted(), 0) << u[0] << " " << u[1] << " '" << ch << "'";
            EXPECT_TRUE(s.Calls("polygon").empty());
        }
}

TEST(DrawSegmentChar, NegativeUnitsMirrorTheCell) {
    // Negative units are a defined mirror image, not an error.
    std::vector<std::string> p = Polygons('1', -1.0, 1.0, 20, 0);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], "polygon 4 9 1 9 7 11 6 11 3");
}

}  // namespace
