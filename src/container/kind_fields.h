// The building blocks of the kinds' descriptions: the field makers and the
// fields, choices and channels several kinds share. Only the table of kinds
// (kind_table.cpp) and its tests include this.
#pragma once

#include <limits>

#include "container/kind_description.h"

namespace kinds {

constexpr double kNoBound = std::numeric_limits<double>::infinity();
// A command keeps at most this many characters (the instruments' 64-byte
// command buffers).
constexpr int kCommandLength = 63;
// A parameter string keeps at most this many characters.
constexpr int kParameterLength = 255;
// Sides are held to 0 .. 16384 and positions to -2^24 .. 2^24 (ic_base.h).
constexpr double kMaxSide = 16384;
constexpr double kMaxPosition = 16777216;

// Every number of a comma-separated list that is missing reads as 1.
constexpr const char* kMissingNumber = "1";

constexpr FieldDescription Integer(const char* name, const char* range, const char* meaning,
                                   double min = -kNoBound, double max = kNoBound) {
    return {name, FieldType::kInteger, kMissingNumber, min, max, '\0', {}, range, meaning};
}
constexpr FieldDescription Number(const char* name, const char* range, const char* meaning,
                                  double min = -kNoBound, double max = kNoBound) {
    return {name, FieldType::kNumber, kMissingNumber, min, max, '\0', {}, range, meaning};
}
constexpr FieldDescription Boolean(const char* name, const char* range, const char* meaning) {
    return {name, FieldType::kBoolean, kMissingNumber, 0, 1, '\0', {}, range, meaning};
}
constexpr FieldDescription Colour(const char* name, const char* meaning) {
    return {name, FieldType::kColour, kMissingNumber, -kNoBound, kNoBound, '\0',
            {},   "a colour code",    meaning};
}
constexpr FieldDescription Choice(const char* name, std::span<const ChoiceDescription> choices,
                                  const char* range, const char* meaning) {
    return {name,   FieldType::kChoice, kMissingNumber, -kNoBound, kNoBound, '\0', choices, range,
            meaning};
}
constexpr FieldDescription Text(const char* name, int length, const char* range,
                                const char* meaning) {
    return {name, FieldType::kText, "", 0, static_cast<double>(length), '\0', {}, range, meaning};
}
constexpr FieldDescription TextList(const char* name, char separator, int length, const char* range,
                                    const char* meaning) {
    return {name,   FieldType::kTextList, "", 0, static_cast<double>(length), separator, {}, range,
            meaning};
}
// A field the instrument reads past without using; it still counts.
constexpr FieldDescription Unused(const char* name) {
    return {name,  FieldType::kInteger, kMissingNumber, -kNoBound, kNoBound, '\0', {},
            "any", "read and not used"};
}

constexpr ParameterDescription Integers(const char* layout, const char* meaning,
                                        std::span<const FieldDescription> fields) {
    return {layout, ParameterCodec::kIntegers, meaning, fields};
}
constexpr ParameterDescription Numbers(const char* layout, const char* meaning,
                                       std::span<const FieldDescription> fields) {
    return {layout, ParameterCodec::kNumbers, meaning, fields};
}
constexpr ParameterDescription TextParameter(const char* layout, const char* meaning,
                                             std::span<const FieldDescription> fields) {
    return {layout, ParameterCodec::kText, meaning, fields};
}
constexpr ParameterDescription TextListParameter(const char* layout, const char* meaning,
                                                 std::span<const FieldDescription> fields) {
    return {layout, ParameterCodec::kTextList, meaning, fields};
}

}  // namespace kinds
