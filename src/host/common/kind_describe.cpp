#include "host/common/kind_describe.h"

#include <cstring>

#include "container/kind_description.h"
#include "host/common/host_error.h"

std::string KindKeyList() {
    std::string keys;
    for (const KindDescription& kind : KindDescriptions()) {
        if (!keys.empty()) keys += ", ";
        keys += kind.key;
    }
    return keys;
}

std::string DescribeKindsJson(const char*) {
    return KindDescriptionsJson();
}

std::string DescribeKindJson(const char* function, const std::string& key) {
    // A key with a NUL inside is no key (the factory would read it cut short).
    const KindDescription* kind =
        key.find('\0') == std::string::npos ? FindKindDescription(key.c_str()) : nullptr;
    if (!kind)
        throw HostError("Velmora:unknownKind", std::string(function) + ": no instrument kind " +
                                                   Quote(key) + "; the kinds are " + KindKeyList());
    return KindDescriptionJson(*kind);
}
