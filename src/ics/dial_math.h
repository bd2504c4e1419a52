// The dial maths of the round instruments (Knob, Meter, RMeter): angles in
// degrees counter-clockwise from the positive x axis, y growing downward on
// the screen, and the dials' own degrees-to-radians factor 3.14 / 180 (not
// pi / 180: the scales are drawn with it, so it stays).
#pragma once

#include <cmath>

#include "container/truncate.h"

constexpr double kDialRadians = 0.017444444444444446;
constexpr double kDialDegrees = 57.324840764331206;  // its inverse

// The rotary scales (Knob, RMeter): from the minimum at 240 degrees (lower
// left) clockwise over 300 degrees to the maximum at -60 (lower right).
constexpr double kScaleStartAngle = 240.0;
constexpr double kScaleEndAngle = -60.0;
constexpr double kScaleDegrees = 300.0;

struct DialPoint {
    int x, y;
};

// The point at radius r and that angle (in radians) around (cx, cy),
// truncated toward zero.
inline DialPoint DialPointAtRadians(int cx, int cy, double r, double radians) {
    return {TruncateToInt(cx + r * std::cos(radians)), TruncateToInt(cy - r * std::sin(radians))};
}

// The same for an angle in the dial's degrees.
inline DialPoint DialPointAt(int cx, int cy, double r, double degrees) {
    return DialPointAtRadians(cx, cy, r, degrees * kDialRadians);
}

// A direction of the dial, its cosine and sine taken once for every point
// along it (a tick's two or four ends).
struct DialRay {
    double cos, sin;
    explicit DialRay(double degrees)
        : cos(std::cos(degrees * kDialRadians)), sin(std::sin(degrees * kDialRadians)) {}
    DialPoint At(int cx, int cy, double r) const {
        return {TruncateToInt(cx + r * cos), TruncateToInt(cy - r * sin)};
    }
};
