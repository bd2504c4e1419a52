#include "host/common/method_table.h"

#include <strings.h>

#include <cstdio>

namespace {

using enum ArgumentKind;

constexpr MethodInfo kMethods[kMethodCount] = {
    {"addIC2Container",
     1,
     Integer,
     2,
     10,
     {{"ICName", Text},
      {"id", Integer},
      {"p1", Text},
      {"p2", Text},
      {"p3", Text},
      {"p4", Text},
      {"p5", Text},
      {"p6", Text},
      {"p7", Text},
      {"p8", Text}}},
    {"getICValue", 2, Real, 2, 2, {{"id", Integer}, {"m", Integer}}},
    {"setICValue", 3, Integer, 3, 3, {{"id", Integer}, {"m", Integer}, {"v", Real}}},
    {"getICString", 4, Text, 2, 2, {{"id", Integer}, {"m", Integer}}},
    {"setICString", 5, Integer, 3, 3, {{"id", Integer}, {"m", Integer}, {"s", Text}}},
    {"getICArraySize", 6, Integer, 2, 2, {{"id", Integer}, {"m", Integer}}},
    {"getICArrayX0", 7, Real, 2, 2, {{"id", Integer}, {"m", Integer}}},
    {"getICArrayDT", 8, Real, 2, 2, {{"id", Integer}, {"m", Integer}}},
    {"getICArray",
     9,
     Integer,
     4,
     4,
     {{"id", Integer}, {"m", Integer}, {"len", Integer}, {"data", Text}}},
    {"setICArray",
     10,
     Integer,
     6,
     6,
     {{"id", Integer},
      {"m", Integer},
      {"len", Integer},
      {"data", Text},
      {"dt", Real},
      {"x0", Real}}},
};

}  // namespace

const MethodInfo* FindMethodByDispid(int dispid) {
    if (dispid < 1 || dispid > kMethodCount) return nullptr;
    return &kMethods[dispid - 1];
}

const MethodInfo* FindMethodByName(const char* name) {
    if (!name) return nullptr;
    for (const MethodInfo& m : kMethods)
        if (strcasecmp(m.name, name) == 0) return &m;
    return nullptr;
}

std::string ArgumentLabel(const MethodInfo& method, int index) {
    char label[64];
    std::snprintf(label, sizeof label, "argument %d (%s)", index + 1, method.arguments[index].name);
    return label;
}

std::string ArgumentList(const MethodInfo& method) {
    std::string list;
    for (int i = 0; i < method.count; ++i) {
        if (i) list += ", ";
        if (i == method.required) list += "[";
        list += method.arguments[i].name;
    }
    if (method.count > method.required) list += "]";
    return list;
}
