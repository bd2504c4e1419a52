#include "container/ic_factory.h"

#include "container/ic_command.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "container/codecs.h"
#include "platform/user/user.h"

namespace {

struct RegisteredClass {
    int k;
    ICCreateFunction create;
};

std::map<std::string, RegisteredClass>& ClassRegistry() {
    static std::map<std::string, RegisteredClass> registry;
    return registry;
}

// The integer fields of one caller string, read as ParseIntList reads them
// (missing fields 1). f[1] .. f[8]; f[0] is unused so that indexes match the
// field numbers.
struct Fields {
    int f[9];
    explicit Fields(const char* text) {
        f[0] = 0;
        ParseIntList(text, &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8]);
    }
    int operator[](int k) const { return f[k]; }
};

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

// The caller's strings and their fields, as every rewrite reads them.
struct Caller {
    const char* text[kParameterCount];
    Fields p1, p2, p3, p4;
    explicit Caller(const char* const p[kParameterCount])
        : text{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]},
          p1(p[0]),
          p2(p[1]),
          p3(p[2]),
          p4(p[3]) {}
};

void CopyCut(char* dst, const char* src) {
    std::size_t n = strnlen(src ? src : "", kWorkStringSize - 1);
    if (src) std::memcpy(dst, src, n);
    dst[n] = '\0';
}

template <class... Args>
void Format(char* dst, const char* format, Args... args) {
    std::snprintf(dst, kWorkStringSize, format, args...);
}

using Rewrite = void (*)(const Caller& c, ICWorkStrings& w);

// P4 := "%d,%d,%d,%d,-1" of p4[1..4] (Button and GeoButton).
void RewriteButtonLayout(const Caller& c, ICWorkStrings& w) {
    Format(w.P[3], "%d,%d,%d,%d,-1", c.p4[1], c.p4[2], c.p4[3], c.p4[4]);
}

// P2 := the dial radius and six fields of p2 (Knob and RSwitch).
void RewriteKnobDial(const Caller& c, ICWorkStrings& w) {
    int radius = Saturate(static_cast<long long>(c.p1[3] / 2) - c.p2[2] - c.p2[1] - 5);
    Format(w.P[1], "%d,%d,%d,%d,%d,%d,%d", radius, c.p2[1], c.p2[2], c.p2[3], c.p2[4], c.p2[5],
           c.p2[6]);
}

// P2 := the scale fields of Tempature and DigitalMeter.
void RewriteTempatureScale(const Caller& c, ICWorkStrings& w) {
    int length = Saturate(static_cast<long long>(c.p1[3]) - c.p2[2] - c.p2[1]);
    int height = Saturate(static_cast<long long>(c.p1[4]) - c.p2[4] - c.p2[3]);
    Format(w.P[1], "%d,%d,%d,%d,%d,%d,-1", c.p2[1], c.p2[2], length, c.p2[3], c.p2[4], height);
}

void RewriteNone(const Caller&, ICWorkStrings&) {}

void RewriteArrow(const Caller& c, ICWorkStrings& w) {
    Format(w.P[0], "%d,%d,%d,%d,%d,%d,%d,%d", c.p1[1], c.p1[2], c.p1[3], c.p1[4], c.p2[1], c.p2[4],
           c.p2[2], c.p2[3]);
}

void RewriteDigital(const Caller& c, ICWorkStrings& w) {
    Format(w.P[1], "%d,%d,%d,-1", c.p2[1], c.p2[2], c.p2[3]);
}

void RewriteComboBox(const Caller& c, ICWorkStrings& w) {
    Format(w.P[1], "%d,%d,%d,%d,%d", c.p2[1], c.p2[2], c.p2[3], -1, c.p2[4]);
}

void RewriteEdit(const Caller& c, ICWorkStrings& w) {
    Format(w.P[3], "%d,-1", c.p4[1]);
}

void RewriteGeoButton(const Caller& c, ICWorkStrings& w) {
    RewriteButtonLayout(c, w);
    Format(w.P[1], "%d,%d,%d,0", c.p2[1], c.p2[2], c.p2[3]);
}

void RewriteAppButton(const Caller& c, ICWorkStrings& w) {
    Format(w.P[1], "10,0,0,%d", c.p2[1]);
    CopyCut(w.P[2], c.text[3]);
    Format(w.P[3], "%d,%d,%d,%d,-1", Saturate(static_cast<long long>(c.p3[1]) + 11), c.p3[2],
           c.p3[3], c.p3[4]);
}

void RewriteGrid(const Caller& c, ICWorkStrings& w) {
    Format(w.P[0], "%d,%d,%d,%d,%d,%d,%d", c.p1[1], c.p1[2], c.p1[1], c.p1[2], c.p1[3], c.p1[4],
           c.p2[1]);
    Format(w.P[1], "%d,%d,%d,%d,%d,%d,%d", c.p2[2], c.p2[3], -1, c.p2[4], c.p2[5], c.p2[6],
           c.p2[7]);
}

void RewriteImage(const Caller& c, ICWorkStrings& w) {
    Format(w.P[1], "%d,-1,-1,-1", Saturate(static_cast<long long>(c.p2[1]) + 1));
}

