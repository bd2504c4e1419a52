// The calls a container makes on the control, the same on both sides: the
// panel of panel_calls.h built through addIC2Container, values, strings and
// arrays set and read through the ten methods by name. Each side writes what
// every call returned, one line a call, and the two records must be equal.
#pragma once

#include <string>
#include <vector>

#include "panel_calls.h"

struct ScriptArg {
    enum Kind { kI4, kR8, kBSTR } kind;
    int i = 0;
    double r = 0;
    std::string s;
    std::string shown;  // how the record shows a text, when not as it is
};

struct ScriptCall {
    const char* method;
    std::vector<ScriptArg> args;
};

inline ScriptArg I4(int v) {
    return {ScriptArg::kI4, v, 0, {}, {}};
}
inline ScriptArg R8(double v) {
    return {ScriptArg::kR8, 0, v, {}, {}};
}
inline ScriptArg Text(const char* v) {
    return {ScriptArg::kBSTR, 0, 0, v ? v : "", {}};
}

// The IC whose command the clicks run, and where a click lands in it.
constexpr int kScriptButtonId = 7;
constexpr int kScriptButtonX = 45, kScriptButtonY = 18;
// The IC whose table menu opens, and its table button.
constexpr int kScriptGridId = 21;
constexpr int kScriptGridTableX = 10, kScriptGridTableY = 10;

// folder: where the Images' picture files are (ending with a separator);
// the record names them without it, as the two sides' folders differ.
inline std::vector<ScriptCall> ControlScript(const std::string& folder) {
    std::vector<ScriptCall> calls;
    for (const PanelIC& ic : PanelICs()) {
        ScriptCall c{"addIC2Container", {Text(ic.key), I4(ic.id)}};
        for (const char* p : ic.p) c.args.push_back(Text(p));
        if (std::string(ic.key) == "Image") {
            c.args[4].shown = c.args[4].s;
            c.args[4].s = folder + c.args[4].s;
        }
        calls.push_back(c);
    }
    for (const PanelValue& v : kPanelValues) {
        calls.push_back({"setICValue", {I4(v.id), I4(v.m), R8(v.v)}});
        calls.push_back({"getICValue", {I4(v.id), I4(v.m)}});
    }
    for (const PanelIC& ic : PanelICs()) calls.push_back({"getICValue", {I4(ic.id), I4(0)}});
    calls.push_back({"getICValue", {I4(99), I4(0)}});  // no such IC
    calls.push_back({"setICString", {I4(7), I4(0), Text("Run/Stop")}});
    calls.push_back({"getICString", {I4(7), I4(0)}});
    calls.push_back({"setICString", {I4(7), I4(0), Text("Off/On")}});
    calls.push_back({"getICString", {I4(19), I4(0)}});
    calls.push_back({"getICArraySize", {I4(20), I4(0)}});
    calls.push_back({"setICArray", {I4(20), I4(0), I4(8), Text("wave"), R8(0.5), R8(2.0)}});
    calls.push_back({"getICArraySize", {I4(20), I4(0)}});
    calls.push_back({"getICArrayX0", {I4(20), I4(0)}});
    calls.push_back({"getICArrayDT", {I4(20), I4(0)}});
    calls.push_back({"getICArray", {I4(20), I4(0), I4(8), Text("back")}});
    return calls;
}

// The folder part of a path, separator included ("" for a bare name).
inline std::string ScriptFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// One call and its result as a line of the record.
inline std::string ScriptLine(const ScriptCall& c, const std::string& result) {
    std::string line = std::string(c.method) + "(";
    for (std::size_t i = 0; i < c.args.size(); ++i) {
        const ScriptArg& a = c.args[i];
        if (i) line += ",";
        line += a.kind == ScriptArg::kI4   ? std::to_string(a.i)
                : a.kind == ScriptArg::kR8 ? std::to_string(a.r)
                                           : "'" + (a.shown.empty() ? a.s : a.shown) + "'";
    }
    return line + ") -> " + result + "\n";
}
