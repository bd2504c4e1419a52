// The parameter codecs and the IC factory's normalisation over any text:
// every read stays inside its buffers and every result is defined.
#include <cstddef>
#include <cstdint>
#include <string>

#include "container/codecs.h"
#include "container/ic_factory.h"
#include "container/kind_description.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    // The whole input as one text, as a script may pass any bytes.
    const std::string whole(reinterpret_cast<const char*>(data), size);
    const std::string text = whole.c_str();  // up to the first NUL, as the codecs see it
    int i[8];
    ParseIntList(text.c_str(), &i[0], &i[1], &i[2], &i[3], &i[4], &i[5], &i[6], &i[7]);
    double d[8];
    ParseDoubleList(text.c_str(), &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6], &d[7]);
    NameTable names;
    int count = 0;
    SplitNameList(text.c_str(), names, &count);
    double values[kDoubleArrayCount];
    ParseDoubleArray(text.c_str(), values);
    char field[64];
    PickHashField(text.c_str(), field, in.Pick(300) - 10, in.Pick(300) - 10);
    char part[kCodecWorkSize];
    SplitAtLastSlash(in.Pick(3), text.c_str(), part);
    static_cast<void>(MatchTypeKey(text.c_str(), "Meter"));
    static_cast<void>(
        PointInRectStrict(in.Int16(), in.Int16(), in.Int16(), in.Int16(), in.Int16(), in.Int16()));

    // Every kind's rewrite of eight strings made from the input (the kinds
    // in the description's order, which the committed inputs rely on).
    std::string p[kParameterCount];
    const char* pointers[kParameterCount];
    for (int k = 0; k < kParameterCount; ++k) {
        p[k] = in.Text();
        pointers[k] = p[k].c_str();
    }
    ICWorkStrings work;
    NormalizeICParameters(KindDescriptions()[in.Pick(kKindCount)].key, pointers, &work);
    NormalizeICParameters(text.c_str(), pointers, &work);
    return 0;
}
