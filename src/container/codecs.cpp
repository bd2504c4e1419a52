#include "container/codecs.h"

#include <locale.h>
#include <stdlib.h>

#include <climits>
#include <cstring>

#include "container/field_tokenizer.h"

namespace {

#ifdef _WIN32
// The Microsoft C runtime spells the per-locale calls with an underscore.
using locale_t = _locale_t;
locale_t newlocale(int, const char* name, locale_t) {
    return _create_locale(LC_ALL, name);
}
constexpr int LC_ALL_MASK = 0;
long strtol_l(const char* text, char** end, int base, locale_t loc) {
    return _strtol_l(text, end, base, loc);
}
double strtod_l(const char* text, char** end, locale_t loc) {
    return _strtod_l(text, end, loc);
}
#endif

// The classic locale, made once: the process locale (which a host such as
// Octave may set) never changes how a parameter string reads.
locale_t ClassicLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Copies at most limit characters of src into a work buffer of size bytes.
void CopyToWork(char* work, std::size_t size, const char* src, std::size_t limit) {
    if (!src) src = "";
    if (limit > size - 1) limit = size - 1;
    std::size_t n = strnlen(src, limit);
    std::memcpy(work, src, n);
    work[n] = '\0';
}

void CopyBounded(char* dst, std::size_t dstSize, const char* src, std::size_t n) {
    if (!dst || dstSize == 0) return;
    if (n > dstSize - 1) n = dstSize - 1;
    std::memmove(dst, src, n);
    dst[n] = '\0';
}

// strncpy's rules for one name: at most kNameSize bytes, the rest zero, no
// terminator when the field fills the name.
void CopyName(char* name, const char* field) {
    std::size_t n = strnlen(field, kNameSize);
    std::memcpy(name, field, n);
    std::memset(name + n, 0, kNameSize - n);
}

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

int ClassicAtoi(const char* text) {
    if (!text) return 0;
    long v = strtol_l(text, nullptr, 10, ClassicLocale());
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

double ClassicAtof(const char* text) {
    if (!text) return 0.0;
    return strtod_l(text, nullptr, ClassicLocale());
}

void ParseIntList(const char* src, int* o1, int* o2, int* o3, int* o4, int* o5, int* o6, int* o7,
                  int* o8) {
    int* outputs[] = {o1, o2, o3, o4, o5, o6, o7, o8};
    char work[kCodecWorkSize];
    CopyToWork(work, sizeof work, src, kCodecWorkSize - 1);
    for (int* o : outputs)
        if (o) *o = 1;
    FieldTokenizer fields(work, ',');
    for (int* o : outputs) {
        const char* field = fields.Next();
        if (!field) break;
        if (o) *o = ClassicAtoi(field);
    }
}

void ParseDoubleList(const char* src, double* o1, double* o2, double* o3, double* o4, double* o5,
                     double* o6, double* o7, double* o8) {
    double* outputs[] = {o1, o2, o3, o4, o5, o6, o7, o8};
    char work[kCodecWorkSize];
    CopyToWork(work, sizeof work, src, kCodecWorkSize - 1);
    for (double* o : outputs)
        if (o) *o = 1.0;
    FieldTokenizer fields(work, ',');
    for (double* o : outputs) {
        const char* field = fields.Next();
        if (!field) break;
        if (o) *o = ClassicAtof(field);
    }
}

int MatchTypeKey(const char* text, const char* key) {
    if (!text) text = "";
    if (!key) key = "";
    std::size_t textLength = strnlen(text, kTypeKeyBufferSize);
    std::size_t keyLength = strnlen(key, kTypeKeyBufferSize);
    // Texts that do not fit the buffers are refused rather than cut, so two
    // long texts that differ only beyond the buffer never compare equal.
    if (textLength >= kTypeKeyBufferSize || keyLength >= kTypeKeyBufferSize) return -1;
    if (textLength != keyLength) return -1;
    char a[kTypeKeyBufferSize];
    char b[kTypeKeyBufferSize];
    for (std::size_t i = 0; i <= textLength; ++i) {
        a[i] = UpperAscii(text[i]);
        b[i] = UpperAscii(key[i]);
    }
    return std::strncmp(a, b, textLength);
}

void SplitNameList(const char* src, NameTable names, int* count) {
    if (!src) src = "";
    std::memset(names, 0, sizeof(char[kNameSize]) * kNameListClearCount);
    int stored = 0;
    if (strnlen(src, 2) < 2) {
        if (count) *count = 0;
        return;
    }
    char work[kCodecWorkSize];
    CopyToWork(work, sizeof work, src, kCodecInputLimit);
    FieldTokenizer fields(work, ',');
    const char* field = fields.Next();
    if (!field) {
        CopyName(names[0], src);
        if (count) *count = 1;
        return;
    }
    CopyName(names[0], field);
    for (int i = 1; i < kNameListCount; ++i) {
        stored = i;
        field = fields.Next();
        if (!field) break;
        CopyName(names[i], field);
    }
    if (count) *count = stored;
}

void ParseDoubleArray(const char* src, double values[kDoubleArrayCount]) {
    if (!src) src = "";
    for (int k = 0; k < kDoubleArrayCount; ++k) values[k] = 0.0;
    if (strnlen(src, 2) < 2) return;
    char work[kCodecWorkSize];
    CopyToWork(work, sizeof work, src, kCodecInputLimit);
    FieldTokenizer fields(work, ',');
    for (int k = 0; k < kDoubleArrayCount; ++k) {
        const char* field = fields.Next();
        if (!field) break;
        values[k] = ClassicAtof(field);
    }
}

void PickHashField(const char* src, char* dst, int count, int n, std::size_t dstSize) {
    char work[kCodecWorkSize];
    CopyToWork(work, sizeof work, src, kCodecInputLimit);
    FieldTokenizer fields(work, '#');
    const char* field = fields.Next();
    if (n == 0) {
        if (field) CopyBounded(dst, dstSize, field, std::strlen(field));
        return;
    }
    for (int i = 1; i < count; ++i) {
        field = fields.Next();
        if (field && i == n) {
            CopyBounded(dst, dstSize, field, std::strlen(field));
            return;
        }
    }
}

void SplitAtLastSlash(int mode, const char* src, char* dst, std::size_t dstSize) {
    char work[kCodecWorkSize];
    CopyToWork(work, sizeof work, src, kCodecWorkSize - 1);
    std::size_t length = std::strlen(work);
    CopyBounded(dst, dstSize, work, length);
    if (length == 0) return;
    const char* slash = std::strrchr(work, '/');
    if (!slash || slash == work) return;
    std::size_t p = static_cast<std::size_t>(slash - work);
    if (mode == 0)
        CopyBounded(dst, dstSize, work, p);
    else if (mode == 1)
        CopyBounded(dst, dstSize, work + p + 1, length - p - 1);
}

bool PointInRectStrict(int x, int y, int left, int top, int w, int h) {
    // In 64 bits so that left + w cannot overflow.
    long long right = static_cast<long long>(left) + w;
    long long bottom = static_cast<long long>(top) + h;
    return left < x && x < right && top < y && y < bottom;
}