void RewriteKnob(const Caller& c, ICWorkStrings& w) {
    Format(w.P[0], "%d,%d,%d,%d,%d,%d,-1,%d", c.p1[1], c.p1[2], c.p1[1], c.p1[2], c.p1[3], c.p1[4],
           c.p3[6]);
    RewriteKnobDial(c, w);
}

void RewriteRSwitch(const Caller& c, ICWorkStrings& w) {
    Format(w.P[0], "%d,%d,%d,%d,%d,%d,-1,%d", c.p1[1], c.p1[2], c.p1[1], c.p1[2], c.p1[3], c.p1[4],
           c.p3[1]);
    RewriteKnobDial(c, w);
    Format(w.P[2], "0,10,%d,0.1,1", c.p3[2]);
}

void RewriteLamp(const Caller& c, ICWorkStrings& w) {
    const char* format = "%d,%d,%d,%d,%d,%d,%d,%d";
    if (c.p2[6] == 0)
        Format(w.P[1], format, c.p2[1], c.p2[2], c.p2[3], c.p2[4], c.p1[3] / 2, c.p2[5], -1, 0);
    else if (c.p2[6] > 0)
        Format(w.P[1], format, c.p2[1], c.p2[2], c.p2[3], c.p2[4], 0, c.p2[5], -1, c.p2[6]);
    // A negative sixth field keeps the caller's p2.
}

void RewriteRMeter(const Caller& c, ICWorkStrings& w) {
    long long rim = 2 * (static_cast<long long>(c.p2[1]) + c.p2[2]);
    int radius = Saturate((c.p1[3] - rim) / 2);
    Format(w.P[1], "%d,%d,%d,%d,%d,%d,%d,%d", radius, c.p2[1], c.p2[2], c.p2[3], c.p2[4], c.p2[5],
           -1, c.p2[6]);
}

void RewriteScrollBar(const Caller& c, ICWorkStrings& w) {
    Format(w.P[0], "%d,%d,%d,%d,%d,%d,%d,-1", c.p1[1], c.p1[2], c.p1[1], c.p1[2], c.p1[3], c.p1[4],
           c.p2[5]);
    Format(w.P[1], "%d,-1,%d,%d,%d,%d,%d,%d", c.p2[1], c.p2[2], c.p2[3], c.p2[4], c.p2[7], c.p2[8],
           c.p2[6]);
}

void RewriteMeter(const Caller& c, ICWorkStrings& w) {
    Format(w.P[0], "%d,%d,%d,%d,%d,%d,%d", c.p1[1], c.p1[2], c.p1[1], c.p1[2], c.p1[3], c.p1[4],
           c.p2[7]);
    int radius = Saturate(static_cast<long long>(std::max(c.p1[3], c.p1[4]) / 2) - c.p2[1]);
    Format(w.P[1], "%d,%d,%d,%d,%d,%d,%d,-1", radius, c.p2[1], c.p2[2], c.p2[3], c.p2[4], c.p2[5],
           c.p2[8]);
}

void RewriteDigitalMeter(const Caller& c, ICWorkStrings& w) {
    RewriteTempatureScale(c, w);
    Format(w.P[2], "%d,%d,%d,%d,%d,%d,%d", c.p3[1], c.p3[2], c.p3[3], c.p3[4], c.p3[5], c.p3[6],
           Saturate(static_cast<long long>(c.p3[7]) + 4));
}

// Select and XButton: the sixth normalised P4 field divides the width (a
// horizontal bar) or the height (a vertical one) of P1.
void RewriteSelect(const Caller& c, ICWorkStrings& w) {
    Format(w.P[3], "%d,%d,%d,1,-1,%d,%d", c.p4[1], c.p4[2], c.p4[3], c.p4[4], c.p4[5]);
    int width = c.p1[3], height = c.p1[4];
    if (c.p4[1] == 2)
        width = DivideOrKeep(width, c.p4[4]);
    else if (c.p4[1] == 3)
        height = DivideOrKeep(height, c.p4[4]);
    Format(w.P[0], "%d,%d,%d,%d,%d,%d", c.p1[1], c.p1[2], c.p1[1], c.p1[2], width, height);
}

void RewriteXButton(const Caller& c, ICWorkStrings& w) {
    Format(w.P[3], "%d,%d,%d,%d,-1,%d,%d", c.p4[1], c.p4[2], c.p4[3], c.p4[4], c.p4[5], c.p4[6]);
    int width = c.p1[3], height = c.p1[4];
    if (c.p4[1] == 0)
        width = DivideOrKeep(width, c.p4[5]);
    else if (c.p4[1] == 1)
        height = DivideOrKeep(height, c.p4[5]);
    Format(w.P[0], "%d,%d,%d,%d,%d,%d", c.p1[1], c.p1[2], c.p1[1], c.p1[2], width, height);
}

void RewriteLed(const Caller& c, ICWorkStrings& w) {
    Format(w.P[1], "0,%d,%d,%d,%d,-1", c.p2[1], c.p2[2], c.p2[3], c.p2[4]);
}

