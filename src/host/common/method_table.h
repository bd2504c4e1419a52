// The ten methods of the control as a script sees them: names, dispatch ids,
// argument names and kinds, so that a script host can check a call and name
// the argument that is wrong before anything reaches the control.
#pragma once

#include <cstddef>
#include <string>

enum class ArgumentKind { Integer, Real, Text };  // I4, R8, BSTR

constexpr int kMaxMethodArguments = 10;
constexpr int kMethodCount = 10;

struct MethodArgument {
    const char* name;
    ArgumentKind kind;
};

struct MethodInfo {
    const char* name;
    int dispid;  // 1 .. 10
    ArgumentKind result;
    int required;  // arguments that must be given
    int count;     // all arguments; those past `required` default to empty text
    MethodArgument arguments[kMaxMethodArguments];
};

// Null for a dispid outside 1 .. 10.
const MethodInfo* FindMethodByDispid(int dispid);
// Names compare ignoring case, as automation names do; null when none.
const MethodInfo* FindMethodByName(const char* name);

// How messages name arguments: "argument 2 (m)" for index 1, and the whole
// list with the optional ones bracketed, "id, m, [p1, ...]".
std::string ArgumentLabel(const MethodInfo& method, int index);
std::string ArgumentList(const MethodInfo& method);
