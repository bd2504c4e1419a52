#include "container/ic_factory.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "container/codecs.h"
#include "container/kind_description.h"
#include "container/parameter_rewrites.h"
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

ICFactoryRow GetFactoryRow(int index) {
    const KindDescription& kind = KindDescriptions()[std::clamp(index, 0, kFactoryRowCount - 1)];
    return {kind.key, kind.className, kind.workStrings};
}

int NormalizeICParameters(const char* ICName, const char* const p[kParameterCount],
                          ICWorkStrings* work) {
    for (int i = 0; i < kParameterCount; ++i) CopyWorkString(work->P[i], p[i]);
    const CallerStrings caller(p);
    FormatWorkString(work->P[0], "%d,%d,%d,%d,%d,%d,%d,%d", caller.p1[1], caller.p1[2],
                     caller.p1[1], caller.p1[2], caller.p1[3], caller.p1[4], caller.p1[5],
                     caller.p1[6]);
    // Every key is tested; the keys differ, so at most one row runs.
    int matched = -1;
    for (int row = 0; row < kFactoryRowCount; ++row) {
        const KindDescription& kind = KindDescriptions()[row];
        if (MatchTypeKey(ICName, kind.key) != 0) continue;
        kind.rewrite(caller, *work);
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
    const KindDescription& kind = KindDescriptions()[row];
    auto it = registry.find(kind.className);
    // A class registered with another count of strings would read strings
    // it was not given: it is not created.
    if (it == registry.end() || it->second.k != kind.workStrings) return 1;
    const char* strings[kMaxCreateICStrings];
    for (int i = 0; i < kMaxCreateICStrings; ++i) strings[i] = work.P[i];
    // The creator may register or unregister classes; call a copy.
    ICCreateFunction create = it->second.create;
    create(strings, containerWindow, id);
    return 1;
}
