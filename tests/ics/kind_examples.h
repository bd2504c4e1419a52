// Tables of cases that hold a few hand-made instances of each kind take the
// description's example for every kind they do not name: a new kind is in
// them from its row on.
#pragma once

#include <string>
#include <vector>

#include "container/kind_description.h"

// cases with, for each kind no case names, make(kind) appended.
template <class Case, class Make>
std::vector<Case> WithEveryKind(std::vector<Case> cases, Make make) {
    for (const KindDescription& kind : KindDescriptions()) {
        bool named = false;
        for (const Case& c : cases) named = named || std::string(c.key) == kind.key;
        if (!named) cases.push_back(make(kind));
    }
    return cases;
}