void RewriteProgress(const Caller& c, ICWorkStrings& w) {
    Format(w.P[1], "%d,%d,%d,%d,1,-1", c.p2[1], c.p2[2], c.p2[3], c.p2[4]);
}

void RewriteWaveForm(const Caller& c, ICWorkStrings& w) {
    Format(w.P[1], "%d,%d,%d,%d,%d,%d,-1", c.p2[1], c.p2[2], c.p2[3], c.p2[4], c.p2[5], c.p2[6]);
}

// The key table: one row a kind, the class it creates with how many work
// strings, and the rewrite of its parameters.
struct KindRow {
    ICFactoryRow row;
    Rewrite rewrite;
};

const KindRow kKinds[] = {
    {{"Button", "CICButton", 5}, RewriteButtonLayout},
    {{"Arrow", "CICArrow", 1}, RewriteArrow},
    {{"Digital", "CICDigital", 4}, RewriteDigital},
    {{"COMBOX", "CICComboBox", 4}, RewriteComboBox},
    {{"EdgeLine", "CICEdgeLine", 2}, RewriteNone},
    {{"EDIT", "CICEdit", 5}, RewriteEdit},
    {{"GeoButton", "CICGeoButton", 5}, RewriteGeoButton},
    {{"AppButton", "CICGeoButton", 5}, RewriteAppButton},
    {{"Gird", "CICGrid", 5}, RewriteGrid},
    {{"Image", "CICIcon", 3}, RewriteImage},
    {{"Knob", "CICKnob", 4}, RewriteKnob},
    {{"RSwitch", "CICKnob", 4}, RewriteRSwitch},
    {{"Font", "CICFont", 4}, RewriteNone},
    {{"LAMP", "CICLamp", 2}, RewriteLamp},
    {{"RMeter", "CICRMeter", 3}, RewriteRMeter},
    {{"ScrollBar", "CICScrollBar", 4}, RewriteScrollBar},
    {{"Meter", "CICMeter", 3}, RewriteMeter},
    {{"Tempature", "CICTempatureMeter", 4}, RewriteTempatureScale},
    {{"DigitalMeter", "CICTempatureMeter", 4}, RewriteDigitalMeter},
    {{"Select", "CICXButton", 5}, RewriteSelect},
    {{"XButton", "CICXButton", 5}, RewriteXButton},
    {{"LED", "CICLed", 3}, RewriteLed},
    {{"Progress", "CICLed", 3}, RewriteProgress},
    {{"WaveForm", "CICWaveForm", 3}, RewriteWaveForm},
};
static_assert(std::size(kKinds) == kFactoryRowCount, "one row a kind");

}  // namespace

void RegisterICClass(const char* className, int k, ICCreateFunction create) {
    if (!className || !create) return;
    ClassRegistry()[className] = RegisteredClass{k, std::move(create)};
}

void UnregisterICClass(const char* className) {
    if (className) ClassRegistry().erase(className);
}

bool IsICClassRegistered(const char* className) {
    return className && ClassRegistry().count(className) > 0;
}

const ICFactoryRow& GetFactoryRow(int index) {
    return kKinds[std::clamp(index, 0, kFactoryRowCount - 1)].row;
}

int NormalizeICParameters(const char* ICName, const char* const p[kParameterCount],
                          ICWorkStrings* work) {
    for (int i = 0; i < kParameterCount; ++i) CopyCut(work->P[i], p[i]);
    const Caller caller(p);
    Format(work->P[0], "%d,%d,%d,%d,%d,%d,%d,%d", caller.p1[1], caller.p1[2], caller.p1[1],
           caller.p1[2], caller.p1[3], caller.p1[4], caller.p1[5], caller.p1[6]);
    // Every key is tested; the keys differ, so at most one row runs.
    int matched = -1;
    for (int row = 0; row < kFactoryRowCount; ++row) {
        if (MatchTypeKey(ICName, kKinds[row].row.key) != 0) continue;
        kKinds[row].rewrite(caller, *work);
        matched = row;
    }
    return matched;
}

bool IsContainerWindow(win::HWND hwnd) {
    return win::IsWindow(hwnd) != win::FALSE;
}

int CreateICFromKey(win::HWND containerWindow, const char* ICName, int id, const char* p1,
                    const char* p2, const char* p3, const char* p4, const char* p5, const char* p6,
                    const char* p7, const char* p8) {
    const char* const p[kParameterCount] = {p1, p2, p3, p4, p5, p6, p7, p8};
    ICWorkStrings work;
    int row = NormalizeICParameters(ICName, p, &work);
    if (row < 0) return 1;
    auto& registry = ClassRegistry();
    auto it = registry.find(kKinds[row].row.className);
    // A class registered with another count of strings would read strings
    // it was not given: it is not created.
    if (it == registry.end() || it->second.k != kKinds[row].row.k) return 1;
    const char* strings[kMaxCreateICStrings];
    for (int i = 0; i < kMaxCreateICStrings; ++i) strings[i] = work.P[i];
    // The creator may register or unregister classes; call a copy.
    ICCreateFunction create = it->second.create;
    ICCreation creation(kKinds[row].row.key, id);
    create(strings, containerWindow, id);
    return 1;
}
