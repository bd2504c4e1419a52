#include "container/parameter_rewrites.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "container/codecs.h"

namespace {

// Derived fields are computed in 64 bits and saturated, so extreme inputs
// give a defined field instead of an overflow.
int Saturate(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
// Integer division truncating toward zero; a zero divisor leaves the value as
// it is (the division is skipped).
int DivideOrKeep(int value, int divisor) {
    if (divisor == 0) return value;
    return Saturate(static_cast<long long>(value) / divisor);
}

}  // namespace

void CopyWorkString(char* dst, const char* src) {
    std::size_t n = strnlen(src ? src : "", kWorkStringSize - 1);
    if (src) std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// P4 := "%d,%d,%d,%d,-1" of p4[1..4] (Button and GeoButton).
void RewriteButtonLayout(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[3], "%d,%d,%d,%d,-1", c.p4[1], c.p4[2], c.p4[3], c.p4[4]);
}

// P2 := the dial radius and six fields of p2 (Knob and RSwitch).
void RewriteKnobDial(const CallerStrings& c, ICWorkStrings& w) {
    int radius = Saturate(static_cast<long long>(c.p1[3] / 2) - c.p2[2] - c.p2[1] - 5);
    FormatWorkString(w.P[1], "%d,%d,%d,%d,%d,%d,%d", radius, c.p2[1], c.p2[2], c.p2[3], c.p2[4],
                     c.p2[5], c.p2[6]);
}

// P2 := the scale fields of Tempature and DigitalMeter.
void RewriteTempatureScale(const CallerStrings& c, ICWorkStrings& w) {
    int length = Saturate(static_cast<long long>(c.p1[3]) - c.p2[2] - c.p2[1]);
    int height = Saturate(static_cast<long long>(c.p1[4]) - c.p2[4] - c.p2[3]);
    FormatWorkString(w.P[1], "%d,%d,%d,%d,%d,%d,-1", c.p2[1], c.p2[2], length, c.p2[3], c.p2[4],
                     height);
}

void RewriteNone(const CallerStrings&, ICWorkStrings&) {}

void RewriteArrow(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[0], "%d,%d,%d,%d,%d,%d,%d,%d", c.p1[1], c.p1[2], c.p1[3], c.p1[4], c.p2[1],
                     c.p2[4], c.p2[2], c.p2[3]);
}

void RewriteDigital(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[1], "%d,%d,%d,-1", c.p2[1], c.p2[2], c.p2[3]);
}

void RewriteComboBox(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[1], "%d,%d,%d,%d,%d", c.p2[1], c.p2[2], c.p2[3], -1, c.p2[4]);
}

void RewriteEdit(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[3], "%d,-1", c.p4[1]);
}

void RewriteGeoButton(const CallerStrings& c, ICWorkStrings& w) {
    RewriteButtonLayout(c, w);
    FormatWorkString(w.P[1], "%d,%d,%d,0", c.p2[1], c.p2[2], c.p2[3]);
}

void RewriteAppButton(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[1], "10,0,0,%d", c.p2[1]);
    CopyWorkString(w.P[2], c.text[3]);
    FormatWorkString(w.P[3], "%d,%d,%d,%d,-1", Saturate(static_cast<long long>(c.p3[1]) + 11),
                     c.p3[2], c.p3[3], c.p3[4]);
}

void RewriteGrid(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[0], "%d,%d,%d,%d,%d,%d,%d", c.p1[1], c.p1[2], c.p1[1], c.p1[2], c.p1[3],
                     c.p1[4], c.p2[1]);
    FormatWorkString(w.P[1], "%d,%d,%d,%d,%d,%d,%d", c.p2[2], c.p2[3], -1, c.p2[4], c.p2[5],
                     c.p2[6], c.p2[7]);
}

void RewriteImage(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[1], "%d,-1,-1,-1", Saturate(static_cast<long long>(c.p2[1]) + 1));
}

void RewriteKnob(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[0], "%d,%d,%d,%d,%d,%d,-1,%d", c.p1[1], c.p1[2], c.p1[1], c.p1[2], c.p1[3],
                     c.p1[4], c.p3[6]);
    RewriteKnobDial(c, w);
}

void RewriteRSwitch(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[0], "%d,%d,%d,%d,%d,%d,-1,%d", c.p1[1], c.p1[2], c.p1[1], c.p1[2], c.p1[3],
                     c.p1[4], c.p3[1]);
    RewriteKnobDial(c, w);
    FormatWorkString(w.P[2], "0,10,%d,0.1,1", c.p3[2]);
}

