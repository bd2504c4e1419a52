#include "draw/segments.h"

#include <cstdint>

#include "draw/pixel_math.h"
#include "draw/shapes.h"
#include "platform/gdi/gdi.h"

using namespace win;

namespace {

constexpr int kSegmentCount = 7;
constexpr int kMaxSegmentPoints = 6;

struct UnitPoint {
    int a, b;
};
struct Segment {
    int count;
    UnitPoint points[kMaxSegmentPoints];
};

// In drawing order: top, upper left, lower left, middle, bottom, upper
// right, lower right.
constexpr Segment kSegments[kSegmentCount] = {
    {4, {{1, 0}, {10, 0}, {8, 2}, {3, 2}}},
    {4, {{0, 1}, {0, 7}, {2, 6}, {2, 3}}},
    {4, {{0, 9}, {0, 15}, {2, 13}, {2, 10}}},
    {6, {{3, 7}, {2, 8}, {3, 9}, {8, 9}, {9, 8}, {8, 7}}},
    {4, {{1, 16}, {10, 16}, {8, 14}, {3, 14}}},
    {4, {{11, 1}, {11, 7}, {9, 6}, {9, 3}}},
    {4, {{11, 9}, {11, 15}, {9, 13}, {9, 10}}},
};

enum : unsigned {
    kTop = 1u << 0,
    kUpperLeft = 1u << 1,
    kLowerLeft = 1u << 2,
    kMiddle = 1u << 3,
    kBottom = 1u << 4,
    kUpperRight = 1u << 5,
    kLowerRight = 1u << 6,
    kAll = 0x7F,
};

unsigned LitSegments(int code) {
    switch (code) {
        case 0:
            return kTop | kUpperLeft | kLowerLeft | kBottom | kUpperRight | kLowerRight;
        case 1:
            return kUpperRight | kLowerRight;
        case 2:
            return kTop | kLowerLeft | kMiddle | kBottom | kUpperRight;
        case 3:
            return kTop | kMiddle | kBottom | kUpperRight | kLowerRight;
        case 4:
            return kUpperLeft | kMiddle | kUpperRight | kLowerRight;
        case 5:
            return kTop | kUpperLeft | kMiddle | kBottom | kLowerRight;
        case 6:
            return kTop | kUpperLeft | kLowerLeft | kMiddle | kBottom | kLowerRight;
        case 7:
            return kTop | kUpperRight | kLowerRight;
        case 8:
            return kAll;
        case 9:
            return kTop | kUpperLeft | kMiddle | kBottom | kUpperRight | kLowerRight;
        case 11:
            return kMiddle;
        case -1:
            return kAll;
        default:
            return 0;
    }
}

// A point at (a, b) units from the origin; an offset of 0 is the origin itself.
bool Place(double x, double y, int a, int b, double unitW, double unitH, POINT* out) {
    return ToPixel(a == 0 ? x : x + a * unitW, &out->x) &&
           ToPixel(b == 0 ? y : y + b * unitH, &out->y);
}

struct Shape {
    int count;
    POINT points[kMaxSegmentPoints];
};

}  // namespace

void DrawSegmentDigit(int code, int x, int y, double unitW, double unitH, int colour) {
    // Every point is placed before anything is drawn, so a cell is drawn
    // whole or not at all.
    Shape shapes[kSegmentCount + 1];
    int n = 0;
    unsigned lit = LitSegments(code);
    for (int s = 0; s < kSegmentCount; ++s) {
        if (!(lit & (1u << s))) continue;
        Shape& shape = shapes[n++];
        shape.count = kSegments[s].count;
        for (int p = 0; p < shape.count; ++p)
            if (!Place(x, y, kSegments[s].points[p].a, kSegments[s].points[p].b, unitW, unitH,
                       &shape.points[p]))
                return;
    }
    if (code == 10) {
        // The point: a small box near the lower right corner of the cell.
        POINT origin;
        if (!Place(x, y, 4, 1, unitW, unitH, &origin)) return;
        Shape& shape = shapes[n++];
        shape.count = 4;
        const UnitPoint corners[4] = {{5, 10}, {5, 13}, {7, 13}, {7, 10}};
        for (int p = 0; p < 4; ++p)
            if (!Place(origin.x, origin.y, corners[p].a, corners[p].b, unitW, unitH,
                       &shape.points[p]))
                return;
    }
    for (int i = 0; i < n; ++i) FillPolygon(shapes[i].count, shapes[i].points, colour, colour);
}

void DrawSegmentChar(int x, int y, double unitW, double unitH, char ch, int colour) {
    int code;
    if (ch >= '0' && ch <= '9') {
        code = ch - '0';
    } else if (ch == '.') {
        code = 10;
    } else if (ch == '-') {
        code = 11;
    } else if (ch == '#') {
        code = -1;
    } else {
        return;
    }
    DrawSegmentDigit(code, x, y, unitW, unitH, colour);
}
