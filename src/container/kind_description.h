// The description of every instrument kind, as data: for each parameter
// string its fields in order (a property name, a type, the range, what a
// missing field reads as, one line of meaning), the channels of the value,
// string and array methods, the menus with their command numbers and the
// keys. The reference's tables, the hosts' help and every list of kinds are
// derived from it; one description stands beside each kind's factory row.
//
// Everything here is static, read-only data: the pointers stay valid for the
// life of the process, and the accessors never allocate.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

enum class FieldType {
    kNumber,    // a real number
    kInteger,   // a whole number (a fraction is cut toward zero)
    kBoolean,   // 0 or 1 (as the field reads it: see the range)
    kColour,    // a colour code: 1 .. 15 the palette, any other 0x00BBGGRR
    kChoice,    // a whole number naming one of the choices
    kText,      // a text
    kTextList,  // texts joined by the field's separator
};

// How the instrument reads a parameter string.
enum class ParameterCodec {
    kIntegers,  // comma-separated whole numbers (missing: 1)
    kNumbers,   // comma-separated real numbers (missing: 1)
    kText,      // the string as it stands, one text field
    kTextList,  // one field of texts joined by a separator
};

struct ChoiceDescription {
    int value;
    const char* name;  // a word or two: "left", "struck out"
};

struct FieldDescription {
    const char* name;  // the property name, CamelCase: "NeedleColor"
    FieldType type;
    const char* value;  // what a missing field reads as, written as a script writes it
    double min, max;    // numbers: the values the instrument holds to or uses
                        // (-inf / inf: no bound); texts: 0 .. the characters kept
    char separator;     // text lists: the separator; otherwise '\0'
    std::span<const ChoiceDescription> choices;  // choices: the named values
    const char* range;                           // the range in words: "1 .. 16", "a colour code"
    const char* meaning;                         // one line
};

struct ParameterDescription {
    const char* layout;  // the string's fields as a script writes them: "x,y,w,h"
    ParameterCodec codec;
    const char* meaning;  // one line
    std::span<const FieldDescription> fields;
};

enum class ChannelMethod {
    kGetValue,     // getICValue
    kSetValue,     // setICValue
    kGetString,    // getICString
    kSetString,    // setICString
    kArray,        // any of the array methods
    kSetArray,     // setICArray
    kGetArray,     // getICArray
    kArraySize,    // getICArraySize
    kArrayTiming,  // getICArrayDT and getICArrayX0
};

struct ChannelDescription {
    ChannelMethod method;
    const char* channel;  // the m it serves: "any", "0", "2", "1000c + r"
    const char* result;   // what the call does or returns
};

// One item of a popup menu, with the command number that
// velmora_respond('menu', n) chooses it by (0 always dismisses).
struct MenuItemDescription {
    const char* menu;    // the menu: "the table button", "the drop list"
    int number;          // the command number; -1 for a run of numbered items
    const char* label;   // the item's text
    const char* action;  // what choosing it does
};

struct KeyDescription {
    const char* key;  // as velmora_input takes it: "return", "tab", "left"
    const char* action;
};

// The factory's rewrite of a kind's parameter strings into the work strings
// its class reads (parameter_rewrites.h).
struct CallerStrings;
struct ICWorkStrings;
using ParameterRewrite = void (*)(const CallerStrings& caller, ICWorkStrings& work);

struct KindDescription {
    const char* key;      // the type key addIC2Container takes: "Meter"
    const char* summary;  // one line for lists of kinds
    const char* command;  // when its command runs; nullptr when it runs none
    std::span<const ParameterDescription> parameters;  // p1 .. pN it reads
    std::span<const ChannelDescription> channels;
    std::span<const MenuItemDescription> menus;
    std::span<const KeyDescription> keys;
    // The factory's row: the class it creates, how many work strings that
    // class takes, and the rewrite of the caller's strings.
    const char* className;
    int workStrings;
    ParameterRewrite rewrite;
    // Parameter strings p1 .. p5 of an ordinary instance, for the tests,
    // fuzzers and benchmarks that make one of every kind (null: empty).
    std::array<const char*, 5> example;
};

// The number of kinds: the length of every table that has a row a kind.
constexpr int kKindCount = 24;
// The kinds, one a factory row, in the order of the reference's lists. A new
// kind comes last: the fuzz targets' committed inputs pick kinds by place.
std::span<const KindDescription, kKindCount> KindDescriptions();
// The kind of a type key, ASCII case ignored as addIC2Container ignores it;
// nullptr for a key that names no kind.
const KindDescription* FindKindDescription(const char* key);

// Where a property lives: its parameter string (0 for p1) and its field
// (0 for the first). parameter is -1 when the kind has no such property.
// Property names compare ignoring ASCII case.
struct FieldPlace {
    int parameter = -1;
    int field = -1;
    const FieldDescription* description = nullptr;
};
FieldPlace FindKindField(const KindDescription& kind, const char* name);

// The names the hosts show: "number", "integer", "boolean", "colour",
// "choice", "text", "text list"; "integers", "numbers", "text", "text list";
// "getICValue", ..., "setICArray", ..., "getICArrayDT, getICArrayX0".
const char* FieldTypeName(FieldType type);
const char* ParameterCodecName(ParameterCodec codec);
const char* ChannelMethodName(ChannelMethod method);

// The parameter string a script would write to give every field its
// missing value ("1,1,1,1"; the text of a text field).
std::string DefaultParameterText(const ParameterDescription& parameter);

// The whole description of one kind as a JSON object, and of every kind as
// an array of them, for the hosts (Octave's jsondecode, Python's json).
std::string KindDescriptionJson(const KindDescription& kind);
std::string KindDescriptionsJson();

// Tables of hand-made cases (tests, benchmarks) that name a few instances of
// each kind: cases with make(kind) appended for every kind no case's `key`
// names, so that a new kind is in them from its row on.
template <class Case, class Make>
std::vector<Case> WithEveryKind(std::vector<Case> cases, Make make) {
    for (const KindDescription& kind : KindDescriptions()) {
        bool named = false;
        for (const Case& c : cases) named = named || std::string(c.key) == kind.key;
        if (!named) cases.push_back(make(kind));
    }
    return cases;
}