void RewriteLamp(const CallerStrings& c, ICWorkStrings& w) {
    const char* format = "%d,%d,%d,%d,%d,%d,%d,%d";
    if (c.p2[6] == 0)
        FormatWorkString(w.P[1], format, c.p2[1], c.p2[2], c.p2[3], c.p2[4], c.p1[3] / 2, c.p2[5],
                         -1, 0);
    else if (c.p2[6] > 0)
        FormatWorkString(w.P[1], format, c.p2[1], c.p2[2], c.p2[3], c.p2[4], 0, c.p2[5], -1,
                         c.p2[6]);
    // A negative sixth field keeps the caller's p2.
}

void RewriteRMeter(const CallerStrings& c, ICWorkStrings& w) {
    long long rim = 2 * (static_cast<long long>(c.p2[1]) + c.p2[2]);
    int radius = Saturate((c.p1[3] - rim) / 2);
    FormatWorkString(w.P[1], "%d,%d,%d,%d,%d,%d,%d,%d", radius, c.p2[1], c.p2[2], c.p2[3], c.p2[4],
                     c.p2[5], -1, c.p2[6]);
}

void RewriteScrollBar(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[0], "%d,%d,%d,%d,%d,%d,%d,-1", c.p1[1], c.p1[2], c.p1[1], c.p1[2], c.p1[3],
                     c.p1[4], c.p2[5]);
    FormatWorkString(w.P[1], "%d,-1,%d,%d,%d,%d,%d,%d", c.p2[1], c.p2[2], c.p2[3], c.p2[4], c.p2[7],
                     c.p2[8], c.p2[6]);
}

void RewriteMeter(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[0], "%d,%d,%d,%d,%d,%d,%d", c.p1[1], c.p1[2], c.p1[1], c.p1[2], c.p1[3],
                     c.p1[4], c.p2[7]);
    int radius = Saturate(static_cast<long long>(std::max(c.p1[3], c.p1[4]) / 2) - c.p2[1]);
    FormatWorkString(w.P[1], "%d,%d,%d,%d,%d,%d,%d,-1", radius, c.p2[1], c.p2[2], c.p2[3], c.p2[4],
                     c.p2[5], c.p2[8]);
}

void RewriteDigitalMeter(const CallerStrings& c, ICWorkStrings& w) {
    RewriteTempatureScale(c, w);
    FormatWorkString(w.P[2], "%d,%d,%d,%d,%d,%d,%d", c.p3[1], c.p3[2], c.p3[3], c.p3[4], c.p3[5],
                     c.p3[6], Saturate(static_cast<long long>(c.p3[7]) + 4));
}

// Select and XButton: the sixth normalised P4 field divides the width (a
// horizontal bar) or the height (a vertical one) of P1.
void RewriteSelect(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[3], "%d,%d,%d,1,-1,%d,%d", c.p4[1], c.p4[2], c.p4[3], c.p4[4], c.p4[5]);
    int width = c.p1[3], height = c.p1[4];
    if (c.p4[1] == 2)
        width = DivideOrKeep(width, c.p4[4]);
    else if (c.p4[1] == 3)
        height = DivideOrKeep(height, c.p4[4]);
    FormatWorkString(w.P[0], "%d,%d,%d,%d,%d,%d", c.p1[1], c.p1[2], c.p1[1], c.p1[2], width,
                     height);
}

void RewriteXButton(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[3], "%d,%d,%d,%d,-1,%d,%d", c.p4[1], c.p4[2], c.p4[3], c.p4[4], c.p4[5],
                     c.p4[6]);
    int width = c.p1[3], height = c.p1[4];
    if (c.p4[1] == 0)
        width = DivideOrKeep(width, c.p4[5]);
    else if (c.p4[1] == 1)
        height = DivideOrKeep(height, c.p4[5]);
    FormatWorkString(w.P[0], "%d,%d,%d,%d,%d,%d", c.p1[1], c.p1[2], c.p1[1], c.p1[2], width,
                     height);
}

void RewriteLed(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[1], "0,%d,%d,%d,%d,-1", c.p2[1], c.p2[2], c.p2[3], c.p2[4]);
}

void RewriteProgress(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[1], "%d,%d,%d,%d,1,-1", c.p2[1], c.p2[2], c.p2[3], c.p2[4]);
}

void RewriteWaveForm(const CallerStrings& c, ICWorkStrings& w) {
    FormatWorkString(w.P[1], "%d,%d,%d,%d,%d,%d,-1", c.p2[1], c.p2[2], c.p2[3], c.p2[4], c.p2[5],
                     c.p2[6]);
}
