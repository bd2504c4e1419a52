// The parameter-string codecs: comma-separated lists of numbers, type keys,
// name lists, '#'-separated captions and two-state "a/b" labels. Every codec
// copies its input into a work buffer of its own before splitting, so the
// caller's text is never modified; a null text reads as the empty text.
//
// Numbers convert as atoi and atof do in the classic "C" locale, whatever the
// process locale is: leading white space skipped, the longest valid prefix
// converted, 0 when there is none. Integers beyond int's range saturate at
// INT_MIN / INT_MAX.
#pragma once

#include <cstddef>

// Work buffer of the list codecs and of SplitAtLastSlash: inputs longer than
// kCodecWorkSize - 1 characters are cut to that length.
constexpr std::size_t kCodecWorkSize = 256;
// SplitNameList, ParseDoubleArray and PickHashField take at most this many
// characters of their input.
constexpr std::size_t kCodecInputLimit = 254;
// MatchTypeKey's two buffers: a text or key of kTypeKeyBufferSize characters
// or more does not fit, and never compares equal.
constexpr std::size_t kTypeKeyBufferSize = 128;

constexpr int kNameListCount = 32;       // names in a SplitNameList table
constexpr int kNameSize = 32;            // bytes per name (no terminator when full)
constexpr int kNameListClearCount = 16;  // names cleared at the start of a split
constexpr int kDoubleArrayCount = 16;    // values of ParseDoubleArray

using NameTable = char[kNameListCount][kNameSize];

// atoi and atof in the classic locale.
int ClassicAtoi(const char* text);
double ClassicAtof(const char* text);

// Reads up to eight comma-separated integers. Every non-null output is set to
// 1 first; field k goes to output k while fields last. A null output still
// consumes its field.
void ParseIntList(const char* src, int* o1 = nullptr, int* o2 = nullptr, int* o3 = nullptr,
                  int* o4 = nullptr, int* o5 = nullptr, int* o6 = nullptr, int* o7 = nullptr,
                  int* o8 = nullptr);
// The same for doubles, with the default 1.0.
void ParseDoubleList(const char* src, double* o1 = nullptr, double* o2 = nullptr,
                     double* o3 = nullptr, double* o4 = nullptr, double* o5 = nullptr,
                     double* o6 = nullptr, double* o7 = nullptr, double* o8 = nullptr);

// 0 when text and key are equal ignoring the case of ASCII letters, non-zero
// otherwise. No prefix matching.
int MatchTypeKey(const char* text, const char* key);

// Splits a comma-separated list into names (strncpy rules: at most kNameSize
// bytes each, zero-filled, no terminator for a name of kNameSize bytes or
// more). Clears the first kNameListClearCount names first. count receives the
// number of names stored, except that kNameListCount or more fields store
// kNameListCount names and give kNameListCount - 1. A text of fewer than two
// characters yields none; a text of commas only yields itself as one name.
void SplitNameList(const char* src, NameTable names, int* count);

// Up to kDoubleArrayCount comma-separated doubles; the rest 0.0. A text of
// fewer than two characters yields all 0.0.
void ParseDoubleArray(const char* src, double values[kDoubleArrayCount]);

// Field n (numbered from 0) of a '#'-separated list into dst. Field 0 is
// delivered whenever it exists; field n > 0 only when n < count and it exists.
// Otherwise dst is left unchanged. The copy is cut to dstSize - 1 bytes.
void PickHashField(const char* src, char* dst, int count, int n, std::size_t dstSize);
template <std::size_t N>
void PickHashField(const char* src, char (&dst)[N], int count, int n) {
    PickHashField(src, dst, count, n, N);
}

// The text before (mode 0) or after (mode 1) the last '/' of src into dst; all
// of src when it has no '/' other than at its first position, or for any
// other mode. The copy is cut to dstSize - 1 bytes.
void SplitAtLastSlash(int mode, const char* src, char* dst, std::size_t dstSize);
template <std::size_t N>
void SplitAtLastSlash(int mode, const char* src, char (&dst)[N]) {
    SplitAtLastSlash(mode, src, dst, N);
}

// True exactly when left < x < left + w and top < y < top + h.
bool PointInRectStrict(int x, int y, int left, int top, int w, int h);
