// The factory's rewrites: each kind's parameter strings, as a script writes
// them, into the work strings its class reads. The table of kinds names the
// rewrite of every kind (kind_table.cpp).
#pragma once

#include <cstdio>

#include "container/codecs.h"
#include "container/ic_factory.h"

// The integer fields of one caller string, read as ParseIntList reads them
// (missing fields 1). f[1] .. f[8]; f[0] is unused so that indexes match the
// field numbers.
struct CallerFields {
    int f[9];
    explicit CallerFields(const char* text) {
        f[0] = 0;
        ParseIntList(text, &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8]);
    }
    int operator[](int k) const { return f[k]; }
};

// The caller's strings and their fields, as every rewrite reads them.
struct CallerStrings {
    const char* text[kParameterCount];
    CallerFields p1, p2, p3, p4;
    explicit CallerStrings(const char* const p[kParameterCount])
        : text{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]},
          p1(p[0]),
          p2(p[1]),
          p3(p[2]),
          p4(p[3]) {}
};

// Writes a work string with snprintf, cut to fit.
template <class... Args>
void FormatWorkString(char* dst, const char* format, Args... args) {
    std::snprintf(dst, kWorkStringSize, format, args...);
}

// Copies src (null: the empty text) into a work string, cut to fit.
void CopyWorkString(char* dst, const char* src);

void RewriteButtonLayout(const CallerStrings& c, ICWorkStrings& w);
void RewriteKnobDial(const CallerStrings& c, ICWorkStrings& w);
void RewriteTempatureScale(const CallerStrings& c, ICWorkStrings& w);
void RewriteNone(const CallerStrings& c, ICWorkStrings& w);
void RewriteArrow(const CallerStrings& c, ICWorkStrings& w);
void RewriteDigital(const CallerStrings& c, ICWorkStrings& w);
void RewriteComboBox(const CallerStrings& c, ICWorkStrings& w);
void RewriteEdit(const CallerStrings& c, ICWorkStrings& w);
void RewriteGeoButton(const CallerStrings& c, ICWorkStrings& w);
void RewriteAppButton(const CallerStrings& c, ICWorkStrings& w);
void RewriteGrid(const CallerStrings& c, ICWorkStrings& w);
void RewriteImage(const CallerStrings& c, ICWorkStrings& w);
void RewriteKnob(const CallerStrings& c, ICWorkStrings& w);
void RewriteRSwitch(const CallerStrings& c, ICWorkStrings& w);
void RewriteLamp(const CallerStrings& c, ICWorkStrings& w);
void RewriteRMeter(const CallerStrings& c, ICWorkStrings& w);
void RewriteScrollBar(const CallerStrings& c, ICWorkStrings& w);
void RewriteMeter(const CallerStrings& c, ICWorkStrings& w);
void RewriteDigitalMeter(const CallerStrings& c, ICWorkStrings& w);
void RewriteSelect(const CallerStrings& c, ICWorkStrings& w);
void RewriteXButton(const CallerStrings& c, ICWorkStrings& w);
void RewriteLed(const CallerStrings& c, ICWorkStrings& w);
void RewriteProgress(const CallerStrings& c, ICWorkStrings& w);
void RewriteWaveForm(const CallerStrings& c, ICWorkStrings& w);
